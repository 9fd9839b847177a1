#pragma once
// Reduction of long curves for drawing: points are mapped to pixels (axis_mapping.h) and the
// consecutive points that fall into one pixel column are reduced to the first, the lowest, the
// highest and the last of them, so that a trace of a million points draws as a few thousand
// vertices and still shows every peak. Pixels are doubles as ToPixel gives them.

#include "platform/ui/axis_mapping.h"

#include <vector>

namespace zv::ui {

struct PixelPoint {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const PixelPoint&) const = default;
};

/// The polylines that draw the curve (x[i], y[i]), i < min(x.size(), y.size()), in pixels.
/// A point that has no place on an axis (not finite; not positive on a log axis) breaks the
/// curve; a polyline of one point is kept (a lone point). Each run of consecutive points in one
/// pixel column (floor of the pixel x) keeps its first and last point and its lowest and highest
/// y in the order they came. Coordinates are clamped to +-kPixelLimit so that a painter never
/// sees a huge number.
std::vector<std::vector<PixelPoint>> ReduceTrace(const std::vector<double>& x, const std::vector<double>& y,
                                                 const AxisMapping& xMap, const AxisMapping& yMap);

inline constexpr double kPixelLimit = 1.0e6;

}  // namespace zv::ui
