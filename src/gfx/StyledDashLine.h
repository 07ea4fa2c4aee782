// What every renderer's dashed line keeps the same way: the device it draws on, the style the setters
// change and the runs it lays out along a polyline; a back end only draws the runs.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/DashRuns.h"
#include "gfx/GraphicsDevice.h"

namespace quintora {

class StyledDashLine : public DashLine {
  public:
    void setWidth(float width) override { style_.width = width; }
    void setPatternScale(float scale) override { style_.patternScale = scale; }
    void setPattern(std::uint32_t pattern) override { style_.pattern = pattern; }

  protected:
    // `device` is the back end's state behind GraphicsDevice, which outlives the line.
    explicit StyledDashLine(GraphicsDevice::Impl& device) : device_(device) {}

    // Lays the runs of the polyline out in corners_ (dashRuns) for a back buffer of the given size; false
    // when there is nothing to draw.
    bool layRuns(const LinePoint* points, int count, int bufferWidth, int bufferHeight) {
        dashRuns(points, count, style_, bufferWidth, bufferHeight, corners_);
        return !corners_.empty();
    }

    GraphicsDevice::Impl& device_;
    std::vector<float> corners_;  // x, y of four corners per run, filled by layRuns

  private:
    DashStyle style_;
};

}  // namespace quintora
