// The browser build decodes Ogg Vorbis with libvorbisfile as the desktop does. Every other sampled
// format (wav, mp3, flac) was decoded whole by the browser when the page loaded the magazine, at the
// file's own rate where its header tells it; a decoder here reads those samples from memory.
#include "audio/StreamDecoder.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "audio/VorbisDecoder.h"
#include "platform/ContentSource.h"

namespace quintora {

namespace {

// The page's decoded sounds live in Module.quintoraSounds: a Map from a path relative to the magazine
// folder to {rate, channels, samples} with at most two interleaved channels. Returns the frame count, or
// -1 when the path is unknown.
EM_JS(int, lookUpSound, (const char* path, int* rate, int* channels), {
    const sound = Module.quintoraSounds ? Module.quintoraSounds.get(UTF8ToString(path)) : undefined;
    if (!sound) return -1;
    HEAP32[rate >> 2] = sound.rate;
    HEAP32[channels >> 2] = sound.channels;
    return sound.samples.length / sound.channels;
});

EM_JS(void, copySound, (const char* path, float* out), {
    const samples = Module.quintoraSounds.get(UTF8ToString(path)).samples;
    HEAPF32.set(samples, out >> 2);
});

class DecodedSound : public StreamDecoder {
  public:
    static std::unique_ptr<StreamDecoder> open(const std::string& path) {
        // The page keys its sounds by the file's path, which the content source finds for the name as
        // written (backslashes, letter case).
        std::string resolved = path;
        contentSource().locate(path, resolved);
        const std::string name = std::filesystem::path(resolved).lexically_normal().string();
        int rate = 0;
        int channels = 0;
        const int frames = lookUpSound(name.c_str(), &rate, &channels);
        if (frames < 0 || rate < 1 || channels < 1 || channels > 2) return nullptr;
        auto decoder = std::unique_ptr<DecodedSound>(new DecodedSound);
        decoder->rate_ = rate;
        decoder->channels_ = channels;
        decoder->length_ = static_cast<std::uint64_t>(frames);
        decoder->samples_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
        if (!decoder->samples_.empty()) copySound(name.c_str(), decoder->samples_.data());
        return decoder;
    }

    std::size_t read(float* out, std::size_t frames) override {
        const std::size_t count = std::min<std::size_t>(frames, length_ - position_);
        const auto channels = static_cast<std::size_t>(channels_);
        std::memcpy(out, samples_.data() + position_ * channels, count * channels * sizeof(float));
        position_ += count;
        return count;
    }

    bool seek(std::uint64_t frame) override {
        position_ = std::min(frame, length_);
        return true;
    }

  private:
    DecodedSound() = default;
    std::vector<float> samples_;
    std::uint64_t position_ = 0;
};

}  // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(const std::string& path) {
    if (auto vorbis = openVorbis(path)) return vorbis;
    return DecodedSound::open(path);
}

}  // namespace quintora
