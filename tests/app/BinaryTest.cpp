// The real player started headless from the repository root: closing the launcher, confirming it and
// closing the presentation, as the operating system sees the exit codes, and what reaches the settings;
// its command line; and what it says about broken documents.
#include "PlayerRun.h"
#include "testing/BadFilterPng.h"

namespace {

using quintora::test::PlayerRun;
namespace fs = std::filesystem;

TEST_F(PlayerRun, ClosingTheLauncherEnds23AndWritesNothing) {
    EXPECT_EQ(finish(start("wait 200\nclose\n")), 23);
    EXPECT_FALSE(fs::exists(config + "/Brenwick/Quintora/windowed"));
}

TEST_F(PlayerRun, SigtermInTheLauncherEnds23) {
    pid_t pid = start("");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(finish(pid), 23);
}

TEST_F(PlayerRun, ConfirmedRunEnds0AndStoresTheChoice) {
    // Untick "Fullscreen" and "Sound" from the keyboard, confirm, let the magazine run, then close it.
    EXPECT_EQ(finish(start("wait 100\nkey Tab\nkey Space\nkey Tab\nkey Space\nkey Enter\n"
                           "wait 1500\nkey Down\nkey Enter\nwait 300\nkey Escape\nwait 300\nclose\n")),
              0);
    EXPECT_EQ(setting("windowed"), std::string(1, '\1'));
    EXPECT_EQ(setting("usesound"), std::string(1, '\0'));
    // With sound off the audio device is never opened and no music file is tried.
    EXPECT_EQ(output(), "Initializing D3D device\n");
}

TEST_F(PlayerRun, ExitAppFromTheDocumentEnds0) {
    // Escape on the cover asks whether to leave; Right chooses Quit, whose Enter runs ExitApp.
    EXPECT_EQ(finish(start(
                  "wait 100\nkey Enter\nwait 1500\nkey Escape\nwait 300\nkey Right\nwait 100\nkey Enter\n")),
              0);
    // Sound is on by default: the demo's music folder loads in name order, and the effect the question
    // ticked with and the tracks go at shutdown.
    EXPECT_EQ(output(),
              "Init BASS\n"
              "Loading .\\data\\Zelph Part\\Harbour Lights.mod\n"
              "Loading .\\data\\Zelph Part\\Night Ferry.mod\n"
              "Loading .\\data\\Zelph Part\\Paper Lanterns.mod\n"
              "Loading .\\data\\Zelph Part\\Slow Orbit.ogg\n"
              "Initializing D3D device\n"
              "sfx cleanup\n"
              "music cleanup\n"
              "music cleanup\n"
              "music cleanup\n"
              "mstream cleanup\n");
}

TEST_F(PlayerRun, AFolderWithoutTheDocumentReportsItAndEnds0) {
    const std::string empty = config + "/empty";
    fs::create_directories(empty);
    EXPECT_EQ(finish(start("wait 100\nkey Enter\n", empty)), 0);
    // Not found is not corrupted: the message says so and names the path it looked for.
    EXPECT_NE(errors().find("Quintoras error: Mag data not found\n"), std::string::npos) << errors();
    EXPECT_NE(errors().find("data/Quintora.ZRK:1:1: error: the document was not found (looked for " + empty +
                            "/data/Quintora.ZRK)"),
              std::string::npos)
        << errors();
    EXPECT_EQ(errors().find("corrupted"), std::string::npos) << errors();
}

// Once the demo has loaded: Escape on its cover asks whether to leave; Right chooses Quit, whose Enter
// runs ExitApp.
const char* const kLeaveTheDemo = "wait 1500\nkey Escape\nwait 300\nkey Right\nwait 100\nkey Enter\n";

TEST_F(PlayerRun, MagazineFolderOrDocumentFromAnotherFolderWithoutTheLauncher) {
    // Escape on the demo's cover asks whether to leave, and Right then Enter confirm it with ExitApp. The
    // choices of the command line are used and not stored.
    for (const std::string& magazine :
         {std::string(QUINTORA_SOURCE_DIR), std::string(QUINTORA_SOURCE_DIR) + "/data/Quintora.ZRK"}) {
        EXPECT_EQ(finish(start(kLeaveTheDemo, elsewhere(),
                               {"--no-launcher", "--windowed", "--no-sound", magazine})),
                  0)
            << magazine;
        EXPECT_EQ(output(), "Initializing D3D device\n") << magazine;
        EXPECT_FALSE(fs::exists(config + "/Brenwick/Quintora/windowed")) << magazine;
        EXPECT_FALSE(fs::exists(config + "/Brenwick/Quintora/usesound")) << magazine;
    }
}

TEST_F(PlayerRun, AChoiceOfTheCommandLineIsPreselectedButNotStored) {
    // Confirming at once: the window choice came from the command line, the sound choice from the
    // launcher's default.
    EXPECT_EQ(finish(start(std::string("wait 100\nkey Enter\n") + kLeaveTheDemo, QUINTORA_SOURCE_DIR,
                           {"--windowed"})),
              0);
    EXPECT_EQ(setting("windowed"), std::string(1, '\0'));
    EXPECT_EQ(setting("usesound"), std::string(1, '\1'));
}

TEST_F(PlayerRun, HelpAndVersionPrintOnStandardOutput) {
    EXPECT_EQ(finish(start("", elsewhere(), {"--help"})), 0);
    EXPECT_EQ(output().rfind("Usage: quintora [OPTIONS] [MAGAZINE]\n", 0), 0u) << output();
    EXPECT_EQ(errors(), "");
    EXPECT_EQ(finish(start("", elsewhere(), {"--version"})), 0);
    EXPECT_EQ(output(), "quintora " QUINTORA_PROJECT_VERSION "\n");
}

TEST_F(PlayerRun, TheManualPageNamesTheProgramsVersion) {
    std::ifstream manual(QUINTORA_MANUAL);
    std::string heading;
    std::getline(manual, heading);
    EXPECT_NE(heading.find("\"Quintora " QUINTORA_PROJECT_VERSION "\""), std::string::npos) << heading;
}

TEST_F(PlayerRun, UnusableArgumentsEnd2BeforeAnyWindow) {
    // Without a script a window would wait for ever in the launcher; these end at once instead.
    const std::vector<std::vector<std::string>> unusable = {
        {"--bogus"}, {"one", "two"}, {config + "/no-such-magazine"}, {"--check", config + "/no-such"}};
    for (const std::vector<std::string>& args : unusable) {
        EXPECT_EQ(finish(start("", elsewhere(), args)), 2) << args.front();
        EXPECT_EQ(output(), "") << args.front();
        EXPECT_NE(errors().find("quintora: "), std::string::npos) << errors();
    }
    EXPECT_NE(errors().find("does not exist"), std::string::npos) << errors();
}

TEST_F(PlayerRun, CheckReportsFindingsAndExitCodes) {
    EXPECT_EQ(finish(start("", elsewhere(), {"--check", QUINTORA_SOURCE_DIR})), 0);
    EXPECT_EQ(output(), "") << "the demo magazine has findings";

    const std::string broken = magazineWith("<m>\n<item name=\"a\" onSubmit=\"Hdie a\"/>\n</m>\n");
    EXPECT_EQ(finish(start("", elsewhere(), {"--check", broken})), 1);
    EXPECT_NE(output().find("data/Quintora.ZRK:2:16: error: unknown command 'Hdie'"), std::string::npos)
        << output();
    EXPECT_EQ(errors(), "");

    EXPECT_EQ(finish(start("", elsewhere(), {"--check", "--format=json", broken})), 1);
    EXPECT_EQ(output().rfind("[\n  {\"file\": \"data/Quintora.ZRK\", ", 0), 0u) << output();
    EXPECT_NE(
        output().find("\"line\": 2, \"column\": 16, \"severity\": \"error\", \"message\": \"unknown command"),
        std::string::npos)
        << output();
    EXPECT_EQ(finish(start("", elsewhere(), {"--check", "--format=json", QUINTORA_SOURCE_DIR})), 0);
    EXPECT_EQ(output(), "[]\n");
    EXPECT_EQ(finish(start("", elsewhere(), {"--check", "--list", QUINTORA_SOURCE_DIR})), 0);
    EXPECT_EQ(output().rfind("NAME ", 0), 0u) << output();
    EXPECT_NE(output().find("\ncover "), std::string::npos) << output();
}

TEST_F(PlayerRun, FindingsGoToStandardErrorAndLeaveStandardOutputAlone) {
    const std::string broken =
        magazineWith("<m>\n<item name=\"a\" onSubmit=\"Hdie a\" onEscape=\"ExitApp\"/>\n</m>\n");
    EXPECT_EQ(finish(start("wait 300\nkey Escape\n", broken, {"--no-launcher", "--no-sound"})), 0);
    EXPECT_EQ(output(), "Initializing D3D device\n");
    EXPECT_NE(errors().find("data/Quintora.ZRK:2:16: error: unknown command 'Hdie'\n"), std::string::npos)
        << errors();
    EXPECT_NE(errors().find("data/Quintora.ZRK:1:1: warning: the cursor image"), std::string::npos)
        << errors();
}

TEST_F(PlayerRun, ADecoderMessageComesAsAFindingAboutItsFile) {
    const std::string broken =
        magazineWith("<m>\n<item image=\"data/bad.png\" onEscape=\"ExitApp\"/>\n</m>\n");
    std::ofstream(broken + "/data/bad.png", std::ios::binary) << quintora::test::kBadFilterPng;
    EXPECT_EQ(finish(start("wait 300\nkey Escape\n", broken, {"--no-launcher", "--no-sound"})), 0);
    EXPECT_NE(
        errors().find("data/Quintora.ZRK:2:7: error: the image 'data/bad.png' does not decode (libpng error: "
                      "bad adaptive filter value)\n"),
        std::string::npos)
        << errors();
    // Not also as the library's own raw line.
    EXPECT_EQ(errors().find("\nlibpng"), std::string::npos) << errors();
    EXPECT_NE(errors().rfind("libpng", 0), 0u) << errors();
}

TEST_F(PlayerRun, ADecoderWarningAboutAPictureThatDecodesNamesItsFile) {
    // The loader decodes pictures on several threads; what a decoder prints still reaches its file.
    const std::string magazine = magazineWith(
        "<m>\n<item image=\"data/red.png\"/>\n<item image=\"data/warn.png\" onEscape=\"ExitApp\"/>\n</m>\n");
    std::ofstream(magazine + "/data/red.png", std::ios::binary)
        << quintora::test::kBadTextChunkPng.substr(0, 33) << quintora::test::kBadTextChunkPng.substr(55);
    std::ofstream(magazine + "/data/warn.png", std::ios::binary) << quintora::test::kBadTextChunkPng;
    EXPECT_EQ(finish(start("wait 300\nkey Escape\n", magazine, {"--no-launcher", "--no-sound"})), 0);
    EXPECT_NE(
        errors().find("data/Quintora.ZRK:3:7: warning: the image 'data/warn.png' decodes, but its decoder "
                      "says: libpng warning: tEXt: CRC error\n"),
        std::string::npos)
        << errors();
    EXPECT_EQ(errors().find("data/red.png"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("\nlibpng"), std::string::npos) << errors();
    EXPECT_NE(errors().rfind("libpng", 0), 0u) << errors();
}

TEST_F(PlayerRun, MalformedDocumentNamesItsLineBelowTheOldWords) {
    const std::string broken = magazineWith("<m>\n<item name=\"a\">\n</m>\n");
    EXPECT_EQ(finish(start("", broken, {"--no-launcher", "--no-sound"})), 0);
    EXPECT_EQ(output(), "Initializing D3D device\n");
    EXPECT_NE(errors().find("Quintoras error: Mag data corrupted\ndata/Quintora.ZRK:2:1:"), std::string::npos)
        << errors();
    EXPECT_NE(errors().find("error: Opening and ending tag mismatch"), std::string::npos) << errors();
}

TEST_F(PlayerRun, AScriptedClickPressesWhereItMoves) {
    // The pointer starts away from the item; the click moves it there and presses there, which quits
    // before the screenshot would be taken.
    const std::string magazine = magazineWith(
        "<m>\n<item name=\"target\" x=\"600\" y=\"400\" w=\"100\" h=\"100\" cx=\"0\" cy=\"0\" "
        "onSubmit=\"ExitApp\"/>\n</m>\n");
    const std::string shot = config + "/not-quit.png";
    EXPECT_EQ(finish(start("wait 500\nclick 650 450\nwait 3000\nscreenshot " + shot + "\nwait 200\nclose\n",
                           magazine, {"--no-launcher", "--windowed", "--no-sound"})),
              0);
    EXPECT_FALSE(fs::exists(shot)) << errors();
}

}  // namespace
