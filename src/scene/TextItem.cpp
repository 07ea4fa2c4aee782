// TextItems: bitmap-font text laid out once and drawn cell by cell, scrolled by srcOffset.
#include "scene/TextItem.h"

#include <algorithm>
#include <cmath>

#include "gfx/GraphicsDevice.h"
#include "gfx/TextureCache.h"
#include "scene/CellText.h"
#include "scene/Clip.h"
#include "scene/Geometry.h"
#include "scene/SceneState.h"
#include "scene/TextLayout.h"

namespace quintora {

TextItem::TextItem(const std::string& fontImageName, const std::string& textFileName) : Item(fontImageName) {
    text = toCellText(readTextFile(textFileName)).cells;
    measureGlyphs(image);
}

TextItem::~TextItem() {
    lineStarts.clear();
}

void TextItem::breakLines() {
    lineStarts = breakLineStarts(text, image->glyphWidths, srcSize.x * 0.0625f, size.x);
}

std::string_view TextItem::line(std::size_t k) const {
    return lineOf(text, lineStarts, k);
}

void TextItem::drawText() {
    SpriteBatch& batch = *graphics().spriteBatch;
    const float cellW = srcSize.x * 0.0625f;
    const float cellH = srcSize.y * 0.0625f;
    // A font image under 16 pixels high has no cell height to step lines by.
    if (!(cellH > 0) || !batch.begin()) return;
    const SpriteTransform transform{scale.x, scale.y, pos.x - center.x * scale.x, pos.y - center.y * scale.y};

    const float firstLine = std::floor(srcOffset.y / cellH);
    if (firstLine >= 0 && firstLine < static_cast<float>(lineCount())) {
        const auto first = static_cast<std::size_t>(firstLine);
        float lineY = 0;
        for (std::size_t k = first; k < lineCount() && !(lineY + cellH > size.y); ++k) {
            const float cut = k == first ? std::fmod(srcOffset.y, cellH) : 0.0f;
            float penX = 0;
            float drawX = 0;
            // Where the layout puts the next character: drawX without the one-pixel shifts of first-column
            // glyphs, which the line breaking does not count. The line ends by it, so that each character
            // the breaking placed on the line is drawn.
            float layoutX = 0;
            for (const char c : line(k)) {
                const auto code = static_cast<unsigned char>(c);
                const int col = code % 16;
                const int row = code / 16;
                const auto gw = static_cast<float>(image->glyphWidths[code]);
                penX += gw;
                if (srcOffset.x > penX) continue;
                const float over = std::max(penX - srcOffset.x - size.x, 0.0f);
                PixelRect source{truncToInt(col * cellW), truncToInt(row * cellH + cut),
                                 truncToInt(col * cellW + std::min(gw, cellW - over)),
                                 truncToInt((row + 1) * cellH)};
                // Column 0 of the image is left out, as the glyphs of the first column start one pixel in.
                if (source.left == 0) {
                    source.left = 1;
                    drawX += 1;
                }
                batch.setTransform(transform);
                batch.draw(*image, source, center.x, center.y, drawX, lineY, color);
                drawX += gw;
                layoutX += gw;
                if (layoutX > size.x) break;
            }
            lineY += cellH - cut;
        }
    }
    batch.end();
}

bool TextItem::draw(bool render, const Sprite* highlight) {
    if (!shown) return true;
    if (!graphics().spriteBatch) return false;
    if (image == nullptr) return false;
    if (!linesReady) {
        linesReady = true;
        breakLines();
    }
    if (render) drawText();

    SceneState& state = sceneState();
    if (highlight != nullptr) {
        if (clip) pushClip(clipRect());
        Sprite::draw(false, highlight);
        state.drawnItems.push_front(this);
        drawChildren(false, highlight);
        if (clip) popClip();
    }
    state.drawnItems.push_front(this);
    return Item::drawChildren(render, highlight);
}

}  // namespace quintora
