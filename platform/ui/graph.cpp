// Graph controls: plots, axes, cursors and the mouse position over controls.

#include "platform/ui/graph.h"

#include "platform/ui/graph_cursor.h"
#include "platform/ui/runtime_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv::ui {
namespace {

int FindGraph(int panel, int graph, ControlModel*& c) {
  // Only a Graph control is accepted; other kinds get LookupKind's error.
  return detail::LookupKind(panel, graph, {CtrlKind::Graph}, c);
}

PlotModel* FindPlot(GraphModel& g, int handle) {
  for (PlotModel& p : g.plots) {
    if (p.handle == handle) return &p;
  }
  return nullptr;
}

bool ValidColor(int color) {
  // Accepts 0 to 0xFFFFFF, or the kTransparent marker. Example: 0x1000000 is refused.
  return (color >= 0 && color <= 0xFFFFFF) || color == kTransparent;
}

bool ValidPointStyle(int style) {
  return style >= 0 && style < kNumPointStyles;
}

/// Appends a plot to the graph and returns its handle.
int AddPlot(int panel, ControlModel& c, PlotModel plot) {
  // Handles come from one counter for the whole runtime, so each handle is unique across graphs,
  // and this code never reuses one.
  plot.handle = detail::State().nextPlot++;
  c.graph.plots.push_back(std::move(plot));
  detail::RecordGraph(panel, c);
  return c.graph.plots.back().handle;
}

int CurveStyleCheck(PlotStyle style, PointStyle pointStyle, LineStyle lineStyle, int pointFrequency,
                    int color) {
  // Enums are checked by integer value: plot style 0 to Steps, line style 0 to DashDotDot,
  // pointFrequency at least 1.
  if (AsInt(style) < 0 || AsInt(style) > AsInt(PlotStyle::Steps)) return kErrBadArgument;
  if (!ValidPointStyle(AsInt(pointStyle))) return kErrBadArgument;
  if (AsInt(lineStyle) < 0 || AsInt(lineStyle) > AsInt(LineStyle::DashDotDot)) return kErrBadArgument;
  if (pointFrequency < 1 || !ValidColor(color)) return kErrBadArgument;
  return kOk;
}

int Curve(int panel, int graph, const double* x, const double* y, int n, PlotStyle style,
          PointStyle pointStyle, LineStyle lineStyle, int pointFrequency, int color) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  // y is required with at least one point. x is optional.
  if (!y || n < 1) return kErrBadArgument;
  if (int s = CurveStyleCheck(style, pointStyle, lineStyle, pointFrequency, color); s < 0) return s;
  PlotModel p;
  p.kind = PlotKind::Curve;
  p.y.assign(y, y + n);
  if (x) {
    p.x.assign(x, x + n);
  } else {
    // Without x, the points get x = 0..n-1. Example: n = 3 gives x {0, 1, 2}.
    for (int i = 0; i < n; ++i) p.x.push_back(i);
  }
  p.style = style;
  p.pointStyle = pointStyle;
  p.lineStyle = lineStyle;
  p.pointFrequency = pointFrequency;
  p.color = color;
  return AddPlot(panel, *c, std::move(p));
}

/// Adds a rectangle, point, line or text prepared by the caller after checking graph and colours.
int Shape(int panel, int graph, PlotModel p) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  // Colours and point style are checked. Coordinates are stored as given, unchecked.
  if (!ValidColor(p.color) || !ValidColor(p.fillColor) || !ValidPointStyle(AsInt(p.pointStyle))) {
    return kErrBadArgument;
  }
  return AddPlot(panel, *c, std::move(p));
}

PlotModel MakeShape(PlotKind kind, std::vector<double> x, std::vector<double> y, int color) {
  PlotModel p;
  p.kind = kind;
  p.x = std::move(x);
  p.y = std::move(y);
  p.color = color;
  return p;
}

/// Extends [lo, hi] by the finite values of v (positive ones only on a log axis).
void Extend(const std::vector<double>& v, bool log, double& lo, double& hi) {
  for (double d : v) {
    // Example: {-1, 2, NaN, 5} on a log axis gives lo 2 and hi 5; on a linear axis it gives -1 and
    // 5.
    if (!std::isfinite(d) || (log && d <= 0.0)) continue;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

}  // namespace

namespace detail {

void DataRange(const GraphModel& g, Axis axis, double& min, double& max) {
  const bool log = (axis == Axis::X ? g.xAxis : g.yAxis).map == MapMode::Log;
  double lo = std::numeric_limits<double>::infinity();
  double hi = -lo;
  for (const PlotModel& p : g.plots) {
    if (!p.visible) continue;
    // An intensity plot adds its index range 0..n-1 along the axis, not its z values. Hidden plots
    // add nothing.
    if (p.kind == PlotKind::Intensity) {
      const int n = axis == Axis::X ? p.nx : p.ny;
      Extend({0.0, static_cast<double>(n - 1)}, log, lo, hi);
    } else {
      Extend(axis == Axis::X ? p.x : p.y, log, lo, hi);
    }
  }
  // No usable data gives the default span 0..10, or 1..10 on a log axis.
  if (lo > hi) {
    min = log ? 1.0 : 0.0;
    max = 10.0;
  } else if (lo == hi) {
    // A single value is widened: on a linear axis 4 gives 3..5, on a log axis 4 gives 0.4..40.
    min = log ? lo / 10.0 : lo - 1.0;
    max = log ? hi * 10.0 : hi + 1.0;
  } else {
    min = lo;
    max = hi;
  }
}

void AxisRange(const GraphModel& g, Axis axis, double& min, double& max) {
  const AxisModel& a = axis == Axis::X ? g.xAxis : g.yAxis;
  // A manual axis returns its stored limits. Autoscale computes the data range on every call, so
  // it follows the current plots.
  if (a.scaling == ScaleMode::Manual) {
    min = a.min;
    max = a.max;
  } else {
    DataRange(g, axis, min, max);
  }
}

int MoveCursor(int panel, ControlModel& c, int cursor, double x, double y) {
  GraphModel& g = c.graph;
  if (cursor < 1 || cursor > static_cast<int>(g.cursors.size())) return kErrBadCursor;
  if (!std::isfinite(x) || !std::isfinite(y)) return kErrBadArgument;
  CursorModel& cur = g.cursors[static_cast<std::size_t>(cursor - 1)];
  cur.x = x;
  cur.y = y;
  // The cursor is detached first. A free cursor ends here at exactly (x, y).
  cur.plot = 0;
  cur.index = -1;
  if (cur.mode == CursorMode::SnapToPoint) {
    // Nearest curve point, distances measured in fractions of the axis spans (log axes in decades).
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    AxisRange(g, Axis::X, x0, x1);
    AxisRange(g, Axis::Y, y0, y1);
    // A log axis is measured in decades only when its range starts above zero.
    const bool xlog = g.xAxis.map == MapMode::Log && x0 > 0.0;
    const bool ylog = g.yAxis.map == MapMode::Log && y0 > 0.0;
    auto map = [](double v, bool log) { return log ? std::log10(v) : v; };
    // Spans are floored at 1e-300 so a collapsed range never divides by zero.
    const double sx = std::max(std::fabs(map(x1, xlog) - map(x0, xlog)), 1e-300);
    const double sy = std::max(std::fabs(map(y1, ylog) - map(y0, ylog)), 1e-300);
    // On a log axis a target below the low end is clamped to it, so log10 stays defined.
    const double tx = map(xlog ? std::max(x, x0) : x, xlog);  // a target off a log axis: its low end
    const double ty = map(ylog ? std::max(y, y0) : y, ylog);
    double best = std::numeric_limits<double>::infinity();
    for (const PlotModel& p : g.plots) {
      if (p.kind != PlotKind::Curve || !p.visible) continue;
      for (std::size_t i = 0; i < p.x.size(); ++i) {
        if (!std::isfinite(p.x[i]) || !std::isfinite(p.y[i])) continue;
        if ((xlog && p.x[i] <= 0.0) || (ylog && p.y[i] <= 0.0)) continue;
        // Example: x range 0..10, y range 0..100, target (5, 50). The points (6, 50) and (5, 60)
        // are both 0.1 span away, a distance of 0.01.
        const double dx = (map(p.x[i], xlog) - tx) / sx;
        const double dy = (map(p.y[i], ylog) - ty) / sy;
        const double d = dx * dx + dy * dy;
        // The strict comparison keeps the first of equally near points: the earlier plot, then the
        // earlier index.
        if (d < best) {
          best = d;
          cur.plot = p.handle;
          cur.index = static_cast<int>(i);
          cur.x = p.x[i];
          cur.y = p.y[i];
        }
      }
    }
  }
  RecordGraph(panel, c);
  return kOk;
}

}  // namespace detail

int PlotXY(int panel, int graph, const double* x, const double* y, int n, PlotStyle style,
           PointStyle pointStyle, LineStyle lineStyle, int pointFrequency, int color) {
  // PlotXY requires x. PlotY passes null so that Curve numbers the points.
  if (!x) return kErrBadArgument;
  return Curve(panel, graph, x, y, n, style, pointStyle, lineStyle, pointFrequency, color);
}

int PlotY(int panel, int graph, const double* y, int n, PlotStyle style, PointStyle pointStyle,
          LineStyle lineStyle, int pointFrequency, int color) {
  return Curve(panel, graph, nullptr, y, n, style, pointStyle, lineStyle, pointFrequency, color);
}

int PlotIntensity(int panel, int graph, const double* z, int nx, int ny, const ColorMapEntry* colorMap,
                  int mapSize, int hiColor, bool interpolateColors, bool interpolatePixels) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (!z || nx < 1 || ny < 1 || !colorMap || mapSize < 1 || !ValidColor(hiColor)) return kErrBadArgument;
  // Caps the grid at 100 million cells. The product is computed in long long so it cannot overflow
  // int. Example: 20000 by 10000 is 2e8 and is refused.
  if (static_cast<long long>(nx) * ny > 100000000LL) return kErrBadArgument;
  for (int i = 0; i < mapSize; ++i) {
    // A NaN value is refused, since it would not order in the sort.
    if (!ValidColor(colorMap[i].color) || std::isnan(colorMap[i].value)) return kErrBadArgument;
  }
  PlotModel p;
  p.kind = PlotKind::Intensity;
  p.z.assign(z, z + static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  p.nx = nx;
  p.ny = ny;
  p.colorMap.assign(colorMap, colorMap + mapSize);
  // A stable sort keeps entries with equal values in the caller's order.
  std::stable_sort(p.colorMap.begin(), p.colorMap.end(),
                   [](const ColorMapEntry& a, const ColorMapEntry& b) { return a.value < b.value; });
  p.hiColor = hiColor;
  p.interpolateColors = interpolateColors;
  p.interpolatePixels = interpolatePixels;
  // The Color attribute of an intensity plot reads hiColor.
  p.color = hiColor;
  return AddPlot(panel, *c, std::move(p));
}

int PlotRectangle(int panel, int graph, double x1, double y1, double x2, double y2, int color,
                  int fillColor) {
  // The corners are stored as x {x1, x2} and y {y1, y2}, as given.
  PlotModel p = MakeShape(PlotKind::Rectangle, {x1, x2}, {y1, y2}, color);
  p.fillColor = fillColor;
  return Shape(panel, graph, std::move(p));
}

int PlotPoint(int panel, int graph, double x, double y, PointStyle pointStyle, int color) {
  PlotModel p = MakeShape(PlotKind::Point, {x}, {y}, color);
  p.pointStyle = pointStyle;
  return Shape(panel, graph, std::move(p));
}

int PlotLine(int panel, int graph, double x1, double y1, double x2, double y2, int color) {
  return Shape(panel, graph, MakeShape(PlotKind::Line, {x1, x2}, {y1, y2}, color));
}

int PlotText(int panel, int graph, double x, double y, const std::string& text, int color) {
  PlotModel p = MakeShape(PlotKind::Text, {x}, {y}, color);
  p.text = text;
  return Shape(panel, graph, std::move(p));
}

int DeleteGraphPlot(int panel, int graph, int plotHandle) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  GraphModel& g = c->graph;
  // -1 removes every plot. Any other handle must exist, or kErrBadPlot is returned.
  if (plotHandle == -1) {
    g.plots.clear();
  } else {
    auto it = std::find_if(g.plots.begin(), g.plots.end(),
                           [&](const PlotModel& p) { return p.handle == plotHandle; });
    if (it == g.plots.end()) return kErrBadPlot;
    g.plots.erase(it);
  }
  // Cursors attached to a removed plot are detached but keep their x and y.
  for (CursorModel& cur : g.cursors) {
    if (cur.plot != 0 && !FindPlot(g, cur.plot)) {
      cur.plot = 0;
      cur.index = -1;
    }
  }
  detail::RecordGraph(panel, *c);
  return kOk;
}

int GetNumGraphPlots(int panel, int graph, int& count) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  count = static_cast<int>(c->graph.plots.size());
  return kOk;
}

int SetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, int value) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  PlotModel* p = FindPlot(c->graph, plotHandle);
  if (!p) return kErrBadPlot;
  switch (attr) {
    case PlotAttr::Color:
    case PlotAttr::FillColor:
      if (!ValidColor(value)) return kErrBadArgument;
      (attr == PlotAttr::Color ? p->color : p->fillColor) = value;
      break;
    case PlotAttr::Style:
      if (value < 0 || value > AsInt(PlotStyle::Steps)) return kErrBadArgument;
      p->style = static_cast<PlotStyle>(value);
      break;
    case PlotAttr::PointStyle:
      if (!ValidPointStyle(value)) return kErrBadArgument;
      p->pointStyle = static_cast<PointStyle>(value);
      break;
    case PlotAttr::LineStyle:
      if (value < 0 || value > AsInt(LineStyle::DashDotDot)) return kErrBadArgument;
      p->lineStyle = static_cast<LineStyle>(value);
      break;
    case PlotAttr::PointFrequency:
      if (value < 1) return kErrBadArgument;
      p->pointFrequency = value;
      break;
    case PlotAttr::Visible:
      p->visible = value != 0;
      break;
    case PlotAttr::Text:
      // Text is set only through the string overload.
      return kErrWrongType;
  }
  detail::RecordGraph(panel, *c);
  return kOk;
}

int SetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, const std::string& value) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  PlotModel* p = FindPlot(c->graph, plotHandle);
  if (!p) return kErrBadPlot;
  if (attr != PlotAttr::Text) return kErrWrongType;
  // Only text plots hold text; other kinds give kErrBadAttribute.
  if (p->kind != PlotKind::Text) return kErrBadAttribute;
  p->text = value;
  detail::RecordGraph(panel, *c);
  return kOk;
}

int GetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, int& value) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  const PlotModel* p = FindPlot(c->graph, plotHandle);
  if (!p) return kErrBadPlot;
  switch (attr) {
    case PlotAttr::Color:
      value = p->color;
      return kOk;
    case PlotAttr::FillColor:
      value = p->fillColor;
      return kOk;
    case PlotAttr::Style:
      value = AsInt(p->style);
      return kOk;
    case PlotAttr::PointStyle:
      value = AsInt(p->pointStyle);
      return kOk;
    case PlotAttr::LineStyle:
      value = AsInt(p->lineStyle);
      return kOk;
    case PlotAttr::PointFrequency:
      value = p->pointFrequency;
      return kOk;
    case PlotAttr::Visible:
      value = p->visible ? 1 : 0;
      return kOk;
    case PlotAttr::Text:
      break;
  }
  return kErrWrongType;
}

int GetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, std::string& value) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  const PlotModel* p = FindPlot(c->graph, plotHandle);
  if (!p) return kErrBadPlot;
  if (attr != PlotAttr::Text) return kErrWrongType;
  value = p->text;
  return kOk;
}

int RefreshGraph(int panel, int graph) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  // Clears the pending flag and records a content change even when nothing changed.
  c->graph.refreshPending = false;
  detail::Record(ChangeKind::GraphContent, panel, graph);
  return kOk;
}

int SetAxisScalingMode(int panel, int graph, Axis axis, ScaleMode mode, double min, double max) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (axis != Axis::X && axis != Axis::Y) return kErrBadArgument;
  AxisModel& a = axis == Axis::X ? c->graph.xAxis : c->graph.yAxis;
  if (mode == ScaleMode::Manual) {
    // Manual limits must be finite with min < max. On a log axis min must also be above 0, so min
    // 0 is refused.
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) return kErrBadArgument;
    if (a.map == MapMode::Log && min <= 0.0) return kErrBadArgument;
    a.min = min;
    a.max = max;
  } else if (mode != ScaleMode::AutoScale) {
    return kErrBadArgument;
  }
  a.scaling = mode;
  detail::RecordGraph(panel, *c);
  return kOk;
}

int GetAxisScalingMode(int panel, int graph, Axis axis, ScaleMode& mode, double& min, double& max) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (axis != Axis::X && axis != Axis::Y) return kErrBadArgument;
  mode = (axis == Axis::X ? c->graph.xAxis : c->graph.yAxis).scaling;
  // Under autoscale, min and max report the current data range.
  detail::AxisRange(c->graph, axis, min, max);
  return kOk;
}

int SetGraphCursor(int panel, int graph, int cursor, double x, double y) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  return detail::MoveCursor(panel, *c, cursor, x, y);
}

int GetGraphCursor(int panel, int graph, int cursor, double& x, double& y) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (cursor < 1 || cursor > static_cast<int>(c->graph.cursors.size())) return kErrBadCursor;
  const CursorModel& cur = c->graph.cursors[static_cast<std::size_t>(cursor - 1)];
  x = cur.x;
  y = cur.y;
  return kOk;
}

int SetGraphCursorIndex(int panel, int graph, int cursor, int plotHandle, int index) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  GraphModel& g = c->graph;
  if (cursor < 1 || cursor > static_cast<int>(g.cursors.size())) return kErrBadCursor;
  const PlotModel* p = FindPlot(g, plotHandle);
  if (!p) return kErrBadPlot;
  if (p->kind != PlotKind::Curve) return kErrBadArgument;
  // The index is checked against x. The cursor attaches and takes the point's coordinates whatever
  // its mode.
  if (index < 0 || index >= static_cast<int>(p->x.size())) return kErrIndexRange;
  CursorModel& cur = g.cursors[static_cast<std::size_t>(cursor - 1)];
  cur.plot = plotHandle;
  cur.index = index;
  cur.x = p->x[static_cast<std::size_t>(index)];
  cur.y = p->y[static_cast<std::size_t>(index)];
  detail::RecordGraph(panel, *c);
  return kOk;
}

int GetGraphCursorIndex(int panel, int graph, int cursor, int& plotHandle, int& index) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (cursor < 1 || cursor > static_cast<int>(c->graph.cursors.size())) return kErrBadCursor;
  const CursorModel& cur = c->graph.cursors[static_cast<std::size_t>(cursor - 1)];
  if (cur.plot == 0) return kErrNotAttached;
  plotHandle = cur.plot;
  index = cur.index;
  return kOk;
}

int SetActiveGraphCursor(int panel, int graph, int cursor) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (cursor < 1 || cursor > static_cast<int>(c->graph.cursors.size())) return kErrBadCursor;
  // A change is recorded only when the active cursor actually changes.
  if (c->graph.activeCursor != cursor) {
    c->graph.activeCursor = cursor;
    detail::RecordGraph(panel, *c);
  }
  return kOk;
}

int GetActiveGraphCursor(int panel, int graph, int& cursor) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  // With no cursors there is nothing to report, so kErrBadCursor is returned.
  if (c->graph.cursors.empty()) return kErrBadCursor;
  cursor = c->graph.activeCursor;
  return kOk;
}

int SetCursorAttribute(int panel, int graph, int cursor, CursorAttr attr, int value) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (cursor < 1 || cursor > static_cast<int>(c->graph.cursors.size())) return kErrBadCursor;
  CursorModel& cur = c->graph.cursors[static_cast<std::size_t>(cursor - 1)];
  switch (attr) {
    case CursorAttr::Crosshair:
      if (value < 0 || value > AsInt(CrosshairStyle::NoCrosshair)) return kErrBadArgument;
      cur.crosshair = static_cast<CrosshairStyle>(value);
      break;
    case CursorAttr::Color:
      if (!ValidColor(value)) return kErrBadArgument;
      cur.color = value;
      break;
    case CursorAttr::Mode:
      // Only the Free and SnapToPoint modes are accepted.
      if (value != AsInt(CursorMode::Free) && value != AsInt(CursorMode::SnapToPoint)) return kErrBadArgument;
      cur.mode = static_cast<CursorMode>(value);
      break;
    case CursorAttr::PointStyle:
      if (!ValidPointStyle(value)) return kErrBadArgument;
      cur.pointStyle = static_cast<PointStyle>(value);
      break;
    default:
      return kErrBadAttribute;
  }
  detail::RecordGraph(panel, *c);
  return kOk;
}

int GetCursorAttribute(int panel, int graph, int cursor, CursorAttr attr, int& value) {
  ControlModel* c = nullptr;
  if (int s = FindGraph(panel, graph, c); s < 0) return s;
  if (cursor < 1 || cursor > static_cast<int>(c->graph.cursors.size())) return kErrBadCursor;
  const CursorModel& cur = c->graph.cursors[static_cast<std::size_t>(cursor - 1)];
  switch (attr) {
    case CursorAttr::Crosshair:
      value = AsInt(cur.crosshair);
      return kOk;
    case CursorAttr::Color:
      value = cur.color;
      return kOk;
    case CursorAttr::Mode:
      value = AsInt(cur.mode);
      return kOk;
    case CursorAttr::PointStyle:
      value = AsInt(cur.pointStyle);
      return kOk;
  }
  return kErrBadAttribute;
}

int GetRelativeMouseState(int panel, int control, int& x, int& y) {
  ControlModel* c = nullptr;
  if (int s = detail::Lookup(panel, control, c); s < 0) return s;
  const detail::MouseState& m = detail::State().mouse;
  // Only the last position recorded is known. Asking for another control gives kErrNotFound.
  if (!m.valid || m.panel != panel || m.control != control) return kErrNotFound;
  x = m.x;
  y = m.y;
  return kOk;
}

}  // namespace zv::ui
