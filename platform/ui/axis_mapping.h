#pragma once
// Axis mapping of graphs, shared by every drawing of a graph (window, printer, reports): the
// range an axis shows, the transform between data values and pixels (linear, or linear in
// log10 on a logarithmic axis), the tick positions and their label texts. Ticks and autoscaled
// ranges follow the nice-number rules of numerics/nice_numbers.h. Pixels are doubles; a y axis is
// made by giving the bottom pixel as pixelMin. Labels show value * gain of the axis.

#include "platform/ui/model.h"

#include <string>
#include <vector>

namespace zv::ui {

/// The transform of one axis: value `min` lies on pixelMin, `max` on pixelMax.
struct AxisMapping {
  double min = 0.0;  ///< shown range; min < max, and min > 0 on a log axis
  double max = 1.0;
  bool log = false;
  double pixelMin = 0.0;
  double pixelMax = 1.0;

  /// Pixel of a data value; NaN when the value has no place on the axis (not finite, or
  /// not positive on a log axis). Values outside the range map beyond the ends.
  double ToPixel(double value) const;
  /// Data value at a pixel (the inverse of ToPixel).
  double ToValue(double pixel) const;
};

/// The range an axis shows for its current limits `min`..`max` (manual limits, or the data
/// range when autoscaled, as GetAxisScalingMode gives them): manual limits as they are; an
/// autoscaled range rounded outward by CalcNiceMinMax (log flag on a log axis), kept as given
/// when the rounding gives no usable range. A log axis never shows values <= 0: a non-positive
/// lower end becomes max / 1000 (max itself <= 0 gives 0.1..10).
void ShownRange(const AxisModel& axis, double min, double max, double& shownMin, double& shownMax);

/// The mapping of one axis of `graph` (Axis::X or Axis::Y) onto pixelMin..pixelMax: the shown
/// range of its current range; a graph without visible plots shows its default range unrounded.
/// A reversed axis maps its range onto pixelMax..pixelMin instead.
AxisMapping MapGraphAxis(const GraphModel& graph, Axis axis, double pixelMin, double pixelMax);

struct AxisTick {
  double value = 0.0;
  double pixel = 0.0;
  bool major = true;  ///< major ticks carry a label and a grid line
  std::string label;  ///< empty on minor ticks
};

/// Ticks of an axis from min to max. Linear: `divisions` equal steps (kAutoDivisions: the count
/// EstimateNoDiv gives; at most 100), every tick major. Log: a major tick on each power of ten
/// in the range, minor ticks on 2..9 times each power; when fewer than two powers fall inside,
/// both ends are major ticks too.
std::vector<AxisTick> AxisTicks(const AxisModel& axis, const AxisMapping& mapping);

/// Label text of an axis value: value * gain in the axis's format. Floating shows
/// max(precision, the decimals that `resolution` needs) decimals without trailing zeros;
/// Scientific "d.dde+XX" with `precision` decimals; Engineering the same with an exponent that
/// is a multiple of 3. Values closer to 0 than resolution / 1e6 show as 0.
std::string AxisLabel(const AxisModel& axis, double value, double resolution);

}  // namespace zv::ui
