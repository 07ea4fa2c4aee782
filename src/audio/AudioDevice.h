// The SDL audio output that the mixer feeds: 44,100 Hz stereo float, 3072-frame blocks on the desktop.
#pragma once

#include <memory>

namespace quintora {

class Mixer;

class AudioDevice {
  public:
    // Starts SDL audio and the default output device, playing at once; null when either fails (SDL
    // audio is then shut again). The callback has `mixer` mix each block (Mixer::mixForOutput).
    static std::unique_ptr<AudioDevice> open(Mixer& mixer);
    // Stops the callback before returning, then closes the device and SDL audio.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

  private:
    AudioDevice(Mixer& mixer, unsigned id) : mixer_(mixer), id_(id) {}
    static void fill(void* user, unsigned char* stream, int bytes);

    Mixer& mixer_;
    unsigned id_;
};

}  // namespace quintora
