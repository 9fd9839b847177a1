#include "gui/printing.h"

#include "gui/graph_painter.h"
#include "gui/qt_text.h"
#include "platform/files/replace_file.h"
#include "platform/ui/events.h"
#include "platform/ui/ui_types.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <span>

namespace zv::gui {
namespace {

/// Paints `draw` (which paints into 0..size) on one page of `device` (a printer or a PDF writer).
template <class Device>
int PaintPage(Device& device, QSize size, bool fitToPage, const std::function<void(QPainter&)>& draw) {
  QPainter painter;
  if (!painter.begin(&device)) return zv::ui::kErrNotSupported;
  const QRectF page = device.pageLayout().paintRectPixels(device.resolution());
  const double screenDpi = 96.0;
  double scale = device.resolution() / screenDpi;
  if (fitToPage) scale = std::min(page.width() / size.width(), page.height() / size.height());
  scale =
      std::min({scale, page.width() / size.width(), page.height() / size.height()});  // never off the page
  painter.scale(scale, scale);
  draw(painter);
  return painter.end() ? zv::ui::kOk : zv::ui::kErrNotSupported;
}

/// Draws `draw` in memory as a PDF with the page and resolution of `printer` and writes it whole
/// to `target` by the program's file writer; a failure is kept as the print's failure.
int PrintToPdfFile(const QPrinter& printer, const std::string& target, QSize size, bool fitToPage,
                   const std::function<void(QPainter&)>& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QBuffer::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageLayout(printer.pageLayout());
  writer.setResolution(printer.resolution());
  if (int status = PaintPage(writer, size, fitToPage, draw); status < 0) return status;
  std::string message;
  const std::span<const unsigned char> pdf(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size()));
  if (zv::files::ReplaceFile(target, pdf, false, message) == 0) return zv::ui::kOk;
  zv::ui::SetPrintFileFailure(message);
  return zv::ui::kErrNotSupported;
}

/// Prints `draw` (which paints into 0..size) on one page.
int Print(QSize size, const std::string& fileName, bool fitToPage, bool showDialog,
          QPrinter::PrinterMode mode, const std::function<void(QPainter&)>& draw) {
  if (size.isEmpty()) size = QSize(640, 400);
  QPrinter printer(mode);
  printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  const std::string target = fileName.empty() ? PrintDirFile() : fileName;
  if (!target.empty()) {
    // A PDF file is drawn in memory, with the page and resolution of a printer of this mode, and
    // written whole by the program's file writer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    return PrintToPdfFile(printer, target, size, fitToPage, draw);
  }
  if (showDialog) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return zv::ui::kErrCancelled;
  } else if (!printer.isValid()) {
    return zv::ui::kErrNotSupported;
  }
  return PrintOnPrinter(printer, size, fitToPage, draw);
}

}  // namespace

int PrintOnPrinter(QPrinter& printer, QSize size, bool fitToPage,
                   const std::function<void(QPainter&)>& draw) {
  // "Print to File" of the print dialog: the file is written as every other file of the program.
  if (!printer.outputFileName().isEmpty())
    return PrintToPdfFile(printer, FromQt(printer.outputFileName()), size, fitToPage, draw);
  return PaintPage(printer, size, fitToPage, draw);
}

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
