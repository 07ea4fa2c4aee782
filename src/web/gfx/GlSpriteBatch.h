// Textured quads through the WebGL2 device: the transform only scales and translates, so every quad stays
// axis-aligned and a negative scale mirrors it.
#pragma once

#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/TransformedSpriteBatch.h"
#include "web/gfx/WebDevice.h"

namespace quintora {

class GlSpriteBatch : public TransformedSpriteBatch {
  public:
    explicit GlSpriteBatch(GraphicsDevice::Impl& device) : TransformedSpriteBatch(device, device.transform) {}

  private:
    bool ready() const override { return device_.context != 0; }
    // Texels modulated by `color` are blended over what lies under them.
    void drawPlaced(const TextureEntry& texture, const PlacedSprite& placed, std::uint32_t color) override;

    std::vector<QuadVertex> vertices_;
};

}  // namespace quintora
