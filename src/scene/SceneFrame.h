// What the frame loop and the input translation ask of the scene: drawing the top-level Items, the hover
// test, and offering an event to the drawn Items. Main thread only.
#pragma once

#include "scene/Item.h"

namespace quintora {

// Empties drawnItems and draws rootItems from the back to the front, outlining every Item when
// highlightAll is on and otherwise the submitTarget. Afterwards drawnItems lists the drawn Items topmost
// first. The caller has begun the scene on the device. Without `render` the pictures and texts are left
// out (a hidden window) while drawnItems comes out the same.
void drawScene(bool render = true);

// Finds the Item under mousePos (the first hit among the drawn top-level Items, topmost first) and, when
// it differs from hoveredItem, sends HoverOff to the old one and then HoverOn to the new one before
// storing it. Returns the new hoveredItem (null when nothing is hit).
Item* updateHover();

// Offers `code` with mousePos to the Items of drawnItems from the front until one handles it; each
// unhandled delivery bubbles up its own parents. True when one handled it.
bool dispatchToDrawn(EventCode code);

}  // namespace quintora
