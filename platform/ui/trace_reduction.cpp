/*
 * Turns sampled x/y data into pixel-space polylines with few points: consecutive points in the
 * same pixel column shrink to at most four (first, lowest, highest, last), which keeps the
 * column's vertical extent. A point whose mapped x or y is NaN ends the current polyline, so the
 * result is a list of separate runs. Only the first min(x.size(), y.size()) samples are used.
 */
#include "platform/ui/trace_reduction.h"

#include <algorithm>
#include <cmath>

namespace zv::ui {
namespace {

/// One pixel column's run of points: first, lowest, highest and last, with the order in which
/// the lowest and the highest came.
struct Column {
  double key = 0.0;
  PixelPoint first;
  PixelPoint low;
  PixelPoint high;
  PixelPoint last;
  bool lowFirst = true;
};

// A point equal to the previous one is skipped, so a column whose extremes coincide emits fewer
// than four points.
void Push(std::vector<PixelPoint>& line, const PixelPoint& p) {
  if (line.empty() || !(line.back() == p)) line.push_back(p);
}

void Emit(std::vector<PixelPoint>& line, const Column& c) {
  Push(line, c.first);
  Push(line, c.lowFirst ? c.low : c.high);
  Push(line, c.lowFirst ? c.high : c.low);
  Push(line, c.last);
}

}  // namespace

std::vector<std::vector<PixelPoint>> ReduceTrace(const std::vector<double>& x, const std::vector<double>& y,
                                                 const AxisMapping& xMap, const AxisMapping& yMap) {
  std::vector<std::vector<PixelPoint>> lines;
  std::vector<PixelPoint> line;
  Column column;
  bool open = false;  // a column is being collected
  auto finishLine = [&]() {
    if (open) Emit(line, column);
    open = false;
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
  };
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double px = xMap.ToPixel(x[i]);
    const double py = yMap.ToPixel(y[i]);
    if (std::isnan(px) || std::isnan(py)) {
      finishLine();
      continue;
    }
    // Clamping keeps far off-axis values finite, and the column key is taken from the clamped x.
    const PixelPoint p{std::clamp(px, -kPixelLimit, kPixelLimit), std::clamp(py, -kPixelLimit, kPixelLimit)};
    const double key = std::floor(p.x);
    // Only consecutive points merge: a trace that leaves a pixel column and comes back opens a new
    // Column.
    if (open && key == column.key) {
      if (p.y < column.low.y) {
        column.low = p;
        // lowFirst records which extreme arrived later. With y values 5, 2, 8, the low 2 sets it
        // false and the high 8 sets it true, so Emit draws 5, 2, 8 in arrival order.
        column.lowFirst = false;
      }
      if (p.y > column.high.y) {
        column.high = p;
        column.lowFirst = true;
      }
      column.last = p;
      continue;
    }
    if (open) Emit(line, column);
    column = Column{key, p, p, p, p, true};
    open = true;
  }
  finishLine();
  return lines;
}

}  // namespace zv::ui
