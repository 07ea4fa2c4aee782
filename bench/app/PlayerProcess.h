// What the benchmarks of the running player share: a virtual X server (Xvfb) to show it on, a
// temporary magazine and settings folder, starting the real binary, and the CPU time of a process.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace benchapp {

namespace fs = std::filesystem;

// User plus system time of `pid` so far, in seconds, from the clock ticks of /proc/PID/stat. The kernel
// samples these at its tick, which is coarse for a process that runs a few per cent of the time.
inline double tickSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

// Time on the CPU so far of those of `pid`'s threads whose name begins with `prefix` (all of them for an
// empty one), in seconds, from the scheduler's own nanosecond accounting (/proc/PID/task/TID/schedstat);
// `found` tells whether any such thread had those figures.
inline double threadCpuSeconds(pid_t pid, const std::string& prefix, bool* found = nullptr) {
    std::error_code error;
    unsigned long long nanoseconds = 0;
    if (found) *found = false;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        if (!prefix.empty()) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            if (name.rfind(prefix, 0) != 0) continue;
        }
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long running = 0;
        if (schedstat >> running) {
            nanoseconds += running;
            if (found) *found = true;
        }
    }
    return double(nanoseconds) * 1e-9;
}

// Time on the CPU of all of `pid`'s threads so far, in seconds; the tick count where the kernel keeps no
// per-thread figures.
inline double cpuSeconds(pid_t pid) {
    bool found = false;
    const double seconds = threadCpuSeconds(pid, "", &found);
    return found ? seconds : tickSeconds(pid);
}

// What each of `processes` spent on the CPU over one stretch of `measure`, begun once they had `settle`
// to start up (the launcher confirmed, the magazine loaded, the menu's slide-in over): a share of one core
// in per cent each, in their order, with the stretch's wall-clock length. Read side by side, so that
// every process sees the same machine.
struct CpuShares {
    std::vector<double> percent;
    double wallSeconds = 0;
};

inline CpuShares cpuSharesOver(const std::vector<pid_t>& processes, std::chrono::seconds settle,
                               std::chrono::seconds measure) {
    std::this_thread::sleep_for(settle);
    std::vector<double> before;
    for (const pid_t pid : processes) before.push_back(cpuSeconds(pid));
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(measure);
    std::vector<double> used;
    for (std::size_t i = 0; i < processes.size(); ++i) used.push_back(cpuSeconds(processes[i]) - before[i]);
    CpuShares shares;
    shares.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const double seconds : used) shares.percent.push_back(100.0 * seconds / shares.wallSeconds);
    return shares;
}

// `items` items of a large magazine: hidden pages, each holding 99 buttons with handler lines, the
// pages showing `pageImage` and the buttons `buttonImage` (paths as the document writes them).
inline std::string pagesOfButtons(int items, const std::string& pageImage, const std::string& buttonImage) {
    std::string text;
    for (int written = 0, page = 0; written < items; ++page) {
        const std::string pageName = "benchPage" + std::to_string(page);
        text += "<item name=\"" + pageName + "\" image=\"" + pageImage + "\" show=\"false\">\n";
        ++written;
        for (int button = 0; button < 99 && written < items; ++button, ++written) {
            const std::string name = "benchItem" + std::to_string(written);
            text += "  <item name=\"" + name + "\" image=\"" + buttonImage + "\" x=\"" +
                    std::to_string(button * 10) + "\" y=\"40\" onSubmit=\"Hide " + pageName +
                    "\" onHoverOn=\"Change " + name + " cr =255\"/>\n";
        }
        text += "</item>\n";
    }
    return text;
}

// A folder under the system's temporary folder, removed with everything in it when this goes.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quintora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Stores the launcher's two choices under `config` as the player reads them.
inline void writeSettings(const fs::path& config, bool windowed, bool sound) {
    fs::create_directories(config / "Brenwick/Quintora");
    std::ofstream(config / "Brenwick/Quintora/windowed") << (windowed ? '\1' : '\0');
    std::ofstream(config / "Brenwick/Quintora/usesound") << (sound ? '\1' : '\0');
}

// A virtual X server of its own, on the first free display number, with a window manager (openbox) as
// on a user's desktop, for as long as this lives. Without openbox the display has none.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            std::freopen("/dev/null", "w", stderr);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        char number[32] = {};
        ssize_t got = pid_ > 0 ? ::read(pipeFds[0], number, sizeof number - 1) : -1;
        ::close(pipeFds[0]);
        if (got > 0) name_ = ":" + std::string(number, number + got - (number[got - 1] == '\n'));
        if (!name_.empty()) startWindowManager();
    }
    ~VirtualDisplay() {
        if (managerPid_ > 0) {
            ::kill(managerPid_, SIGTERM);
            ::waitpid(managerPid_, nullptr, 0);
        }
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when Xvfb could not be started.
    const std::string& name() const { return name_; }

  private:
    // Starts openbox and waits (two seconds at the most) until it has announced itself on the root
    // window, so that the player's window is managed from its first frame.
    void startWindowManager() {
        managerPid_ = ::fork();
        if (managerPid_ == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::setenv("DISPLAY", name_.c_str(), 1);
            ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (managerPid_ < 0) return;
        const std::string probe =
            "DISPLAY=" + name_ + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
        for (int i = 0; i < 40 && std::system(probe.c_str()) != 0; ++i) {
            if (::waitpid(managerPid_, nullptr, WNOHANG) == managerPid_) {
                managerPid_ = -1;  // no openbox here
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    pid_t pid_ = -1;
    pid_t managerPid_ = -1;
    std::string name_;
};

// The environment of a run on `display` through SDL's X11 driver with its default renderer, silent.
inline std::map<std::string, std::string> displayEnvironment(const std::string& display) {
    return {{"DISPLAY", display},
            {"SDL_VIDEODRIVER", "x11"},
            {"SDL_RENDER_DRIVER", ""},
            {"SDL_AUDIODRIVER", "dummy"}};
}

// Sets that environment on this process.
inline void useDisplay(const std::string& display) {
    for (const auto& [name, value] : displayEnvironment(display)) {
        if (value.empty()) {
            ::unsetenv(name.c_str());
        } else {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
}

// Starts the player in `folder` with the settings under `config`; `environment` is set on top of the
// benchmark's own (for instance DISPLAY and the input script), an empty value removing the variable.
// Output goes to /dev/null, or standard output to a pipe whose reading end is stored in `output`. `args`
// is the player's command line.
inline pid_t startPlayer(const fs::path& folder, const fs::path& config,
                         const std::map<std::string, std::string>& environment, int* output = nullptr,
                         const std::vector<std::string>& args = {}) {
    int pipeFds[2] = {-1, -1};
    if (output && ::pipe(pipeFds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        if (output) {
            ::dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
        } else {
            std::freopen("/dev/null", "w", stdout);
        }
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv{const_cast<char*>(QUINTORA_BINARY)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(QUINTORA_BINARY, argv.data());
        ::_exit(127);
    }
    if (output) {
        ::close(pipeFds[1]);
        *output = pipeFds[0];
    }
    return pid;
}

}  // namespace benchapp
