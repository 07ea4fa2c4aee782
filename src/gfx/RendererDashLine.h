// The dashed line over SDL_Renderer: every "on" run of the pattern along a polyline becomes a filled quad of
// the line's width, centred on the line, drawn with SDL_RenderGeometry.
#pragma once

#include "gfx/GraphicsDevice.h"
#include "gfx/StyledDashLine.h"

struct SDL_Vertex;

namespace quintora {

class RendererDashLine : public StyledDashLine {
  public:
    explicit RendererDashLine(GraphicsDevice::Impl& device) : StyledDashLine(device) {}

    // The pattern starts with bit 0 at the first point and runs on across the corners. Blended when the
    // device's alpha blending is on, otherwise written as it is.
    void draw(const LinePoint* points, int count, std::uint32_t color) override;
};

}  // namespace quintora
