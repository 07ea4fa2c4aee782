// The seam between the scene and the macro engine. Items run their handler lines, and timers their
// commands, through the runner installed here; the engine itself (runCommandLine, the registry and the
// macros) lives above the scene and installs itself at start-up. Tests install a recording runner.
#pragma once

#include <string>

#include "scene/Vec3.h"

namespace quintora {

class Item;

// Command text: commands separated by ";", each a name optionally followed by one space and arguments.
using CommandLine = std::string;

// Every built-in command: its argument text, the position of the event that led to it, and the Item whose
// handler line is running (none for timers). True when it did what it was asked.
using CommandHandler = bool (*)(std::string args, Vec3 position, Item* sender);

// Runs a command line; the result is the OR of everything it ran.
using CommandRunner = bool (*)(CommandLine line, Vec3 position, Item* sender);

// Installs the engine; null uninstalls it, after which every line runs nothing and gives false.
void setCommandRunner(CommandRunner runner);

// Runs `line` through the installed engine.
bool runCommands(const CommandLine& line, Vec3 position, Item* sender);

// Runs `line` with the current mouse position and no sender, as timers do; always true.
bool runUnattached(const CommandLine& line);

// Marks the lines run while it exists as the reader's own: those of a key, click or wheel event. The
// engine never drops them for the time share that cuts floods of timer and event lines.
class ReaderInput {
  public:
    ReaderInput();
    ~ReaderInput();
    ReaderInput(const ReaderInput&) = delete;
    ReaderInput& operator=(const ReaderInput&) = delete;

  private:
    bool outer_;
};

// True while a ReaderInput exists.
bool readerInputRunning();

}  // namespace quintora
