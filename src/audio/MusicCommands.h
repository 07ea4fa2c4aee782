// The document's music commands, over the process-wide Playlist. Each has the CommandHandler signature
// and ignores position and sender.
#pragma once

#include <string>

#include "scene/Vec3.h"

namespace quintora {

class Item;

// Rewinds and plays the track named exactly `args` and makes it current; false when no track has that
// name. The music-paused flag is neither read nor changed.
bool PlayTrack(std::string args, Vec3 position, Item* sender);
// "stop" pauses, "play" resumes, anything else toggles; false on an empty Playlist or when "stop" finds
// nothing playing, otherwise the result of the pause or play.
bool PauseTrack(std::string args, Vec3 position, Item* sender);
// Pauses the current track and sends it to the back; the new front plays unless the user paused the
// music. Always false.
bool NextTrack(std::string args, Vec3 position, Item* sender);
// Pauses the current track and brings the last to the front; it plays unless the user paused the music.
// Always false.
bool PrevTrack(std::string args, Vec3 position, Item* sender);

}  // namespace quintora
