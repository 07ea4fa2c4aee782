// The sound and scene handlers handed to the registry's start-up order.
#include "app/PlayerCommands.h"

#include "audio/MusicCommands.h"
#include "audio/SfxCache.h"
#include "scene/SceneCommands.h"
#include "script/CommandRegistry.h"
#include "script/MacroEngine.h"

namespace quintora {

void registerPlayerCommands() {
    // The handlers travel by field, so the order of these assignments does not matter; the
    // start-up order is left to registerStartupCommands. A new sound or scene command needs its
    // field filled before that call.
    StartupCommands commands;
    commands.playTrack = PlayTrack;
    commands.playSfx = PlaySfx;
    commands.activate = commands::Activate;
    commands.activateSingle = commands::ActivateSingle;
    commands.hide = commands::Hide;
    commands.pauseTrack = PauseTrack;
    commands.prevTrack = PrevTrack;
    commands.nextTrack = NextTrack;
    commands.change = commands::Change;
    commands.scanSubmittable = commands::ScanSubmittable;
    registerStartupCommands(commandRegistry(), commands);
    // Completes the set-up, so that handler lines have a runner as well as commands to call.
    installCommandEngine();
}

}  // namespace quintora
