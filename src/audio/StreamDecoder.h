// Decoding of sampled sound files, frame by frame: Ogg Vorbis through libvorbisfile (whose seeking is
// exact), everything else libsndfile reads (wav, flac, mp3 and more) through libsndfile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quintora {

// Not thread-safe; one thread at a time. Output is interleaved float frames with at most two channels
// (the first two of a file that has more).
class StreamDecoder {
  public:
    // The formats a file may claim. Buffers are sized from the claims before a frame is decoded (a stream
    // keeps about a second of frames), so a header claiming 2,000,000,000 Hz would ask for gigabytes.
    static constexpr long kMaxRate = 384000;
    static constexpr int kMaxChannels = 64;
    static constexpr std::uint64_t kMaxLengthFrames = std::uint64_t{1} << 40;
    // Whether a file's claims are within those limits.
    static bool saneFormat(long long rate, long long channels, long long frames) {
        return rate >= 1 && rate <= kMaxRate && channels >= 1 && channels <= kMaxChannels && frames >= 0 &&
               static_cast<unsigned long long>(frames) <= kMaxLengthFrames;
    }

    virtual ~StreamDecoder() = default;
    // Null when the file is missing, not a format either library takes, or claims a rate, channel count
    // or length beyond the limits above.
    static std::unique_ptr<StreamDecoder> open(const std::string& path);

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::uint64_t lengthFrames() const { return length_; }
    // Fills `frames` frames unless the end comes first; returns how many were written.
    virtual std::size_t read(float* out, std::size_t frames) = 0;
    virtual bool seek(std::uint64_t frame) = 0;

  protected:
    int rate_ = 0;
    int channels_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace quintora
