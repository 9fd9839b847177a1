// The tomography view in the offscreen window: the stacked curves and the kriged image of a line
// of sites, each written as a screenshot for inspection.

#include "analysis/panels/tomography_panel.h"
#include "project/resource/tmgrafpnl.h"
#include "project/shell_globals.h"
#include "gui/front_end.h"
#include "gui/panel_window.h"
#include "tests/analysis/panels/tomography_fixture.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/test_util.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace zv::gui::testing {
namespace {

class TomographyShot : public zv::test::TomographyProject {
 protected:
  void Shoot(QtFrontEnd& frontEnd, const std::string& name) {
    frontEnd.Flush();
    PanelWindow* window = frontEnd.Window(zv::app::PanelHandle(zv::app::kSlotTMGRAFPNL));
    ASSERT_NE(window, nullptr);
    window->resize(window->sizeHint().expandedTo(QSize(1000, 700)));
    QApplication::processEvents();
    const QString path = QString::fromStdString((zv::test::BinaryDir() / name).string());
    const QImage shot = window->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
  }
};

TEST_F(TomographyShot, TheStackedCurvesAndTheKrigedImageAreDrawnAndWrittenAsScreenshots) {
  AddSites(6, 10);
  auto frontEnd = std::make_unique<QtFrontEnd>();
  zv::analysis::DrawTomoGrafCallback(0, 0, nullptr, 0);
  const int panel = zv::app::PanelHandle(zv::app::kSlotTMGRAFPNL);
  EXPECT_EQ(zv::ui::InspectCtrl(panel, zv::res::TMGRAFPNL_TOMOGRAPH)->graph.plots.size(), 12u);
  Shoot(*frontEnd, "gui_tomography_curves.png");
  zv::analysis::TMGrafCallback(panel, zv::res::TMGRAFPNL_DRAWTOMOGRAF, zv::ui::kEventCommit, nullptr, 0, 0);
  const auto& plots = zv::ui::InspectCtrl(panel, zv::res::TMGRAFPNL_TOMOGRAPH)->graph.plots;
  ASSERT_EQ(plots.size(), 1u);
  EXPECT_TRUE(std::any_of(plots[0].z.begin(), plots[0].z.end(), [](double v) { return std::isnan(v); }))
      << "blank nodes between the sites";
  EXPECT_TRUE(std::any_of(plots[0].z.begin(), plots[0].z.end(), [](double v) { return v > 0.0; }));
  Shoot(*frontEnd, "gui_tomography_image.png");
  frontEnd.reset();
}

}  // namespace
}  // namespace zv::gui::testing
