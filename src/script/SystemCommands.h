// The commands that act on the program rather than on one item: SendEvent raises a key event from command
// text, Execute opens a file with the desktop's program for it, ExitApp ends the run. CommandHandler
// signature (scene/Command.h); main thread only.
#pragma once

#include <string>

#include "scene/Vec3.h"

namespace quintora {

class Item;

// SendEvent's arguments: the event word (up to the first space) and the rest after the spaces that
// follow it.
void splitEventArguments(const std::string& args, std::string& word, std::string& rest);

// Whether SendEvent knows `word` (exact case).
bool isEventWord(const std::string& word);

namespace commands {

// "SendEvent word [TOTAL]": word is one of Submit, Esc, PgDn, PgUp, Dn, Up, Left, Right (exact case).
// Offers the event, with sceneState().mousePos, to `sender`, then its children, then drawnItems (only
// drawnItems when there is no sender or the rest is exactly "TOTAL"), stopping at the first that handles
// it. False for an unknown word or when nothing handled it.
bool SendEvent(std::string args, Vec3 position, Item* sender);

// "Execute file": the whole text names the file. True when it exists and its opener started.
bool Execute(std::string args, Vec3 position, Item* sender);

// Asks the frame loop to end after the current iteration; the rest of the line still runs. Always true.
bool ExitApp(std::string args, Vec3 position, Item* sender);

}  // namespace commands

}  // namespace quintora
