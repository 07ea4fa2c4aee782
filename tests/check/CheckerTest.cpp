// The checker over small magazines made on the spot: real images from our font tool, a real wav and a
// real module from our sound tool, each document broken in one way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "check/CheckCommand.h"
#include "check/DocumentChecker.h"
#include "fontgen/FontImage.h"
#include "platform/TempFolder.h"
#include "script/DocumentLoader.h"
#include "soundgen/ModuleFile.h"
#include "soundgen/SoundFile.h"

namespace quintora {
namespace {

namespace fs = std::filesystem;
using Severity = Finding::Severity;

// The document around `body`, whose first line is line 3 of the file.
std::string document(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<m>\n" + body + "</m>\n";
}

// A magazine with every kind of content file the checker looks at, entered as the working directory.
class Magazine {
  public:
    Magazine() {
        fs::create_directories(folder_.path() + "/data/Zelph Part");
        fontgen::writePng(folder_.path() + "/data/cursor.png", fontgen::ArgbImage(8, 8, 0xFFFFFFFFu));
        fontgen::writePng(folder_.path() + "/data/pic.png", fontgen::ArgbImage(8, 8, 0xFF204080u));
        fontgen::writePng(folder_.path() + "/data/font.png", fontgen::makePatternFont(4, 4));
        fontgen::writePng(folder_.path() + "/data/font40.png", fontgen::ArgbImage(40, 40, 0xFFFFFFFFu));
        fontgen::writePng(folder_.path() + "/data/font16.png", fontgen::ArgbImage(16, 16, 0xFFFFFFFFu));
        folder_.write("data/page.txt", "Some text for a page.\r\n");
        // UTF-8 by its byte-order mark: the e with an acute accent has a Windows-1252 cell, the arrow on
        // line 2 has none. Without the mark the same bytes are drawn as they are, with no '?'.
        folder_.write("data/arrows.txt",
                      "\xEF\xBB\xBF"
                      "Caf\xC3\xA9\nleft \xE2\x86\x90 right\n");
        folder_.write("data/arrowsnomark.txt", "Caf\xC3\xA9\nleft \xE2\x86\x90 right\n");
        folder_.write("data/notapicture.png", "text, not a picture");
        soundgen::writeSound(folder_.path() + "/data/tick.wav", soundgen::FileKind::Wav, 22050, 1,
                             soundgen::sineFrames(22050, 1, 440, 0.1, 0.5));
        soundgen::writeMod(folder_.path() + "/data/Zelph Part/Song.mod", soundgen::testModule(1));
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
    }
    ~Magazine() { fs::current_path(previous_); }

    void write(const std::string& relative, const std::string& bytes) { folder_.write(relative, bytes); }
    void remove(const std::string& relative) { fs::remove_all(folder_.path() + "/" + relative); }

  private:
    TempFolder folder_;
    fs::path previous_;
};

std::vector<Finding> check() {
    return checkDocumentFile(kDocumentPath, "data/Quintora.ZRK");
}

std::string listed(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings) text += formatFinding(finding) + "\n";
    return text;
}

// Uses every command correctly: the checker must find nothing here.
const char* const kCleanBody =
    "<item name=\"cover\" image=\"data/pic.png\" onLoad=\"PlaySfx data/tick.wav\"\n"
    "      onSubmit=\"Open page; PlaySfx data/tick.wav\" onEscape=\"ExitApp\" onPgUp=\"SendEvent Up "
    "TOTAL\">\n"
    "  <item name=\"start\" image=\"data\\pic.png\" onSubmit=\"ActivateSingle page book\"\n"
    "        onHoverOn=\"Change start cr -10 0 255; Change start sx *2 0.5 4\"/>\n"
    "</item>\n"
    "<item name=\"book\"><item name=\"page\" font=\"data/font.png\" image=\"data/page.txt\" oy=\"4\" "
    "show=\"0\"\n"
    "      onEscape=\"Hide page; Activate cover\" onDown=\"Change page oy +8\"/>\n"
    "  <item name=\"note\" image=\"data/page.txt\"/></item>\n"
    "<item name=\"clock\" onActivate=\"SetTimer blink 0.5 3 Hide note|Activate note\"\n"
    "      onHide=\"SetTimerEnd blink Hide note\" onUp=\"PlayTrack .\\data\\Zelph Part\\Song.mod\"/>\n"
    "<macro command=\"Open Hide cover; Activate {0}\"/>\n"
    // Drawn byte for byte, as it has no byte-order mark: no character of it draws as '?'.
    "<item name=\"plain\" font=\"data/font.png\" image=\"data/arrowsnomark.txt\"/>\n";

TEST(CheckerTest, ACleanMagazineHasNoFinding) {
    Magazine magazine;
    magazine.write("data/Quintora.ZRK", document(kCleanBody));
    const std::vector<Finding> findings = check();
    EXPECT_TRUE(findings.empty()) << listed(findings);
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(runCheckCommand(out), kExitCheckClean);
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

TEST(CheckerTest, MacrosThatCallThemselvesAreFollowedOnlySoDeep) {
    Magazine magazine;
    // Every call gives the next one a longer word, so no two expansions are alike.
    magazine.write("data/Quintora.ZRK", document("<item name=\"a\" onSubmit=\"M a\"/>\n"
                                                 "<macro command=\"M Hide {0}; M {0}x; M {0}y\"/>\n"));
    const std::vector<Finding> findings = check();
    ASSERT_FALSE(findings.empty());
    EXPECT_LE(findings.size(), 32u) << listed(findings);
    EXPECT_NE(findings.front().message.find("no item is named 'ax'"), std::string::npos) << listed(findings);
}

TEST(CheckerTest, PrintingStopsAtTheCapAndCountsTheRest) {
    std::vector<Finding> findings;
    for (int line = 1; line <= 25; ++line) {
        findings.push_back(Finding{"d.zrk", {line, 2}, Severity::Warning, "w" + std::to_string(line)});
    }
    std::FILE* out = std::tmpfile();
    printFindings(findings, out, 20);
    std::rewind(out);
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    std::fclose(out);
    EXPECT_EQ(text.rfind("d.zrk:1:2: warning: w1\n", 0), 0u) << text;
    EXPECT_NE(text.find("d.zrk:20:2: warning: w20\n... and 5 more findings"), std::string::npos) << text;
    EXPECT_EQ(text.find("w21"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
}

struct BrokenCase {
    const char* what;
    std::string body;  // the document's body; null document when `noDocument`
    int line;
    int column;  // 0: not checked
    Severity severity;
    const char* says;
    const char* extraFile = nullptr;  // written with junk before the check
    const char* removedFile = nullptr;
};

class CheckerFindsTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(CheckerFindsTest, OneFindingAtItsLine) {
    const BrokenCase& broken = GetParam();
    Magazine magazine;
    magazine.write("data/Quintora.ZRK", document(broken.body));
    if (broken.extraFile != nullptr) magazine.write(broken.extraFile, "not a module");
    if (broken.removedFile != nullptr) magazine.remove(broken.removedFile);

    const std::vector<Finding> findings = check();
    ASSERT_EQ(findings.size(), 1u) << listed(findings);
    const Finding& found = findings.front();
    EXPECT_EQ(found.file, "data/Quintora.ZRK");
    EXPECT_EQ(found.at.line, broken.line) << listed(findings);
    if (broken.column != 0) {
        EXPECT_EQ(found.at.column, broken.column) << listed(findings);
    }
    EXPECT_EQ(found.severity, broken.severity) << listed(findings);
    EXPECT_NE(found.message.find(broken.says), std::string::npos) << listed(findings);

    std::FILE* out = std::tmpfile();
    EXPECT_EQ(runCheckCommand(out), broken.severity == Severity::Error ? kExitCheckErrors : kExitCheckClean);
    EXPECT_GT(std::ftell(out), 0);
    std::fclose(out);
}

const BrokenCase kBroken[] = {
    {"MalformedXml", "<item image=\"data/pic.png\">\n", 4, 0, Severity::Error, "tag mismatch"},
    {"MissingDocument", "", 1, 1, Severity::Error, "not found", nullptr, "data/Quintora.ZRK"},
    {"MissingImage", "<item\n  image=\"data/nothere.png\"/>\n", 4, 3, Severity::Error, "does not open"},
    {"UndecodableImage", "<item image=\"data/notapicture.png\"/>\n", 3, 7, Severity::Error,
     "does not decode"},
    {"ImageInOtherCase", "<item image=\"data/PIC.png\"/>\n", 3, 7, Severity::Warning, "letter case"},
    {"TagsInsideAComment", "<!-- <item image='x'> -->\n<item image=\"data/no.png\"/>\n", 4, 7,
     Severity::Error, "does not open"},
    {"MissingTextFile", "<item font=\"data/font.png\" image=\"data/none.txt\"/>\n", 3, 28, Severity::Error,
     "text file"},
    {"MissingFont", "<item font=\"data/nofont.png\" image=\"data/page.txt\"/>\n", 3, 7, Severity::Error,
     "bitmap font"},
    {"TextWithoutCells", "<item font=\"data/font.png\" image=\"data/arrows.txt\"/>\n", 3, 28,
     Severity::Warning, "(the first at line 2, column 6 of that file)"},
    {"FontNotInSixteenths", "<item font=\"data/font40.png\"/>\n", 3, 7, Severity::Warning, "multiple of 16"},
    {"FontTooSmall", "<item font=\"data/font16.png\"/>\n", 3, 7, Severity::Error, "too small"},
    {"TextVisualWithOy", "<item image=\"data/page.txt\" oy=\"5\"/>\n", 3, 29, Severity::Warning,
     "does not scroll"},
    {"UnknownItemAttribute", "<item name=\"a\"\n onClick=\"Hide a\"/>\n", 4, 2, Severity::Warning, "onClick"},
    {"UnknownMacroAttribute", "<item name=\"a\"/>\n<macro command=\"M Hide a\" when=\"now\"/>\n", 4, 27,
     Severity::Warning, "when"},
    {"UnknownCommand", "<item name=\"a\" onSubmit=\"Hdie a\"/>\n", 3, 16, Severity::Error, "Hdie"},
    {"MacroDefinedTwice", "<macro command=\"M ExitApp\"/>\n<macro command=\"M ExitApp\"/>\n", 4, 8,
     Severity::Warning, "defined again"},
    {"PlaceholderNoCallFills",
     "<item name=\"a\" onSubmit=\"M a\"/>\n<macro command=\"M Hide {0}; Hide {1}\"/>\n", 4, 8,
     Severity::Warning, "{1}"},
    {"ActivateUnknownItem", "<item name=\"a\" onSubmit=\"Activate b\"/>\n", 3, 16, Severity::Error, "'b'"},
    {"ActivateSingleNotAChild",
     "<item name=\"book\"><item name=\"p1\"/></item>\n<item name=\"b\" onSubmit=\"ActivateSingle p2 "
     "book\"/>\n",
     4, 16, Severity::Error, "no direct child named 'p2'"},
    {"HideThroughAMacro",
     "<item name=\"a\" onSubmit=\"Open nothing\"/>\n<macro command=\"Open Hide {0}\"/>\n", 3, 16,
     Severity::Error, "'nothing' (in macro 'Open')"},
    {"ChangeUnknownField", "<item name=\"a\" onSubmit=\"Change a q =1\"/>\n", 3, 0, Severity::Error, "field"},
    {"ChangeUnknownOperator", "<item name=\"a\" onSubmit=\"Change a x ~1\"/>\n", 3, 0, Severity::Error,
     "operator"},
    {"ChangeNotANumber", "<item name=\"a\" onSubmit=\"Change a x =abc\"/>\n", 3, 0, Severity::Error,
     "not a number"},
    {"SetTimerPeriod", "<item name=\"a\" onSubmit=\"SetTimer t abc 3 Hide a\"/>\n", 3, 0, Severity::Error,
     "period"},
    {"SetTimerLimit", "<item name=\"a\" onSubmit=\"SetTimer t 1 x Hide a\"/>\n", 3, 0, Severity::Error,
     "limit"},
    {"SetTimerTick", "<item name=\"a\" onSubmit=\"SetTimer t 1 0 Hide a|Hide b\"/>\n", 3, 0, Severity::Error,
     "tick command"},
    {"SendEventUnknown", "<item name=\"a\" onSubmit=\"SendEvent Enter\"/>\n", 3, 0, Severity::Error, "Enter"},
    {"PlaySfxMissing", "<item name=\"a\" onSubmit=\"PlaySfx data/none.wav\"/>\n", 3, 0, Severity::Error,
     "does not open"},
    {"PlaySfxUndecodable", "<item name=\"a\" onSubmit=\"PlaySfx data/page.txt\"/>\n", 3, 0, Severity::Error,
     "does not decode"},
    {"PlayTrackUnknown", "<item name=\"a\" onSubmit=\"PlayTrack .\\data\\Zelph Part\\song.mod\"/>\n", 3, 0,
     Severity::Error, "no track"},
    {"OnLoadCallsAMacro", "<item name=\"a\" onLoad=\"M\"/>\n<macro command=\"M Hide a\"/>\n", 3, 0,
     Severity::Warning, "before the document's macros"},
    {"MusicFolderMissing", "", 1, 1, Severity::Warning, "music folder", nullptr, "data/Zelph Part"},
    {"MusicFileBroken", "", 1, 1, Severity::Warning, "Broken.mod", "data/Zelph Part/Broken.mod"},
    {"CursorMissing", "", 1, 1, Severity::Error, "cursor", nullptr, "data/cursor.png"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CheckerFindsTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& kind) {
                             return std::string(kind.param.what);
                         });

}  // namespace
}  // namespace quintora
