// The demo magazine's own music and effects, composed in code so that every file of the demo is ours and
// can be made again byte for byte.
#pragma once

#include <string>

#include "ModuleFile.h"

namespace quintora::soundgen {

// Four-channel pieces of an intro, two melodies and an outro, each a little over a minute:
// "Harbour Lights", calm, in C major; "Night Ferry", slow, in A minor; "Paper Lanterns", quick, in D major.
ModSong harbourLights();
ModSong nightFerry();
ModSong paperLanterns();

// Writes the music folder (three modules and an Ogg Vorbis piece) and the effects (click, tick, chime,
// swish) under
// `dataDir` ("<dataDir>/Zelph Part/", "<dataDir>/sfx/"). False when a file cannot be written.
bool writeDemo(const std::string& dataDir);

}  // namespace quintora::soundgen
