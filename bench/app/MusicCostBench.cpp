// Music at the decoder's cost: the real player on the demo's still cover (dummy video driver, so nothing
// is drawn) with sound on and with sound off, 10 s each, beside openmpt123 rendering the player's first
// track (44.1 kHz stereo 16-bit, the player's stereo separation) to a wav, all in one run. The player's
// extra CPU time per second of audio is set against openmpt123's CPU time per second of audio (target:
// at most 1.5). Without openmpt123 (Debian package openmpt123) the comparison is skipped.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "PlayerProcess.h"

namespace {

using namespace benchapp;

// The first track of the demo's music folder in the player's name order, and the player's stereo
// separation for modules.
constexpr const char* kFirstTrack = "data/Zelph Part/Harbour Lights.mod";
constexpr int kStereoSeparationPercent = 70;

// CPU milliseconds per second of the player's run on the still cover, sound on or off.
double playerCpuMsPerSecond(bool sound) {
    TempFolder config;
    if (!config.ok()) return -1;
    writeSettings(config.path(), true, sound);
    std::ofstream(config.path() / "input.txt") << "wait 100\nkey Enter\n";
    std::map<std::string, std::string> environment{
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_RENDER_DRIVER", "software"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"DISPLAY", ""},
        {"QUINTORA_INPUT_SCRIPT", (config.path() / "input.txt").string()}};
    const pid_t player = startPlayer(QUINTORA_SOURCE_DIR, config.path(), environment);
    if (player < 0) return -1;
    const CpuShares shares = cpuSharesOver({player}, std::chrono::seconds(4), std::chrono::seconds(10));
    ::kill(player, SIGTERM);
    ::waitpid(player, nullptr, 0);
    // Per cent of one core is ten milliseconds a second.
    return 10.0 * shares.percent[0];
}

// openmpt123's CPU milliseconds per second of audio for rendering the first track; negative when it is
// not installed or fails.
double openmptCpuMsPerSecond() {
    TempFolder work;
    if (!work.ok()) return -1;
    const fs::path module = work.path() / "track.mod";
    std::error_code error;
    fs::copy_file(fs::path(QUINTORA_SOURCE_DIR) / kFirstTrack, module, error);
    if (error) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string stereo = std::to_string(kStereoSeparationPercent);
        ::execlp("openmpt123", "openmpt123", "-q", "--render", "--samplerate", "44100", "--channels", "2",
                 "--no-float", "--stereo", stereo.c_str(), module.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    // 16-bit stereo after a 44-byte header.
    const auto bytes = fs::file_size(fs::path(module.string() + ".wav"), error);
    if (error || bytes <= 44) return -1;
    const double seconds = static_cast<double>(bytes - 44) / (44100.0 * 4);
    return 1000.0 * cpu / seconds;
}

void MusicBesideOpenmpt123(benchmark::State& state) {
    double soundOn = 0, soundOff = 0, openmpt = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        soundOff = playerCpuMsPerSecond(false);
        soundOn = playerCpuMsPerSecond(true);
        openmpt = openmptCpuMsPerSecond();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (soundOn < 0 || soundOff < 0) {
        state.SkipWithError("the player did not run");
        return;
    }
    state.counters["player_sound_on_ms_per_s"] = soundOn;
    state.counters["player_sound_off_ms_per_s"] = soundOff;
    state.counters["music_ms_per_s"] = soundOn - soundOff;
    if (openmpt > 0) {
        state.counters["openmpt123_ms_per_s"] = openmpt;
        // Target: at most 1.5.
        state.counters["ratio_to_openmpt123"] = (soundOn - soundOff) / openmpt;
    }
}
BENCHMARK(MusicBesideOpenmpt123)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
