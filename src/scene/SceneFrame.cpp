// Drawing a frame's Items, the hover test and dispatch over the drawn Items.
#include "scene/SceneFrame.h"

#include "scene/SceneState.h"

namespace quintora {

void drawScene(bool render) {
    SceneState& state = sceneState();
    state.drawnItems.clear();
    const Sprite* highlight = state.highlightAll ? everyItem() : state.submitTarget;
    for (auto it = state.rootItems.rbegin(); it != state.rootItems.rend(); ++it)
        (*it)->draw(render, highlight);
}

Item* updateHover() {
    SceneState& state = sceneState();
    Item* hit = nullptr;
    for (Item* item : state.drawnItems) {
        if (item->parent != nullptr) continue;
        hit = item->hitTest(state.mousePos.x, state.mousePos.y, state.mousePos.z);
        if (hit != nullptr) break;
    }
    if (hit != state.hoveredItem) {
        if (state.hoveredItem != nullptr) state.hoveredItem->handleEvent(kHoverOff, state.mousePos);
        if (hit != nullptr) hit->handleEvent(kHoverOn, state.mousePos);
        state.hoveredItem = hit;
    }
    return hit;
}

bool dispatchToDrawn(EventCode code) {
    // Walked by index, re-reading the size: a handler may reload the document, which empties the list.
    auto& drawn = sceneState().drawnItems;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i]->handleEvent(code, sceneState().mousePos)) return true;
    }
    return false;
}

}  // namespace quintora
