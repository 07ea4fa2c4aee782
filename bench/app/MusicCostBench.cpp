// Music at the decoder's cost: the real player on the demo's still cover (dummy video driver, so nothing
// is drawn) with sound off and with sound on, both running at once so that they see the same machine,
// beside openmpt123 rendering the player's first track (44.1 kHz stereo 16-bit, the player's stereo
// separation) to a wav. The player's extra CPU time per second of audio is set against openmpt123's CPU
// time per second of audio (target: at most 1.5). A still page's own cost wanders by a millisecond a
// second between runs, as much as the music costs, so the figures are medians of five rounds. Without
// openmpt123 (Debian package openmpt123) the comparison is skipped. The same runs through SDL's PulseAudio
// output into a null sink of a private server, as on most Linux desktops, where pulseaudio is installed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "PlayerProcess.h"

namespace {

using namespace benchapp;

// The first track of the demo's music folder in the player's name order, and the player's stereo
// separation for modules.
constexpr const char* kFirstTrack = "data/Zelph Part/Harbour Lights.mod";
constexpr int kStereoSeparationPercent = 70;

constexpr int kRounds = 5;
constexpr auto kSettle = std::chrono::seconds(4);
constexpr auto kMeasure = std::chrono::seconds(15);

// One round: CPU milliseconds per second of a player with sound off and one with sound on, measured over
// the same stretch, and of the sound-on player's audio thread alone. Negative when a player did not run.
struct Round {
    double soundOff = -1;
    double soundOn = -1;
    double audioThread = -1;
};

// The audio driver the sound-on player uses, with what it needs in its environment.
using AudioOutput = std::map<std::string, std::string>;

pid_t startStillCover(const TempFolder& config, bool sound, const AudioOutput& output) {
    writeSettings(config.path(), true, sound);
    std::ofstream(config.path() / "input.txt") << "wait 100\nkey Enter\n";
    std::map<std::string, std::string> environment{
        {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_RENDER_DRIVER", "software"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"DISPLAY", ""},
        {"QUINTORA_INPUT_SCRIPT", (config.path() / "input.txt").string()}};
    for (const auto& [name, value] : output) environment[name] = value;
    return startPlayer(QUINTORA_SOURCE_DIR, config.path(), environment);
}

Round playerRound(const AudioOutput& output) {
    Round round;
    TempFolder offConfig, onConfig;
    if (!offConfig.ok() || !onConfig.ok()) return round;
    const pid_t off = startStillCover(offConfig, false, output);
    const pid_t on = startStillCover(onConfig, true, output);
    if (off > 0 && on > 0) {
        std::this_thread::sleep_for(kSettle);
        const double offBefore = cpuSeconds(off), onBefore = cpuSeconds(on);
        const double audioBefore = threadCpuSeconds(on, "SDLAudio");
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasure);
        const double offUsed = cpuSeconds(off) - offBefore, onUsed = cpuSeconds(on) - onBefore;
        const double audioUsed = threadCpuSeconds(on, "SDLAudio") - audioBefore;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        round = Round{1000 * offUsed / wall, 1000 * onUsed / wall, 1000 * audioUsed / wall};
    }
    for (const pid_t pid : {off, on}) {
        if (pid <= 0) continue;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    return round;
}

// A PulseAudio server of its own with a null sink, its socket in a temporary runtime folder; not ok()
// when pulseaudio is not installed or does not come up within five seconds.
class PulseServer {
  public:
    PulseServer() {
        if (!runtime_.ok()) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execlp("pulseaudio", "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                     "--use-pid-file=no", "--load=module-null-sink sink_name=null",
                     "--load=module-native-protocol-unix", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const fs::path socket = runtime_.path() / "pulse" / "native";
        for (int i = 0; i < 50 && pid_ > 0; ++i) {
            if (fs::exists(socket)) {
                ok_ = true;
                return;
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~PulseServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;
    bool ok() const { return ok_; }
    const fs::path& runtime() const { return runtime_.path(); }

  private:
    TempFolder runtime_;
    pid_t pid_ = -1;
    bool ok_ = false;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

void measureMusic(benchmark::State& state, const AudioOutput& output) {
    std::vector<double> music, audioThread, openmpt, soundOff;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i) {
            const Round round = playerRound(output);
            if (round.soundOn < 0 || round.soundOff < 0) continue;
            music.push_back(round.soundOn - round.soundOff);
            audioThread.push_back(round.audioThread);
            soundOff.push_back(round.soundOff);
            const double rendered = openmptCpuMsPerSecond();
            if (rendered > 0) openmpt.push_back(rendered);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (music.empty()) {
        state.SkipWithError("the player did not run");
        return;
    }
    state.counters["player_sound_off_ms_per_s"] = median(soundOff);
    state.counters["music_ms_per_s"] = median(music);
    state.counters["audio_thread_ms_per_s"] = median(audioThread);
    if (!openmpt.empty()) {
        const double rendered = median(openmpt);
        state.counters["openmpt123_ms_per_s"] = rendered;
        // Target: at most 1.5.
        state.counters["ratio_to_openmpt123"] = median(music) / rendered;
        state.counters["audio_thread_ratio"] = median(audioThread) / rendered;
    }
}
void MusicBesideOpenmpt123(benchmark::State& state) {
    measureMusic(state, {{"SDL_AUDIODRIVER", "dummy"}});
}
BENCHMARK(MusicBesideOpenmpt123)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void MusicThroughPulseAudio(benchmark::State& state) {
    const PulseServer server;
    if (!server.ok()) {
        state.SkipWithError("pulseaudio is not installed or did not start");
        return;
    }
    measureMusic(state, {{"SDL_AUDIODRIVER", "pulseaudio"}, {"XDG_RUNTIME_DIR", server.runtime().string()}});
}
BENCHMARK(MusicThroughPulseAudio)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
