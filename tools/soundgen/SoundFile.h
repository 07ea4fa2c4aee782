// Writing synthesized sound to files: PCM in any format libsndfile writes (wav, flac, Ogg Vorbis, mp3),
// and the sine tones the audio tests listen for.
#pragma once

#include <string>
#include <vector>

namespace quintora::soundgen {

enum class FileKind { Wav, Flac, Ogg, Mp3 };

// The usual extension of each kind, with its dot.
const char* extensionOf(FileKind kind);

// Writes interleaved float frames (`channels` per frame, values in [-1, 1]) at `rate` Hz. False when the
// file cannot be created or the format is not available.
bool writeSound(const std::string& path, FileKind kind, int rate, int channels,
                const std::vector<float>& frames);

// A sine of `hertz` at `amplitude` (0..1), the same on every channel, with 5 ms fades so that it starts
// and ends without a click.
std::vector<float> sineFrames(int rate, int channels, double hertz, double seconds, double amplitude);

}  // namespace quintora::soundgen
