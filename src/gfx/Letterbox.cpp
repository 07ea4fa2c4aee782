// Fitting the document picture into the drawable area, and the way back for pointer positions.
#include "gfx/Letterbox.h"

#include <cstdint>

namespace quintora {

Letterbox fitLetterbox(int outputWidth, int outputHeight, int documentWidth, int documentHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || documentWidth <= 0 || documentHeight <= 0) return {};
    // Compare the two aspect ratios by cross-multiplying, so that an exact fit stays exact.
    const std::int64_t wide = std::int64_t{outputWidth} * documentHeight;
    const std::int64_t tall = std::int64_t{outputHeight} * documentWidth;
    Letterbox box;
    if (wide > tall) {
        box.height = outputHeight;
        box.width = static_cast<int>(std::int64_t{outputHeight} * documentWidth / documentHeight);
    } else {
        box.width = outputWidth;
        box.height = static_cast<int>(std::int64_t{outputWidth} * documentHeight / documentWidth);
    }
    box.x = (outputWidth - box.width) / 2;
    box.y = (outputHeight - box.height) / 2;
    return box;
}

bool letterboxToDocument(const Letterbox& box, int documentWidth, int documentHeight, float pixelX,
                         float pixelY, float& x, float& y) {
    if (box.width <= 0 || box.height <= 0) return false;
    x = (pixelX - static_cast<float>(box.x)) * static_cast<float>(documentWidth) /
        static_cast<float>(box.width);
    y = (pixelY - static_cast<float>(box.y)) * static_cast<float>(documentHeight) /
        static_cast<float>(box.height);
    return true;
}

}  // namespace quintora
