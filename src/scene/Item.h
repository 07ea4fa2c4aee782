// An Item is a Sprite with children, fifteen event handler lines and optional clipping: everything the
// document declares with an `item` element. Children are not owned; the front of `children` is topmost.
#pragma once

#include <list>
#include <string>

#include "gfx/GraphicsDevice.h"
#include "scene/Command.h"
#include "scene/Sprite.h"

namespace quintora {

// 1-15, one per handler field; any other value has no handler.
using EventCode = int;

enum : EventCode {
    kSubmit = 1,
    kSubmitUp = 2,
    kEscape = 3,
    kEscapeUp = 4,
    kHoverOn = 5,
    kHoverOff = 6,
    kLoad = 7,
    kActivate = 8,
    kHide = 9,
    kPgDn = 10,
    kPgUp = 11,
    kDown = 12,
    kUp = 13,
    kLeft = 14,
    kRight = 15,
};

class Item : public Sprite {
  public:
    explicit Item(const std::string& imageName);
    ~Item() override;

    bool draw(bool render, const Sprite* highlight) override;
    virtual bool drawChildren(bool render, const Sprite* highlight);
    virtual bool addChild(Item* child);
    virtual bool removeChild(Item* child);
    virtual bool activate();
    virtual Item* hitTest(float x, float y, float z);
    virtual bool handleEvent(EventCode code, Vec3 position);

    // The handler line for `code`, or null outside 1-15.
    const std::string* handlerFor(EventCode code) const;

    // The clip rectangle: the box at pos - center * scale with extent size * scale, truncated toward zero.
    PixelRect clipRect() const;

    Item* parent = nullptr;
    std::list<Item*> children;
    std::string onLoad, onSubmit, onSubmitUp, onEscape, onEscapeUp, onHoverOn, onHoverOff, onActivate, onHide,
        onPgUp, onPgDn, onUp, onDown, onLeft, onRight;
    bool clip = false;
};

// Moves `item` to the front of `list` and asks for a redraw; false when it is null or not in the list.
bool moveToFront(std::list<Item*>& list, Item* item);

}  // namespace quintora
