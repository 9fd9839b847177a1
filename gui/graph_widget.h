#pragma once
// The window's graph control: paints the runtime's graph model (graph_painter.h) and turns the
// mouse into runtime input. Dragging a cursor shows it under the mouse and, on release, posts
// the move (the runtime snaps it and sends left click, value changed and commit); a right click
// posts the right-click event with the position relative to the plot area; the plot-area size
// goes to the runtime's PlotAreaWidth and PlotAreaHeight.

#include "gui/graph_painter.h"

#include <QWidget>

namespace zv::gui {

class GraphWidget : public QWidget {
 public:
  GraphWidget(int panel, int control, QWidget* parent);

  /// The runtime changed the graph: drop a finished drag's preview and redraw.
  void ModelChanged();
  /// The plot area and mappings of the current size.
  GraphGeometry Geometry() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  /// The cursor the user grabs at `pos`: the nearest within reach, else the active one (0: none).
  int CursorAt(QPointF pos) const;
  void MovePreview(QPointF pos);
  void ReportPlotArea(const GraphGeometry& geometry);
  bool Operable() const;

  int panel_;
  int control_;
  CursorPreview preview_;
  bool dragging_ = false;
};

}  // namespace zv::gui
