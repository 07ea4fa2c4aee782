// libsndfile writes every kind; its Vorbis and MPEG encoders take a quality setting that keeps the
// committed demo files small. It gives every Ogg stream a random serial number, so the pages of an Ogg
// file are given a fixed one afterwards: the same sound then makes the same file on every run.
#include "SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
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

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, unreflected, starting at 0.
std::uint32_t oggChecksum(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Rewrites the serial number of every page of the Ogg file at `path` and their checksums.
bool fixOggSerial(const std::string& path, std::uint32_t serial) {
    std::vector<std::uint8_t> file;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    constexpr std::size_t kHeader = 27;  // up to the segment table
    std::size_t at = 0;
    while (at + kHeader <= file.size()) {
        std::uint8_t* page = file.data() + at;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') return false;
        const std::size_t segments = page[26];
        if (at + kHeader + segments > file.size()) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[kHeader + i];
        const std::size_t length = kHeader + segments + body;
        if (at + length > file.size()) return false;
        for (int i = 0; i < 4; ++i) page[14 + i] = static_cast<std::uint8_t>(serial >> (8 * i));
        for (int i = 0; i < 4; ++i) page[22 + i] = 0;
        const std::uint32_t crc = oggChecksum(page, length);
        for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        at += length;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return at == file.size() && bool(out);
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
    if (sf_close(file) != 0 || !written) return false;
    return kind != FileKind::Ogg || fixOggSerial(path, 0x51554E54u);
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
