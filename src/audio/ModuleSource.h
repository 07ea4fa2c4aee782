// A tracker module rendered by libopenmpt at 44,100 Hz stereo as the mix asks for it.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "audio/Source.h"

struct openmpt_module;

namespace quintora {

// Seeking a module simulates the song up to the new position, which can take long; so the module has a
// lock of its own (which also guards the order marks), and the seeks run under it without the mixer's lock.
// The audio callback does not wait for a seek: pull gives no frames while one runs, and the channel is silent
// meanwhile.
class ModuleSource : public Source {
  public:
    // Null when the file is missing or no format libopenmpt reads. The file is read whole (modules are
    // small); rendering happens only while the module plays. libopenmpt's log of the load goes to `log`
    // (one message a line) when given, and nowhere otherwise.
    static std::unique_ptr<ModuleSource> load(const std::string& path, std::string* log = nullptr);
    ~ModuleSource() override;

    int rate() const override;
    int channels() const override { return 2; }
    std::size_t pull(float* out, std::size_t frames, bool& ended) override;
    bool seek(std::uint64_t frame) override;
    std::uint64_t lengthFrames() const override { return length_; }
    // libopenmpt's render right after the audio thread wakes costs up to four times what the same frames
    // cost while its state is warm, the more the fewer frames it renders at once; so the mix fetches
    // about 0.74 s at a time and keeps the rest for the next blocks. The frames are rendered in steps of
    // kOrderStep, noting the order after each, so that the order reported follows the playhead rather
    // than the render.
    std::size_t preferredPullFrames() const override { return kPullFrames; }
    static constexpr std::size_t kPullFrames = 32768;
    static constexpr std::size_t kOrderStep = 512;

    int orders() const;
    // The order that was playing at source frame `frame`: what libopenmpt reported after rendering the
    // last step that ended at or before it (after a seek, the order it landed on). Frames rendered
    // further ahead do not show; a frame older than what is kept gives the oldest order kept.
    int orderAt(std::uint64_t frame) const;
    // Jumps to row 0 of `order` and returns the frame the song is then at; -1 for an order out of range.
    long long seekOrder(int order);

  private:
    // The order from source frame `frame` on, as libopenmpt reported it there.
    struct OrderMark {
        std::uint64_t frame;
        int order;
    };
    // Enough marks for what the mix holds ahead (one pull) and what the output still shows behind the
    // playhead (one device block), with room to spare.
    static constexpr std::size_t kMarks = 2 * kPullFrames / kOrderStep;

    explicit ModuleSource(openmpt_module* module);
    // Under mutex_: the render now stands at `frame`; a seek passes `restart`, which forgets the marks.
    void markOrder(std::uint64_t frame, bool restart);

    mutable std::mutex mutex_;
    openmpt_module* module_;
    std::uint64_t length_;
    std::uint64_t renderFrame_ = 0;          // source frame of the next frame libopenmpt renders
    std::array<OrderMark, kMarks> marks_{};  // a ring, oldest at markStart_
    std::size_t markStart_ = 0;
    std::size_t markCount_ = 0;
};

}  // namespace quintora
