// What every renderer's sprite batch keeps the same way: the device it draws on, the scale-and-translate
// transform that the device's draws go through (set by setTransform and back to identity in each begun
// batch), and the placing of each draw's quad; a back end only readies its renderer and draws the quads.
#pragma once

#include "gfx/GraphicsDevice.h"
#include "gfx/QuadPlacement.h"
#include "gfx/TextureCache.h"

namespace quintora {

class TransformedSpriteBatch : public SpriteBatch {
  public:
    bool begin() final {
        if (!ready()) return false;
        beginOnRenderer();
        transform_ = {};
        return true;
    }
    void setTransform(const SpriteTransform& transform) final { transform_ = transform; }
    // The part of `source` that lies inside the image is drawn, placed by placeSprite; beyond the image's
    // edge nothing is sampled.
    void draw(const TextureEntry& texture, PixelRect source, float centerX, float centerY, float positionX,
              float positionY, std::uint32_t color) final {
        if (!ready()) return;
        PlacedSprite placed;
        if (placeSprite(source, texture.width, texture.height, centerX, centerY, positionX, positionY,
                        transform_, placed)) {
            drawPlaced(texture, placed, color);
        }
    }
    // Every draw reaches the renderer as it is made; nothing waits for the end of a batch.
    void end() final {}

  protected:
    // `device` is the back end's state behind GraphicsDevice, which outlives the batch, and `transform`
    // its transform, which the fonts draw under as well.
    TransformedSpriteBatch(GraphicsDevice::Impl& device, SpriteTransform& transform)
        : device_(device), transform_(transform) {}

    // Whether the back end's renderer exists to draw with.
    virtual bool ready() const = 0;
    // Readies the renderer for a batch (only called when ready()).
    virtual void beginOnRenderer() {}
    // Draws `placed.cut` of `texture` onto `placed.quad`, texels modulated by `color` (ARGB).
    virtual void drawPlaced(const TextureEntry& texture, const PlacedSprite& placed, std::uint32_t color) = 0;

    GraphicsDevice::Impl& device_;

  private:
    SpriteTransform& transform_;
};

}  // namespace quintora
