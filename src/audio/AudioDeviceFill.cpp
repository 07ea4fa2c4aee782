// The output's callback, the same behind the desktop's SDL device and the page's AudioWorklet: each
// block it is asked for is mixed under the mixer's lock.
#include "audio/AudioDevice.h"
#include "audio/Mixer.h"

namespace quintora {

void AudioDevice::fill(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    std::lock_guard lock(self->mixer_.mutex_);
    self->mixer_.mixLocked(reinterpret_cast<float*>(stream), frames);
}

}  // namespace quintora
