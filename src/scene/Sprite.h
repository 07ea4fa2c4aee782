// A Sprite is one visual (an image, or a text file drawn with the 12 px font) with a position, a box, a
// scale, a centre point, a source rectangle and a colour. Items derive from it; the mouse cursor is a plain
// Sprite. Construction appends the Sprite to sceneState().allSprites, which owns it.
#pragma once

#include <cstdint>
#include <string>

#include "scene/Vec3.h"

namespace quintora {

struct TextureEntry;

class Sprite {
  public:
    explicit Sprite(const std::string& imageName);
    virtual ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Draws the visual (when `render`), the outline (when `highlight` is this Sprite or everyItem()) and
    // the label (everyItem() only). True when something was drawn or the Sprite is hidden.
    virtual bool draw(bool render, const Sprite* highlight);

    Vec3 pos;
    Vec3 size;
    Vec3 srcSize;
    Vec3 scale{1, 1, 1};
    Vec3 center;
    Vec3 srcOffset;
    std::uint32_t color = 0xFFFFFFFF;
    std::string imageName;
    std::string text;
    std::string name = "visual";
    bool shown = true;
    TextureEntry* image = nullptr;
};

// The highlight value that asks every item to draw its outline and label.
const Sprite* everyItem();

// The whole contents of a file (up to its first NUL byte in each 1024-byte block), or "" when it cannot
// be opened. No character-set or line-end conversion.
std::string readTextFile(const std::string& name);

}  // namespace quintora
