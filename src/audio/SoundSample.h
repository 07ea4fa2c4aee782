// A sound effect decoded whole into memory at load and played on up to four playbacks at once.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/SoundChannel.h"

namespace quintora {

struct SampleData;

// Volume, speed, position and loop act on the most recent playback only; Stop stops all of them.
class SoundSample : public SoundChannel {
  public:
    // Prints "Error: <path>" when the file does not decode. No line on success.
    explicit SoundSample(const std::string& path);
    // The effect `path` from frames decoded before (null: it did not decode), with the same lines.
    SoundSample(const std::string& path, std::shared_ptr<const SampleData> decoded);
    // Prints "sfx cleanup".
    ~SoundSample() override;

    bool IsLoaded() override;
    // True starts one more playback beside those still sounding, up to four; a fifth request stops all
    // four and plays alone from the start. A playback that has ended is replayed where it stands.
    bool Play(bool play) override;
    bool IsPlaying() override;
    bool Stop() override;
    bool SetVolume(float factor) override;
    float GetVolume() override;
    bool SetSpeed(float factor) override;
    float GetSpeed() override;
    bool SetPosition(float fraction) override;
    float GetPosition() override;
    float GetTime() override;
    bool SetLoop(bool on) override;
    bool GetLoop() override;
    bool SetPan(float pan) override;
    float GetPan() override;

    static constexpr int kMaxPlaybacks = 4;

  private:
    std::uint32_t handle_ = 0;
    std::uint32_t channel_ = 0;
    float volume_ = 1.0f;
    int pan_ = 0;
    bool loop_ = false;
    float speed_ = 1.0f;
};

}  // namespace quintora
