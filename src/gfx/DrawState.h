// Inside the graphics layers only: the drawing state every back end keeps the same way behind
// GraphicsDevice (the back buffer's size, the window mode, blending, the scissor rectangle and the batch's
// transform). Each back end's GraphicsDevice::Impl starts with it; the members of GraphicsDevice that only
// read or set it are written once (DrawState.cpp).
#pragma once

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
};

}  // namespace quintora
