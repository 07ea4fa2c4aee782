// The idle cost of a running magazine: the real player shows the demo's cover, untouched, and the CPU
// time it uses over 10 s is reported as a share of one core (target: below 2 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "PlayerProcess.h"

namespace {

using benchapp::CpuShares;
using benchapp::cpuSharesOver;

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
        const CpuShares shares = cpuSharesOver({pid}, std::chrono::seconds(3), std::chrono::seconds(10));
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        state.SetIterationTime(shares.wallSeconds);
        state.counters["cpu_percent_of_one_core"] = shares.percent[0];
    }
    fs::remove_all(config);
}

BENCHMARK(IdleCost)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
