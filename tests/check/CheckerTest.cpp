// The checker over small magazines made on the spot: real images from our font tool, a real wav and a
// real module from our sound tool, each document broken in one way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "audio/Playlist.h"
#include "audio/SfxCache.h"
#include "audio/SoundSample.h"
#include "audio/SoundSystem.h"
#include "check/CheckCommand.h"
#include "check/DocumentChecker.h"
#include "fontgen/FontImage.h"
#include "platform/TempFolder.h"
#include "scene/Sprite.h"
#include "scene/TextFileMemo.h"
#include "script/DocumentLoader.h"
#include "soundgen/ModuleFile.h"
#include "soundgen/SoundFile.h"
#include "testing/BadFilterPng.h"
#include "testing/ScratchStream.h"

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
    // Writes every file under the folder's path first and enters the folder last, so the old
    // working directory is still known when it is saved. The working directory belongs to the
    // whole process, so two of these must not be in use on different threads.
    Magazine() {
        fs::create_directories(folder_.path() + "/data/Zelph Part");
        // The checker warns when there is no mouse pointer image, so without this file every test
        // that expects no finding, or just one, would get an extra one. The CursorMissing case
        // removes it for that reason.
        fontgen::writePng(folder_.path() + "/data/cursor.png", fontgen::ArgbImage(8, 8, 0xFFFFFFFFu));
        fontgen::writePng(folder_.path() + "/data/pic.png", fontgen::ArgbImage(8, 8, 0xFF204080u));
        // A font the checker accepts. The two below are each wrong in one way: 40 pixels do not
        // divide by 16 (40 / 16 = 2.5), while 16 pixels do divide but leave a single pixel for
        // each sixteenth, which counts as too small.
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
        // This file is there but holds no image, so it reaches the decoder and gives "does not
        // decode". A name with no file behind it stops earlier, with "does not open".
        folder_.write("data/notapicture.png", "text, not a picture");
        folder_.write("data/badfilter.png", std::string(test::kBadFilterPng));
        soundgen::writeSound(folder_.path() + "/data/tick.wav", soundgen::FileKind::Wav, 22050, 1,
                             soundgen::sineFrames(22050, 1, 440, 0.1, 0.5));
        // The folder name has a space and PlayTrack takes the path with backslashes, so the clean
        // document also covers both. Tracks are matched by exact letter case: "song.mod" is
        // reported as no track, while an image in the wrong case is only a warning.
        soundgen::writeMod(folder_.path() + "/data/Zelph Part/Song.mod", soundgen::testModule(1));
        previous_ = fs::current_path();
        fs::current_path(folder_.path());
    }
    // The destructor body runs before the members are destroyed, so the process has already left
    // the folder when folder_ goes. It also runs when a failed ASSERT returns early, so the next
    // test starts from the old directory.
    ~Magazine() { fs::current_path(previous_); }

    void write(const std::string& relative, const std::string& bytes) { folder_.write(relative, bytes); }
    // remove_all takes a single file as well as a folder with its contents, and a path that is not
    // there is no error. Cases use it for the document itself and for the whole music folder.
    void remove(const std::string& relative) { fs::remove_all(folder_.path() + "/" + relative); }

  private:
    TempFolder folder_;
    fs::path previous_;
};

// The paths are relative, so a Magazine must be alive while this runs; otherwise the check looks
// in whatever directory the test program was started from.
std::vector<Finding> check() {
    return checkDocumentFile(kDocumentPath, "data/Quintora.ZRK");
}

// One line for each finding. It serves as the failure text of most assertions here, and as the
// text to search when a test does not care about the order of the findings.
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
    "<item name=\"bar\" image=\"data/pic.png\" sx=\"0\" show=\"true\" clip=\"1\"\n"
    "      onSubmit=\"Change bar sx =0; Change bar sx +0.1 0 1; Change bar ca =255; KillTimer blink\"/>\n"
    // Drawn byte for byte, as it has no byte-order mark: no character of it draws as '?'.
    "<item name=\"plain\" font=\"data/font.png\" image=\"data/arrowsnomark.txt\"/>\n";

// Guards against false alarms: any new rule that objects to correct use of a command or attribute
// shows up here, with the finding printed by listed().
TEST(CheckerTest, ACleanMagazineHasNoFinding) {
    Magazine magazine;
    magazine.write("data/Quintora.ZRK", document(kCleanBody));
    const std::vector<Finding> findings = check();
    EXPECT_TRUE(findings.empty()) << listed(findings);
    std::FILE* out = test::scratchStream();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(runCheckCommand(out), kExitCheckClean);
    // In the default form a clean run writes nothing at all, not even a closing line, so the
    // stream is still at its start.
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

// The call "M a" hides a, which exists, then calls "M ax" and "M ay", which name items that do
// not. So 'ax' is the first name that can fail, and the number of calls doubles with each level.
TEST(CheckerTest, MacrosThatCallThemselvesAreFollowedOnlySoDeep) {
    Magazine magazine;
    // Every call gives the next one a longer word, so no two expansions are alike.
    magazine.write("data/Quintora.ZRK", document("<item name=\"a\" onSubmit=\"M a\"/>\n"
                                                 "<macro command=\"M Hide {0}; M {0}x; M {0}y\"/>\n"));
    const std::vector<Finding> findings = check();
    ASSERT_FALSE(findings.empty());
    // Comparing expansions to spot a repeat would not end this, as the words keep growing. Five
    // levels below the first call already make 2 + 4 + 8 + 16 + 32 = 62 calls with unknown names,
    // so both the depth and the number of findings have to stay bounded.
    EXPECT_LE(findings.size(), 32u) << listed(findings);
    EXPECT_NE(findings.front().message.find("no item is named 'ax'"), std::string::npos) << listed(findings);
}

// What printFindings writes for `findings` under `cap`.
std::string printed(const std::vector<Finding>& findings, std::size_t cap) {
    std::FILE* out = test::scratchStream();
    // An empty result makes the callers' text comparisons fail, where going on would pass a null
    // stream to printFindings.
    if (out == nullptr) return {};
    printFindings(findings, out, cap);
    // A stream that was just written must be repositioned before it is read, and reading has to
    // begin at the first finding anyway.
    std::rewind(out);
    std::string text;
    // A line longer than the buffer arrives in several pieces; appending them joins it again, so
    // no finding is cut.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    std::fclose(out);
    return text;
}

// With 25 findings and a cap of 20, lines w1 to w20 are printed and one closing line stands for
// the other 25 - 20 = 5. That makes 21 newlines in all.
TEST(CheckerTest, PrintingStopsAtTheCapAndCountsTheRest) {
    std::vector<Finding> findings;
    for (int line = 1; line <= 25; ++line) {
        findings.push_back(Finding{"d.zrk", {line, 2}, Severity::Warning, "w" + std::to_string(line)});
    }
    const std::string text = printed(findings, 20);
    // rfind with position 0 can only match at the very start, so this checks that nothing is
    // printed ahead of the first finding.
    EXPECT_EQ(text.rfind("d.zrk:1:2: warning: w1\n", 0), 0u) << text;
    EXPECT_NE(text.find("d.zrk:20:2: warning: w20\n... and 5 more findings"), std::string::npos) << text;
    EXPECT_EQ(text.find("w21"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
}

// The count of the rest includes what the checker's closing finding of a kind stands for.
TEST(CheckerTest, PrintingCountsWhatAClosingFindingStandsFor) {
    std::vector<Finding> findings;
    for (int line = 1; line <= 21; ++line)
        findings.push_back(Finding{"d.zrk", {line, 2}, Severity::Warning, "w"});
    // The last field is the number of findings this one stands for. The cap leaves out the 21st
    // plain finding, which counts as 1, and this one, which counts as 7000 and not as one more
    // besides: 7001 together.
    findings.push_back(Finding{"d.zrk", {21, 2}, Severity::Warning, "... and 7000 more", 7000});
    const std::string text = printed(findings, 20);
    EXPECT_NE(text.find("\n... and 7001 more findings (quintora --check lists them)\n"), std::string::npos)
        << text;
}

// In ISO-2022-JP the second byte of "\x24\x22" is a quote, so its bytes cannot be scanned for markup: here
// the scan would pair that byte with the next real quote and find "onClick" inside the image's value.
// The finding stays on the line the parser gives for the element instead.
TEST(CheckerTest, AFindingInADocumentWhoseTextUsesMarkupBytesIsNotPlacedInsideAValue) {
    Magazine magazine;
    magazine.write("data/Quintora.ZRK",
                   "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?>\n<m>\n"
                   "<item name=\"\x1b$B$\"\x1b(B \" image=\" onClick=\" onClick=\"Hide a\"/>\n</m>\n");
    const std::vector<Finding> findings = check();
    // Found by its message and not by its place in the list, since the image value in this
    // document names no file and may give a finding of its own.
    const auto unknown = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
        return f.message.find("'onClick' means nothing") != std::string::npos;
    });
    ASSERT_NE(unknown, findings.end()) << listed(findings);
    EXPECT_EQ(unknown->at.line, 3) << listed(findings);
    // Column 1 is where the item element begins. In a document whose bytes can be scanned, the
    // same finding would have the column of the attribute itself, as the UnknownItemAttribute case
    // shows.
    EXPECT_EQ(unknown->at.column, 1) << listed(findings);
}

// The player's check reads no file again that the start-up read: it takes the Playlist's scan, the text
// the loader read and the effect cache's decode (which the first playing then takes). Every such file is
// spoilt on disk after it was read, so a check or a play that opened it again would see the damage; the
// check alone (sound off, nothing read before) sees all of it.
TEST(CheckerTest, ThePlayersCheckTakesWhatTheStartUpRead) {
    Magazine magazine;
    magazine.write("data/Quintora.ZRK", document(kCleanBody));
    // The mixer has to be in place before the music folder is scanned and before any effect is
    // decoded. Output is captured from here on so that messages from these steps stay out of the
    // test log.
    installMixer(Mixer::createOffline(), true);
    ::testing::internal::CaptureStdout();
    scanMusicFolder(playlist(), {});
    // The memo is started before the page is read, so that this read is the one it keeps. After
    // that the file on disk can change without the check noticing.
    textFileMemo().start();
    readTextFile("data/page.txt");  // as the loader reads the page's text
    // From here on the disk and what was read differ. The clean results below are only possible if
    // the check uses the scan and the kept text.
    magazine.write("data/Zelph Part/Song.mod", "not a module");
    magazine.write("data/page.txt",
                   "\xEF\xBB\xBF"
                   "left \xE2\x86\x90 right\n");  // marked as UTF-8, so the arrow has no cell

    // The effect is still intact during this first check, which decodes it. Only then is it
    // spoilt, so the second check can be clean only by using the decode kept from the first.
    std::vector<Finding> findings = check();
    EXPECT_TRUE(findings.empty()) << listed(findings);
    magazine.write("data/tick.wav", "not a sound");
    findings = check();
    EXPECT_TRUE(findings.empty()) << listed(findings);
    // Checking an effect does not enter it in the cache: the size stays 0 until add() is called.
    // That add() comes after the file was spoilt, so the loaded sample can only come from the kept
    // decode.
    EXPECT_EQ(sfxCache().size(), 0u);
    EXPECT_TRUE(sfxCache().add("data/tick.wav")->IsLoaded());

    // Everything the start-up kept is dropped and the mixer is taken out, so the next check has to
    // read the spoilt files. It also keeps these process-wide objects from reaching later tests.
    textFileMemo().stop();
    sfxCache().clear();
    playlist().clear();
    playlist().scan = Playlist::Scan{};
    installMixer(nullptr, false);
    ::testing::internal::GetCapturedStdout();
    findings = check();
    const std::string all = listed(findings);
    // The effect is named by onLoad and by onSubmit, which gives 2. The broken module is reported
    // for the music folder and again for PlayTrack, 2 more. The arrow without a cell gives the
    // last one, which makes 5.
    EXPECT_EQ(findings.size(), 5u) << all;  // the effect twice, the track also by PlayTrack
    EXPECT_NE(all.find("Song.mod"), std::string::npos) << all;
    EXPECT_NE(all.find("data/tick.wav"), std::string::npos) << all;
    EXPECT_NE(all.find("bitmap font has no cell"), std::string::npos) << all;
}

TEST(CheckerTest, JsonHoldsEveryFindingEscaped) {
    const std::vector<Finding> findings = {
        {"data/Quintora.ZRK", {3, 16}, Severity::Error, "unknown command 'Hdie'"},
        {"data/Quintora.ZRK", {0, 0}, Severity::Warning, "quote \" backslash \\ tab \t line\n bell \x07"},
        {"data/Quintora.ZRK", {4, 2}, Severity::Warning, "caf\xC3\xA9 and Windows-1252 caf\xE9"},
    };
    // No findings give an empty array and not an empty string, so a reader of the output needs no
    // special case.
    EXPECT_EQ(findingsAsJson({}), "[]");
    EXPECT_EQ(findingsAsJson(findings),
              "[\n"
              "  {\"file\": \"data/Quintora.ZRK\", \"line\": 3, \"column\": 16, \"severity\": \"error\", "
              "\"message\": \"unknown command 'Hdie'\"},\n"
              "  {\"file\": \"data/Quintora.ZRK\", \"line\": 1, \"column\": 1, \"severity\": \"warning\", "
              "\"message\": \"quote \\\" backslash \\\\ tab \\t line\\n bell \\u0007\"},\n"
              "  {\"file\": \"data/Quintora.ZRK\", \"line\": 4, \"column\": 2, \"severity\": \"warning\", "
              "\"message\": \"caf\xC3\xA9 and Windows-1252 caf\\uFFFD\"}\n"
              "]");
}

// The form of the output must not alter the exit code. The column can be counted: "<item " takes 6
// characters, name="a" takes 8 and a space follows, so onSubmit begins at 6 + 8 + 1 + 1 = 16.
TEST(CheckerTest, JsonFormOfTheCheckCommandKeepsTheExitCode) {
    Magazine magazine;
    magazine.write("data/Quintora.ZRK", document("<item name=\"a\" onSubmit=\"Hdie a\"/>\n"));
    std::FILE* out = test::scratchStream();
    ASSERT_NE(out, nullptr);
    CheckOptions options;
    options.format = CheckOptions::Format::Json;
    EXPECT_EQ(runCheckCommand(out, options), kExitCheckErrors);
    std::rewind(out);
    std::string text;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) text += buffer;
    std::fclose(out);
    // The command adds one newline after the array; findingsAsJson itself ends at the bracket.
    EXPECT_EQ(text,
              "[\n  {\"file\": \"data/Quintora.ZRK\", \"line\": 3, \"column\": 16, \"severity\": "
              "\"error\", \"message\": \"unknown command 'Hdie'\"}\n]\n");

    magazine.write("data/Quintora.ZRK", document(kCleanBody));
    out = test::scratchStream();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(runCheckCommand(out, options), kExitCheckClean);
    // Unlike the default form, a clean run in JSON still writes something: two brackets and the
    // newline, 3 bytes.
    EXPECT_EQ(std::ftell(out), 3);  // "[]\n"
    std::fclose(out);
}

// One row of the table below: a document, optional changes to the files around it, and the single
// finding expected. The optional fields come last with null defaults, so most rows can leave them
// out.
struct BrokenCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores only, as GoogleTest demands.
    const char* what;
    std::string body;  // the document's body; null document when `noDocument`
    // A line of the whole file, so the body's first line is 3. Findings about something other than
    // a place in the document, such as the music folder or the mouse pointer, are expected at 1:1.
    int line;
    int column;  // 0: not checked
    Severity severity;
    // A part of the message, not all of it. Rows quote just enough to tell their finding from
    // others of the same kind.
    const char* says;
    const char* extraFile = nullptr;  // written with junk before the check
    // Removed after the document has been written, so naming the document itself here gives the
    // case where it is missing.
    const char* removedFile = nullptr;
    const char* linkAt = nullptr;  // a symbolic link made there to `linkTo`, after the removal
    const char* linkTo = nullptr;
    const char* fifo = nullptr;  // a FIFO made there, after the removal
};

class CheckerFindsTest : public ::testing::TestWithParam<BrokenCase> {};

// Order matters: the removal comes before the link and the FIFO, since both fail if the name is
// still taken. MusicFolderOutside removes the real folder and puts a link in its place, and
// DocumentIsAFifo does the same to the document.
TEST_P(CheckerFindsTest, OneFindingAtItsLine) {
    const BrokenCase& broken = GetParam();
    Magazine magazine;
    magazine.write("data/Quintora.ZRK", document(broken.body));
    if (broken.extraFile != nullptr) magazine.write(broken.extraFile, "not a module");
    if (broken.removedFile != nullptr) magazine.remove(broken.removedFile);
    // The first argument is the target and the second the new link. Relative link paths work
    // because the Magazine has made its folder the working directory.
    if (broken.linkAt != nullptr) fs::create_symlink(broken.linkTo, broken.linkAt);
    // Opening a FIFO to read normally waits until someone opens it to write, and nobody does here.
    // The checker therefore has to look at the kind of file before opening it, or this test would
    // hang instead of failing.
    if (broken.fifo != nullptr) ::mkfifo(broken.fifo, 0600);

    const std::vector<Finding> findings = check();
    // Exactly one finding, so a mistake must not set off follow-up reports, and each row has to be
    // correct in everything but its one flaw. It is an ASSERT because front() below needs a
    // finding to exist.
    ASSERT_EQ(findings.size(), 1u) << listed(findings);
    const Finding& found = findings.front();
    EXPECT_EQ(found.file, "data/Quintora.ZRK");
    EXPECT_EQ(found.at.line, broken.line) << listed(findings);
    if (broken.column != 0) {
        EXPECT_EQ(found.at.column, broken.column) << listed(findings);
    }
    EXPECT_EQ(found.severity, broken.severity) << listed(findings);
    EXPECT_NE(found.message.find(broken.says), std::string::npos) << listed(findings);

    std::FILE* out = test::scratchStream();
    ASSERT_NE(out, nullptr);
    // Only errors change the exit code. A document with nothing but warnings exits as a clean one
    // does, although the next line expects the warning to be printed.
    EXPECT_EQ(runCheckCommand(out), broken.severity == Severity::Error ? kExitCheckErrors : kExitCheckClean);
    EXPECT_GT(std::ftell(out), 0);
    std::fclose(out);
}

const BrokenCase kBroken[] = {
    {"MalformedXml", "<item image=\"data/pic.png\">\n", 3, 1, Severity::Error, "tag mismatch"},
    {"MissingDocument", "", 1, 1, Severity::Error, "not found", nullptr, "data/Quintora.ZRK"},
    {"MissingImage", "<item\n  image=\"data/nothere.png\"/>\n", 4, 3, Severity::Error, "does not open"},
    {"UndecodableImage", "<item image=\"data/notapicture.png\"/>\n", 3, 7, Severity::Error,
     "does not decode"},
    {"DecoderMessage", "<item image=\"data/badfilter.png\"/>\n", 3, 7, Severity::Error,
     "does not decode (libpng error: bad adaptive filter value)"},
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
    {"MacroCallsItself", "<item name=\"a\" onSubmit=\"M\"/>\n<macro command=\"M Hide a; M\"/>\n", 4, 8,
     Severity::Error, "macro 'M' calls itself (M -> M)"},
    {"MacrosCallEachOther",
     "<item name=\"a\" onSubmit=\"A\"/>\n<macro command=\"B Hide a; C\"/>\n"
     "<macro command=\"A B\"/>\n<macro command=\"C A\"/>\n",
     4, 8, Severity::Error, "macro 'B' calls itself (B -> C -> A -> B)"},
    {"KillTimerTypo",
     "<item name=\"a\" onSubmit=\"SetTimer slideshow 1 0 Hide a\"\n onEscape=\"KillTimer slidshow\"/>\n", 4,
     2, Severity::Warning,
     "no SetTimer of the document creates a timer named 'slidshow', so this does "
     "nothing; the nearest name is 'slideshow'"},
    {"ResetTimerWithoutAnyTimer", "<item name=\"a\" onSubmit=\"ResetTimer show\"/>\n", 3, 16,
     Severity::Warning, "and none creates any timer"},
    {"SetTimerEndTypo",
     "<item name=\"a\" onSubmit=\"SetTimer blink 1 0 Hide a; SetTimerEnd blnk Hide a\"/>\n", 3, 16,
     Severity::Warning, "SetTimerEnd: no SetTimer of the document creates a timer named 'blnk'"},
    {"TimerNameFromAMacro",
     "<item name=\"a\" onSubmit=\"Start blink; SetTimerInit blinc Hide a\"/>\n"
     "<macro command=\"Start SetTimer {0} 1 0 Hide a\"/>\n",
     3, 16, Severity::Warning, "the nearest name is 'blink'"},
    {"ShowTrueInCapitals", "<item name=\"a\"\n show=\"True\"/>\n", 4, 2, Severity::Warning,
     "show=\"True\" reads as false, so the item starts hidden"},
    {"ShowYes", "<item name=\"a\" show=\"yes\"/>\n", 3, 16, Severity::Warning, "reads as false"},
    {"ClipOn", "<item name=\"a\" clip=\"on\"/>\n", 3, 16, Severity::Warning, "does not clip its children"},
    {"NegativeWidth", "<item name=\"a\" w=\"-20\"/>\n", 3, 16, Severity::Warning, "negative size"},
    {"NegativeScale", "<item name=\"a\" sy=\"-1\"/>\n", 3, 16, Severity::Warning, "negative scale"},
    {"ChangeColourPast255", "<item name=\"a\" onSubmit=\"Change a cr =300\"/>\n", 3, 16, Severity::Warning,
     "the colour channel cr is set to 300"},
    {"ChangeColourBoundPast255", "<item name=\"a\" onSubmit=\"Change a cb +10 0 300\"/>\n", 3, 16,
     Severity::Warning, "the bound 300 lets the colour channel cb"},
    {"ChangeNegativeHeight", "<item name=\"a\" onSubmit=\"Change a h =-4\"/>\n", 3, 16, Severity::Warning,
     "the size h is set to -4"},
    {"ChangeScaleTimesZero", "<item name=\"a\" onSubmit=\"Change a sx *0\"/>\n", 3, 16, Severity::Warning,
     "multiplied by 0"},
    {"ChangeWidthTimesNegative", "<item name=\"a\" onSubmit=\"Change a w *-1\"/>\n", 3, 16, Severity::Warning,
     "the size w is multiplied by -1"},
    {"ChangeNegativeScaleBound", "<item name=\"a\" onSubmit=\"Change a sy -0.5 -1 1\"/>\n", 3, 16,
     Severity::Warning, "the bound -1 lets the scale sy"},
    {"EventInLowerCase", "<item name=\"a\"\n   onsubmit=\"Hide a\"/>\n", 4, 4, Severity::Error,
     "did you mean 'onSubmit'?"},
    {"EventOneLetterOff", "<item name=\"a\" onSubmt=\"Hide a\"/>\n", 3, 16, Severity::Error,
     "no event runs it; did you mean 'onSubmit'?"},
    {"EventInOtherCaseAndOneLetterOff", "<item name=\"a\" onhoveroof=\"Hide a\"/>\n", 3, 16, Severity::Error,
     "did you mean 'onHoverOff'?"},
    {"CursorMissing", "", 1, 1, Severity::Warning, "no mouse pointer", nullptr, "data/cursor.png"},
    // Content that leads outside the magazine folder is not found for the player; the finding names it.
    {"ImageOutside", "<item image=\"../../../../../../../../../../etc/passwd\"/>\n", 3, 7, Severity::Error,
     "image '../../../../../../../../../../etc/passwd' leads outside the magazine folder"},
    {"FontOutside", "<item font=\"/etc/passwd\" image=\"data/page.txt\"/>\n", 3, 7, Severity::Error,
     "'/etc/passwd' leads outside the magazine folder"},
    {"TextFileLinkedOutside", "<item font=\"data/font.png\" image=\"data/out.txt\"/>\n", 3, 28,
     Severity::Error, "'data/out.txt' leads outside the magazine folder", nullptr, nullptr, "data/out.txt",
     "/etc/passwd"},
    {"PlaySfxOutside", "<item name=\"a\" onSubmit=\"PlaySfx ..\\..\\..\\..\\..\\..\\etc\\passwd\"/>\n", 3, 0,
     Severity::Error, "leads outside the magazine folder"},
    {"ExecuteOutside", "<item name=\"a\" onSubmit=\"Execute /etc/passwd\"/>\n", 3, 0, Severity::Error,
     "Execute: '/etc/passwd' leads outside the magazine folder"},
    {"MusicFolderOutside", "", 1, 1, Severity::Warning, "music folder", nullptr, "data/Zelph Part",
     "data/Zelph Part", "/etc"},
    {"ImageIsAFifo", "<item image=\"data/fifo.png\"/>\n", 3, 7, Severity::Error,
     "does not open (not a regular file)", nullptr, nullptr, nullptr, nullptr, "data/fifo.png"},
    {"DocumentIsAFifo", "", 1, 1, Severity::Error, "cannot be read: not a regular file", nullptr,
     "data/Quintora.ZRK", nullptr, nullptr, "data/Quintora.ZRK"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CheckerFindsTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& kind) {
                             // Names each test after its row, so a failure shows the kind of
                             // mistake and a single row can be run with a filter.
                             return std::string(kind.param.what);
                         });

}  // namespace
}  // namespace quintora
