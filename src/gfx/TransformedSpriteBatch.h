// What every renderer's sprite batch keeps the same way: the scale-and-translate transform that the
// device's draws go through, set by setTransform and back to identity in each begun batch.
#pragma once

#include "gfx/GraphicsDevice.h"

namespace quintora {

class TransformedSpriteBatch : public SpriteBatch {
  public:
    void setTransform(const SpriteTransform& transform) override { transform_ = transform; }
    // Every draw reaches the renderer as it is made; nothing waits for the end of a batch.
    void end() override {}

  protected:
    // `transform` is the device's, which the fonts draw under as well.
    explicit TransformedSpriteBatch(SpriteTransform& transform) : transform_(transform) {}
    void resetTransform() { transform_ = {}; }

  private:
    SpriteTransform& transform_;
};

}  // namespace quintora
