// A tracker module (every format libopenmpt reads) played as background music.
#pragma once

#include <cstdint>

#include "audio/SoundChannel.h"

namespace quintora {

// Rendered at 44,100 Hz stereo while it plays; loads at volume 192 and loops until SetLoop(false).
// Positions are orders: SetPosition(f) jumps to order trunc(orders x f), row 0.
class MusicModule : public SoundChannel {
  public:
    // Prints "Loading <path>" and, when the file is no module, "Error: Loading <path>".
    explicit MusicModule(const std::string& path);
    // Prints "music cleanup".
    ~MusicModule() override;

    bool IsLoaded() override;
    // On a module that has stopped (never played or played to its end), true starts from the beginning.
    bool Play(bool play) override;
    bool IsPlaying() override;
    bool Stop() override;
    bool SetVolume(float factor) override;
    float GetVolume() override;
    bool SetSpeed(float factor) override;
    float GetSpeed() override;
    bool SetPosition(float fraction) override;
    // Order position divided by the order count; 0.0 for a module without orders.
    float GetPosition() override;
    // Whole seconds.
    float GetTime() override;
    bool SetLoop(bool on) override;
    bool GetLoop() override;
    // Modules are not panned: SetPan does nothing and succeeds, GetPan is 0.0.
    bool SetPan(float pan) override;
    float GetPan() override;

  private:
    std::uint32_t handle_ = 0;
    bool loop_ = true;
    float speed_ = 1.0f;
};

}  // namespace quintora
