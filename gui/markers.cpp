/*
 * Draws graph point markers. LookOf turns each runtime point style into a shape plus fill, centre
 * dot, size, pen width and an overlaid X or cross. DrawMarker then paints that look centred on a
 * pixel position. Size is the side of the marker's box in pixels. Size 0, given to NoPoint and to
 * values matching no case, means nothing is drawn. The painter's state is saved and restored
 * around each marker, so the caller's pen and brush are unchanged.
 */
#include "gui/markers.h"

#include <QPainter>
#include <QPolygonF>

namespace zv::gui {
namespace {

using zv::ui::PointStyle;

enum class Shape { Square, Diamond, Circle, Cross, X, Asterisk, Dot };

// The returns in LookOf fill members by position in this order. For example, {Shape::X, false,
// false, 7.0, 2.0} sets width 2 and leaves withX and withCross false.
struct Look {
  Shape shape = Shape::Square;
  bool filled = false;
  bool dotted = false;  ///< a dot in the middle
  double size = 7.0;
  double width = 1.0;
  bool withX = false;
  bool withCross = false;
};

Look LookOf(PointStyle style) {
  switch (style) {
    case PointStyle::EmptySquare:
      return {};
    case PointStyle::SolidSquare:
      return {Shape::Square, true};
    case PointStyle::Asterisk:
      return {Shape::Asterisk};
    case PointStyle::DottedEmptySquare:
      return {Shape::Square, false, true};
    case PointStyle::DottedSolidSquare:
      return {Shape::Square, true, true};
    case PointStyle::SolidDiamond:
      return {Shape::Diamond, true};
    case PointStyle::EmptySquareWithX:
      return {Shape::Square, false, false, 7.0, 1.0, true};
    case PointStyle::EmptySquareWithCross:
      return {Shape::Square, false, false, 7.0, 1.0, false, true};
    case PointStyle::BoldX:
      return {Shape::X, false, false, 7.0, 2.0};
    case PointStyle::SmallSolidSquare:
      return {Shape::Square, true, false, 4.0};
    case PointStyle::SimpleDot:
      return {Shape::Dot};
    case PointStyle::EmptyCircle:
      return {Shape::Circle};
    case PointStyle::SolidCircle:
      return {Shape::Circle, true};
    case PointStyle::DottedSolidCircle:
      return {Shape::Circle, true, true};
    case PointStyle::DottedEmptyCircle:
      return {Shape::Circle, false, true};
    case PointStyle::BoldCross:
      return {Shape::Cross, false, false, 7.0, 2.0};
    case PointStyle::Cross:
      return {Shape::Cross};
    case PointStyle::SmallCross:
      return {Shape::Cross, false, false, 4.0};
    case PointStyle::X:
      return {Shape::X};
    case PointStyle::SmallX:
      return {Shape::X, false, false, 4.0};
    case PointStyle::DottedSolidDiamond:
      return {Shape::Diamond, true, true};
    case PointStyle::EmptyDiamond:
      return {Shape::Diamond};
    case PointStyle::DottedEmptyDiamond:
      return {Shape::Diamond, false, true};
    case PointStyle::SmallEmptySquare:
      return {Shape::Square, false, false, 4.0};
    case PointStyle::NoPoint:
      break;
  }
  // NoPoint, and any value matching no case, ends here with size 0.
  return {Shape::Dot, false, false, 0.0};
}

void Cross(QPainter& p, QPointF c, double h) {
  p.drawLine(QPointF(c.x() - h, c.y()), QPointF(c.x() + h, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - h), QPointF(c.x(), c.y() + h));
}

void XShape(QPainter& p, QPointF c, double h) {
  p.drawLine(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h));
  p.drawLine(QPointF(c.x() - h, c.y() + h), QPointF(c.x() + h, c.y() - h));
}

}  // namespace

void DrawMarker(QPainter& painter, QPointF at, zv::ui::PointStyle style, const QColor& color) {
  const Look look = LookOf(style);
  if (look.size <= 0.0) return;
  // h is the half-size: a 7-pixel marker spans from at − 3.5 to at + 3.5 on each axis.
  const double h = look.size / 2.0;
  painter.save();
  // Antialiasing is on because marker edges fall on half pixels, e.g. the ±3.5 box of a 7-pixel
  // marker.
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(color, look.width));
  painter.setBrush(look.filled ? QBrush(color) : Qt::NoBrush);
  const QRectF box(at.x() - h, at.y() - h, look.size, look.size);
  switch (look.shape) {
    case Shape::Square:
      painter.drawRect(box);
      break;
    case Shape::Circle:
      painter.drawEllipse(box);
      break;
    case Shape::Diamond:
      painter.drawPolygon(QPolygonF({QPointF(at.x(), at.y() - h), QPointF(at.x() + h, at.y()),
                                     QPointF(at.x(), at.y() + h), QPointF(at.x() - h, at.y())}));
      break;
    case Shape::Cross:
      Cross(painter, at, h);
      break;
    case Shape::X:
      XShape(painter, at, h);
      break;
    case Shape::Asterisk:
      Cross(painter, at, h);
      // The asterisk's diagonals reach 0.7 × 3.5 ≈ 2.45 on each axis, about 3.46 pixels from the
      // centre. This is close to the cross arms' 3.5.
      XShape(painter, at, h * 0.7);
      break;
    case Shape::Dot:
      // A dot ignores size and fill: it is always a filled circle of radius 1.5, about 3 pixels
      // across.
      painter.setBrush(QBrush(color));
      painter.drawEllipse(at, 1.5, 1.5);
      break;
  }
  if (look.withX) XShape(painter, at, h);
  if (look.withCross) Cross(painter, at, h);
  if (look.dotted) {
    // The centre dot is white on filled shapes and the marker colour on empty ones, so it stands
    // out against what lies under it.
    const QColor inner = look.filled ? QColor(Qt::white) : color;
    painter.setPen(Qt::NoPen);
    painter.setBrush(inner);
    painter.drawEllipse(at, 1.2, 1.2);
  }
  painter.restore();
}

}  // namespace zv::gui
