// The dashed line over SDL_Renderer: every "on" run of the pattern along a polyline becomes a filled quad of
// the line's width, centred on the line, drawn with SDL_RenderGeometry.
#pragma once

#include <vector>

#include "gfx/GraphicsDevice.h"

struct SDL_Vertex;

namespace quintora {

class RendererDashLine : public DashLine {
  public:
    explicit RendererDashLine(GraphicsDevice::Impl& device) : device_(device) {}

    void setWidth(float width) override { width_ = width; }
    void setPatternScale(float scale) override { patternScale_ = scale; }
    void setPattern(std::uint32_t pattern) override { pattern_ = pattern; }
    // The pattern starts with bit 0 at the first point and runs on across the corners. Blended when the
    // device's alpha blending is on, otherwise written as it is.
    void draw(const LinePoint* points, int count, std::uint32_t color) override;

  private:
    void addRun(float ax, float ay, float bx, float by);

    GraphicsDevice::Impl& device_;
    float width_ = 1;
    float patternScale_ = 1;
    std::uint32_t pattern_ = 0xFFFFFFFF;
    std::vector<float> corners_;  // x, y of four corners per run, filled by draw
};

}  // namespace quintora
