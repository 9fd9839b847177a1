/*
 * Connects one graph control of the runtime to a Qt widget. Each paint reads the control's model,
 * draws it with PaintGraph and reports the plot-area size back to the runtime. A left press picks
 * a cursor with CursorAt and sets dragging_. MovePreview then keeps the dragged position in
 * preview_, which painting passes to PaintGraph. Release posts the move and leaves the preview in
 * place until ModelChanged clears it. Presses and double clicks are acted on only while the
 * control is visible, undimmed and hot.
 */
#include "gui/graph_widget.h"

#include "platform/ui/events.h"
#include "platform/ui/runtime.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv::gui {
namespace {

constexpr double kGrabDistance = 8.0;  ///< pixels within which the mouse grabs a cursor

}  // namespace

GraphWidget::GraphWidget(int panel, int control, QWidget* parent)
    : QWidget(parent), panel_(panel), control_(control) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Without tracking, Qt sends move events only while a button is held, so mouseMoveEvent runs
  // during drags and not on every hover.
  setMouseTracking(false);
}

void GraphWidget::ModelChanged() {
  // A drag still in progress keeps its preview, so a model change arriving mid-drag does not make
  // the cursor jump back to its model position.
  if (!dragging_) preview_ = CursorPreview{};
  update();
}

GraphGeometry GraphWidget::Geometry() const {
  const zv::ui::ControlModel* m = zv::ui::InspectCtrl(panel_, control_);
  // With the control gone, the geometry is empty and every mapping stays default.
  if (!m) return {};
  return LayoutGraph(m->graph, QRectF(rect()), font());
}

QSize GraphWidget::sizeHint() const {
  const zv::ui::ControlModel* m = zv::ui::InspectCtrl(panel_, control_);
  // The model's size is used when positive; otherwise the control asks for 440 by 280 pixels.
  const int w = m && m->width > 0 ? m->width : 440;
  const int h = m && m->height > 0 ? m->height : 280;
  return QSize(w, h);
}

QSize GraphWidget::minimumSizeHint() const {
  return QSize(220, 150);
}

void GraphWidget::paintEvent(QPaintEvent*) {
  const zv::ui::ControlModel* m = zv::ui::InspectCtrl(panel_, control_);
  if (!m) return;
  QPainter painter(this);
  PaintGraph(painter, m->graph, QRectF(rect()), preview_);
  // The layout is computed again from the same rectangle. ReportPlotArea sets the attributes only
  // when the rounded size differs, so repeated paints at one size post nothing.
  ReportPlotArea(LayoutGraph(m->graph, QRectF(rect()), font()));
}

void GraphWidget::ReportPlotArea(const GraphGeometry& g) {
  const zv::ui::ControlModel* m = zv::ui::InspectCtrl(panel_, control_);
  // Rounded to whole pixels, e.g. a plot area 359.6 wide reports 360.
  const int w = static_cast<int>(std::lround(g.plotArea.width()));
  const int h = static_cast<int>(std::lround(g.plotArea.height()));
  if (!m || (m->graph.plotAreaWidth == w && m->graph.plotAreaHeight == h)) return;
  zv::ui::SetCtrlAttribute(panel_, control_, zv::ui::Attr::PlotAreaWidth, w);
  zv::ui::SetCtrlAttribute(panel_, control_, zv::ui::Attr::PlotAreaHeight, h);
}

bool GraphWidget::Operable() const {
  const zv::ui::ControlModel* m = zv::ui::InspectCtrl(panel_, control_);
  return m && m->visible && !m->dimmed && m->mode == zv::ui::CtrlMode::Hot;
}

int GraphWidget::CursorAt(QPointF pos) const {
  const zv::ui::ControlModel* m = zv::ui::InspectCtrl(panel_, control_);
  if (!m || m->graph.cursors.empty()) return 0;
  const GraphGeometry g = Geometry();
  int best = 0;
  // Starting at kGrabDistance admits only cursors within 8 pixels. With `<=`, a later cursor at
  // the same distance as an earlier one wins.
  double bestDistance = kGrabDistance;
  for (std::size_t i = 0; i < m->graph.cursors.size(); ++i) {
    const zv::ui::CursorModel& c = m->graph.cursors[i];
    const double px = g.x.ToPixel(c.x);
    const double py = g.y.ToPixel(c.y);
    // A cursor whose values map to non-finite pixels cannot be grabbed.
    if (!std::isfinite(px) || !std::isfinite(py)) continue;
    using zv::ui::CrosshairStyle;
    double d = std::hypot(pos.x() - px, pos.y() - py);
    // For line crosshairs, the distance to the line counts. For example, a vertical line at px 100
    // is grabbed by the mouse at x 103, however far away y is.
    if (c.crosshair == CrosshairStyle::LongCross || c.crosshair == CrosshairStyle::VerticalLine) {
      d = std::min(d, std::fabs(pos.x() - px));
    }
    if (c.crosshair == CrosshairStyle::LongCross || c.crosshair == CrosshairStyle::HorizontalLine) {
      d = std::min(d, std::fabs(pos.y() - py));
    }
    if (d <= bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i) + 1;
    }
  }
  // With nothing in reach, the active cursor is used, or cursor 1 when activeCursor is 0 or less.
  // So 0 is returned only when there is no model or no cursor.
  return best != 0 ? best : std::max(m->graph.activeCursor, 1);
}

void GraphWidget::MovePreview(QPointF pos) {
  const GraphGeometry g = Geometry();
  const QRectF& area = g.plotArea;
  // The mouse is clamped to the plot area, so dragging outside it pins the cursor at the edge's
  // axis value.
  const double x = std::clamp(pos.x(), area.left(), area.right());
  const double y = std::clamp(pos.y(), area.top(), area.bottom());
  preview_.x = g.x.ToValue(x);
  preview_.y = g.y.ToValue(y);
  update();
}

void GraphWidget::mousePressEvent(QMouseEvent* event) {
  if (!Operable()) return;
  const QPointF pos = event->position();
  if (event->button() == Qt::RightButton) {
    const QRectF area = Geometry().plotArea;
    // The position is relative to the plot area's top-left corner, floored. A click 0.5 pixel left
    // of the area sends x −1, so clicks outside give negative or oversize values.
    zv::ui::PostUserRightClick(panel_, control_, static_cast<int>(std::floor(pos.x() - area.left())),
                               static_cast<int>(std::floor(pos.y() - area.top())));
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const int cursor = CursorAt(pos);
  // 0 comes only from a graph without cursors, so the press is ignored there.
  if (cursor == 0) return;
  dragging_ = true;
  preview_.cursor = cursor;
  MovePreview(pos);
}

void GraphWidget::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) MovePreview(event->position());
}

void GraphWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing another button during a left drag neither ends nor posts it.
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  // The release position is the final one posted.
  MovePreview(event->position());
  dragging_ = false;
  // The preview stays until the runtime has moved the cursor (ModelChanged).
  if (zv::ui::PostUserCursorMove(panel_, control_, preview_.cursor, preview_.x, preview_.y) < 0) {
    // A negative result means the runtime did not take the move. The preview is dropped, so the
    // cursor is drawn at its model position again.
    preview_ = CursorPreview{};
    update();
  }
}

void GraphWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (Operable() && event->button() == Qt::LeftButton) zv::ui::PostUserDoubleClick(panel_, control_);
}

}  // namespace zv::gui
