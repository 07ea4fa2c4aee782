// The clip stack over the device's scissor test.
#include "scene/Clip.h"

#include "scene/SceneState.h"

namespace quintora {

void pushClip(PixelRect rect) {
    auto& stack = sceneState().clipStack;
    // Tested before the push, because the stack is never empty afterwards. A nested push finds the
    // test already on and only swaps the device's rectangle.
    if (stack.empty()) graphics().setScissorTest(true);
    stack.push_back(rect);
    graphics().setScissorRect(rect);
}

void popClip() {
    auto& stack = sceneState().clipStack;
    if (stack.empty()) return;
    stack.pop_back();
    if (stack.empty()) {
        graphics().setScissorTest(false);
    } else {
        graphics().setScissorRect(stack.back());
    }
}

}  // namespace quintora
