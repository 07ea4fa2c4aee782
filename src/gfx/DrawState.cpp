// The members of GraphicsDevice that are the same in every back end: they go through the drawing state,
// and through the back end only where it puts the scissor in force, reads its pixels or tells the size of
// the area pointer positions come in.
#include "gfx/DrawState.h"

#include <cstddef>

#include "gfx/Letterbox.h"

namespace quintora {

int GraphicsDevice::width() const {
    return drawState().width;
}

int GraphicsDevice::height() const {
    return drawState().height;
}

void GraphicsDevice::setAlphaBlend(bool on) {
    drawState().alphaBlend = on;
}

void GraphicsDevice::setScissorTest(bool on) {
    drawState().scissorOn = on;
    applyScissor();
}

void GraphicsDevice::setScissorRect(PixelRect rect) {
    drawState().scissor = rect;
    applyScissor();
}

bool GraphicsDevice::windowToDocument(float windowX, float windowY, float& x, float& y) const {
    int areaWidth = 0;
    int areaHeight = 0;
    if (!pointerArea(areaWidth, areaHeight)) return false;
    const DrawState& state = drawState();
    return Letterbox(areaWidth, areaHeight, state.width, state.height).toDocument(windowX, windowY, x, y);
}

bool GraphicsDevice::readPixels(std::vector<std::uint32_t>& argb, int& width, int& height) {
    if (!hasDevice()) return false;
    const DrawState& state = drawState();
    argb.assign(static_cast<std::size_t>(state.width) * static_cast<std::size_t>(state.height), 0);
    if (!readBackBuffer(argb.data())) return false;
    width = state.width;
    height = state.height;
    return true;
}

}  // namespace quintora
