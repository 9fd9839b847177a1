// The tomography view in the started program (headless): the stacked curves and their scale,
// the kriged image with blank nodes, UPDATE and DRAWTOMOGRAF, the view switch, the curve lists
// and the messages of a view that cannot be computed.

#include "analysis/panels/tomography_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "project/records/display_settings.h"
#include "analysis/tomo/stacked_curves.h"
#include "project/resource/mainmenu.h"
#include "project/resource/tmgrafpnl.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/files/replace_file.h"
#include "fileio/project_commands.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/intensity_colors.h"
#include "platform/ui/model.h"
#include "platform/ui/runtime.h"
#include "tests/analysis/panels/tomography_fixture.h"
#include "tests/util/test_util.h"
#include "tests/util/ui_readback.h"

namespace zv::analysis {
namespace {

using namespace zv::res;
using Items = zv::test::ListItemPairs;

// The helpers call the panel's callbacks directly with commit or click events instead of posting
// user input; the fixture adds the sites before each test.
class TomographyView : public zv::test::TomographyProject {
 protected:
  static int Panel() { return zv::project::PanelHandle(zv::project::kSlotTMGRAFPNL); }
  // Calls the menu callback as if the tomography item were picked; each call fills the lists and
  // ranges again from the curves, as OpeningTwiceGivesTheSameRanges relies on.
  static void Open() { DrawTomoGrafCallback(0, MAINMENU_DISPERSION_TOMOGRAPHY, nullptr, 0); }
  // Asserts that the control exists, then runs the callback of UPDATE or DRAWTOMOGRAF; any other
  // control is only checked for existence.
  static void Press(int control) {
    const zv::ui::ControlModel* c = zv::ui::InspectCtrl(Panel(), control);
    ASSERT_NE(c, nullptr);
    if (control == TMGRAFPNL_UPDATE)
      TMGrafSetupUpdateCallback(Panel(), control, zv::ui::kEventCommit, nullptr, 0, 0);
    if (control == TMGRAFPNL_DRAWTOMOGRAF)
      TMGrafCallback(Panel(), control, zv::ui::kEventCommit, nullptr, 0, 0);
  }
  // Sets the ring before calling its callback, as a user's commit would; 0 is the stacked view and
  // 1 the image.
  static void SelectView(int type) {
    zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_TOMOGRAFTYPE, type);
    SetTomografTypeCallback(Panel(), TMGRAFPNL_TOMOGRAFTYPE, zv::ui::kEventCommit, nullptr, 0, 0);
  }
  static const std::vector<zv::ui::PlotModel>& Plots() {
    return zv::ui::InspectCtrl(Panel(), TMGRAFPNL_TOMOGRAPH)->graph.plots;
  }
  // Reads any numeric control as a double, so integer controls such as NX are read with GetCtrlVal
  // into an int instead.
  static double Val(int control) {
    double v = 0.0;
    zv::ui::GetCtrlVal(Panel(), control, v);
    return v;
  }
};

TEST_F(TomographyView, TheMenuItemOpensThePanelWithTheListsRangesAndTheStackedCurves) {
  // Sites 0 to 3 at 0 to 30 m are included; site 7 at 70 m is cleared from the tomography and the
  // empty curve appears in neither list, so the ranges below come from the four included sites
  // only.
  AddSites(4);
  project::GDisp& hidden = AddSite(7);
  hidden.TomoFlag = 0;
  auto empty = project::MakeGlobalDisp("No points", 0);
  zv::lists::ListInsertItem(zv::project::DataBase->GDispList.get(), std::move(empty), zv::lists::kEndOfList);
  Open();
  int visible = 0;
  zv::ui::GetPanelAttribute(Panel(), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  zv::ui::GetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), zv::ui::Attr::Visible,
                            visible);
  EXPECT_EQ(visible, 0);
  // The main window keeps its pages, to show the one it showed when the view closes.
  for (int slot : {zv::project::kSlotSASW, zv::project::kSlotDISPCURV}) {
    zv::ui::GetPanelAttribute(zv::project::PanelHandle(slot), zv::ui::Attr::Visible, visible);
    EXPECT_EQ(visible, 1) << slot;
  }
  EXPECT_EQ(zv::test::ListItems(Panel(), TMGRAFPNL_LIST_INCLUDED),
            (Items{{"Site 0", 0}, {"Site 1", 1}, {"Site 2", 2}, {"Site 3", 3}}));
  EXPECT_EQ(zv::test::ListItems(Panel(), TMGRAFPNL_LIST_EXCLUDED), (Items{{"Site 7", 0}}))
      << "a curve without points is in neither list";
  EXPECT_EQ(Val(TMGRAFPNL_DMIN), 0.0);
  EXPECT_EQ(Val(TMGRAFPNL_DMAX), 30.0);
  EXPECT_EQ(Val(TMGRAFPNL_WLMIN), 2.0);
  EXPECT_EQ(Val(TMGRAFPNL_WLMAX), 40.0);
  // The colour range runs from SiteVelocity(2, 0) = 158 to SiteVelocity(40, 30) = 150 + 160 + 90 =
  // 400.
  EXPECT_EQ(Val(TMGRAFPNL_LOCOLORVAL), SiteVelocity(2.0, 0.0));
  EXPECT_EQ(Val(TMGRAFPNL_HICOLORVAL), SiteVelocity(40.0, 30.0));
  int nx = 0;
  zv::ui::GetCtrlVal(Panel(), TMGRAFPNL_NX, nx);
  EXPECT_EQ(nx, 20);
  // Stacked view: a grey base line and the blue curve per included site.
  ASSERT_EQ(Plots().size(), 8u);
  EXPECT_EQ(Plots()[0].color, 0xC0C0C0);
  EXPECT_EQ(Plots()[1].color, 0x0000FF);
  EXPECT_EQ(Plots()[1].pointStyle, zv::ui::PointStyle::SmallEmptySquare);
  EXPECT_TRUE(std::is_sorted(Plots()[1].y.begin(), Plots()[1].y.end())) << "sorted by wavelength";

  // Exclude and include move the names and the flags.
  zv::ui::SetCtrlIndex(Panel(), TMGRAFPNL_LIST_INCLUDED, 1);
  // Selecting index 1 (Site 1) shows that curve's position, 10 m.
  IncludedTomoGrafListCallback(Panel(), TMGRAFPNL_LIST_INCLUDED, zv::ui::kEventLeftClick, nullptr, 0, 0);
  EXPECT_EQ(Val(TMGRAFPNL_SRCPOS), 10.0);
  // Moves the selected Site 1 to the excluded list with its item value 1 and clears the flag of
  // the second curve in the 1-based list.
  ExludeTomoGrafCallback(Panel(), TMGRAFPNL_EXCLUDE_BUTTON, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(zv::test::ListItems(Panel(), TMGRAFPNL_LIST_EXCLUDED), (Items{{"Site 7", 0}, {"Site 1", 1}}));
  EXPECT_EQ(zv::lists::ListGetItem(zv::project::DataBase->GDispList, 2)->TomoFlag, 0);
  zv::ui::SetCtrlIndex(Panel(), TMGRAFPNL_LIST_EXCLUDED, 0);
  // A double-click on index 0 of the excluded list, Site 7, includes it again and sets its flag
  // back.
  ExcludedTomoGrafListCallback(Panel(), TMGRAFPNL_LIST_EXCLUDED, zv::ui::kEventLeftDoubleClick, nullptr, 0,
                               0);
  EXPECT_EQ(hidden.TomoFlag, 1);
  EXPECT_EQ(zv::test::ListItems(Panel(), TMGRAFPNL_LIST_EXCLUDED), (Items{{"Site 1", 1}}));
  zv::ui::ClearListCtrl(Panel(), TMGRAFPNL_LIST_EXCLUDED);
  // With the excluded list emptied, Include has nothing selected and returns -1.
  EXPECT_EQ(IncludeTomoGrafCallback(Panel(), TMGRAFPNL_INCLUDE_BUTTON, zv::ui::kEventCommit, nullptr, 0, 0),
            -1);
}

TEST_F(TomographyView, TheStackedScaleIsAShareOfTheRangeBelowTenCurvesAndOfTheMeanSpacingFromTen) {
  struct Case {
    int curves;
    double width;
  };
  // Velocities span SiteVelocity(2, 0) .. SiteVelocity(40, 10 (curves - 1)).
  for (const Case& c :
       {Case{4, 0.15 * 30.0}, Case{9, 0.15 * 80.0}, Case{10, 1.5 * 90.0 / 10}, Case{12, 1.5 * 110.0 / 12}}) {
    SCOPED_TRACE(c.curves);
    // The list is emptied before each case, so it holds exactly c.curves sites.
    zv::project::FreeDispList(zv::project::DataBase->GDispList.get());
    AddSites(c.curves);
    std::vector<const project::GDisp*> curves;
    for (int i = 1; i <= c.curves; ++i)
      curves.push_back(zv::lists::ListGetItem(zv::project::DataBase->GDispList, i));
    const StackedView view = StackCurves(curves);
    const double vmin = SiteVelocity(2.0, 0.0), vmax = SiteVelocity(40.0, 10.0 * (c.curves - 1));
    EXPECT_NEAR(view.scale, c.width / (vmax - vmin), 1e-12);
    // The last site has the largest position and so, through the 3 · position term, the highest
    // velocity.
    const StackedCurve& last = view.curves.back();  // holds the highest velocity
    EXPECT_NEAR(*std::max_element(last.x.begin(), last.x.end()) - last.position, c.width, 1e-9)
        << "the widest curve spans the width";
    Open();
    EXPECT_EQ(Plots().size(), static_cast<std::size_t>(2 * c.curves));
    EXPECT_EQ(project::TMGConfig.PosMax, 10.0 * (c.curves - 1));
  }
  // One velocity everywhere: scale 0, the curves stand vertical at their positions.
  for (int i = 1; i <= 12; ++i) {
    // All velocities equal give a range of zero; the view must then use scale 0, and site 3's
    // points all sit at its position, 30 m.
    project::GDisp* g = zv::lists::ListGetItem(zv::project::DataBase->GDispList, i);
    for (int k = 1; k <= g->NumPoints; ++k) g->Vel[k] = 200.0;
  }
  std::vector<const project::GDisp*> curves;
  for (int i = 1; i <= 12; ++i) curves.push_back(zv::lists::ListGetItem(zv::project::DataBase->GDispList, i));
  const StackedView flat = StackCurves(curves);
  EXPECT_EQ(flat.scale, 0.0);
  for (double x : flat.curves[3].x) EXPECT_EQ(x, 30.0);
}

TEST_F(TomographyView, TheImageLeavesNodesWithoutSamplesBlankAndTheRuntimeDrawsThemTransparent) {
  AddSites(5, 60);
  Open();
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  int type = 0;
  zv::ui::GetCtrlVal(Panel(), TMGRAFPNL_TOMOGRAFTYPE, type);
  // Drawing switches the ring to the image view.
  EXPECT_EQ(type, 1);
  ASSERT_EQ(Plots().size(), 1u);
  const zv::ui::PlotModel& image = Plots()[0];
  EXPECT_EQ(image.kind, zv::ui::PlotKind::Intensity);
  // NX intervals give NX + 1 nodes: the default 20 gives 21 across.
  EXPECT_EQ(image.nx, 21);
  EXPECT_EQ(image.ny, 11);
  EXPECT_EQ(image.hiColor, 0xFFFF00);
  int blank = 0, computed = 0;
  for (double v : image.z) {
    if (std::isnan(v)) {
      ++blank;
      // Nodes without enough samples hold NaN and are drawn transparent; every computed node has a
      // positive velocity.
      EXPECT_EQ(zv::ui::IntensityColor(image, v), zv::ui::kTransparent);
    } else {
      ++computed;
      EXPECT_GT(v, 0.0);
    }
  }
  EXPECT_GT(computed, 0);
  // Node (0, 0) lies on site 0's shortest wavelength: the image reproduces the curve there.
  EXPECT_NEAR(image.z[0], SiteVelocity(2.0, 0.0), 1e-9 * SiteVelocity(2.0, 0.0));

  // Two curves only far apart and short: most nodes find two samples or fewer.
  zv::project::FreeDispList(zv::project::DataBase->GDispList.get());
  // Two sites 40 m apart with two points each leave some nodes without enough samples.
  AddSite(0, 2);
  AddSite(4, 2);
  Open();
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  blank = static_cast<int>(
      std::count_if(Plots()[0].z.begin(), Plots()[0].z.end(), [](double v) { return std::isnan(v); }));
  EXPECT_GT(blank, 0);
}

TEST_F(TomographyView, UpdateThenDrawKrigesOnTheNewRangeAndTheViewSwitchShowsTheLastGrid) {
  AddSites(5);
  Open();
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_DMIN, 10.0);
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_DMAX, 30.0);
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_NX, 8);
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_WLMIN, 5.0);
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_NY, 4);
  const std::vector<double> before = project::TMGConfig.TMGGridZ;
  // UPDATE stores the new limits in the configuration but leaves the last computed grid at its 21
  // positions.
  Press(TMGRAFPNL_UPDATE);
  EXPECT_EQ(project::TMGConfig.PosMin, 10.0);
  EXPECT_EQ(project::TMGConfig.NX, 8);
  EXPECT_EQ(project::TMGConfig.TMGGridX.size(), 21u) << "UPDATE computes nothing";
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  // NX 8 over 10 to 30 m gives 9 nodes, 2.5 m apart; NY 4 gives 5 wavelength nodes starting at 5.
  ASSERT_EQ(project::TMGConfig.TMGGridX.size(), 9u);
  EXPECT_EQ(project::TMGConfig.TMGGridX.front(), 10.0);
  EXPECT_EQ(project::TMGConfig.TMGGridX.back(), 30.0);
  EXPECT_EQ(project::TMGConfig.TMGGridY.size(), 5u);
  EXPECT_EQ(project::TMGConfig.TMGGridY.front(), 5.0);
  const std::vector<double> last = project::TMGConfig.TMGGridZ;

  // New intervals by UPDATE, the stacked view, then back to the image: the last grid as it was.
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_NX, 30);
  // NX 30 is stored without drawing, so switching back to the image must show the 9 × 5 grid as it
  // was; NaN nodes are compared with isnan, since NaN never equals NaN.
  Press(TMGRAFPNL_UPDATE);
  SelectView(0);
  EXPECT_EQ(Plots().size(), 10u);
  SelectView(1);
  ASSERT_EQ(Plots().size(), 1u);
  EXPECT_EQ(Plots()[0].nx, 9);
  EXPECT_EQ(Plots()[0].ny, 5);
  ASSERT_EQ(Plots()[0].z.size(), last.size());
  for (std::size_t i = 0; i < last.size(); ++i) {
    if (std::isnan(last[i])) {
      EXPECT_TRUE(std::isnan(Plots()[0].z[i]));
    } else {
      EXPECT_EQ(Plots()[0].z[i], last[i]);
    }
  }
}

TEST_F(TomographyView, OpeningTwiceGivesTheSameRanges) {
  AddSites(6);
  Open();
  const project::TMGConfigSet first = project::TMGConfig;
  // Limits changed and stored by UPDATE; the second Open must compute the ranges again from the
  // curves.
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_DMIN, -50.0);
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_WLMAX, 500.0);
  zv::ui::SetCtrlVal(Panel(), TMGRAFPNL_HICOLORVAL, 9999.0);
  Press(TMGRAFPNL_UPDATE);
  Open();
  EXPECT_EQ(project::TMGConfig.PosMin, first.PosMin);
  EXPECT_EQ(project::TMGConfig.PosMax, first.PosMax);
  EXPECT_EQ(project::TMGConfig.WlMin, first.WlMin);
  EXPECT_EQ(project::TMGConfig.WlMax, first.WlMax);
  EXPECT_EQ(project::TMGConfig.VelMin, first.VelMin);
  EXPECT_EQ(project::TMGConfig.VelMax, first.VelMax);
  EXPECT_EQ(Val(TMGRAFPNL_DMIN), first.PosMin);
  std::string level;
  zv::ui::GetCtrlVal(Panel(), TMGRAFPNL_INT1COLORVAL, level);
  // The first intermediate colour level sits a third of the way up, printed with one decimal; e.g.
  // 158 and 460 give 258.7.
  EXPECT_EQ(level, zv::project::Printf("%.1f", first.VelMin + (first.VelMax - first.VelMin) / 3.0));
}

TEST_F(TomographyView, AnImageThatCannotBeComputedSaysWhyAndKeepsThePreviousGrid) {
  Open();
  // With no global curve, drawing shows this message and leaves the grid empty.
  popups.ExpectMessage(kNoGlobalCurveText);
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  EXPECT_TRUE(project::TMGConfig.TMGGridZ.empty());

  AddSite(2);
  Open();
  // A single site gives a position range without width, which is refused with the range message.
  popups.ExpectMessage(kTomoRangeText);
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  EXPECT_TRUE(project::TMGConfig.TMGGridZ.empty()) << "one position: a range without width";

  // Sites 0, 1 and 2 join the earlier site 2, so positions span 0 to 20 m and an image can be
  // drawn.
  AddSites(3);
  Open();
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  const std::vector<double> grid = project::TMGConfig.TMGGridX;
  ASSERT_FALSE(grid.empty());
  // UPDATE refuses the limits that Draw Image would refuse: the configuration and the image stay.
  const double wlMin = project::TMGConfig.WlMin, posMax = project::TMGConfig.PosMax;
  struct Case {
    int control;
    double value;
    const char* message;
  };
  // WLMIN 50 lies above WLMAX; ±1e308 lies outside ±1e9. Each refused UPDATE must keep the
  // configuration, and the following draw must give the same grid and keep the single image plot.
  for (const Case& c :
       {Case{TMGRAFPNL_WLMIN, 50.0, kTomoRangeText},  // above WLMAX
        Case{TMGRAFPNL_DMAX, 1e308, "The distance and wavelength limits must lie between -1e9 and 1e9."},
        Case{TMGRAFPNL_DMIN, -1e308, "The distance and wavelength limits must lie between -1e9 and 1e9."}}) {
    SCOPED_TRACE(c.value);
    SetupTMGConfig();
    zv::ui::SetCtrlVal(Panel(), c.control, c.value);
    popups.ExpectMessage(c.message);
    Press(TMGRAFPNL_UPDATE);
    EXPECT_EQ(project::TMGConfig.WlMin, wlMin);
    EXPECT_EQ(project::TMGConfig.PosMax, posMax);
    Press(TMGRAFPNL_DRAWTOMOGRAF);
    EXPECT_EQ(project::TMGConfig.TMGGridX, grid);
    EXPECT_EQ(Plots().size(), 1u);
  }
  // Limits that reach the configuration another way are refused by Draw Image alike.
  project::TMGConfig.PosMin = -1e308;
  // The limit is written into the configuration directly, bypassing UPDATE, so only the draw can
  // refuse it.
  popups.ExpectMessage("The distance and wavelength limits must lie between -1e9 and 1e9.");
  Press(TMGRAFPNL_DRAWTOMOGRAF);
  EXPECT_EQ(project::TMGConfig.TMGGridX, grid);
  EXPECT_EQ(Plots().size(), 1u) << "the last image stays";
}

TEST_F(TomographyView, PositionedCurvesOfASavedProjectReopenIntoTheView) {
  AddSites(3);
  const zv::test::TempDir folder;
  const std::filesystem::path file = folder / "line.da";
  // Encoded and written to a file, then the curves are freed, so everything the view shows
  // afterwards comes from reading that file.
  const fileio::ByteBuffer bytes = fileio::EncodeCurrentProject();
  std::string message;
  ASSERT_EQ(zv::files::ReplaceFile(file.string(), bytes, false, message), 0) << message;
  zv::project::FreeDispList(zv::project::DataBase->GDispList.get());
  ASSERT_EQ(fileio::OpenFileProc(file.string()), 0);
  Open();
  EXPECT_EQ(zv::test::ListItems(Panel(), TMGRAFPNL_LIST_INCLUDED),
            (Items{{"Site 0", 0}, {"Site 1", 1}, {"Site 2", 2}}));
  // DMAX 20 shows that the positions 0, 10 and 20 were stored and read back.
  EXPECT_EQ(Val(TMGRAFPNL_DMAX), 20.0);
}

}  // namespace
}  // namespace zv::analysis
