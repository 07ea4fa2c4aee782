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

    bool begin() override;
    // The source rectangle is first cut to the image, as the desktop renderer does; texels modulated by
    // `color` are blended over what lies under them.
    void draw(const TextureEntry& texture, PixelRect source, float centerX, float centerY, float positionX,
              float positionY, std::uint32_t color) override;

  private:
    std::vector<QuadVertex> vertices_;
};

}  // namespace quintora
