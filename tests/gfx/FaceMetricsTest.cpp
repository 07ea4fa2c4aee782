// The browser's line widths come from the glyph table; they must be the desktop font library's own, or
// the two builds break text visuals at different words. Checked against the library on the demo's texts,
// on every pair of characters the table kerns and on random strings; and the characters' origins, where
// the browser draws them, checked against the line the library draws.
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

// The browser draws each character at its origin: the characters drawn one by one there must make the
// line the font library draws whole.
TEST_P(FaceMetricsTest, CharactersAtTheirOriginsMakeTheLibrarysLine) {
    for (const std::string line :
         {"A line long enough to", "wrap at the box's edge,", "AVAT 1111 Toy \xC3\xA9t\xC3\xA9"}) {
        SDL_Surface* whole = TTF_RenderUTF8_Blended(font_, line.c_str(), {255, 255, 255, 255});
        ASSERT_NE(whole, nullptr);
        ASSERT_EQ(whole->w, measureLine(*face_, line));
        std::vector<std::uint8_t> composed(static_cast<std::size_t>(whole->w * whole->h), 0);
        std::vector<int> inked(composed.size(), 0);
        const std::vector<int> origins = glyphOrigins(*face_, line);
        std::size_t index = 0;
        for (std::size_t at = 0; at < line.size(); ++index) {
            char32_t code = 0;
            const std::size_t length = decodeUtf8(line, at, code);
            ASSERT_GT(length, 0u);
            const std::string character = line.substr(at, length);
            at += length;
            if (code == ' ') continue;
            SDL_Surface* glyph = TTF_RenderUTF8_Blended(font_, character.c_str(), {255, 255, 255, 255});
            ASSERT_NE(glyph, nullptr);
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            TTF_GlyphMetrics32(font_, code, &minX, &maxX, &minY, &maxY, &advance);
            // A glyph surface starts at its ink when the ink lies left of the pen.
            const int left = origins[index] + std::min(minX, 0);
            for (int y = 0; y < std::min(glyph->h, whole->h); ++y) {
                for (int x = 0; x < glyph->w; ++x) {
                    const auto* row = static_cast<const std::uint8_t*>(glyph->pixels) + y * glyph->pitch;
                    const std::uint8_t alpha = reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;
                    if (left + x < 0 || left + x >= whole->w) continue;
                    std::uint8_t& into = composed[static_cast<std::size_t>(y * whole->w + left + x)];
                    into = std::max(into, alpha);
                    if (alpha > 0) ++inked[static_cast<std::size_t>(y * whole->w + left + x)];
                }
            }
            SDL_FreeSurface(glyph);
        }
        // Where the ink of two neighbours meets, the library mixes their coverage its own way.
        int differing = 0;
        for (int y = 0; y < whole->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch;
            for (int x = 0; x < whole->w; ++x) {
                const int alpha = static_cast<int>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
                const auto at = static_cast<std::size_t>(y * whole->w + x);
                if (inked[at] < 2 && std::abs(alpha - composed[at]) > 1) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "\"" << line << "\"";
        SDL_FreeSurface(whole);
    }
}

INSTANTIATE_TEST_SUITE_P(TextFonts, FaceMetricsTest, ::testing::Values(12, 8));

}  // namespace
}  // namespace quintora::test
