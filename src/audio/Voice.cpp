// Linear-interpolation resampling: the playhead steps through the source by frequency / 44,100 frames per
// output frame, pulling from the source only as far as the block needs.
#include "audio/Voice.h"

#include <algorithm>
#include <cstring>

namespace quintora {

Voice::Voice(std::unique_ptr<Source> source, Mixer::Handle sample)
    : frequency(source->rate()), source_(std::move(source)), sample_(sample) {}

std::uint64_t Voice::framePosition() const {
    return std::min(baseFrame_ + static_cast<std::uint64_t>(readPos_), source_->lengthFrames());
}

bool Voice::seekFrame(std::uint64_t frame) {
    if (!source_->seek(frame)) return false;
    resetPlayhead(std::min(frame, source_->lengthFrames()));
    return true;
}

void Voice::resetPlayhead(std::uint64_t frame) {
    pendingFrames_ = 0;
    readPos_ = 0;
    baseFrame_ = frame;
    sourceEnded_ = false;
}

void Voice::mixInto(float* out, std::size_t frames) {
    if (state != Mixer::State::Playing || frames == 0) return;
    const double step = static_cast<double>(frequency) / Mixer::kRate;
    const float level = static_cast<float>(volume) / Mixer::kMaxVolume;
    const float gainLeft = level * (pan > 0 ? (100 - pan) / 100.0f : 1.0f);
    const float gainRight = level * (pan < 0 ? (100 + pan) / 100.0f : 1.0f);
    const int channels = source_->channels();

    std::size_t done = 0;
    // A looping source that is shorter than one block may wrap more than once; the bound keeps a
    // zero-length source from spinning.
    for (int wraps = 0; done < frames && wraps < 64;) {
        const std::size_t want = frames - done;
        const auto reach = static_cast<std::size_t>(readPos_ + step * static_cast<double>(want - 1)) + 2;
        if (pendingFrames_ < reach && !sourceEnded_) {
            pending_.resize(reach * static_cast<std::size_t>(channels));
            bool ended = false;
            pendingFrames_ +=
                source_->pull(&pending_[pendingFrames_ * channels], reach - pendingFrames_, ended);
            sourceEnded_ = ended;
        }
        const std::size_t made = produce(out + done * 2, want, step, gainLeft, gainRight);
        done += made;
        dropConsumed();
        if (sourceEnded_ && readPos_ >= static_cast<double>(pendingFrames_)) {
            if (loop && source_->lengthFrames() > 0 && seekFrame(0)) {
                ++wraps;
                continue;
            }
            state = Mixer::State::Stopped;
            return;
        }
        if (made == 0) return;  // the stream's decoder is behind: silence until it catches up
    }
}

std::size_t Voice::produce(float* out, std::size_t frames, double step, float gainLeft, float gainRight) {
    const int channels = source_->channels();
    std::size_t k = 0;
    for (; k < frames; ++k) {
        const auto i = static_cast<std::size_t>(readPos_);
        if (i >= pendingFrames_) break;
        const float* a = &pending_[i * channels];
        const float* b = a + channels;
        if (i + 1 >= pendingFrames_) {
            // The last frame of the piece is held; otherwise wait for the frame that follows.
            if (!sourceEnded_) break;
            b = a;
        }
        const auto t = static_cast<float>(readPos_ - static_cast<double>(i));
        const float left = a[0] + (b[0] - a[0]) * t;
        const float right = channels == 2 ? a[1] + (b[1] - a[1]) * t : left;
        out[k * 2] += left * gainLeft;
        out[k * 2 + 1] += right * gainRight;
        readPos_ += step;
    }
    return k;
}

void Voice::dropConsumed() {
    const std::size_t drop = std::min(static_cast<std::size_t>(readPos_), pendingFrames_);
    if (drop == 0) return;
    const int channels = source_->channels();
    std::memmove(pending_.data(), pending_.data() + drop * channels,
                 (pendingFrames_ - drop) * channels * sizeof(float));
    pendingFrames_ -= drop;
    baseFrame_ += drop;
    readPos_ -= static_cast<double>(drop);
}

}  // namespace quintora
