// A stream's decoded frames on their way from the decode worker to the audio callback: a ring of about
// one second that the worker tops up chunk by chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/Source.h"
#include "audio/StreamDecoder.h"

namespace quintora {

// The decoder is used by one decoding thread at a time under its own lock, never under the mixer lock,
// so file reads never hold up the callback. Everything else is guarded by the mixer lock. A seek clears
// the ring and starts a new epoch; a chunk decoded for an older epoch is dropped.
class StreamFeed {
  public:
    explicit StreamFeed(std::unique_ptr<StreamDecoder> decoder);

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::uint64_t lengthFrames() const { return length_; }

    // Decoding thread, without the mixer lock: decodes one chunk when the ring has room or a seek waits.
    // True when it did some work (call again until false).
    bool decodeAhead(std::mutex& mixerMutex);

    // With the mixer lock held.
    std::size_t pull(float* out, std::size_t frames, bool& ended);
    void seek(std::uint64_t frame);
    void close() { closed_ = true; }
    bool closed() const { return closed_; }

  private:
    static constexpr std::size_t kChunkFrames = 4096;

    std::mutex decodeMutex_;
    std::unique_ptr<StreamDecoder> decoder_;
    std::vector<float> chunk_;
    const int rate_;
    const int channels_;
    const std::uint64_t length_;
    const std::size_t capacity_;  // frames

    std::vector<float> ring_;
    std::size_t readFrame_ = 0;
    std::size_t filled_ = 0;
    std::uint64_t epoch_ = 1;
    std::uint64_t decodedEpoch_ = 0;  // the first decode seeks to the start
    std::uint64_t seekTarget_ = 0;
    bool decoderAtEnd_ = false;
    bool closed_ = false;
};

// A stream channel's view of its feed.
class StreamSource : public Source {
  public:
    explicit StreamSource(std::shared_ptr<StreamFeed> feed) : feed_(std::move(feed)) {}
    ~StreamSource() override { feed_->close(); }
    int rate() const override { return feed_->rate(); }
    int channels() const override { return feed_->channels(); }
    std::size_t pull(float* out, std::size_t frames, bool& ended) override {
        return feed_->pull(out, frames, ended);
    }
    bool seek(std::uint64_t frame) override {
        feed_->seek(frame);
        return true;
    }
    std::uint64_t lengthFrames() const override { return feed_->lengthFrames(); }

  private:
    std::shared_ptr<StreamFeed> feed_;
};

}  // namespace quintora
