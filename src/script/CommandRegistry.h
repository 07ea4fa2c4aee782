// The built-in commands by name: what a command line's first word is looked up in before the macros.
// Filled once by the shell before the first document load and only read afterwards. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "scene/Command.h"

namespace quintora {

class CommandRegistry {
  public:
    // Registers `name` (compared byte by byte, case-sensitively); a null handler registers a name that is
    // found and does nothing. A second registration of a name replaces the first.
    void add(const std::string& name, CommandHandler handler);

    // True when `name` is registered; `handler` then receives its handler, possibly null.
    bool find(std::string_view name, CommandHandler& handler) const;

    std::size_t size() const { return handlers_.size(); }

  private:
    std::map<std::string, CommandHandler, std::less<>> handlers_;  // found by any view of a name
};

// The process's registry, read by runCommandLine.
CommandRegistry& commandRegistry();

// The handlers the shell registers at start-up. The scene, timer, event and system commands are filled
// in; the shell supplies the audio ones. A handler left null is still registered, as a name that does
// nothing.
struct StartupCommands {
    CommandHandler playTrack = nullptr;
    CommandHandler playSfx = nullptr;
    CommandHandler exitApp;
    CommandHandler activate;
    CommandHandler activateSingle;
    CommandHandler hide;
    CommandHandler pauseTrack = nullptr;
    CommandHandler prevTrack = nullptr;
    CommandHandler nextTrack = nullptr;
    CommandHandler change;
    CommandHandler setTimer;
    CommandHandler resetTimer;
    CommandHandler setTimerInit;
    CommandHandler setTimerEnd;
    CommandHandler killTimer;
    CommandHandler sendEvent;
    CommandHandler execute;
    CommandHandler scanSubmittable;

    StartupCommands();
};

// Registers the nineteen start-up entries in their fixed order: first the empty name without a handler,
// then PlayTrack, PlaySfx, ExitApp, Activate, ActivateSingle, Hide, PauseTrack, PrevTrack, NextTrack,
// Change, SetTimer, ResetTimer, SetTimerInit, SetTimerEnd, KillTimer, SendEvent, Execute, ScanSubmittable.
void registerStartupCommands(CommandRegistry& registry, const StartupCommands& commands);

}  // namespace quintora
