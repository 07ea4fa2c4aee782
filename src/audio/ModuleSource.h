// A tracker module rendered by libopenmpt at 44,100 Hz stereo as the mix asks for it.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "audio/Source.h"

struct openmpt_module;

namespace quintora {

// Seeking a module simulates the song up to the new position, which can take long; so the module has a
// lock of its own, and the seeks run under it without the mixer's lock. The audio callback does not wait
// for a seek: pull gives no frames while one runs, and the channel is silent meanwhile.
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
    // libopenmpt's render of one 512-frame device block costs several times its share of a longer one
    // (its state is cold again at every callback), so the mix fetches about 46 ms at a time.
    std::size_t preferredPullFrames() const override { return kPullFrames; }
    static constexpr std::size_t kPullFrames = 2048;

    int orders() const;
    int currentOrder() const;
    // Jumps to row 0 of `order` and returns the frame the song is then at; -1 for an order out of range.
    long long seekOrder(int order);

  private:
    explicit ModuleSource(openmpt_module* module);
    mutable std::mutex mutex_;
    openmpt_module* module_;
    std::uint64_t length_;
};

}  // namespace quintora
