#pragma once
// Printing of panels and graphs through Qt's print support: to a PDF file when a file name is
// given, else to a printer chosen in the print dialog (or the default printer without the
// dialog). A graph is drawn from the runtime's model as it stands when printing, so attributes
// that the program sets for printing and restores afterwards show on paper only. Results are
// the runtime's status codes: kOk, kErrCancelled when the dialog is cancelled,
// kErrNotSupported when there is no printer to print on or the file cannot be written.
// With ZELVORA_PRINT_DIR set to a folder, a printout meant for the printer goes to the next free
// numbered PDF file of that folder instead ("zelvora-print-0001.pdf", ...), without the dialog.

#include "platform/ui/model.h"

#include <QSize>

#include <functional>
#include <string>

class QPainter;
class QPrinter;
class QWidget;

namespace zv::gui {

/// The setting that sends printouts to numbered PDF files.
inline constexpr char kPrintDirVariable[] = "ZELVORA_PRINT_DIR";

/// The next free numbered PDF file of the ZELVORA_PRINT_DIR folder; empty when it is not set.
std::string PrintDirFile();

/// Prints the widget as it shows now. `fitToPage`: scaled to fill the page (aspect kept);
/// otherwise at its size on the screen.
int PrintWidget(QWidget& widget, const std::string& fileName, bool fitToPage, bool showDialog);

/// Prints `draw` (which paints into 0..size) on one page of `printer` as the print dialog set it
/// up: on the printer, or, when the dialog chose a file ("Print to File"), into a PDF drawn in
/// memory and written whole by the program's file writer (a temporary beside the name, then
/// renamed); a file that cannot be written gives kErrNotSupported with zv::ui::PrintFileFailure
/// naming it and the reason.
int PrintOnPrinter(QPrinter& printer, QSize size, bool fitToPage, const std::function<void(QPainter&)>& draw);

/// Prints a graph drawn at `size` pixels (its size on the screen), scaled as PrintWidget does.
int PrintGraph(const zv::ui::GraphModel& graph, QSize size, const std::string& fileName, bool fitToPage,
               bool showDialog);

}  // namespace zv::gui
