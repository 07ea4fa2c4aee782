// The demo magazine's own music and effects, composed in code so that every file of the demo is ours and
// can be made again (the Ogg file differs only in its random stream serial).
#pragma once

#include <string>

#include "ModuleFile.h"

namespace quintora::soundgen {

// "Harbour Lights": a calm four-channel piece in C major (intro, two melodies, outro), about 40 s.
ModSong harbourLights();

// Writes the music folder (a module and an Ogg Vorbis piece) and the effects (click, tick, chime) under
// `dataDir` ("<dataDir>/Zelph Part/", "<dataDir>/sfx/"). False when a file cannot be written.
bool writeDemo(const std::string& dataDir);

}  // namespace quintora::soundgen
