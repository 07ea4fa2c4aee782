// What every renderer's sprite batch keeps the same way: the device it draws on, and the
// scale-and-translate transform that the device's draws go through, set by setTransform and back to
// identity in each begun batch.
#pragma once

#include "gfx/GraphicsDevice.h"

namespace quintora {

class TransformedSpriteBatch : public SpriteBatch {
  public:
    void setTransform(const SpriteTransform& transform) override { transform_ = transform; }
    // Every draw reaches the renderer as it is made; nothing waits for the end of a batch.
    void end() override {}

  protected:
    // `device` is the back end's state behind GraphicsDevice, which outlives the batch, and `transform`
    // its transform, which the fonts draw under as well.
    TransformedSpriteBatch(GraphicsDevice::Impl& device, SpriteTransform& transform)
        : device_(device), transform_(transform) {}
    void resetTransform() { transform_ = {}; }

    GraphicsDevice::Impl& device_;

  private:
    SpriteTransform& transform_;
};

}  // namespace quintora
