// Sound output through an AudioWorklet at 44,100 Hz. The worklet runs on the browser's audio thread, where
// the module cannot run, so the two trade blocks over the worklet's message port: the worklet keeps four
// mixed blocks of 512 frames queued, and each block it has played goes back to the page's thread, where
// the mixer fills it with the next 512 frames (one mix step; the desktop's callback takes six at a
// time), and sends it on.
// The mixer thus advances with the output's clock, 2,048 frames ahead of what is heard, and nothing needs
// shared memory. An AudioContext starts suspended until the reader interacts with the page; the page
// resumes the contexts in Module.quintoraAudio at that gesture.
#include "audio/AudioDevice.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "audio/Mixer.h"

namespace quintora {

namespace {

constexpr int kQueuedBlocks = 4;

// Starts output calling the function at table index `fill` as fill(user, buffer, bytes) for each block;
// returns the device's number, 0 when the page has no AudioWorklet. The output's end is a gain node
// that exists at once (the worklet joins it when its script has loaded), so the page and the browser
// test can reach the output from the start.
EM_JS(int, startOutput, (int fill, void* user, float* buffer, int frames, int blocks, int rate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) return 0;
    const context = new Context({sampleRate : rate, latencyHint : "interactive"});
    const node = context.createGain();
    node.connect(context.destination);
    const output = {context, node, worklet : null, closed : false};
    const mix = wasmTable.get(fill);
    context.audioWorklet.addModule("output-worklet.js")
        .then(function() {
            if (output.closed) return;
            const worklet = new AudioWorkletNode(context, "quintora-output", {
                numberOfInputs : 0,
                outputChannelCount : [2],
                processorOptions : {blockFrames : frames, blocks},
            });
            worklet.port.onmessage = function(event) {
                const block = event.data;
                mix(user, buffer, frames * 8);
                block.set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2));
                worklet.port.postMessage(block, [block.buffer]);
            };
            worklet.connect(node);
            output.worklet = worklet;
        })
        .catch(function(error) { console.error("No sound output: " + error); });
    Module.quintoraAudio = Module.quintoraAudio || [];
    Module.quintoraAudio.push(output);
    return Module.quintoraAudio.length;
});

// Blocks still on their way back find the port closed and are never mixed.
EM_JS(void, stopOutput, (int id), {
    const output = Module.quintoraAudio[id - 1];
    if (!output) return;
    output.closed = true;
    if (output.worklet) {
        output.worklet.port.onmessage = null;
        output.worklet.disconnect();
    }
    // The page closes the contexts itself when the run ends.
    if (output.context.state != "closed") output.context.close();
    Module.quintoraAudio[id - 1] = null;
});

std::vector<float>& outputBuffer() {
    static std::vector<float> buffer(static_cast<std::size_t>(Mixer::kBufferFrames) * 2);
    return buffer;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer) {
    auto device = std::unique_ptr<AudioDevice>(new AudioDevice(mixer, 0));
    device->id_ = static_cast<unsigned>(
        startOutput(static_cast<int>(reinterpret_cast<std::uintptr_t>(&AudioDevice::fill)), device.get(),
                    outputBuffer().data(), Mixer::kBufferFrames, kQueuedBlocks, Mixer::kRate));
    if (device->id_ == 0) return nullptr;
    return device;
}

AudioDevice::~AudioDevice() {
    stopOutput(static_cast<int>(id_));
}

}  // namespace quintora
