// Audio costs: the whole mix (one module, two streams, four sample playbacks) for 60 s of sound against
// libopenmpt rendering the same module alone (target: at most 1.5 times), and how soon PlaySfx is heard
// (target: within one 512-frame buffer).
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "DemoSounds.h"
#include "ModuleFile.h"
#include "SoundFile.h"
#include "audio/Mixer.h"
#include "audio/SfxCache.h"
#include "audio/SoundSystem.h"

namespace {

using namespace quintora;
namespace sg = quintora::soundgen;

constexpr double kSeconds = 60.0;
constexpr std::size_t kBlock = Mixer::kBufferFrames;
const std::size_t kFrames = static_cast<std::size_t>(kSeconds * Mixer::kRate);

struct Files {
    std::string folder, module, ogg, flac, wavA, wavB, blip;
    std::vector<std::uint8_t> moduleBytes;
    Files() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quintora-bench-XXXXXX").string();
        folder = std::string(mkdtemp(pattern.data())) + "/";
        module = folder + "piece.mod";
        ogg = folder + "tone.ogg";
        flac = folder + "tone.flac";
        wavA = folder + "a.wav";
        wavB = folder + "b.wav";
        blip = folder + "blip.wav";
        moduleBytes = sg::encodeMod(sg::harbourLights());
        sg::writeMod(module, sg::harbourLights());
        sg::writeSound(ogg, sg::FileKind::Ogg, 44100, 2, sg::sineFrames(44100, 2, 330.0, 5.0, 0.3));
        sg::writeSound(flac, sg::FileKind::Flac, 44100, 2, sg::sineFrames(44100, 2, 550.0, 5.0, 0.3));
        sg::writeSound(wavA, sg::FileKind::Wav, 44100, 2, sg::sineFrames(44100, 2, 330.0, 5.0, 0.3));
        sg::writeSound(wavB, sg::FileKind::Wav, 44100, 2, sg::sineFrames(44100, 2, 550.0, 5.0, 0.3));
        sg::writeSound(blip, sg::FileKind::Wav, 22050, 1, sg::sineFrames(22050, 1, 880.0, 1.0, 0.2));
    }
    ~Files() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
};

const Files& files() {
    static const Files made;
    return made;
}

// libopenmpt on its own, as the mixer drives it (looping, 44,100 Hz stereo float, 512-frame blocks).
double moduleAloneSeconds() {
    const Files& f = files();
    openmpt_module* module =
        openmpt_module_create_from_memory2(f.moduleBytes.data(), f.moduleBytes.size(), nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    openmpt_module_set_repeat_count(module, -1);
    std::vector<float> block(kBlock * 2);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < kFrames; done += kBlock) {
        openmpt_module_read_interleaved_float_stereo(module, Mixer::kRate, kBlock, block.data());
        benchmark::DoNotOptimize(block.data());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    openmpt_module_destroy(module);
    return took.count();
}

void BM_ModuleAlone(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(moduleAloneSeconds());
}
BENCHMARK(BM_ModuleAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// With compressed streams (Ogg Vorbis and FLAC) the decoders' work is counted too; with PCM streams
// (wav) what remains is the mixer's own: resampling, ring buffers and summing.
double fullMixSeconds(bool compressed) {
    const Files& f = files();
    auto mixer = Mixer::createOffline();
    std::vector<Mixer::Handle> playing = {mixer->loadModule(f.module),
                                          mixer->createStream(compressed ? f.ogg : f.wavA),
                                          mixer->createStream(compressed ? f.flac : f.wavB)};
    const Mixer::Handle sample = mixer->loadSample(f.blip, 4);
    for (int i = 0; i < 4; ++i) playing.push_back(mixer->sampleChannel(sample));
    for (Mixer::Handle h : playing) {
        mixer->setLoop(h, true);
        mixer->play(h, false);
    }
    std::vector<float> block(kBlock * 2);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < kFrames; done += kBlock) {
        mixer->render(block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

void BM_FullMix(benchmark::State& state) {
    double best = 1e9;
    double alone = 1e9;
    for (auto _ : state) {
        const double took = fullMixSeconds(state.range(0) != 0);
        best = std::min(best, took);
        state.SetIterationTime(took);
    }
    for (int i = 0; i < 3; ++i) alone = std::min(alone, moduleAloneSeconds());
    state.counters["ratio_to_module_alone"] = best / alone;
    state.counters["realtime_factor"] = kSeconds / best;
}
BENCHMARK(BM_FullMix)
    ->ArgName("compressed")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// From a PlaySfx call to the first audible frame of the next mix: frames, and the call plus one buffer's
// mix in time. The first request of the run (which also loads the file) is measured with the rest.
void BM_SfxLatency(benchmark::State& state) {
    installMixer(Mixer::createOffline(), true);
    std::vector<float> block(kBlock * 2);
    std::size_t worst = 0;
    for (auto _ : state) {
        PlaySfx(files().blip, Vec3{}, nullptr);
        activeMixer()->render(block.data(), kBlock);
        std::size_t first = kBlock;
        for (std::size_t i = 0; i < kBlock; ++i) {
            if (std::fabs(block[i * 2]) > 1e-4f) {
                first = i;
                break;
            }
        }
        worst = std::max(worst, first);
    }
    state.counters["worst_first_sound_frame"] = static_cast<double>(worst);
    state.counters["within_one_buffer"] = worst < kBlock ? 1 : 0;
    releaseSounds();
    installMixer(nullptr, false);
}
BENCHMARK(BM_SfxLatency)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
