// The dashed line over the WebGL2 device: the runs of the shared dash geometry drawn as solid triangles.
#pragma once

#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/StyledDashLine.h"
#include "web/gfx/WebDevice.h"

namespace quintora {

class GlDashLine : public StyledDashLine {
  public:
    explicit GlDashLine(GraphicsDevice::Impl& device) : StyledDashLine(device) {}

    // Blended when the device's alpha blending is on, otherwise written as it is.
    void draw(const LinePoint* points, int count, std::uint32_t color) override;

  private:
    std::vector<QuadVertex> vertices_;
};

}  // namespace quintora
