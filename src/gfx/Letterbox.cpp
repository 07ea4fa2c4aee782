// Fitting the document picture into the drawable area, and the way back for pointer positions.
#include "gfx/Letterbox.h"

#include <cstdint>

namespace quintora {

namespace {

// One axis of a pointer position: through the picture's offset, and its scale where it has one.
float toDocumentAxis(float pixel, int offset, int shown, int document) {
    const float moved = pixel - static_cast<float>(offset);
    if (shown == document) return moved;
    return moved * static_cast<float>(document) / static_cast<float>(shown);
}

}  // namespace

Letterbox::Letterbox(int outputWidth, int outputHeight, int documentWidth, int documentHeight)
    : outputWidth_(outputWidth),
      outputHeight_(outputHeight),
      documentWidth_(documentWidth),
      documentHeight_(documentHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || documentWidth <= 0 || documentHeight <= 0) return;
    // Compare the two aspect ratios by cross-multiplying, so that an exact fit stays exact.
    const std::int64_t wide = std::int64_t{outputWidth} * documentHeight;
    const std::int64_t tall = std::int64_t{outputHeight} * documentWidth;
    if (wide > tall) {
        height_ = outputHeight;
        width_ = static_cast<int>(std::int64_t{outputHeight} * documentWidth / documentHeight);
    } else {
        width_ = outputWidth;
        height_ = static_cast<int>(std::int64_t{outputWidth} * documentHeight / documentWidth);
    }
    x_ = (outputWidth - width_) / 2;
    y_ = (outputHeight - height_) / 2;
}

bool Letterbox::fillsOutput() const {
    return x_ == 0 && y_ == 0 && width_ == outputWidth_ && height_ == outputHeight_;
}

bool Letterbox::toDocument(float pixelX, float pixelY, float& x, float& y) const {
    if (empty()) return false;
    x = toDocumentAxis(pixelX, x_, width_, documentWidth_);
    y = toDocumentAxis(pixelY, y_, height_, documentHeight_);
    return true;
}

}  // namespace quintora
