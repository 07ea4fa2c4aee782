// The Change arguments on arbitrary text over the fixed scene, twice (so that values it produced are read
// again), then a drawn frame with whatever boxes, scales and colours resulted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "scene/SceneCommands.h"
#include "scene/SceneState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quintora::fuzz::beginInput();
    quintora::fuzz::buildFixedScene();
    const std::string args(reinterpret_cast<const char*>(data), size);
    quintora::Item* sender = quintora::sceneState().rootItems.front();
    quintora::commands::Change(args, quintora::Vec3{1, 2, 0}, sender);
    quintora::commands::Change(args, quintora::Vec3{1, 2, 0}, sender);
    quintora::fuzz::settleAndClear();
    return 0;
}
