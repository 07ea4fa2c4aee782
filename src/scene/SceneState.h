// The state that the scene, the commands and the shell share: the scene lists, the keyboard target and
// hovered item, the mouse, and the two requests to the frame loop. One instance per process; only the main
// thread touches it, so nothing here is locked.
#pragma once

#include <deque>
#include <list>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "scene/Vec3.h"

namespace quintora {

class Sprite;
class Item;

struct SceneState {
    // Every Sprite constructed since the start of the last document load; owning (the shell destroys what
    // is still in it at shutdown). A load empties it without destroying anything.
    std::vector<Sprite*> allSprites;
    // The top-level Items of the document in document order; the front is drawn last, on top.
    std::list<Item*> rootItems;
    // The Items drawn in the last drawn frame, topmost (last drawn) first.
    std::deque<Item*> drawnItems;
    // Active scissor rectangles; empty between frames.
    std::vector<PixelRect> clipStack;

    Item* hoveredItem = nullptr;
    Item* submitTarget = nullptr;
    bool highlightAll = false;  // outline and label every item
    Vec3 mousePos;
    bool redrawNeeded = true;
    bool quitRequested = false;
    // A document load is running: set by the loader from its start to its end, Load events included.
    bool documentLoading = false;
};

SceneState& sceneState();

}  // namespace quintora
