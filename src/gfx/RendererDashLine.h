// The dashed line over SDL_Renderer: every "on" run of the pattern along a polyline becomes a filled quad of
// the line's width, centred on the line, drawn with SDL_RenderGeometry.
#pragma once

#include <vector>

#include "gfx/DashRuns.h"
#include "gfx/GraphicsDevice.h"

struct SDL_Vertex;

namespace quintora {

class RendererDashLine : public DashLine {
  public:
    explicit RendererDashLine(GraphicsDevice::Impl& device) : device_(device) {}

    void setWidth(float width) override { style_.width = width; }
    void setPatternScale(float scale) override { style_.patternScale = scale; }
    void setPattern(std::uint32_t pattern) override { style_.pattern = pattern; }
    // The pattern starts with bit 0 at the first point and runs on across the corners. Blended when the
    // device's alpha blending is on, otherwise written as it is.
    void draw(const LinePoint* points, int count, std::uint32_t color) override;

  private:
    GraphicsDevice::Impl& device_;
    DashStyle style_;
    std::vector<float> corners_;  // x, y of four corners per run, filled by draw
};

}  // namespace quintora
