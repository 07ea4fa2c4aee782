// The output's callback, the same behind the desktop's SDL device and the page's AudioWorklet: each
// block it is asked for is mixed in mix steps, noting what the channels show after each.
#include "audio/AudioDevice.h"
#include "audio/Mixer.h"

namespace quintora {

void AudioDevice::fill(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    self->mixer_.mixForOutput(reinterpret_cast<float*>(stream), frames);
}

}  // namespace quintora
