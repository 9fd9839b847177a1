#include "gui/printing.h"

#include "gui/graph_painter.h"
#include "gui/qt_text.h"
#include "platform/ui/ui_types.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace zv::gui {
namespace {

/// Opens the printer for a drawing of `size` pixels; kOk or a failure status.
int OpenPrinter(QPrinter& printer, QSize size, const std::string& fileName, bool showDialog) {
  printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!fileName.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQt(fileName));
    return zv::ui::kOk;
  }
  if (showDialog) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? zv::ui::kOk : zv::ui::kErrCancelled;
  }
  return printer.isValid() ? zv::ui::kOk : zv::ui::kErrNotSupported;
}

/// Prints `draw` (which paints into 0..size) on one page.
int Print(QSize size, const std::string& fileName, bool fitToPage, bool showDialog,
          QPrinter::PrinterMode mode, const std::function<void(QPainter&)>& draw) {
  if (size.isEmpty()) size = QSize(640, 400);
  QPrinter printer(mode);
  const std::string target = fileName.empty() ? PrintDirFile() : fileName;
  if (int status = OpenPrinter(printer, size, target, showDialog); status < 0) return status;
  QPainter painter;
  if (!painter.begin(&printer)) return zv::ui::kErrNotSupported;
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double screenDpi = 96.0;
  double scale = printer.resolution() / screenDpi;
  if (fitToPage) scale = std::min(page.width() / size.width(), page.height() / size.height());
  scale =
      std::min({scale, page.width() / size.width(), page.height() / size.height()});  // never off the page
  painter.scale(scale, scale);
  draw(painter);
  return painter.end() ? zv::ui::kOk : zv::ui::kErrNotSupported;
}

}  // namespace

std::string PrintDirFile() {
  const char* dir = std::getenv(kPrintDirVariable);
  if (dir == nullptr || *dir == '\0') return {};
  namespace fs = std::filesystem;
  std::error_code error;
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "zelvora-print-%04d.pdf", n);
    const fs::path path = fs::path(dir) / name;
    if (!fs::exists(path, error)) return path.string();
  }
}

int PrintWidget(QWidget& widget, const std::string& fileName, bool fitToPage, bool showDialog) {
  widget.ensurePolished();
  QSize size = widget.size();
  if (!widget.isVisible() || size.isEmpty()) {
    widget.adjustSize();
    size = widget.size().expandedTo(widget.sizeHint());
    widget.resize(size);
  }
  // Widgets draw themselves at screen resolution (text and lines stay vectors in a PDF); at the
  // printer's full resolution their styles take seconds.
  return Print(
      size, fileName, fitToPage, showDialog, QPrinter::ScreenResolution,
      [&widget](QPainter& painter) { widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren); });
}

int PrintGraph(const zv::ui::GraphModel& graph, QSize size, const std::string& fileName, bool fitToPage,
               bool showDialog) {
  return Print(size, fileName, fitToPage, showDialog, QPrinter::HighResolution,
               [&graph, size](QPainter& painter) {
                 QFont font = QApplication::font();  // sized in pixels, so that it scales with the drawing
                 font.setPixelSize(QFontInfo(QApplication::font()).pixelSize());
                 painter.setFont(font);
                 PaintGraph(painter, graph, QRectF(QPointF(0, 0), QSizeF(size)));
               });
}

}  // namespace zv::gui
