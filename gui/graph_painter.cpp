/*
 * Paints a graph model with a QPainter into a frame rectangle, on screen and on paper alike.
 * LayoutGraph sizes the margins from the tick labels and axis names and maps both axes onto the
 * plot area that remains. PaintGraph then fills the backgrounds, draws the axes with ticks, grid
 * lines and labels, clips to the plot area for the visible plots and the cursors, and draws the
 * plot frame last, unclipped. Data positions reach pixels through the axis maps' ToPixel, and a
 * cursor being dragged is drawn at the preview position instead of its model position.
 */
#include "gui/graph_painter.h"

#include "gui/markers.h"
#include "gui/qt_text.h"
#include "platform/ui/intensity_colors.h"
#include "platform/ui/trace_reduction.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>

namespace zv::gui {
namespace {

using zv::ui::Axis;
using zv::ui::AxisTick;
using zv::ui::GraphModel;
using zv::ui::PlotKind;
using zv::ui::PlotModel;
using zv::ui::PlotStyle;

// Length in pixels of a major tick; minor ticks are 2 pixels long.
constexpr double kTickLength = 4.0;
// Least space in pixels kept between two x tick labels.
constexpr double kGap = 4.0;

Qt::PenStyle PenStyleOf(zv::ui::LineStyle style) {
  switch (style) {
    case zv::ui::LineStyle::Dash:
      return Qt::DashLine;
    case zv::ui::LineStyle::Dot:
      return Qt::DotLine;
    case zv::ui::LineStyle::DashDot:
      return Qt::DashDotLine;
    case zv::ui::LineStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case zv::ui::LineStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

QPointF Pixel(const GraphGeometry& geo, double x, double y) {
  return QPointF(geo.x.ToPixel(x), geo.y.ToPixel(y));
}

bool Finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

// A kTransparent colour leaves the rectangle unpainted.
void FillIfColoured(QPainter& p, const QRectF& rect, int color) {
  if (color != zv::ui::kTransparent) p.fillRect(rect, ToQColor(color));
}

void DrawXAxis(QPainter& p, const GraphModel& g, const GraphGeometry& geo, const QFontMetricsF& fm) {
  const QRectF& area = geo.plotArea;
  const QColor text = ToQColor(g.axisTextColor);
  // Right edge of the last x label drawn; starting far to the left lets the first label always be
  // drawn.
  double lastRight = -1e300;
  for (const AxisTick& t : zv::ui::AxisTicks(g.xAxis, geo.x)) {
    // Ticks more than half a pixel outside the plot area are dropped; grid lines also skip the
    // area's edges, where the frame is drawn at the end.
    if (t.pixel < area.left() - 0.5 || t.pixel > area.right() + 0.5) continue;
    if (g.xAxis.gridVisible && t.pixel > area.left() + 0.5 && t.pixel < area.right() - 0.5) {
      p.setPen(QPen(ToQColor(g.gridColor), 0, t.major ? Qt::SolidLine : Qt::DotLine));
      p.drawLine(QPointF(t.pixel, area.top()), QPointF(t.pixel, area.bottom()));
    }
    p.setPen(text);
    p.drawLine(QPointF(t.pixel, area.bottom()),
               QPointF(t.pixel, area.bottom() + (t.major ? kTickLength : 2)));
    if (t.label.empty()) continue;
    const QString label = ToQt(t.label);
    const double w = fm.horizontalAdvance(label);
    // For example, with the previous label ending at 100, a 30-pixel label centred at 115 starts
    // at 100, which is less than 104, so it is skipped and the next one may still fit.
    if (t.pixel - w / 2 < lastRight + kGap) continue;  // would overlap the previous label
    p.drawText(QPointF(t.pixel - w / 2, area.bottom() + kTickLength + fm.ascent() + 2), label);
    lastRight = t.pixel + w / 2;
  }
  if (!g.xAxis.name.empty()) {
    const QString name = ToQt(g.xAxis.name);
    // The axis name sits one text line below the tick labels, centred under the plot area.
    p.drawText(QPointF(area.center().x() - fm.horizontalAdvance(name) / 2,
                       area.bottom() + kTickLength + fm.height() + fm.ascent() + 4),
               name);
  }
}

void DrawYAxis(QPainter& p, const GraphModel& g, const GraphGeometry& geo, const QFontMetricsF& fm) {
  const QRectF& area = geo.plotArea;
  const QColor text = ToQColor(g.axisTextColor);
  // The last label drawn, top and bottom: ticks run up the axis, or down a reversed one.
  double lastTop = 1e300, lastBottom = -1e300;
  for (const AxisTick& t : zv::ui::AxisTicks(g.yAxis, geo.y)) {
    if (t.pixel < area.top() - 0.5 || t.pixel > area.bottom() + 0.5) continue;
    if (g.yAxis.gridVisible && t.pixel > area.top() + 0.5 && t.pixel < area.bottom() - 0.5) {
      p.setPen(QPen(ToQColor(g.gridColor), 0, t.major ? Qt::SolidLine : Qt::DotLine));
      p.drawLine(QPointF(area.left(), t.pixel), QPointF(area.right(), t.pixel));
    }
    p.setPen(text);
    p.drawLine(QPointF(area.left() - (t.major ? kTickLength : 2), t.pixel), QPointF(area.left(), t.pixel));
    if (t.label.empty()) continue;
    const QString label = ToQt(t.label);
    // The label is centred vertically on its tick: its baseline lies half an ascent below it.
    const double bottom = t.pixel + fm.ascent() / 2;
    const double top = bottom - fm.ascent();
    // Skipped only when its span overlaps the last drawn one by more than a pixel, in either
    // direction; e.g. last label 90 to 100, new label 95 to 105: 105 > 89 and 95 < 101, so it is
    // skipped.
    if (bottom > lastTop - 1 && top < lastBottom + 1) continue;  // would overlap the previous label
    p.drawText(QPointF(area.left() - kTickLength - 2 - fm.horizontalAdvance(label), bottom), label);
    lastTop = top;
    lastBottom = bottom;
  }
  if (!g.yAxis.name.empty()) {
    const QString name = ToQt(g.yAxis.name);
    p.save();
    // After the rotation, text runs upward and negative y points left, so the name is drawn left
    // of the widest tick label; the widest label is measured over every tick, drawn or not.
    p.translate(geo.plotArea.left(), area.center().y());
    p.rotate(-90);
    double labels = 0;
    for (const AxisTick& t : zv::ui::AxisTicks(g.yAxis, geo.y)) {
      labels = std::max(labels, fm.horizontalAdvance(ToQt(t.label)));
    }
    p.drawText(QPointF(-fm.horizontalAdvance(name) / 2, -(kTickLength + 6 + labels + fm.descent())), name);
    p.restore();
  }
}

/// The points of a step plot: each value held up to the next x.
void Steps(const PlotModel& plot, std::vector<double>& x, std::vector<double>& y) {
  // Uses the shorter of the two arrays. For x = 0, 1, 2 and y = 5, 7, 9 the points are (0,5),
  // (1,5), (1,7), (2,7), (2,9): each value runs flat to the next x, then jumps.
  for (std::size_t i = 0; i < plot.x.size() && i < plot.y.size(); ++i) {
    if (i > 0) {
      x.push_back(plot.x[i]);
      y.push_back(plot.y[i - 1]);
    }
    x.push_back(plot.x[i]);
    y.push_back(plot.y[i]);
  }
}

void DrawCurve(QPainter& p, const PlotModel& plot, const GraphGeometry& geo) {
  const QColor color = ToQColor(plot.color);
  const PlotStyle style = plot.style;
  if (style == PlotStyle::ThinLine || style == PlotStyle::ThickLine || style == PlotStyle::ConnectedPoints ||
      style == PlotStyle::Steps) {
    p.setPen(QPen(color, style == PlotStyle::ThickLine ? 2.5 : 1.0, PenStyleOf(plot.lineStyle)));
    std::vector<double> sx, sy;
    if (style == PlotStyle::Steps) Steps(plot, sx, sy);
    const bool steps = style == PlotStyle::Steps;
    // ReduceTrace turns the values into runs of pixel points, each drawn on its own; a run of one
    // point is drawn as a dot since a polyline needs two.
    for (const auto& line : zv::ui::ReduceTrace(steps ? sx : plot.x, steps ? sy : plot.y, geo.x, geo.y)) {
      QPolygonF poly;
      for (const zv::ui::PixelPoint& pt : line) poly << QPointF(pt.x, pt.y);
      if (poly.size() == 1) {
        p.drawPoint(poly.front());
      } else {
        p.drawPolyline(poly);
      }
    }
  }
  if (style == PlotStyle::VerticalBar) {
    // Bars start at y = 0, or at the pixelMin end on a log axis where 0 has no position, clamped
    // into the axis's pixel range so an off-view baseline rests on the edge.
    const double base =
        std::clamp(geo.y.log ? geo.y.pixelMin : geo.y.ToPixel(0.0), std::min(geo.y.pixelMin, geo.y.pixelMax),
                   std::max(geo.y.pixelMin, geo.y.pixelMax));
    p.setPen(QPen(color, 2.0));
    for (std::size_t i = 0; i < plot.x.size() && i < plot.y.size(); ++i) {
      const QPointF top = Pixel(geo, plot.x[i], plot.y[i]);
      if (Finite(top)) p.drawLine(QPointF(top.x(), base), top);
    }
  }
  // Markers are drawn only for scatter and connected points; a scatter with no point style falls
  // back to a simple dot so that it stays visible.
  if (style != PlotStyle::Scatter && style != PlotStyle::ConnectedPoints) return;
  zv::ui::PointStyle marker = plot.pointStyle;
  if (marker == zv::ui::PointStyle::NoPoint && style == PlotStyle::Scatter)
    marker = zv::ui::PointStyle::SimpleDot;
  // Points up to 8 pixels outside the plot area still get a marker, so markers at the edges are
  // drawn in part; the clip trims them.
  const QRectF visible = geo.plotArea.adjusted(-8, -8, 8, 8);
  QPoint last(INT_MIN, INT_MIN);
  // A pointFrequency below 1 counts as 1; with 3, points 0, 3, 6 and so on get markers.
  const std::size_t step = static_cast<std::size_t>(std::max(plot.pointFrequency, 1));
  for (std::size_t i = 0; i < plot.x.size() && i < plot.y.size(); i += step) {
    const QPointF at = Pixel(geo, plot.x[i], plot.y[i]);
    if (!Finite(at) || !visible.contains(at)) continue;
    // Only the previous marker drawn is compared, so a point revisiting an earlier pixel is drawn
    // again.
    if (at.toPoint() == last) continue;  // one marker per pixel is enough
    last = at.toPoint();
    DrawMarker(p, at, marker, color);
  }
}

void DrawIntensity(QPainter& p, const PlotModel& plot, const GraphGeometry& geo) {
  if (plot.nx < 1 || plot.ny < 1) return;
  // The cell count is taken in size_t so that nx times ny cannot overflow int; a z shorter than
  // that draws nothing.
  const std::size_t cells = static_cast<std::size_t>(plot.nx) * static_cast<std::size_t>(plot.ny);
  if (plot.z.size() < cells) return;
  const auto zAt = [&plot](int i, int j) {
    return plot
        .z[static_cast<std::size_t>(j) * static_cast<std::size_t>(plot.nx) + static_cast<std::size_t>(i)];
  };
  // Cell (i, j) is centred on x = i, y = j.
  const QPointF a = Pixel(geo, -0.5, plot.ny - 0.5);
  const QPointF b = Pixel(geo, plot.nx - 0.5, -0.5);
  // The image's corners lie half a cell past the outer cell centres, e.g. x from -0.5 to 3.5 for
  // nx = 4; if either maps to a non-finite pixel, nothing is drawn.
  if (!Finite(a) || !Finite(b)) return;
  // Up to 65536 cells (256 by 256, say) are filled one rectangle each unless interpolation is
  // asked for; larger or smoothed grids go through an image.
  if (!plot.interpolatePixels && cells <= 65536) {
    // Cells as rectangles: exact colours on the screen and on paper alike.
    for (int j = 0; j < plot.ny; ++j) {
      for (int i = 0; i < plot.nx; ++i) {
        const int color = zv::ui::IntensityColor(plot, zAt(i, j));
        if (color == zv::ui::kTransparent) continue;
        // normalized, because a reversed axis can give the rectangle a negative width or height.
        p.fillRect(QRectF(Pixel(geo, i - 0.5, j + 0.5), Pixel(geo, i + 0.5, j - 0.5)).normalized(),
                   ToQColor(color));
      }
    }
    return;
  }
  QImage image(plot.nx, plot.ny, QImage::Format_ARGB32);
  for (int j = 0; j < plot.ny; ++j) {
    for (int i = 0; i < plot.nx; ++i) {
      // Image row 0 is the top row, so cell row j goes to row ny - 1 - j and y = 0 ends at the
      // bottom.
      image.setPixelColor(i, plot.ny - 1 - j, ToQColor(zv::ui::IntensityColor(plot, zAt(i, j))));
    }
  }
  // Scaled here to the device's pixels, so that every output device shows the same picture.
  const QRectF target = QRectF(a, b).normalized();
  // The target is measured in device pixels through the painter's transform, so a finer device
  // gets a larger image; each side is kept from 1 to 4000 pixels.
  const QRectF device = p.deviceTransform().mapRect(target);
  const QSize size(std::clamp(static_cast<int>(device.width()), 1, 4000),
                   std::clamp(static_cast<int>(device.height()), 1, 4000));
  // The fast transformation repeats each cell's colour in blocks; the smooth one blends
  // neighbouring cells.
  const auto mode = plot.interpolatePixels ? Qt::SmoothTransformation : Qt::FastTransformation;
  p.drawImage(target, image.scaled(size, Qt::IgnoreAspectRatio, mode));
}

void DrawPlot(QPainter& p, const PlotModel& plot, const GraphGeometry& geo, const QFontMetricsF& fm) {
  const QColor color = ToQColor(plot.color);
  switch (plot.kind) {
    case PlotKind::Curve:
      DrawCurve(p, plot, geo);
      return;
    case PlotKind::Intensity:
      DrawIntensity(p, plot, geo);
      return;
    default:
      break;
  }
  // The other kinds use one or two points: a rectangle or line spans points 0 and 1, a point or
  // text sits at point 0; with a single point b equals a.
  if (plot.x.empty() || plot.y.empty()) return;
  const QPointF a = Pixel(geo, plot.x[0], plot.y[0]);
  if (!Finite(a)) return;
  const QPointF b = plot.x.size() > 1 && plot.y.size() > 1 ? Pixel(geo, plot.x[1], plot.y[1]) : a;
  p.setPen(color);
  p.setBrush(Qt::NoBrush);
  switch (plot.kind) {
    case PlotKind::Rectangle:
      if (!Finite(b)) return;
      if (plot.fillColor != zv::ui::kTransparent) p.setBrush(ToQColor(plot.fillColor));
      // A transparent outline colour drops the pen, so only the fill shows.
      if (plot.color == zv::ui::kTransparent) p.setPen(Qt::NoPen);
      p.drawRect(QRectF(a, b).normalized());
      break;
    case PlotKind::Line:
      if (Finite(b)) p.drawLine(a, b);
      break;
    case PlotKind::Point:
      DrawMarker(p, a, plot.pointStyle, color);
      break;
    case PlotKind::Text:
      // Raising the baseline by the descent puts the whole text, descenders included, above the
      // point.
      p.drawText(QPointF(a.x(), a.y() - fm.descent()), ToQt(plot.text));
      break;
    default:
      break;
  }
}

void DrawCursors(QPainter& p, const GraphModel& g, const GraphGeometry& geo, const CursorPreview& preview) {
  const QRectF& area = geo.plotArea;
  for (std::size_t c = 0; c < g.cursors.size(); ++c) {
    const zv::ui::CursorModel& cur = g.cursors[c];
    // preview.cursor counts from 1, so cursor index 2 matches 3 and the value 0 matches no cursor.
    const bool dragged = preview.cursor == static_cast<int>(c) + 1;
    const QPointF at = Pixel(geo, dragged ? preview.x : cur.x, dragged ? preview.y : cur.y);
    if (!Finite(at)) continue;
    const QColor color = ToQColor(cur.color);
    p.setPen(QPen(color, 1.0));
    using zv::ui::CrosshairStyle;
    const bool vertical =
        cur.crosshair == CrosshairStyle::LongCross || cur.crosshair == CrosshairStyle::VerticalLine;
    const bool horizontal =
        cur.crosshair == CrosshairStyle::LongCross || cur.crosshair == CrosshairStyle::HorizontalLine;
    if (vertical) p.drawLine(QPointF(at.x(), area.top()), QPointF(at.x(), area.bottom()));
    if (horizontal) p.drawLine(QPointF(area.left(), at.y()), QPointF(area.right(), at.y()));
    // The short cross reaches 10 pixels each way from the point; the long styles span the whole
    // plot area.
    if (cur.crosshair == CrosshairStyle::ShortCross) {
      p.drawLine(at - QPointF(10, 0), at + QPointF(10, 0));
      p.drawLine(at - QPointF(0, 10), at + QPointF(0, 10));
    }
    DrawMarker(p, at, cur.pointStyle, color);
  }
}

}  // namespace

GraphGeometry LayoutGraph(const GraphModel& g, const QRectF& frame, const QFont& font) {
  const QFontMetricsF fm(font);
  double yLabels = 0.0;
  // The margins must be known before the plot area, so the axes are mapped onto a unit span only
  // to get their tick labels; the widest y label sets the left margin.
  for (const AxisTick& t : zv::ui::AxisTicks(g.yAxis, zv::ui::MapGraphAxis(g, Axis::Y, 1.0, 0.0))) {
    yLabels = std::max(yLabels, fm.horizontalAdvance(ToQt(t.label)));
  }
  double lastX = 0.0;
  const auto xTicks = zv::ui::AxisTicks(g.xAxis, zv::ui::MapGraphAxis(g, Axis::X, 0.0, 1.0));
  // Only the last x label is measured, since half of it can reach past the right end of the axis.
  if (!xTicks.empty()) lastX = fm.horizontalAdvance(ToQt(xTicks.back().label));
  const double line = fm.height();
  const double left = yLabels + kTickLength + 8 + (g.yAxis.name.empty() ? 0.0 : line + 4);
  const double bottom = kTickLength + line + 6 + (g.xAxis.name.empty() ? 0.0 : line + 4);
  const double top = line / 2 + 4;
  const double right = std::max(lastX / 2, 4.0) + 4;
  GraphGeometry geo;
  geo.plotArea = frame.adjusted(left, top, -right, -bottom);
  // A frame too small for its margins still gets a 10 by 10 plot area, which then reaches past the
  // frame.
  if (geo.plotArea.width() < 10) geo.plotArea.setWidth(10);
  if (geo.plotArea.height() < 10) geo.plotArea.setHeight(10);
  geo.x = zv::ui::MapGraphAxis(g, Axis::X, geo.plotArea.left(), geo.plotArea.right());
  // y maps from the bottom edge up to the top, as screen y grows downward.
  geo.y = zv::ui::MapGraphAxis(g, Axis::Y, geo.plotArea.bottom(), geo.plotArea.top());
  return geo;
}

void PaintGraph(QPainter& p, const GraphModel& g, const QRectF& frame, const CursorPreview& preview) {
  // save and restore give the caller back its pen, brush, clip and transform.
  p.save();
  const QFontMetricsF fm(p.font());
  const GraphGeometry geo = LayoutGraph(g, frame, p.font());
  FillIfColoured(p, frame, g.graphBgColor);
  FillIfColoured(p, geo.plotArea, g.plotBgColor);
  DrawXAxis(p, g, geo, fm);
  DrawYAxis(p, g, geo, fm);
  // Plots and cursors are clipped to the plot area; the frame comes after clipping is off, so its
  // lines are drawn whole.
  p.setClipRect(geo.plotArea);
  for (const PlotModel& plot : g.plots) {
    if (plot.visible) DrawPlot(p, plot, geo, fm);
  }
  DrawCursors(p, g, geo, preview);
  p.setClipping(false);
  p.setPen(ToQColor(g.axisTextColor));
  p.setBrush(Qt::NoBrush);
  p.drawRect(geo.plotArea);
  p.restore();
}

}  // namespace zv::gui
