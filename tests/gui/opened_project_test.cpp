// A project opened in the window shows its data on every page without a further command: window
// A of the analysis page on its first measurement with data, the dispersion-curve page with its
// own curves and lists, the modeling page with the last inversion row on a light plot area with
// depth growing downwards; the three modeling print-outs hold the drawn curves.

#include <stdlib.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "app/main_window.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/sasw.h"
#include "fileio/print_commands.h"
#include "gui/graph_widget.h"
#include "gui/panel_window.h"
#include "gui/printing.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/ghostscript.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;

// Points of every curve plot of a graph.
std::size_t PlottedPoints(int panel, int graph) {
  const zv::ui::ControlModel* c = zv::ui::InspectCtrl(panel, graph);
  if (!c) return 0;
  std::size_t n = 0;
  for (const zv::ui::PlotModel& p : c->graph.plots)
    if (p.visible && p.kind == zv::ui::PlotKind::Curve) n += p.x.size();
  return n;
}

// True when some plotted y value of a graph is not 0: the graph shows data, not an empty row.
bool ShowsData(int panel, int graph) {
  const zv::ui::ControlModel* c = zv::ui::InspectCtrl(panel, graph);
  if (!c) return false;
  for (const zv::ui::PlotModel& p : c->graph.plots)
    if (std::any_of(p.y.begin(), p.y.end(), [](double v) { return v != 0.0; })) return true;
  return false;
}

int ColourDistance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Pixels of a rendered page that are dark or strongly coloured: text, axes, curves and markers,
// but not the white page or a light grid.
int InkedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::min({qRed(p), qGreen(p), qBlue(p)}) < 128) ++n;
    }
  return n;
}

class OpenedProject : public ProjectWindow {};

TEST_F(OpenedProject, ShowsItsMeasurementPointsCurvesAndLastInversionRowWithoutAFurtherCommand) {
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  // The start-up measurement "measID" comes first in the demo's project and has no data.
  OpenDemoCopy();
  std::string shownA;
  int index = -1;
  zv::ui::GetCtrlIndex(sasw, zv::res::SASW_DISPAID, index);
  zv::ui::GetLabelFromIndex(sasw, zv::res::SASW_DISPAID, index, shownA);
  EXPECT_EQ(shownA, "2-4m");
  EXPECT_GT(PlottedPoints(sasw, zv::res::SASW_DISPLAY_A), 0u);
  EXPECT_TRUE(ShowsData(sasw, zv::res::SASW_DISPLAY_A)) << "imported spectra show their frequency response";
  const std::size_t demoPoints = PlottedPoints(dispcurv, zv::res::DISPCURV_GRAPH);
  EXPECT_GT(demoPoints, 0u);
  const std::vector<std::string> demoLabels{"2-4m[1:2]", "4-8m[1:2]", "8-16m[1:2]", "16-32m[1:2]"};
  EXPECT_EQ(ListLabels(dispcurv, zv::res::DISPCURV_LIST_INCLUDED), demoLabels);
  EXPECT_GT(PlottedPoints(exdthd, zv::res::EXDTHD_GRAPH), 0u);
  EXPECT_GT(PlottedPoints(exdthd, zv::res::EXDTHD_PROFILE), 0u);
  int row = -1;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_ITERNO, row);
  EXPECT_EQ(row, 5) << "the last of the five iterations";
  int listed = 0;
  zv::ui::GetCtrlAttribute(exdthd, zv::res::EXDTHD_ITERNO, zv::ui::Attr::Visible, listed);
  EXPECT_EQ(listed, 1) << "the inversion face, with its rows";

  // Another project replaces what the pages show: the dispersion-curve page shows neither the
  // curves nor the labels of the demo.
  ASSERT_EQ(zv::fileio::OpenFileProc(zv::test::DataPath("fileio/fixture_2ch_8lines.da").string()), 0);
  Settle();
  for (int list : {zv::res::DISPCURV_LIST_INCLUDED, zv::res::DISPCURV_LIST_EXCLUDED})
    for (const std::string& label : ListLabels(dispcurv, list))
      EXPECT_EQ(std::count(demoLabels.begin(), demoLabels.end(), label), 0) << label;
  EXPECT_NE(PlottedPoints(dispcurv, zv::res::DISPCURV_GRAPH), demoPoints);
}

TEST_F(OpenedProject, TheProfileStandsOutFromALightPlotAreaWithDepthGrowingDownwards) {
  OpenDemoCopy();
  zv::app::ShowMainPage(zv::project::kSlotEXDTHD);
  Settle();
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  const zv::ui::ControlModel* profile = zv::ui::InspectCtrl(exdthd, zv::res::EXDTHD_PROFILE);
  ASSERT_NE(profile, nullptr);
  ASSERT_FALSE(profile->graph.plots.empty());
  EXPECT_TRUE(profile->graph.yAxis.reversed);
  const int lineColour = profile->graph.plots.front().color;

  PanelWindow* window = frontEnd->Window(Main());
  ASSERT_NE(window, nullptr);
  window->resize(1200, 800);
  Settle();
  auto* graph = dynamic_cast<GraphWidget*>(frontEnd->Control(exdthd, zv::res::EXDTHD_PROFILE)->Widget());
  ASSERT_NE(graph, nullptr);
  ASSERT_TRUE(graph->isVisible());
  const QImage shot = window->grab().toImage();
  shot.save(QString::fromStdString((zv::test::BinaryDir() / "gui_modeling_page.png").string()));
  const QRect area = graph->Geometry().plotArea.toRect().adjusted(2, 2, -2, -2);
  const QPoint origin = graph->mapTo(window, QPoint(0, 0));
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(origin + QPoint(x, y))];
  const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                          })->first;
  const QRgb line = qRgb((lineColour >> 16) & 0xFF, (lineColour >> 8) & 0xFF, lineColour & 0xFF);
  EXPECT_GT(ColourDistance(background, line), 300) << "plot area " << std::hex << background;
  int linePixels = 0;
  for (const auto& [colour, n] : counts)
    if (ColourDistance(colour, line) < 90) linePixels += n;
  EXPECT_GT(linePixels, 50) << "the profile line is drawn in the plot area";

  // The shallowest layer is drawn at the top, and the depth labels run down the whole axis.
  const GraphGeometry g = graph->Geometry();
  EXPECT_LT(g.y.ToPixel(0.0), g.y.ToPixel(10.0));
  int labelledRows = 0;
  for (int y = area.center().y(); y <= area.bottom(); ++y) {
    bool dark = false;
    for (int x = 0; x < area.left() - 8; ++x) dark = dark || qGray(shot.pixel(origin + QPoint(x, y))) < 100;
    labelledRows += dark ? 1 : 0;
  }
  EXPECT_GT(labelledRows, 8) << "labels on the lower half of the depth axis";
}

class ModelingPrintOuts : public ProjectWindow {
 protected:
  void SetUp() override {
    ProjectWindow::SetUp();
    ::setenv(kPrintDirVariable, folder.path().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv(kPrintDirVariable);
    ProjectWindow::TearDown();
  }
  // Prints with `command` and returns the inked pixels of the printed page.
  int Print(zv::ui::MenuCallback command, const std::string& name) {
    command(0, 0, nullptr, 0);
    fs::path pdf;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().extension() == ".pdf") pdf = entry.path();
    EXPECT_FALSE(pdf.empty());
    if (pdf.empty()) return -1;
    const fs::path png = folder / (name + ".png");
    const zv::test::GhostscriptResult rendered = zv::test::RenderFirstPageToPng(pdf, png, 60);
    EXPECT_EQ(rendered.exitStatus, 0) << rendered.output;
    fs::remove(pdf);
    return InkedPixels(QImage(QString::fromStdString(png.string())));
  }
};

TEST_F(ModelingPrintOuts, OfAFreshlyOpenedProjectHoldTheDrawnCurves) {
  const struct {
    zv::ui::MenuCallback command;
    const char* name;
  } prints[] = {{&zv::fileio::PrintDCPRFPanelCallback, "page"},
                {&zv::fileio::PrintFmInvCallback, "curves"},
                {&zv::fileio::PrintProfWinCallback, "profile"}};
  // The same print-outs of the start-up project, whose graphs are empty frames.
  std::map<std::string, int> empty;
  for (const auto& p : prints) empty[p.name] = Print(p.command, std::string("empty_") + p.name);
  OpenDemoCopy();
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  for (const auto& p : prints) {
    SCOPED_TRACE(p.name);
    // Graphs with nothing drawn, as before the page was first shown: the print draws them.
    zv::ui::DeleteGraphPlot(exdthd, zv::res::EXDTHD_GRAPH, -1);
    zv::ui::DeleteGraphPlot(exdthd, zv::res::EXDTHD_PROFILE, -1);
    const int inked = Print(p.command, p.name);
    EXPECT_GT(inked, empty[p.name] + 400) << "empty frame " << empty[p.name];
  }
}

}  // namespace
}  // namespace zv::gui::testing
