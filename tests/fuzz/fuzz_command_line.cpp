// runCommandLine on arbitrary text over a small fixed scene with every built-in registered, sent by one of
// its items, then a few frames of the timers it may have started and a drawn frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scene/SceneState.h"
#include "script/MacroEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quintora::fuzz::beginInput();
    quintora::fuzz::buildFixedScene();
    const std::string line(reinterpret_cast<const char*>(data), size);
    quintora::Item* sender = quintora::sceneState().rootItems.front();
    quintora::runCommandLine(line, quintora::Vec3{10, 20, 0}, sender);
    quintora::fuzz::settleAndClear();
    return 0;
}
