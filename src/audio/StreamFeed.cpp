// The worker side decodes outside the mixer lock and takes it only to look at the ring and to copy a
// finished chunk in, so the audio callback waits at most for a memcpy of one chunk.
#include "audio/StreamFeed.h"

#include <algorithm>

namespace quintora {

StreamFeed::StreamFeed(std::unique_ptr<StreamDecoder> decoder)
    : decoder_(std::move(decoder)),
      rate_(decoder_->rate()),
      channels_(decoder_->channels()),
      length_(decoder_->lengthFrames()),
      capacity_(static_cast<std::size_t>(std::max(rate_, 8192))),
      ring_(capacity_ * static_cast<std::size_t>(channels_)) {}

bool StreamFeed::decodeAhead(std::mutex& mixerMutex) {
    std::lock_guard decoding(decodeMutex_);
    std::uint64_t epoch = 0;
    std::uint64_t target = 0;
    bool seekFirst = false;
    std::size_t room = 0;
    {
        std::lock_guard lock(mixerMutex);
        if (closed_) return false;
        epoch = epoch_;
        seekFirst = decodedEpoch_ != epoch_;
        target = seekTarget_;
        room = capacity_ - filled_;
        if (!seekFirst && (decoderAtEnd_ || room == 0)) return false;
    }
    const std::size_t want = std::min(room, kChunkFrames);
    chunk_.resize(want * static_cast<std::size_t>(channels_));
    std::size_t got = 0;
    if (!seekFirst || decoder_->seek(target)) got = decoder_->read(chunk_.data(), want);

    std::lock_guard lock(mixerMutex);
    if (epoch_ != epoch || closed_) return true;  // sought again meanwhile: this chunk is stale
    decodedEpoch_ = epoch;
    decoderAtEnd_ = got < want;
    // At most two contiguous runs: up to the ring's end, then from its start.
    for (std::size_t copied = 0; copied < got;) {
        const std::size_t slot = (readFrame_ + filled_) % capacity_;
        const std::size_t run = std::min(got - copied, capacity_ - slot);
        std::copy_n(chunk_.data() + copied * channels_, run * channels_, ring_.data() + slot * channels_);
        copied += run;
        filled_ += run;
    }
    return got > 0 || seekFirst;
}

std::size_t StreamFeed::pull(float* out, std::size_t frames, bool& ended) {
    ended = false;
    if (decodedEpoch_ != epoch_) return 0;
    const std::size_t count = std::min(frames, filled_);
    for (std::size_t copied = 0; copied < count;) {
        const std::size_t run = std::min(count - copied, capacity_ - readFrame_);
        std::copy_n(ring_.data() + readFrame_ * channels_, run * channels_, out + copied * channels_);
        copied += run;
        readFrame_ = (readFrame_ + run) % capacity_;
    }
    filled_ -= count;
    ended = filled_ == 0 && decoderAtEnd_;
    return count;
}

void StreamFeed::seek(std::uint64_t frame) {
    ++epoch_;
    seekTarget_ = std::min(frame, length_);
    readFrame_ = 0;
    filled_ = 0;
    decoderAtEnd_ = false;
}

}  // namespace quintora
