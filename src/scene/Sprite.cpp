// Sprite construction, destruction and drawing: images, text visuals, the highlight outline and the
// debug label.
#include "scene/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"
#include "platform/ContentSource.h"
#include "scene/Geometry.h"
#include "scene/SceneState.h"
#include "scene/TextFileMemo.h"

namespace quintora {

namespace {

constexpr std::uint32_t kOutlineColor = 0xA0FFFFFF;
constexpr float kLabelRise = 7;

// Draws the dashed box with alpha blending on only for the line, as the rest of the frame draws without.
void drawOutline(float left, float top, float right, float bottom) {
    GraphicsDevice& device = graphics();
    // The line drawer may be missing; the outline is then left out and the rest of the Sprite
    // still draws.
    if (!device.dashLine) return;
    // The fifth point repeats the first to close the box.
    const LinePoint points[5] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
    device.setAlphaBlend(true);
    device.dashLine->draw(points, 5, kOutlineColor);
    device.setAlphaBlend(false);
}

}  // namespace

bool isTextVisualName(const std::string& name) {
    // Case counts, so "a.TXT" is taken for an image, and so is a bare ".txt", which has no name
    // before the ending.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

Sprite::Sprite(const std::string& imageName_) : imageName(imageName_) {
    sceneState().allSprites.push_back(this);
    if (isTextVisualName(imageName)) {
        text = readTextFile(imageName, kMaxTextVisualBytes);
        if (graphics().textFont) graphics().textFont->preloadText(text);
        // The box is the same whatever the text's length, and also when the file could not be
        // read.
        size = {400, 300, 0};
    } else if (!imageName.empty()) {
        image = textureCache().acquire(imageName);
        if (image != nullptr) {
            size = {static_cast<float>(image->width), static_cast<float>(image->height), 0};
            // The source rectangle starts as the whole picture.
            srcSize = size;
        }
    }
    center = {size.x * 0.5f, size.y * 0.5f, 0};
}

Sprite::~Sprite() {
    // Gives back what the constructor acquired; text visuals and images that failed to load hold
    // nothing.
    if (image != nullptr) textureCache().release(image->fileName);
}

bool Sprite::draw(bool render, const Sprite* highlight) {
    if (!shown) return true;
    GraphicsDevice& device = graphics();
    if (!device.spriteBatch) return false;
    SpriteBatch& batch = *device.spriteBatch;

    const SpriteTransform transform{scale.x, scale.y, pos.x - center.x * scale.x, pos.y - center.y * scale.y};
    const bool outline = highlight == this || highlight == everyItem();
    const bool label = highlight == everyItem();

    // The box scales about pos + center: with pos.x 100, center.x 50, size.x 100 and scale.x 2 it
    // runs from 50 to 250, around 150.
    const float left = pos.x - center.x * scale.x + center.x;
    const float top = pos.y - center.y * scale.y + center.y;
    const float right = left + size.x * scale.x;
    const float bottom = top + size.y * scale.y;
    const PixelRect box{0, 0, truncToInt(size.x), truncToInt(size.y)};

    // Label and outline do not depend on `render`; only the picture and the text do.
    if (label && batch.begin()) {
        // Scale 1 keeps the label at its normal size however the Sprite is scaled.
        batch.setTransform({1, 1, left, top - kLabelRise});
        if (device.labelFont) device.labelFont->drawText(name, box, color);
        batch.end();
    }

    if (image == nullptr) {
        // Drawn before the text check, so that a Sprite with nothing to show can still be
        // outlined.
        if (outline) drawOutline(left, top, right, bottom);
        if (text.empty()) return false;
        if (render && batch.begin()) {
            batch.setTransform(transform);
            if (device.textFont) device.textFont->drawText(text, box, color);
            batch.end();
        }
        return true;
    }

    if (render && batch.begin()) {
        // The right and bottom edges include the offset: srcOffset.x 32 with srcSize.x 64 takes 32
        // to 96.
        const PixelRect source{truncToInt(srcOffset.x), truncToInt(srcOffset.y),
                               truncToInt(srcOffset.x + srcSize.x), truncToInt(srcOffset.y + srcSize.y)};
        batch.setTransform(transform);
        batch.draw(*image, source, center.x, center.y, 0, 0, color);
        batch.end();
    }
    if (outline) drawOutline(left, top, right, bottom);
    return true;
}

const Sprite* everyItem() {
    // Only the address matters: it is compared, never dereferenced.
    alignas(Sprite) static const unsigned char marker = 0;
    return reinterpret_cast<const Sprite*>(&marker);
}

std::string readTextFile(const std::string& name, std::size_t maxBytes) {
    // The limit is part of the key, as the same file read with another limit can give a different
    // text.
    if (const std::string* kept = textFileMemo().find(name, maxBytes)) return *kept;
    std::string text;
    std::unique_ptr<ContentFile> file;
    // A failed open is not kept in the memo, so the next call tries again.
    if (openContent(name, UINT64_MAX, file) != ContentStatus::Found) return text;
    // Blocks of NULs keep nothing, so what is read is bounded as well as what is kept.
    char block[1024];
    for (std::uint64_t read = 0; text.size() < maxBytes && read < contentLimits::kTextBytes;
         read += sizeof block) {
        const std::size_t got = file->read(block, sizeof block);
        if (got == 0) break;
        // A NUL drops the rest of its own block only; reading goes on with the next one.
        const void* nul = std::memchr(block, '\0', got);
        const std::size_t kept =
            nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - block) : got;
        try {
            // The last block is trimmed to the limit: with maxBytes 1500, the second full block
            // adds 476 bytes.
            text.append(block, std::min(kept, maxBytes - text.size()));
        } catch (const std::bad_alloc&) {
            return std::string();  // out of memory: as a file that cannot be read
        }
    }
    // Reached only when the loop ended normally, so a text cut short by lack of memory is never
    // kept.
    textFileMemo().keep(name, maxBytes, text);
    return text;
}

}  // namespace quintora
