/*
 * Prints pages or single graph controls through the UI runtime, and registers the seven callbacks
 * that do so. A graph print goes through PrintGraphControl. It reads the four look attributes,
 * sets the print values, prints, then writes the values it read back, whatever the print's status.
 * Both print paths end in ShowFailure, which shows a popup only for a failure that is not a
 * cancelled dialog. The modeling callbacks redraw the modeling graphs before they print.
 */
#include "fileio/print_commands.h"

#include <string>

#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "modeling/panels/history_plots.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::fileio {

namespace {

using zv::project::PanelHandle;
namespace ui = zv::ui;

// GraphPrintLook and GraphLook index by the same k, so this order must match theirs.
constexpr std::array<ui::Attr, kGraphLookCount> kLookAttributes = {
    ui::Attr::PlotBgColor, ui::Attr::GraphBgColor, ui::Attr::GridColor, ui::Attr::AxisTextColor};
constexpr int kWhite = 0xFFFFFF;
constexpr int kLightGrey = 0xC0C0C0;
constexpr int kBlack = 0x000000;
// Scaling of PrintCtrl: 1 fills the page, 0 keeps the size on the screen.
constexpr int kFitToPage = 1;
constexpr int kScreenSize = 0;

// A print into a file that could not be written names the file and the writer's reason.
int ShowFailure(int status) {
  // A cancelled dialog is negative too but not a failure. The popup names the file
  // PrintFileFailure reports, or gives the runtime's error text when that is empty.
  if (status < 0 && status != ui::kErrCancelled) {
    const std::string& file = ui::PrintFileFailure();
    ui::MessagePopup(zv::project::ProgramTitle,
                     std::string(kPrintFailedText) + "\n" + (file.empty() ? ui::ErrorText(status) : file));
  }
  return status;
}

}  // namespace

std::array<int, kGraphLookCount> GraphPrintLook() {
  return {kWhite, ui::kTransparent, kLightGrey, kBlack};
}

std::array<int, kGraphLookCount> GraphLook(int panel, int graph) {
  // Zero-initialised, so an attribute the runtime does not fill reads as 0.
  std::array<int, kGraphLookCount> look{};
  for (std::size_t k = 0; k < kLookAttributes.size(); ++k)
    ui::GetCtrlAttribute(panel, graph, kLookAttributes[k], look[k]);
  return look;
}

int PrintGraphControl(int panel, int graph, int scaling) {
  // The current look is read before anything is switched, so the restore below puts back the
  // graph's own values.
  const std::array<int, kGraphLookCount> kept = GraphLook(panel, graph);
  const std::array<int, kGraphLookCount> print = GraphPrintLook();
  for (std::size_t k = 0; k < kLookAttributes.size(); ++k)
    ui::SetCtrlAttribute(panel, graph, kLookAttributes[k], print[k]);
  const int status = ui::PrintCtrl(panel, graph, "", scaling, 1);
  for (std::size_t k = 0; k < kLookAttributes.size(); ++k)
    ui::SetCtrlAttribute(panel, graph, kLookAttributes[k], kept[k]);
  // The look is restored before the failure popup, so the graph is back in its screen look while
  // the message shows.
  return ShowFailure(status);
}

int PrintPage(int panel) {
  return ShowFailure(ui::PrintPanel(panel, "", 0, 0, 1));
}

void PrintMeasDispABCallback(int, int, void*, int) {
  PrintPage(PanelHandle(zv::project::kSlotSASW));
}

void PrintDCPanelCallback(int, int, void*, int) {
  PrintPage(PanelHandle(zv::project::kSlotDISPCURV));
}

void PrintDCPRFPanelCallback(int, int, void*, int) {
  // The redraw comes first, so the page shows its graphs even if it has not been shown since
  // start-up.
  zv::model::RedrawModelingGraphs();
  PrintPage(PanelHandle(zv::project::kSlotEXDTHD));
}

void PrintDispCurveCallback(int, int, void*, int) {
  PrintGraphControl(PanelHandle(zv::project::kSlotDISPCURV), zv::res::DISPCURV_GRAPH, kFitToPage);
}

void PrintFmInvCallback(int, int, void*, int) {
  zv::model::RedrawModelingGraphs();
  PrintGraphControl(PanelHandle(zv::project::kSlotEXDTHD), zv::res::EXDTHD_GRAPH, kFitToPage);
}

void PrintProfWinCallback(int, int, void*, int) {
  zv::model::RedrawModelingGraphs();
  PrintGraphControl(PanelHandle(zv::project::kSlotEXDTHD), zv::res::EXDTHD_PROFILE, kScreenSize);
}

void PlotToPrinterCallback(int, int, void*, int) {
  const int status =
      PrintGraphControl(PanelHandle(zv::project::kSlotDISPCURV), zv::res::DISPCURV_GRAPH, kFitToPage);
  // Only a real failure stops the page print; after a cancelled graph dialog the page dialog still
  // opens.
  if (status < 0 && status != ui::kErrCancelled) return;
  PrintPage(PanelHandle(zv::project::kSlotSASW));
}

int RegisterPrintCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    // Only the first negative status is kept, and every later registration still runs.
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterMenuCallback("PrintMeasDispABCallback", &PrintMeasDispABCallback));
  keep(ui::RegisterMenuCallback("PrintDCPanelCallback", &PrintDCPanelCallback));
  keep(ui::RegisterMenuCallback("PrintDCPRFPanelCallback", &PrintDCPRFPanelCallback));
  keep(ui::RegisterMenuCallback("PrintDispCurveCallback", &PrintDispCurveCallback));
  keep(ui::RegisterMenuCallback("PrintFmInvCallback", &PrintFmInvCallback));
  keep(ui::RegisterMenuCallback("PrintProfWinCallback", &PrintProfWinCallback));
  keep(ui::RegisterMenuCallback("PlotToPrinterCallback", &PlotToPrinterCallback));
  return status;
}

}  // namespace zv::fileio
