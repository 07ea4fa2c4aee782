// libsndfile writes every kind; its Vorbis and MPEG encoders take a quality setting that keeps the
// committed demo files small.
#include "SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quintora::soundgen {
namespace {

int formatOf(FileKind kind) {
    switch (kind) {
        case FileKind::Wav:
            return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case FileKind::Flac:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case FileKind::Ogg:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case FileKind::Mp3:
            return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

}  // namespace

const char* extensionOf(FileKind kind) {
    switch (kind) {
        case FileKind::Wav:
            return ".wav";
        case FileKind::Flac:
            return ".flac";
        case FileKind::Ogg:
            return ".ogg";
        case FileKind::Mp3:
            return ".mp3";
    }
    return "";
}

bool canWrite(FileKind kind) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = formatOf(kind);
    return sf_format_check(&info) != 0;
}

bool writeSound(const std::string& path, FileKind kind, int rate, int channels,
                const std::vector<float>& frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = formatOf(kind);
    if (sf_format_check(&info) == 0) return false;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    if (kind == FileKind::Ogg || kind == FileKind::Mp3) {
        double quality = 0.6;  // libsndfile's scale: 0 best, 1 smallest
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
    }
    const auto count = static_cast<sf_count_t>(frames.size() / static_cast<std::size_t>(channels));
    const bool written = sf_writef_float(file, frames.data(), count) == count;
    return sf_close(file) == 0 && written;
}

std::vector<float> sineFrames(int rate, int channels, double hertz, double seconds, double amplitude) {
    const auto count = static_cast<std::size_t>(seconds * rate);
    const double fade = 0.005 * rate;
    std::vector<float> frames(count * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < count; ++i) {
        const double edge =
            std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
        const double value =
            amplitude * edge * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) frames[i * channels + c] = static_cast<float>(value);
    }
    return frames;
}

}  // namespace quintora::soundgen
