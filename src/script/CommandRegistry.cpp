// The command registry and the start-up registration.
#include "script/CommandRegistry.h"

#include "scene/SceneCommands.h"
#include "script/SystemCommands.h"
#include "timers/TimerCommands.h"

namespace quintora {

// Assigning through operator[] creates the entry or overwrites it, and a null handler is stored
// like any other, so the name still counts as present in find.
void CommandRegistry::add(const std::string& name, CommandHandler handler) {
    handlers_[name] = handler;
}

bool CommandRegistry::find(std::string_view name, CommandHandler& handler) const {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    handler = it->second;
    return true;
}

// Built on the first call and shared by reference, so what registration adds is what later lookups
// see.
CommandRegistry& commandRegistry() {
    static CommandRegistry registry;
    return registry;
}

// The five audio handlers are absent here and stay null from their member defaults until the shell
// sets them.
StartupCommands::StartupCommands()
    : exitApp(&commands::ExitApp),
      activate(&commands::Activate),
      activateSingle(&commands::ActivateSingle),
      hide(&commands::Hide),
      change(&commands::Change),
      setTimer(&commands::SetTimer),
      resetTimer(&commands::ResetTimer),
      setTimerInit(&commands::SetTimerInit),
      setTimerEnd(&commands::SetTimerEnd),
      killTimer(&commands::KillTimer),
      sendEvent(&commands::SendEvent),
      execute(&commands::Execute),
      scanSubmittable(&commands::ScanSubmittable) {}

// Handlers are copied into the registry, so the audio ones must be set before this call; changing
// `commands` afterwards has no effect.
void registerStartupCommands(CommandRegistry& registry, const StartupCommands& commands) {
    // With this entry, looking up an empty first word succeeds with a null handler instead of
    // counting as unknown.
    registry.add("", nullptr);
    registry.add("PlayTrack", commands.playTrack);
    registry.add("PlaySfx", commands.playSfx);
    registry.add("ExitApp", commands.exitApp);
    registry.add("Activate", commands.activate);
    registry.add("ActivateSingle", commands.activateSingle);
    registry.add("Hide", commands.hide);
    registry.add("PauseTrack", commands.pauseTrack);
    registry.add("PrevTrack", commands.prevTrack);
    registry.add("NextTrack", commands.nextTrack);
    registry.add("Change", commands.change);
    registry.add("SetTimer", commands.setTimer);
    registry.add("ResetTimer", commands.resetTimer);
    registry.add("SetTimerInit", commands.setTimerInit);
    registry.add("SetTimerEnd", commands.setTimerEnd);
    registry.add("KillTimer", commands.killTimer);
    registry.add("SendEvent", commands.sendEvent);
    registry.add("Execute", commands.execute);
    registry.add("ScanSubmittable", commands.scanSubmittable);
}

}  // namespace quintora
