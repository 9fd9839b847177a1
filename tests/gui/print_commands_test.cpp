// The six Print Panel commands in the offscreen window with ZELVORA_PRINT_DIR set: each writes
// one numbered PDF file that Ghostscript renders, and a graph's look is the screen's again after
// every print, also after one that failed.

#include "fileio/print_commands.h"

#include <QPainter>
#include <QPrinter>

#include <stdlib.h>

#include <filesystem>
#include <set>

#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "gui/front_end.h"
#include "gui/printing.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/ghostscript.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace zv::gui::testing {
namespace {

namespace fs = std::filesystem;
using zv::project::PanelHandle;

class PrintToFolder : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    ::setenv(kPrintDirVariable, folder.path().c_str(), 1);
    frontEnd = std::make_unique<QtFrontEnd>();
    zv::ui::DisplayPanel(PanelHandle(zv::project::kSlotPANEL));
    frontEnd->Flush();
    QApplication::processEvents();
  }
  void TearDown() override {
    ::unsetenv(kPrintDirVariable);
    frontEnd.reset();
    StartedProgram::TearDown();
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  zv::test::TempDir folder;
  std::unique_ptr<QtFrontEnd> frontEnd;
};

TEST_F(PrintToFolder, EachCommandWritesANumberedPdfThatRendersAndGraphsKeepTheirLook) {
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  const double x[] = {2.0, 5.0, 10.0, 20.0}, y[] = {180.0, 210.0, 260.0, 320.0};
  zv::ui::PlotXY(dispcurv, zv::res::DISPCURV_GRAPH, x, y, 4, zv::ui::PlotStyle::ConnectedPoints,
                 zv::ui::PointStyle::SolidCircle, zv::ui::LineStyle::Solid, 1, 0x0000FF);
  const struct {
    zv::ui::MenuCallback callback;
    int panel, graph;
  } commands[] = {
      {&zv::fileio::PrintMeasDispABCallback, 0, 0},
      {&zv::fileio::PrintDCPanelCallback, 0, 0},
      {&zv::fileio::PrintDCPRFPanelCallback, 0, 0},
      {&zv::fileio::PrintDispCurveCallback, dispcurv, zv::res::DISPCURV_GRAPH},
      {&zv::fileio::PrintFmInvCallback, exdthd, zv::res::EXDTHD_GRAPH},
      {&zv::fileio::PrintProfWinCallback, exdthd, zv::res::EXDTHD_PROFILE},
  };
  int n = 0;
  for (const auto& c : commands) {
    ++n;
    SCOPED_TRACE(n);
    std::array<int, zv::fileio::kGraphLookCount> before{};
    if (c.graph) before = zv::fileio::GraphLook(c.panel, c.graph);
    c.callback(0, 0, nullptr, 0);
    const fs::path pdf = folder / ("zelvora-print-000" + std::to_string(n) + ".pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    const zv::test::GhostscriptResult rendered = zv::test::RenderPostScriptFile(pdf);
    EXPECT_EQ(rendered.exitStatus, 0) << rendered.output;
    EXPECT_FALSE(rendered.errorReported) << rendered.output;
    if (c.graph) {
      EXPECT_EQ(zv::fileio::GraphLook(c.panel, c.graph), before);
    }
  }
  EXPECT_EQ(Files().size(), 6u);

  // A folder that does not exist: the print fails, says so with the file's path and the reason,
  // and the look is restored.
  ::setenv(kPrintDirVariable, (folder / "missing").c_str(), 1);
  const auto before = zv::fileio::GraphLook(exdthd, zv::res::EXDTHD_GRAPH);
  popups.ExpectMessage(std::string(zv::fileio::kPrintFailedText) + "\n" + (folder / "missing").string() +
                       "/zelvora-print-0001.pdf: ");
  zv::fileio::PrintFmInvCallback(0, 0, nullptr, 0);
  EXPECT_EQ(zv::fileio::GraphLook(exdthd, zv::res::EXDTHD_GRAPH), before);
  EXPECT_EQ(Files().size(), 6u);
}

// "Print to File" chosen in the print dialog: the PDF is written whole by the program's writer
// (it renders), and one that cannot be written fails with the file and the reason, leaving no file.
TEST_F(PrintToFolder, APrintToAFileTheDialogChoseIsWrittenByTheProgramsWriter) {
  const auto draw = [](QPainter& painter) { painter.drawLine(0, 0, 100, 100); };
  QPrinter printer(QPrinter::HighResolution);
  const fs::path pdf = folder / "chosen.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  zv::ui::SetPrintFileFailure("");
  EXPECT_EQ(PrintOnPrinter(printer, QSize(200, 100), true, draw), zv::ui::kOk);
  EXPECT_TRUE(zv::test::RendersCleanly(zv::test::RenderCountingPages(pdf)));

  const fs::path unwritable = folder / "missing" / "chosen.pdf";
  printer.setOutputFileName(QString::fromStdString(unwritable.string()));
  EXPECT_EQ(PrintOnPrinter(printer, QSize(200, 100), true, draw), zv::ui::kErrNotSupported);
  const std::string& failure = zv::ui::PrintFileFailure();
  EXPECT_EQ(failure.find(unwritable.string()), 0u) << failure;
  EXPECT_EQ(failure.find(unwritable.string(), 1), std::string::npos) << "the path once: " << failure;
  EXPECT_FALSE(fs::exists(unwritable));
}

}  // namespace
}  // namespace zv::gui::testing
