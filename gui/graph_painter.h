#pragma once
// Draws a graph control from the runtime's model with QPainter, for the window and for the
// printer: background, grid, axes with ticks and labels (platform/ui/axis_mapping.h), the plot
// list in drawing order (curves reduced per pixel column, markers, rectangles, lines, texts,
// intensity maps) and the cursors.

#include "platform/ui/axis_mapping.h"
#include "platform/ui/model.h"

#include <QFont>
#include <QRectF>

class QPainter;

namespace zv::gui {

/// Where a graph lies inside the rectangle it is drawn in.
struct GraphGeometry {
  QRectF plotArea;  ///< inside the axis labels
  zv::ui::AxisMapping x;
  zv::ui::AxisMapping y;
};

/// The plot area and axis mappings of `graph` drawn in `frame` with `font`.
GraphGeometry LayoutGraph(const zv::ui::GraphModel& graph, const QRectF& frame, const QFont& font);

/// A cursor shown somewhere else than the model says, while the user drags it.
struct CursorPreview {
  int cursor = 0;  ///< 1-based; 0 none
  double x = 0.0;
  double y = 0.0;
};

/// Draws the whole graph into `frame`.
void PaintGraph(QPainter& painter, const zv::ui::GraphModel& graph, const QRectF& frame,
                const CursorPreview& preview = {});

}  // namespace zv::gui
