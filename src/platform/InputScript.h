// Scripted input for automation and the end-to-end tests: a small text file of events that the window's
// event source replays as if the user had made them. QUINTORA_INPUT_SCRIPT names the file.
//
// One event per line; "#" starts a comment; blank lines are skipped. Coordinates are drawable pixels.
//   wait MS              the next event comes MS milliseconds after the previous one
//   key NAME             press and release (NAME: Enter, Escape, Backspace, Tab, Space, PageUp, PageDown,
//   keydown NAME         Left, Up, Right, Down, Shift, F11, F12, or a virtual-key number)
//   keyup NAME
//   move X Y
//   click X Y [right]    move, press and release (left button unless "right")
//   wheel DELTA          120 per notch, positive away from the user
//   maximise | close | quit
//   screenshot FILE      write the next drawn frame of the presentation to FILE as a PNG (the rest of
//                        the line, spaces included, names the file)
#pragma once

#include <string>
#include <vector>

#include "platform/EventSource.h"

namespace quintora {

// The events of a script text. Lines it cannot read are skipped; their numbers go to `badLines`.
std::vector<ScriptedEvent> parseInputScript(const std::string& text, std::vector<int>* badLines = nullptr);

// The script named by QUINTORA_INPUT_SCRIPT, or nothing when it is unset or unreadable.
std::vector<ScriptedEvent> inputScriptFromEnvironment();

}  // namespace quintora
