// The device's drawing objects (the sprite batch, the dashed line and the two fonts) hear of every loss
// and reset of the device in the same order in every build, and are released the same way.
#include "gfx/GraphicsDevice.h"

namespace quintora {

void GraphicsDevice::releaseObjects() {
    onDeviceLost();
    spriteBatch.reset();
    dashLine.reset();
    textFont.reset();
    labelFont.reset();
}

void GraphicsDevice::onDeviceLost() {
    if (spriteBatch) spriteBatch->onDeviceLost();
    if (dashLine) dashLine->onDeviceLost();
    if (textFont) textFont->onDeviceLost();
    if (labelFont) labelFont->onDeviceLost();
}

void GraphicsDevice::onDeviceReset() {
    if (spriteBatch) spriteBatch->onDeviceReset();
    if (dashLine) dashLine->onDeviceReset();
    if (textFont) textFont->onDeviceReset();
    if (labelFont) labelFont->onDeviceReset();
}

}  // namespace quintora
