// Sound output through the page's AudioContext at 44,100 Hz: a script processor asks for 2,048 frames at
// a time on the page's thread and the mixer fills them, as the desktop's audio callback does. A context
// starts suspended until the user interacts with the page; the page resumes it on the first key or click.
#include "audio/AudioDevice.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "audio/Mixer.h"

namespace quintora {

namespace {

constexpr int kFrames = 2048;

// Starts output calling the function at table index `fill` as fill(user, buffer, bytes) for each block;
// returns the device's number, 0 when the page has no AudioContext.
EM_JS(int, startOutput, (int fill, void* user, float* buffer, int frames, int rate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const context = new Context({sampleRate : rate});
    const node = context.createScriptProcessor(frames, 0, 2);
    const mix = wasmTable.get(fill);
    node.onaudioprocess = function(event) {
        mix(user, buffer, frames * 8);
        const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2);
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        for (let i = 0; i < frames; ++i) {
            left[i] = samples[2 * i];
            right[i] = samples[2 * i + 1];
        }
    };
    node.connect(context.destination);
    Module.quintoraAudio = Module.quintoraAudio || [];
    Module.quintoraAudio.push({context, node});
    return Module.quintoraAudio.length;
});

EM_JS(void, stopOutput, (int id), {
    const output = Module.quintoraAudio[id - 1];
    if (!output) return;
    output.node.disconnect();
    output.context.close();
    Module.quintoraAudio[id - 1] = null;
});

std::vector<float>& outputBuffer() {
    static std::vector<float> buffer(static_cast<std::size_t>(kFrames) * 2);
    return buffer;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer) {
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice(mixer, 0));
    device->id_ = static_cast<unsigned>(
        startOutput(static_cast<int>(reinterpret_cast<std::uintptr_t>(&AudioDevice::fill)), device.get(),
                    outputBuffer().data(), kFrames, Mixer::kRate));
    if (device->id_ == 0) return nullptr;
    return device;
}

AudioDevice::~AudioDevice() {
    stopOutput(static_cast<int>(id_));
}

void AudioDevice::fill(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    std::lock_guard lock(self->mixer_.mutex_);
    self->mixer_.mixLocked(reinterpret_cast<float*>(stream), frames);
}

}  // namespace quintora
