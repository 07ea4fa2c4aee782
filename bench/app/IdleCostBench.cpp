// The idle cost of a running magazine: the real player shows the demo's cover, untouched, and the CPU
// time it uses over 10 s is reported as a share of one core (target: below 2 %).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// User plus system time of `pid` so far, in seconds, from the clock ticks of /proc/PID/stat. The kernel
// samples these at its tick, which is coarse for a process that runs a few per cent of the time.
double tickSeconds(pid_t pid) {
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

// Time on the CPU of all of `pid`'s threads so far, in seconds, from the scheduler's own nanosecond
// accounting (/proc/PID/task/TID/schedstat); the tick count where the kernel keeps no such figures.
double cpuSeconds(pid_t pid) {
    namespace fs = std::filesystem;
    std::error_code error;
    unsigned long long nanoseconds = 0;
    bool found = false;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long running = 0;
        if (schedstat >> running) {
            nanoseconds += running;
            found = true;
        }
    }
    return found ? double(nanoseconds) * 1e-9 : tickSeconds(pid);
}

void IdleCost(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string config = (fs::temp_directory_path() / "quintora-bench-XXXXXX").string();
    if (!::mkdtemp(config.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    fs::create_directories(config + "/Brenwick/Quintora");
    std::ofstream(config + "/Brenwick/Quintora/windowed") << '\1';
    std::ofstream(config + "/Brenwick/Quintora/usesound") << '\0';
    std::ofstream(config + "/input.txt") << "wait 100\nkey Enter\n";

    for (auto _ : state) {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::chdir(QUINTORA_SOURCE_DIR);
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            ::setenv("QUINTORA_INPUT_SCRIPT", (config + "/input.txt").c_str(), 1);
            ::execl(QUINTORA_BINARY, QUINTORA_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Let the launcher confirm, the magazine load and the menu's slide-in timer finish.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        double before = cpuSeconds(pid);
        auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        double used = cpuSeconds(pid) - before;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_one_core"] = 100.0 * used / wall;
    }
    fs::remove_all(config);
}

BENCHMARK(IdleCost)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
