// Inside the graphics layers only: the drawing state every back end keeps the same way behind
// GraphicsDevice (the back buffer's size, the window mode, blending, the scissor rectangle and the batch's
// transform). Each back end's GraphicsDevice::Impl starts with it; the members of GraphicsDevice that only
// read or set it are written once (DrawState.cpp).
#pragma once

#include <algorithm>

#include "gfx/GraphicsDevice.h"

namespace quintora {

struct DrawState {
    int width = 0;
    int height = 0;
    bool windowed = true;

    bool alphaBlend = false;
    bool scissorOn = false;
    PixelRect scissor;
    SpriteTransform transform;

    // The part of the back buffer that draws reach: all of it, or what the scissor rectangle in force
    // leaves of it; empty (right <= left or bottom <= top) when the scissor leaves nothing.
    PixelRect visibleArea() const {
        if (!scissorOn) return {0, 0, width, height};
        return {std::max(scissor.left, 0), std::max(scissor.top, 0), std::min(scissor.right, width),
                std::min(scissor.bottom, height)};
    }
};

}  // namespace quintora
