// Audio costs: the whole mix (one module, two streams, four sample playbacks) for 60 s of sound against
// the same sources decoded alone by their own libraries (target: at most 1.5 times), and how soon
// PlaySfx is heard (target: within one 512-frame buffer).
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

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

// libopenmpt on its own, as the mixer drives it (looping, 44,100 Hz stereo float, 512-frame blocks, the
// mixer's 70 % stereo separation).
double moduleAloneSeconds() {
    const Files& f = files();
    openmpt_module* module =
        openmpt_module_create_from_memory2(f.moduleBytes.data(), f.moduleBytes.size(), nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    openmpt_module_set_repeat_count(module, -1);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT, 70);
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

// A stream's decoder on its own for 60 s of sound, read the way the mixer's decode worker reads it
// (4,096-frame chunks, back to the start at the end): libvorbisfile for Ogg Vorbis, libsndfile else.
double streamAloneSeconds(const std::string& path) {
    constexpr std::size_t kChunk = 4096;
    std::size_t done = 0;
    std::chrono::steady_clock::duration took{};
    OggVorbis_File vorbis{};
    if (ov_fopen(path.c_str(), &vorbis) == 0) {
        const auto start = std::chrono::steady_clock::now();
        while (done < kFrames) {
            float** planes = nullptr;
            int section = 0;
            const long got = ov_read_float(&vorbis, &planes, kChunk, &section);
            if (got <= 0) {
                if (ov_pcm_seek(&vorbis, 0) != 0) break;
                continue;
            }
            benchmark::DoNotOptimize(planes);
            done += static_cast<std::size_t>(got);
        }
        took = std::chrono::steady_clock::now() - start;
        ov_clear(&vorbis);
        return std::chrono::duration<double>(took).count();
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return 0;
    std::vector<float> chunk(kChunk * static_cast<std::size_t>(info.channels));
    const auto start = std::chrono::steady_clock::now();
    while (done < kFrames) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), kChunk);
        if (got <= 0) {
            if (sf_seek(file, 0, SEEK_SET) < 0) break;
            continue;
        }
        benchmark::DoNotOptimize(chunk.data());
        done += static_cast<std::size_t>(got);
    }
    took = std::chrono::steady_clock::now() - start;
    sf_close(file);
    return std::chrono::duration<double>(took).count();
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

// Counters:
// - mixer_overhead carries the 1.5 target: the whole mix divided by the sum of decoding its sources alone
//   (the module with libopenmpt, each stream with its own decoder; the samples are in memory already).
//   What is left above 1 is our mixer's own work: resampling, ring buffers, summing, locking. Dividing by
//   the module alone instead would charge the stream decoders' work to the mixer, and with a light
//   four-channel module Vorbis and FLAC decoding alone cost more than the module does.
// - ratio_to_module_alone is the raw figure, the whole mix against the module alone, kept for reference.
void BM_FullMix(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    const Files& f = files();
    double best = 1e9;
    for (auto _ : state) {
        const double took = fullMixSeconds(compressed);
        best = std::min(best, took);
        state.SetIterationTime(took);
    }
    double module = 1e9;
    double streamA = 1e9;
    double streamB = 1e9;
    for (int i = 0; i < 3; ++i) {
        module = std::min(module, moduleAloneSeconds());
        streamA = std::min(streamA, streamAloneSeconds(compressed ? f.ogg : f.wavA));
        streamB = std::min(streamB, streamAloneSeconds(compressed ? f.flac : f.wavB));
    }
    state.counters["mixer_overhead"] = best / (module + streamA + streamB);
    state.counters["ratio_to_module_alone"] = best / module;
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
