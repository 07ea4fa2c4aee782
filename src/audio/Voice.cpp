// Linear-interpolation resampling: the playhead steps through the source by frequency / 44,100 frames per
// output frame, pulling from the source only as far as the block needs.
#include "audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quintora {
namespace {

constexpr double kFixedOne = 4294967296.0;        // 1.0 in 32.32 fixed point
constexpr std::uint64_t kHalfStep = 0x80000000u;  // 0.5 in 32.32 fixed point

// The gain stage: adds `count` frames of `in` (interleaved, Channels per frame) to the stereo `out`. The
// bodies handle four output floats at a time over unaliased pointers, which the compiler turns into
// vector code; the mix spends most of its own time here and in the interpolation below.
void addStereo(float* __restrict out, const float* __restrict in, std::size_t count, float gainLeft,
               float gainRight) {
    std::size_t k = 0;
    for (; k + 2 <= count; k += 2) {
        out[k * 2] += in[k * 2] * gainLeft;
        out[k * 2 + 1] += in[k * 2 + 1] * gainRight;
        out[k * 2 + 2] += in[k * 2 + 2] * gainLeft;
        out[k * 2 + 3] += in[k * 2 + 3] * gainRight;
    }
    for (; k < count; ++k) {
        out[k * 2] += in[k * 2] * gainLeft;
        out[k * 2 + 1] += in[k * 2 + 1] * gainRight;
    }
}

void addMono(float* __restrict out, const float* __restrict in, std::size_t count, float gainLeft,
             float gainRight) {
    std::size_t k = 0;
    for (; k + 2 <= count; k += 2) {
        out[k * 2] += in[k] * gainLeft;
        out[k * 2 + 1] += in[k] * gainRight;
        out[k * 2 + 2] += in[k + 1] * gainLeft;
        out[k * 2 + 3] += in[k + 1] * gainRight;
    }
    for (; k < count; ++k) {
        out[k * 2] += in[k] * gainLeft;
        out[k * 2 + 1] += in[k] * gainRight;
    }
}

// Writes up to `frames` interpolated frames to `out` (Channels per frame), stopping before a frame whose
// right neighbour is not among the `count` read ones. Returns the frames made; `pos` ends on the next one.
// Kept apart from the gain stage so that this loop does only the interpolation.
template <int Channels>
std::size_t interpolate(const float* in, std::size_t count, float* __restrict out, std::size_t frames,
                        std::uint64_t& pos, std::uint64_t step) {
    std::size_t k = 0;
    for (; k < frames; ++k, pos += step) {
        const std::size_t i = pos >> 32;
        if (i + 1 >= count) break;
        const float t = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        const float* a = in + i * Channels;
        out[k * Channels] = a[0] + (a[Channels] - a[0]) * t;
        if constexpr (Channels == 2) out[k * 2 + 1] = a[1] + (a[3] - a[1]) * t;
    }
    return k;
}

// The same for a step of exactly one half (a 22,050 Hz effect at normal speed) from a whole frame: the
// output alternates between a source frame and the midpoint to the next, so nothing needs stepping and the
// loop reads the source in order, which the compiler can turn into vector code. The values are those of
// interpolate() with t = 0 and t = 0.5.
template <int Channels>
std::size_t interpolateHalfStep(const float* in, std::size_t count, float* __restrict out, std::size_t frames,
                                std::uint64_t& pos) {
    std::size_t i = pos >> 32;
    std::size_t k = 0;
    for (; k + 2 <= frames && i + 1 < count; k += 2, ++i) {
        const float* a = in + i * Channels;
        for (int c = 0; c < Channels; ++c) {
            out[k * Channels + c] = a[c] + (a[Channels + c] - a[c]) * 0.0f;
            out[(k + 1) * Channels + c] = a[c] + (a[Channels + c] - a[c]) * 0.5f;
        }
    }
    pos = static_cast<std::uint64_t>(i) << 32;
    return k;
}

}  // namespace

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
    pendingHead_ = 0;
    readPos_ = 0;
    baseFrame_ = frame;
    sourceEnded_ = false;
}

void Voice::recordShown(std::size_t step) {
    // A channel that was not playing after the block's first step shows at every step what it shows live.
    if (state != Mixer::State::Playing && shownCount_ == 0) return;
    const std::size_t slot = std::min(step, kMaxShown - 1);
    shown_[slot] = Shown{state, framePosition()};
    shownCount_ = slot + 1;
}

const Voice::Shown* Voice::shown(std::size_t step) const {
    if (shownCount_ == 0) return nullptr;
    return &shown_[std::min(step, shownCount_ - 1)];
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
        const auto needed = static_cast<std::size_t>(readPos_ + step * static_cast<double>(want - 1)) + 2;
        if (pendingFrames_ < needed && !sourceEnded_) {
            const std::size_t reach = std::max(needed, pendingFrames_ + source_->preferredPullFrames());
            // The frames still ahead of the playhead move to the front only now, before the pull, so
            // each pulled frame is moved at most once however many blocks it lasts.
            if (pendingHead_ > 0) {
                std::memmove(pending_.data(), pendingData(), pendingFrames_ * channels * sizeof(float));
                pendingHead_ = 0;
            }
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
    if (step == 1.0 && readPos_ == 0.0) {
        // At the source's own rate on a whole frame, nothing needs interpolating: the common case of
        // modules and 44,100 Hz streams, kept cheap.
        const std::size_t count = std::min(frames, pendingFrames_);
        if (channels == 2) {
            addStereo(out, pendingData(), count, gainLeft, gainRight);
        } else {
            addMono(out, pendingData(), count, gainLeft, gainRight);
        }
        readPos_ = static_cast<double>(count);
        return count;
    }
    std::size_t k = 0;
    // Frames whose two neighbours are both read go through a loop without checks, stepping in 32.32
    // fixed point (an integer add per frame instead of a dependent floating-point one). What is left
    // (the held last frame of the piece) goes through the careful loop below.
    if (pendingFrames_ >= 2 && readPos_ < static_cast<double>(pendingFrames_ - 1)) {
        const double last = static_cast<double>(pendingFrames_ - 1);
        const std::size_t safe =
            std::min(frames, static_cast<std::size_t>(std::ceil((last - readPos_) / step)));
        const auto fixedStep = static_cast<std::uint64_t>(step * kFixedOne);
        auto pos = static_cast<std::uint64_t>(readPos_ * kFixedOne);
        scratch_.resize(safe * static_cast<std::size_t>(channels));
        float* made = scratch_.data();
        if (fixedStep == kHalfStep && (pos & 0xFFFFFFFFu) == 0) {
            k = channels == 2 ? interpolateHalfStep<2>(pendingData(), pendingFrames_, made, safe, pos)
                              : interpolateHalfStep<1>(pendingData(), pendingFrames_, made, safe, pos);
        }
        k += channels == 2
                 ? interpolate<2>(pendingData(), pendingFrames_, made + k * 2, safe - k, pos, fixedStep)
                 : interpolate<1>(pendingData(), pendingFrames_, made + k, safe - k, pos, fixedStep);
        if (channels == 2) {
            addStereo(out, made, k, gainLeft, gainRight);
        } else {
            addMono(out, made, k, gainLeft, gainRight);
        }
        readPos_ = static_cast<double>(pos) / kFixedOne;
    }
    for (; k < frames; ++k) {
        const auto i = static_cast<std::size_t>(readPos_);
        if (i >= pendingFrames_) break;
        const float* a = pendingData() + i * channels;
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
    pendingHead_ += drop;
    pendingFrames_ -= drop;
    baseFrame_ += drop;
    readPos_ -= static_cast<double>(drop);
}

}  // namespace quintora
