// soundgen: writes the demo's music and effects, or single test files.
//   soundgen demo <data dir>                       the music folder and effects of the demo
//   soundgen tone <file.wav|.flac|.ogg|.mp3> <Hz> <seconds>   a 44,100 Hz stereo sine at half level
//   soundgen module <file.mod> <orders>            the short test module
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DemoSounds.h"
#include "ModuleFile.h"
#include "SoundFile.h"

namespace {

using namespace quintora::soundgen;

int usage() {
    std::fprintf(stderr,
                 "usage: soundgen demo <data dir>\n"
                 "       soundgen tone <file.wav|.flac|.ogg|.mp3> <hertz> <seconds>\n"
                 "       soundgen module <file.mod> <orders>\n");
    return 2;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int tone(const std::string& path, double hertz, double seconds) {
    for (FileKind kind : {FileKind::Wav, FileKind::Flac, FileKind::Ogg, FileKind::Mp3}) {
        if (endsWith(path, extensionOf(kind))) {
            return writeSound(path, kind, 44100, 2, sineFrames(44100, 2, hertz, seconds, 0.5)) ? 0 : 1;
        }
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "demo" && argc == 3) return writeDemo(argv[2]) ? 0 : 1;
    if (command == "tone" && argc == 5) return tone(argv[2], std::atof(argv[3]), std::atof(argv[4]));
    if (command == "module" && argc == 4) return writeMod(argv[2], testModule(std::atoi(argv[3]))) ? 0 : 1;
    return usage();
}
