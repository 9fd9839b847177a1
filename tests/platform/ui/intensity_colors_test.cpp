/*
 * Checks how IntensityColor maps a value to a colour through a three-entry map. Without
 * interpolation, a value takes the colour of the highest entry not above it, and values below the
 * first entry take the first colour. Values above the last entry take hiColor, as does any value
 * when the map is empty. With interpolation, colours blend between neighbouring entries, and NaN
 * gives kTransparent.
 */
#include "platform/ui/intensity_colors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv::ui {
namespace {

PlotModel GaborLikeMap(bool interpolate) {
  PlotModel p;
  p.kind = PlotKind::Intensity;
  p.colorMap = {{0.0, 0x000000}, {75.0, 0x0000FF}, {100.0, 0xFF0000}};
  p.hiColor = 0xFFFF00;
  p.interpolateColors = interpolate;
  return p;
}

TEST(IntensityColorTest, StepsThroughTheMapWithoutInterpolation) {
  const PlotModel p = GaborLikeMap(false);
  struct Case {
    double z;
    int color;
  } cases[] = {{-5.0, 0x000000}, {0.0, 0x000000},   {74.9, 0x000000}, {75.0, 0x0000FF},
               {99.0, 0x0000FF}, {100.0, 0xFF0000}, {100.5, 0xFFFF00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    EXPECT_EQ(IntensityColor(p, c.z), c.color);
  }
}

TEST(IntensityColorTest, BlendsTowardsTheNextEntryWhenInterpolated) {
  const PlotModel p = GaborLikeMap(true);
  // 37.5 lies half way through 0..75, so the blue channel becomes 255 / 2 = 127.5, which appears
  // as 0x80.
  EXPECT_EQ(IntensityColor(p, 37.5), 0x000080) << "half way from black to blue";
  EXPECT_EQ(IntensityColor(p, 87.5), 0x800080) << "half way from blue to red";
  EXPECT_EQ(IntensityColor(p, 100.0), 0xFF0000);
  EXPECT_EQ(IntensityColor(p, 1000.0), 0xFFFF00);
  EXPECT_EQ(IntensityColor(p, std::nan("")), kTransparent);
  PlotModel empty;
  empty.hiColor = 0x123456;
  EXPECT_EQ(IntensityColor(empty, 1.0), 0x123456);
}

}  // namespace
}  // namespace zv::ui
