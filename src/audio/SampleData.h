// A sound effect decoded whole into memory, shared by all its playbacks, and the source one playback
// reads it through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Source.h"

namespace quintora {

struct SampleData {
    int rate = 0;
    int channels = 0;
    std::vector<float> frames;  // interleaved

    // Decoded frames are held whole: no effect may take more memory than this.
    static constexpr std::uint64_t kMaxSampleBytes = std::uint64_t{256} << 20;

    std::uint64_t frameCount() const { return frames.size() / static_cast<std::size_t>(channels); }
    // Null when the file does not decode, is longer than an effect should be (ten minutes), would take more
    // than kMaxSampleBytes decoded, or memory runs out.
    static std::shared_ptr<const SampleData> load(const std::string& path);

  private:
    // Frames reserved before any is read, whatever the header claims.
    static constexpr std::uint64_t kFirstReservation = std::uint64_t{1} << 20;
    static std::shared_ptr<const SampleData> decodeWhole(const std::string& path);
};

class SampleSource : public Source {
  public:
    explicit SampleSource(std::shared_ptr<const SampleData> data) : data_(std::move(data)) {}
    int rate() const override { return data_->rate; }
    int channels() const override { return data_->channels; }
    std::size_t pull(float* out, std::size_t frames, bool& ended) override;
    bool seek(std::uint64_t frame) override;
    std::uint64_t lengthFrames() const override { return data_->frameCount(); }

  private:
    std::shared_ptr<const SampleData> data_;
    std::uint64_t cursor_ = 0;
};

}  // namespace quintora
