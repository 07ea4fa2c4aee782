// The sprite batch over SDL_Renderer: each draw is one alpha-blended, colour-modulated textured quad placed
// by the batch's scale-and-translate transform.
#pragma once

#include <SDL.h>

#include "gfx/GraphicsDevice.h"
#include "gfx/TransformedSpriteBatch.h"

namespace quintora {

// Copies `source` of `texture` with the device's renderer to the quad whose local top-left is (localX,
// localY) and whose local size is width x height, mapped through `transform`; a negative scale mirrors the
// quad. Skips quads that are empty or whose coordinates are not finite or absurdly far away, and cuts one
// more than twice the target's size along an axis to the target and the scissor. Shared with the fonts.
void drawTransformedQuad(const GraphicsDevice::Impl& device, SDL_Texture* texture, const SDL_Rect& source,
                         float localX, float localY, float width, float height,
                         const SpriteTransform& transform);

class RendererSpriteBatch : public TransformedSpriteBatch {
  public:
    explicit RendererSpriteBatch(GraphicsDevice::Impl& device);

  private:
    bool ready() const override;
    void beginOnRenderer() override;
    // A quad more than twice the target's size along an axis is cut as drawTransformedQuad cuts it.
    void drawPlaced(const TextureEntry& texture, const PlacedSprite& placed, std::uint32_t color) override;

    // Whether this draw writes every pixel of the back buffer, so that a pending clear can be dropped.
    bool coversBackBuffer(SDL_BlendMode mode, const SDL_Rect& source, const SDL_FRect& dst, int flip) const;
};

}  // namespace quintora
