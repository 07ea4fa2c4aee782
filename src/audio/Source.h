// Where a mixer channel's frames come from: a module being rendered, a stream's decoded ring or a sample
// in memory. Every call comes with the mixer lock held.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quintora {

class Source {
  public:
    virtual ~Source() = default;
    // The source's own rate (Hz) and channel count (1 or 2); fixed for its life.
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Copies up to `frames` interleaved frames to `out` and returns how many. `ended` becomes true when
    // the piece has no frames left; fewer frames without `ended` means none are ready yet (a stream whose
    // decoder is behind), and the channel waits without moving on.
    virtual std::size_t pull(float* out, std::size_t frames, bool& ended) = 0;
    // Moves to `frame` (clamped to the length); false when the source cannot seek.
    virtual bool seek(std::uint64_t frame) = 0;
    virtual std::uint64_t lengthFrames() const = 0;
    // The fewest frames worth one pull: a source whose every pull has a fixed cost asks the mix to
    // fetch this many at once and keep the rest for the next blocks. 0: only what each block needs.
    virtual std::size_t preferredPullFrames() const { return 0; }
};

}  // namespace quintora
