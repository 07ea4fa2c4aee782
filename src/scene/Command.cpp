// The installed command runner: the one way the scene and the timers run command text.
#include "scene/Command.h"

#include "scene/SceneState.h"

namespace quintora {

namespace {
CommandRunner installedRunner = nullptr;
bool readerInput = false;
}  // namespace

void setCommandRunner(CommandRunner runner) {
    installedRunner = runner;
}

bool runCommands(const CommandLine& line, Vec3 position, Item* sender) {
    if (installedRunner == nullptr) return false;
    return installedRunner(line, position, sender);
}

bool runUnattached(const CommandLine& line) {
    runCommands(line, sceneState().mousePos, nullptr);
    return true;
}

ReaderInput::ReaderInput() : outer_(!readerInput) {
    readerInput = true;
}

ReaderInput::~ReaderInput() {
    if (outer_) readerInput = false;
}

bool readerInputRunning() {
    return readerInput;
}

}  // namespace quintora
