// The page's sound output on the browser's audio thread. It plays the blocks of interleaved stereo that
// the module mixed, 128 frames at a time, and posts every block it has played back over its port, where
// the module mixes the next one into it: so the mixer runs exactly as far ahead as the queue is long.
// When a block comes back late (the page's thread was busy) the output plays silence meanwhile and
// the music resumes where it was, as a late audio callback would on the desktop.
"use strict";

class QuintoraOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { blockFrames, blocks } = options.processorOptions;
    this.queue = [];  // mixed blocks, oldest first
    this.played = 0;  // frames of the oldest block already played
    this.port.onmessage = (event) => this.queue.push(event.data);
    for (let i = 0; i < blocks; ++i) {
      const block = new Float32Array(blockFrames * 2);
      this.port.postMessage(block, [block.buffer]);
    }
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    let at = 0;
    while (at < left.length && this.queue.length > 0) {
      const block = this.queue[0];
      const count = Math.min(left.length - at, block.length / 2 - this.played);
      for (let i = 0; i < count; ++i) {
        left[at + i] = block[2 * (this.played + i)];
        right[at + i] = block[2 * (this.played + i) + 1];
      }
      at += count;
      this.played += count;
      if (2 * this.played === block.length) {
        this.queue.shift();
        this.played = 0;
        this.port.postMessage(block, [block.buffer]);
      }
    }
    left.fill(0, at);
    right.fill(0, at);
    return true;
  }
}

registerProcessor("quintora-output", QuintoraOutput);
