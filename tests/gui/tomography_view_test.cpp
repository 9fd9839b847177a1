// The tomography view in the offscreen window: the stacked curves and the kriged image of a line
// of sites, each written as a screenshot for inspection.

#include "analysis/panels/tomography_panel.h"
#include "project/resource/tmgrafpnl.h"
#include "project/shell_globals.h"
#include "fileio/file_store.h"
#include "platform/files/replace_file.h"
#include "fileio/project_commands.h"
#include "platform/ui/events.h"
#include "project/records/display_settings.h"
#include "gui/front_end.h"
#include "gui/panel_window.h"
#include "tests/analysis/panels/tomography_fixture.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/test_util.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace zv::gui::testing {
namespace {

class TomographyShot : public zv::test::TomographyProject {
 protected:
  void Shoot(QtFrontEnd& frontEnd, const std::string& name) {
    frontEnd.Flush();
    PanelWindow* window = frontEnd.Window(zv::project::PanelHandle(zv::project::kSlotTMGRAFPNL));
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
  const int panel = zv::project::PanelHandle(zv::project::kSlotTMGRAFPNL);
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

// The image is of the curves of the open project as they are flagged: an exclusion makes the
// next drawing krige the remaining curves, and File > Open of another project leaves no image of
// the project before, also where the new one's curves cannot be kriged.
TEST_F(TomographyShot, TheImageIsThatOfTheOpenProjectsIncludedCurvesOrNone) {
  const zv::test::TempDir folder;
  const std::filesystem::path other = folder / "one_site.da";
  AddSite(0);
  std::string message;
  ASSERT_EQ(zv::files::ReplaceFile(other.string(), zv::fileio::EncodeCurrentProject(), false, message), 0)
      << message;
  AddSite(1);
  AddSite(2);
  auto frontEnd = std::make_unique<QtFrontEnd>();
  const int panel = zv::project::PanelHandle(zv::project::kSlotTMGRAFPNL);
  auto image = [panel]() -> const zv::ui::PlotModel* {
    for (const zv::ui::PlotModel& p : zv::ui::InspectCtrl(panel, zv::res::TMGRAFPNL_TOMOGRAPH)->graph.plots)
      if (p.kind == zv::ui::PlotKind::Intensity) return &p;
    return nullptr;
  };
  auto field = [panel](int control) {
    double v = 0.0;
    zv::ui::GetCtrlVal(panel, control, v);
    return v;
  };
  zv::analysis::DrawTomoGrafCallback(0, 0, nullptr, 0);
  zv::analysis::TMGrafCallback(panel, zv::res::TMGRAFPNL_DRAWTOMOGRAF, zv::ui::kEventCommit, nullptr, 0, 0);
  ASSERT_NE(image(), nullptr);
  EXPECT_EQ(zv::project::TMGConfig.TMGGridX.back(), 20.0);

  // Site 2 excluded, the view opened again on the image: kriged from sites 0 and 1, over the
  // 0 to 10 m the fields show.
  int index = -1;
  ASSERT_EQ(zv::ui::GetIndexFromLabel(panel, zv::res::TMGRAFPNL_LIST_INCLUDED, index, "Site 2"), zv::ui::kOk);
  zv::ui::SetCtrlIndex(panel, zv::res::TMGRAFPNL_LIST_INCLUDED, index);
  zv::analysis::ExludeTomoGrafCallback(panel, zv::res::TMGRAFPNL_EXCLUDE_BUTTON, zv::ui::kEventCommit,
                                       nullptr, 0, 0);
  zv::analysis::DrawTomoGrafCallback(0, 0, nullptr, 0);
  EXPECT_EQ(field(zv::res::TMGRAFPNL_DMAX), 10.0);
  ASSERT_NE(image(), nullptr);
  EXPECT_EQ(zv::project::TMGConfig.TMGGridX.front(), 0.0);
  EXPECT_EQ(zv::project::TMGConfig.TMGGridX.back(), 10.0);
  EXPECT_EQ(image()->nx, static_cast<int>(zv::project::TMGConfig.TMGGridX.size()));

  // File > Open of a project with one site, the view still open: its image is gone at once, and
  // drawing it says why there is none.
  ASSERT_EQ(zv::fileio::OpenFileProc(other.string()), 0);
  EXPECT_EQ(image(), nullptr);
  EXPECT_TRUE(zv::project::TMGConfig.TMGGridZ.empty());
  for (int reopen : {0, 1}) {
    SCOPED_TRACE(reopen ? "the view opened again" : "Draw Image");
    popups.ExpectMessage(zv::analysis::kTomoRangeText);
    if (reopen) {
      zv::analysis::DrawTomoGrafCallback(0, 0, nullptr, 0);
    } else {
      zv::analysis::TMGrafCallback(panel, zv::res::TMGRAFPNL_DRAWTOMOGRAF, zv::ui::kEventCommit, nullptr, 0,
                                   0);
    }
    EXPECT_EQ(image(), nullptr);
  }
  frontEnd.reset();
}

}  // namespace
}  // namespace zv::gui::testing
