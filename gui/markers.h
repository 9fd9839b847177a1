#pragma once
// Point markers of graphs (plot points, scatter plots, cursors), drawn with QPainter around a
// pixel position in the runtime's point styles.

#include "platform/ui/ui_types.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace zv::gui {

/// Draws one marker of `style` centred on `at` (about 7 pixels across; small styles 4).
/// PointStyle::NoPoint draws nothing.
void DrawMarker(QPainter& painter, QPointF at, zv::ui::PointStyle style, const QColor& color);

}  // namespace zv::gui
