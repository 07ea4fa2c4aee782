// The real player started headless from the repository root: closing the launcher, confirming it and
// closing the presentation, as the operating system sees the exit codes, and what reaches the settings.
#include "PlayerRun.h"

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
    EXPECT_NE(errors().find("Mag data corrupted"), std::string::npos) << errors();
}

}  // namespace
