// One mixer channel: its state and attributes, and the resampling of its source into the 44,100 Hz
// stereo mix. Used only with the mixer lock held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/Mixer.h"
#include "audio/Source.h"

namespace quintora {

class Voice {
  public:
    // `sample` is the sample handle a playback belongs to, 0 for modules and streams.
    Voice(std::unique_ptr<Source> source, Mixer::Handle sample);

    Source& source() { return *source_; }
    const Source& source() const { return *source_; }
    Mixer::Handle sample() const { return sample_; }

    Mixer::State state = Mixer::State::Stopped;
    int volume = Mixer::kMaxVolume;  // 0-255
    int pan = 0;                     // -100..100
    int frequency;                   // playback rate in Hz; the source's rate plays at normal speed
    bool loop = false;

    // The source frame under the playhead, at most the length.
    std::uint64_t framePosition() const;
    // Seeks the source and drops what was read ahead.
    bool seekFrame(std::uint64_t frame);
    // After the source moved by itself (a module's order jump): the playhead is now at `frame`.
    void resetPlayhead(std::uint64_t frame);
    // Adds `frames` frames of this channel to `out` (interleaved stereo) when it is playing. At the end of
    // the source it loops or stops; a channel that waits for a stream's decoder adds silence.
    void mixInto(float* out, std::size_t frames);

    // What the channel showed after each mix step of the output's last block, so that queries made
    // while the device still plays that block see the step being heard, not the block's end. A block
    // begins by forgetting the last one's; step `s` is then recorded after its mix. Only the mix stops
    // a channel during a block, never starts one, so a channel that is not playing after step 0 keeps
    // no records: the live state is what each of its steps showed. A command from the main thread
    // forgets them all, and the live state shows until the next block.
    struct Shown {
        Mixer::State state;
        std::uint64_t frame;  // framePosition() then
    };
    static constexpr std::size_t kMaxShown = 16;
    void recordShown(std::size_t step);
    void forgetShown() { shownCount_ = 0; }
    // The record of `step`, or of the last step recorded when there are fewer; null when none is kept.
    const Shown* shown(std::size_t step) const;

  private:
    std::size_t produce(float* out, std::size_t frames, double step, float gainLeft, float gainRight);
    void dropConsumed();

    std::unique_ptr<Source> source_;
    Mixer::Handle sample_;
    const float* pendingData() const { return pending_.data() + pendingHead_ * source_->channels(); }

    // Frames read from the source: those the playhead passed up to pendingHead_, then pendingFrames_
    // frames it has not passed yet.
    std::vector<float> pending_;
    std::size_t pendingHead_ = 0;
    std::vector<float> scratch_;  // one block's interpolated frames on their way to the gain stage
    std::size_t pendingFrames_ = 0;
    double readPos_ = 0;           // playhead within pending_, in source frames
    std::uint64_t baseFrame_ = 0;  // source frame of the first frame not passed
    bool sourceEnded_ = false;
    std::array<Shown, kMaxShown> shown_{};
    std::size_t shownCount_ = 0;
};

}  // namespace quintora
