// The one interface every sound object offers: a music module, a music stream or a sound effect, each
// created from a file path and driven from the main thread by the Playlist and the sound-effect cache.
#pragma once

#include <string>
#include <utility>

namespace quintora {

// A sound loaded from a file. The constructor of each kind loads at once; an object whose file did not
// load exists and reports IsLoaded false, and then every operation fails harmlessly. Volumes are factors
// of full level (1.0 = 255 on the mixer's 0-255 scale), speeds multiples of the normal rate, positions
// fractions of the piece (0.0 = start). Main thread only; playback itself runs on the audio thread.
class SoundChannel {
  public:
    explicit SoundChannel(std::string name) : name_(std::move(name)) {}
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;
    // Prints the kind's cleanup line, then stops and frees the sound.
    virtual ~SoundChannel() = default;

    virtual bool IsLoaded() = 0;
    // True starts or resumes playback, false pauses it.
    virtual bool Play(bool play) = 0;
    virtual bool IsPlaying() = 0;
    virtual bool Stop() = 0;
    virtual bool SetVolume(float factor) = 0;
    virtual float GetVolume() = 0;
    virtual bool SetSpeed(float factor) = 0;
    virtual float GetSpeed() = 0;
    virtual bool SetPosition(float fraction) = 0;
    virtual float GetPosition() = 0;
    // Seconds since the start of the piece.
    virtual float GetTime() = 0;
    virtual bool SetLoop(bool on) = 0;
    virtual bool GetLoop() = 0;
    virtual bool SetPan(float pan) = 0;
    virtual float GetPan() = 0;
    // The path the object was created from, exactly as given: its identity for PlayTrack and PlaySfx.
    virtual std::string GetName() { return name_; }

  private:
    std::string name_;
};

}  // namespace quintora
