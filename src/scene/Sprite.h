// A Sprite is one visual (an image, or a text file drawn with the 12 px font) with a position, a box, a
// scale, a centre point, a source rectangle and a colour. Items derive from it; the mouse cursor is a plain
// Sprite. Construction appends the Sprite to sceneState().allSprites, which owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ContentSource.h"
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

// Whether an image name names a text visual (it ends in ".txt") rather than a picture.
bool isTextVisualName(const std::string& name);

// Text files are read up to this many bytes: a text is held whole, and a file of any size can be named.
inline constexpr std::size_t kMaxTextFileBytes = contentLimits::kTextBytes;
// A text visual shows only the top of its text, 4,096 pixels at the most: a megabyte fills that many times.
inline constexpr std::size_t kMaxTextVisualBytes = std::size_t{1} << 20;

// The contents of a file (up to its first NUL byte in each 1024-byte block), at most `maxBytes` of them,
// or "" when it cannot be opened (or is not a regular file of the magazine). No character-set or line-end
// conversion. While textFileMemo() records, a text read before with the same bound is taken from there and a
// file that opened is kept there.
std::string readTextFile(const std::string& name, std::size_t maxBytes = kMaxTextFileBytes);

}  // namespace quintora
