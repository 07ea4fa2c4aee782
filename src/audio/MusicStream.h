// An mp3, ogg, wav or flac file played as background music, decoded while it plays.
#pragma once

#include <cstdint>

#include "audio/SoundChannel.h"

namespace quintora {

// Loads at volume 192 and loops until SetLoop(false). Positions are fractions of the decoded length.
class MusicStream : public SoundChannel {
  public:
    // Prints "Loading <path>" and, when the file does not open as a stream, "Error: Loading <path>".
    explicit MusicStream(const std::string& path);
    // Prints "mstream cleanup".
    ~MusicStream() override;

    bool IsLoaded() override;
    // Resumes where the stream stands; a stream that has played to its end stays there until rewound.
    bool Play(bool play) override;
    bool IsPlaying() override;
    bool Stop() override;
    bool SetVolume(float factor) override;
    // The factor last set (255.0 until then).
    float GetVolume() override;
    bool SetSpeed(float factor) override;
    float GetSpeed() override;
    bool SetPosition(float fraction) override;
    float GetPosition() override;
    float GetTime() override;
    bool SetLoop(bool on) override;
    bool GetLoop() override;
    // pan in [-1, 1] maps to the mixer's trunc(pan x 100 + 100), clamped to its -100..100 range.
    bool SetPan(float pan) override;
    // The remembered mixer pan times 1.28.
    float GetPan() override;

  private:
    std::uint32_t handle_ = 0;
    float volume_ = 255.0f;
    int pan_ = 0;
    bool loop_ = true;
    float speed_ = 1.0f;
};

}  // namespace quintora
