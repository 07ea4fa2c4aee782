// The browser's line widths come from the glyph table; they must be the desktop font library's own, or
// the two builds break text visuals at different words. Checked against the library on the demo's texts,
// on every pair of characters the table kerns and on random strings.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "gfx/FaceMetrics.h"
#include "gfx/TextEncoding.h"
#include "gfx/TrueTypeFont.h"

namespace quintora::test {
namespace {

class FaceMetricsTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        font_ = openFontForLineHeight(QUINTORA_FONT_FILE, GetParam());
        ASSERT_NE(font_, nullptr);
        face_ = faceMetricsFor(GetParam());
        ASSERT_NE(face_, nullptr);
    }
    void TearDown() override {
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    int libraryWidth(const std::string& utf8) const {
        int width = 0;
        if (!utf8.empty()) TTF_SizeUTF8(font_, utf8.c_str(), &width, nullptr);
        return width;
    }
    void expectSameWidth(const std::string& utf8) const {
        EXPECT_EQ(measureLine(*face_, utf8), libraryWidth(utf8)) << "\"" << utf8 << "\"";
    }

    TTF_Font* font_ = nullptr;
    const FaceMetrics* face_ = nullptr;
};

TEST_P(FaceMetricsTest, DemoTextsMeasureAsTheFontLibraryMeasuresThem) {
    int lines = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QUINTORA_SOURCE_DIR "/data")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::istringstream text(toDisplayUtf8(bytes.str()));
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Every start of a line is a line the breaking measures.
            for (std::size_t cut = line.find(' '); cut != std::string::npos; cut = line.find(' ', cut + 1)) {
                expectSameWidth(line.substr(0, cut));
            }
            expectSameWidth(line);
            ++lines;
        }
    }
    EXPECT_GT(lines, 20);
}

TEST_P(FaceMetricsTest, KernedPairsMeasureAsTheFontLibraryMeasuresThem) {
    for (std::size_t i = 0; i < face_->kerningCount; ++i) {
        const KerningPair& pair = face_->kerning[i];
        const std::u32string codes{pair.first, pair.second};
        std::string text;
        for (char32_t code : codes) {
            if (code < 0x80) {
                text += static_cast<char>(code);
            } else if (code < 0x800) {
                text += static_cast<char>(0xC0 | (code >> 6));
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | (code >> 12));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        expectSameWidth(text);
        // Repeated, the pair's fraction of a pixel adds up to whole pixels.
        std::string repeated;
        for (int copy = 0; copy < 10; ++copy) repeated += text;
        expectSameWidth(repeated);
    }
}

TEST_P(FaceMetricsTest, RandomStringsMeasureAsTheFontLibraryMeasuresThem) {
    std::mt19937 random(GetParam());
    const std::string alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "
        ".,;:!?'\"()-/&%\xE9\xE8\xFC\xF6\xE4\x96\x93\x94";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int length = 1 + static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
        expectSameWidth(toDisplayUtf8(bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(TextFonts, FaceMetricsTest, ::testing::Values(12, 8));

}  // namespace
}  // namespace quintora::test
