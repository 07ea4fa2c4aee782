// SDL converts the float mix to whatever the device takes; the callback (AudioDeviceFill.cpp) only locks
// and mixes.
#include "audio/AudioDevice.h"

#include <SDL.h>

#include "audio/Mixer.h"

namespace quintora {

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice(mixer, 0));
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Mixer::kDeviceFrames;
    want.callback = &AudioDevice::fill;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->id_ = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace quintora
