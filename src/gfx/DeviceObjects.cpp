// The device's drawing objects (the sprite batch, the dashed line and the two fonts): made with the same
// sizes and style in every build, told of every loss and reset of the device in the same order, and
// released the same way. Only the making of each object is the back end's own.
#include "gfx/GraphicsDevice.h"

namespace quintora {

namespace {

// Line heights of the two fonts, chosen to match the 12 and 8 pixel cell heights they stand in for.
constexpr int kTextFontHeight = 12;
constexpr int kLabelFontHeight = 8;
constexpr float kLineWidth = 1.5f;
constexpr float kPatternScale = 0.1525f;
constexpr std::uint32_t kStartPattern = 0x0FFF0FFF;

}  // namespace

void GraphicsDevice::createObjects() {
    if (!spriteBatch) spriteBatch = makeSpriteBatch();
    if (!textFont) textFont = makeFont(kTextFontHeight);
    if (!labelFont) labelFont = makeFont(kLabelFontHeight);
    if (!dashLine) {
        dashLine = makeDashLine();
        dashLine->setWidth(kLineWidth);
        dashLine->setPatternScale(kPatternScale);
        dashLine->setPattern(kStartPattern);
    }
}

void GraphicsDevice::destroyObjects() {
    spriteBatch.reset();
    dashLine.reset();
    textFont.reset();
    labelFont.reset();
}

void GraphicsDevice::releaseObjects() {
    onDeviceLost();
    destroyObjects();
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
