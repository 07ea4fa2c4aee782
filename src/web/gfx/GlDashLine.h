// The dashed line over the WebGL2 device: the runs of the shared dash geometry drawn as solid triangles.
#pragma once

#include <vector>

#include "gfx/DashRuns.h"
#include "gfx/GraphicsDevice.h"
#include "web/gfx/WebDevice.h"

namespace quintora {

class GlDashLine : public DashLine {
  public:
    explicit GlDashLine(GraphicsDevice::Impl& device) : device_(device) {}

    void setWidth(float width) override { style_.width = width; }
    void setPatternScale(float scale) override { style_.patternScale = scale; }
    void setPattern(std::uint32_t pattern) override { style_.pattern = pattern; }
    // Blended when the device's alpha blending is on, otherwise written as it is.
    void draw(const LinePoint* points, int count, std::uint32_t color) override;

  private:
    GraphicsDevice::Impl& device_;
    DashStyle style_;
    std::vector<float> corners_;
    std::vector<QuadVertex> vertices_;
};

}  // namespace quintora
