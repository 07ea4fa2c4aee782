// What the audio tests share: fixture files made by soundgen in a temporary folder, an offline mixer in
// place of the device, and measures of rendered sound (level, zero crossings).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Mixer.h"

namespace quintora::testing {

// Paths of the fixture files, written on first use into one temporary folder per test process:
//   "tone.wav" "tone.flac" "tone.ogg" "tone.mp3"  0.5 s of 441 Hz at half level, 44,100 Hz stereo
//   "long.ogg" "long.wav"                          2 s of 441 Hz (for pause, seek and rotation)
//   "blip.wav"                                     0.1 s of 441 Hz at level 0.1 (effects)
//   "three.mod"                                    the test module of 3 orders, 0.2 s each
//   "notaudio.txt"                                 text
std::string fixture(const std::string& name);
// A fresh empty folder (with a trailing slash) inside the fixture folder.
std::string freshFolder(const std::string& name);

// Stereo frames rendered offline.
struct Rendered {
    std::vector<float> samples;  // interleaved left, right
    std::size_t frames() const { return samples.size() / 2; }
    // Root mean square over both channels of frames [from, to) (to = 0: the end).
    double rms(std::size_t from = 0, std::size_t to = 0) const;
    double peak() const;
    // Sign changes of the left channel over frames [from, to).
    int zeroCrossings(std::size_t from = 0, std::size_t to = 0) const;
    // The first frame louder than `threshold`, or frames() when none is.
    std::size_t firstSound(float threshold = 1e-4f) const;
};

Rendered render(Mixer& mixer, double seconds);
std::size_t framesOf(double seconds);

// The process-wide sound state with an offline mixer and Sound on; torn down (sounds released, mixer
// removed, music unpaused) after each test.
class OfflineSound : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    Mixer& mixer();
    Rendered render(double seconds) { return testing::render(mixer(), seconds); }
};

}  // namespace quintora::testing
