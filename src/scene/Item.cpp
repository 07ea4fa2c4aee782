// Items: drawing with children and clips, the child list, activation, hit testing and event bubbling.
#include "scene/Item.h"

#include <algorithm>

#include "scene/Clip.h"
#include "scene/Geometry.h"
#include "scene/SceneState.h"

namespace quintora {

namespace {

constexpr float kScaleFloor = 0.000001f;

// Keeps the divisions in hitTest away from zero and negative scales. A NaN scale fails the
// comparison and gives the floor too.
float hitScale(float s) {
    return s > kScaleFloor ? s : kScaleFloor;
}

}  // namespace

Item::Item(const std::string& imageName_) : Sprite(imageName_) {}

Item::~Item() {
    children.clear();
}

// With pos.x 100, scale.x 2, center.x 50 and size.x 100 the box runs from 0 to 200. While a parent
// draws this Item, pos and scale hold the combined values, so the box is not relative to the
// parent.
PixelRect Item::clipRect() const {
    return {truncToInt(pos.x - scale.x * center.x), truncToInt(pos.y - scale.y * center.y),
            truncToInt((size.x - center.x) * scale.x + pos.x),
            truncToInt((size.y - center.y) * scale.y + pos.y)};
}

bool Item::draw(bool render, const Sprite* highlight) {
    if (!shown) return true;
    if (clip) pushClip(clipRect());
    // Kept apart from the children's result: an Item with neither image nor text gives false here,
    // and its children must still be drawn.
    const bool own = Sprite::draw(render, highlight);
    // Entered before the children are drawn, so that they land in front of their parent in
    // drawnItems, as they do on the screen.
    sceneState().drawnItems.push_front(this);
    const bool kids = drawChildren(render, highlight);
    if (clip) popClip();
    return own && kids;
}

bool Item::drawChildren(bool render, const Sprite* highlight) {
    if (!shown) return true;
    bool all = true;
    // Back to front, since the front child is topmost and has to be drawn last.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Item& child = **it;
        // pos and scale are overwritten for the length of the child's draw, which passes the
        // combined values on to its own children. They are put back afterwards; otherwise the
        // offsets would add up from frame to frame.
        const Vec3 savedPos = child.pos;
        const Vec3 savedScale = child.scale;
        // The child is placed relative to this Item's pos and scaled about pos + center.
        child.pos = {pos.x + center.x + savedPos.x * scale.x - center.x * scale.x,
                     pos.y + center.y + savedPos.y * scale.y - center.y * scale.y,
                     pos.z + center.z + savedPos.z * scale.z - center.z * scale.z};
        child.scale = {savedScale.x * scale.x, savedScale.y * scale.y, savedScale.z * scale.z};
        // The call stands before `&& all`, so a child that gives false does not keep the remaining
        // ones from being drawn.
        all = child.draw(render, highlight) && all;
        child.pos = savedPos;
        child.scale = savedScale;
    }
    return all;
}

bool Item::addChild(Item* child) {
    // A child that is this Item or one of its ancestors would make the tree a cycle, and drawing,
    // hit testing and bubbling would never end.
    if (child == nullptr) return false;
    for (const Item* up = this; up != nullptr; up = up->parent) {
        if (up == child) return false;
    }
    children.push_front(child);
    child->parent = this;
    return true;
}

bool Item::removeChild(Item* child) {
    if (child == nullptr) return false;
    child->parent = nullptr;
    const auto it = std::find(children.begin(), children.end(), child);
    if (it != children.end()) children.erase(it);
    return true;
}

bool Item::activate() {
    SceneState& state = sceneState();
    std::list<Item*>& siblings = parent != nullptr ? parent->children : state.rootItems;
    // The front root Item gets no event, as it is already active. A nested Item gets one even when
    // it is first among its siblings.
    if (state.rootItems.empty() || state.rootItems.front() != this) handleEvent(kActivate, state.mousePos);
    return moveToFront(siblings, this);
}

Item* Item::hitTest(float x, float y, float z) {
    if (!shown) return nullptr;
    // Brings the point into this Item's own coordinates, in which the children's pos is given:
    // with pos.x 100 and scale.x 2, x 120 becomes u 10.
    const float u = (x - pos.x) / hitScale(scale.x);
    const float v = (y - pos.y) / hitScale(scale.y);
    const float w = (z - pos.z) / hitScale(scale.z);
    // Clipping cuts off the children as well, so this has to come before they are asked.
    if (clip && (u < 0 || u > size.x || v < 0 || v > size.y)) return nullptr;
    // Topmost child first, and children before the Item's own box: a child wins over its parent,
    // and one that sticks out of an unclipped parent can still be hit.
    for (Item* child : children) {
        if (Item* hit = child->hitTest(u, v, w)) return hit;
    }
    if (u >= 0 && u <= size.x && v >= 0 && v <= size.y) return this;
    return nullptr;
}

const std::string* Item::handlerFor(EventCode code) const {
    switch (code) {
        case kSubmit:
            return &onSubmit;
        case kSubmitUp:
            return &onSubmitUp;
        case kEscape:
            return &onEscape;
        case kEscapeUp:
            return &onEscapeUp;
        case kHoverOn:
            return &onHoverOn;
        case kHoverOff:
            return &onHoverOff;
        case kLoad:
            return &onLoad;
        case kActivate:
            return &onActivate;
        case kHide:
            return &onHide;
        case kPgDn:
            return &onPgDn;
        case kPgUp:
            return &onPgUp;
        case kDown:
            return &onDown;
        case kUp:
            return &onUp;
        case kLeft:
            return &onLeft;
        case kRight:
            return &onRight;
        default:
            return nullptr;
    }
}

bool Item::handleEvent(EventCode code, Vec3 position) {
    const std::string* handler = handlerFor(code);
    // An empty line runs nothing and gives false, so the runner is not asked at all.
    const bool handled = handler != nullptr && !handler->empty() && runCommands(*handler, position, this);
    // Bubbling also goes on when a line ran but gave false. Each ancestor then runs its own line
    // as the sender, with the same position.
    if (!handled && parent != nullptr) return parent->handleEvent(code, position);
    return handled;
}

bool moveToFront(std::list<Item*>& list, Item* item) {
    if (item == nullptr) return false;
    const auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    // Splicing keeps iterators valid, so a handler that reorders siblings cannot break a walk in progress.
    list.splice(list.begin(), list, it);
    sceneState().redrawNeeded = true;
    return true;
}

}  // namespace quintora
