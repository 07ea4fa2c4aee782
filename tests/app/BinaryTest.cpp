// The real player started headless from the repository root: closing the launcher, confirming it and
// closing the presentation, as the operating system sees the exit codes, and what reaches the settings.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class PlayerRun : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quintora-run-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        config = pattern;
    }
    void TearDown() override { fs::remove_all(config); }

    // Starts the player with `script` as its scripted input (none when empty) in `folder`, the one that
    // holds data/ (the repository root by default); its standard output and error go to files. Returns
    // its pid.
    pid_t start(const std::string& script, const std::string& folder = QUINTORA_SOURCE_DIR) {
        std::string scriptFile = config + "/input.txt";
        if (!script.empty()) std::ofstream(scriptFile) << script;
        const std::string out = config + "/stdout.txt";
        const std::string err = config + "/stderr.txt";
        pid_t pid = ::fork();
        if (pid == 0) {
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
                ::_exit(126);
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_RENDER_DRIVER", "software", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            if (script.empty()) {
                ::unsetenv("QUINTORA_INPUT_SCRIPT");
            } else {
                ::setenv("QUINTORA_INPUT_SCRIPT", scriptFile.c_str(), 1);
            }
            ::execl(QUINTORA_BINARY, QUINTORA_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    // The exit code as the system reports it, or -1 when the player did not end within a minute.
    static int finish(pid_t pid) {
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }

    static std::string contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::string setting(const char* name) const { return contents(config + "/Brenwick/Quintora/" + name); }
    std::string output() const { return contents(config + "/stdout.txt"); }
    std::string errors() const { return contents(config + "/stderr.txt"); }

    std::string config;
};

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
    // Escape on the cover runs ExitApp.
    EXPECT_EQ(finish(start("wait 100\nkey Enter\nwait 1500\nkey Escape\n")), 0);
    // Sound is on by default: the demo's music folder loads in name order, and its tracks go at shutdown.
    EXPECT_EQ(output(),
              "Init BASS\n"
              "Loading .\\data\\Zelph Part\\Harbour Lights.mod\n"
              "Loading .\\data\\Zelph Part\\Night Ferry.mod\n"
              "Loading .\\data\\Zelph Part\\Paper Lanterns.mod\n"
              "Loading .\\data\\Zelph Part\\Slow Orbit.ogg\n"
              "Initializing D3D device\n"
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
