// The real player started headless as a child process, with scripted input, a settings folder of its own
// and its standard output and error in files: the fixture of the end-to-end tests.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace quintora::test {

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
    // holds data/ (the repository root by default), with `args` on its command line; its standard output
    // and error go to files. Returns its pid.
    pid_t start(const std::string& script, const std::string& folder = QUINTORA_SOURCE_DIR,
                const std::vector<std::string>& args = {}) {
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
            for (const auto& [name, value] : environment) {
                if (value.empty()) {
                    ::unsetenv(name.c_str());
                } else {
                    ::setenv(name.c_str(), value.c_str(), 1);
                }
            }
            if (script.empty()) {
                ::unsetenv("QUINTORA_INPUT_SCRIPT");
            } else {
                ::setenv("QUINTORA_INPUT_SCRIPT", scriptFile.c_str(), 1);
            }
            std::vector<char*> argv{const_cast<char*>(QUINTORA_BINARY)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(QUINTORA_BINARY, argv.data());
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

    // A magazine folder of its own holding only `document` as data/Quintora.ZRK.
    std::string magazineWith(const std::string& document) const {
        const std::string folder = config + "/magazine";
        fs::create_directories(folder + "/data");
        std::ofstream(folder + "/data/Quintora.ZRK", std::ios::binary) << document;
        return folder;
    }
    std::string elsewhere() const {
        const std::string folder = config + "/elsewhere";
        fs::create_directories(folder);
        return folder;
    }

    std::string config;
    // Set on top of the headless drivers in the player's environment (a real display, say); an empty
    // value removes the variable.
    std::map<std::string, std::string> environment;
};

}  // namespace quintora::test
