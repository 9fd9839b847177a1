// The dispersion-curve page drawn by the Qt front end: pair curves in gray with the array
// curves over them, written as a screenshot for inspection.

#include "analysis/panels/dispcurv_panel.h"
#include "project/resource/dispcurv.h"
#include "project/resource/panel.h"
#include "gui/front_end.h"
#include "gui/panel_window.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/test_util.h"

#include <QApplication>

namespace zv::gui::testing {
namespace {

// Uses the dispersion project fixture as it stands.
class DispCurvPageShot : public zv::test::DispersionProject {};

// Builds one measurement with three pairs and three arrays, plots the page, then writes the
// window's picture to the build folder.
TEST_F(DispCurvPageShot, TheCompositeAndArrayCurvesAreDrawnAndWrittenAsAScreenshot) {
  const int key = AddMeasurement("mA", {2.0, 4.0, 8.0, 16.0});
  AddPair(key, 0, 1, 5.0, 40.0);
  AddPair(key, 1, 2, 8.0, 80.0);
  AddPair(key, 2, 3, 15.0, 150.0);
  int k = 0;
  for (auto [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 3}}) {
    ++k;
    // For k = 1, 2, 3, each array gets 20 points with the arguments 5, 11, 21 and 3, 6, 9.
    FillCurve(AddArray(key, a, b, 20), 20, 2.0 * k * k + 3.0, 3.0 * k);  // each over its own band
  }
  const int main = zv::project::PanelHandle(zv::project::kSlotPANEL);
  const int page = zv::project::PanelHandle(zv::project::kSlotDISPCURV);
  // Makes tab page 2 of the main panel active, so the window shows the dispersion-curve page.
  zv::ui::SetActiveTabPage(main, zv::res::PANEL_KiroqPANEL, 2);
  zv::ui::SetCtrlVal(page, zv::res::DISPCURV_DISPCURVTYPE, 4);
  ASSERT_EQ(zv::analysis::DispCurvPlot(1), 0);

  // The front end is created only after DispCurvPlot has filled the graph, and it is flushed
  // before any lookup.
  auto frontEnd = std::make_unique<QtFrontEnd>();
  frontEnd->Flush();
  PanelWindow* window = frontEnd->Window(main);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(frontEnd->Control(page, zv::res::DISPCURV_GRAPH), nullptr);
  // Expects six plots, as many as the three pairs and three arrays added above.
  EXPECT_EQ(zv::ui::InspectCtrl(page, zv::res::DISPCURV_GRAPH)->graph.plots.size(), 6u);
  // The window takes the larger of its size hint and 1100 by 750 in each dimension.
  window->resize(window->sizeHint().expandedTo(QSize(1100, 750)));
  QApplication::processEvents();
  const QString path = QString::fromStdString((zv::test::BinaryDir() / "gui_dispcurv_page.png").string());
  const QImage shot = window->grab().toImage();
  EXPECT_TRUE(shot.save(path)) << path.toStdString();
  // The front end is destroyed here, in the test body, before the fixture's teardown runs.
  frontEnd.reset();
}

}  // namespace
}  // namespace zv::gui::testing
