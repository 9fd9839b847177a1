/*
 * Tests for the page that draws measured dispersion curves together with forward-model and
 * theoretical ones. The fixture gives the handles of the page and its axis dialog and reads back
 * the page's graph model. `Curves()` fills one measurement with pairs and gives both curve records
 * global and array curves. Each test first sets the page's rings or the axis settings in
 * `EXDTHDScale`. It then runs a control callback or `ExdThdCurvPlot` directly and checks the plot
 * count, the colours taken from the shared cycle, the stored axis limits or the dialog's verdict.
 */
#include "modeling/panels/exdthd_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "analysis/rep/curve_view.h"
#include "app/main_window.h"
#include "project/resource/exd_scale.h"
#include "project/resource/exdthd.h"
#include "modeling/records/exdthd_scale.h"
#include "modeling/records/fmodel_record.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "platform/ui/model.h"
#include "tests/analysis/panels/dispersion_fixture.h"

namespace zv::model {
namespace {

using namespace zv::res;
namespace ui = zv::ui;

// Handles are looked up on every call, so each helper always reads the live page and the live
// dialog.
class ExdThdGraph : public zv::test::DispersionProject {
 protected:
  int Page() const { return zv::project::PanelHandle(zv::project::kSlotEXDTHD); }
  int Dialog() const { return zv::project::PanelHandle(zv::project::kSlotEXD_SCALE); }
  // The inspected graph model is what the tests count. `Plots()` below is its number of plots, the
  // figure every case compares.
  const ui::GraphModel& Graph() const { return ui::InspectCtrl(Page(), EXDTHD_GRAPH)->graph; }
  int Plots() const { return static_cast<int>(Graph().plots.size()); }
  // Returns the callback's status; the tests expect 0 from every page control.
  int Call(int control, int event) { return ui::CallCtrlCallback(Page(), control, event); }
  // Starts at -1, so a control whose index cannot be read shows up as -1 rather than as a valid
  // position.
  int Index(int control) const {
    int i = -1;
    ui::GetCtrlIndex(Page(), control, i);
    return i;
  }

  /// Two included pairs with points, an excluded one listed first; FModelParam holds a global
  /// curve and two array curves of three points, TheoDispInfo two theoretical array curves.
  void Curves() {
    // Receivers at 2, 4 and 8. The key links the pairs added below to this measurement.
    const int key = AddMeasurement("mA", {2.0, 4.0, 8.0});
    // The trailing 0 is what excludes this first pair; later, `Pair(1)` is expected never to take
    // a colour or a plot.
    AddPair(key, 0, 2, 5.0, 20.0, 0);
    AddPair(key, 0, 1);
    // The 80 here is the top of the range that the automatic-range test expects to cover with a
    // 20% margin (1.2 × 80 = 96).
    AddPair(key, 1, 2, 10.0, 80.0);
    // Both records get the same array layout, so the theoretical record also has two curves of
    // three points to draw.
    for (FModelRecord* r : {FModelParam.get(), TheoDispInfo.get()}) {
      r->dispCurvType = 2;
      r->nDispCurves = 2;
      r->nDispPoints = 3;
      // The capacities are grown before any index is written. The array data takes 3 points × 2
      // curves = 6 entries.
      GrowPointCapacity(*r, 3);
      GrowArrayDataCapacity(*r, 6);
      for (int p = 0; p < 3; ++p) {
        // Frequencies 10, 20 and 30.
        r->xArray[static_cast<std::size_t>(p)] = 10.0 * (p + 1);
        for (int c = 0; c < 2; ++c) {
          // The storage is point-major, with the curves of one point side by side. For example, p
          // = 1 and c = 1 give index 3 and velocity 211.
          r->velocityA[static_cast<std::size_t>(p * 2 + c)] = 200.0 + 10.0 * p + c;
          // Wavelength is velocity over frequency, so index 3 holds 211 / 20 = 10.55.
          r->wavelengthA[static_cast<std::size_t>(p * 2 + c)] = (200.0 + 10.0 * p + c) / (10.0 * (p + 1));
        }
      }
    }
    FModelRecord& f = *FModelParam;
    // The global curve has only two points. The third entry of each vector lies past
    // `nDispPointsG` and is left at 0.
    f.nDispPointsG = 2;
    GrowPointCapacity(f, 2);
    f.velocityG = {300.0, 250.0, 0.0};
    f.frequencyG = {5.0, 50.0, 0.0};
    f.wavelengthG = {60.0, 5.0, 0.0};
    // The ring values are 0 and 1. The cases below also use -1 and -2, which no item carries.
    ui::InsertListItem(Page(), EXDTHD_THDTYPE, -1, "Theoretical [1:2]", 0);
    ui::InsertListItem(Page(), EXDTHD_THDTYPE, -1, "Theoretical [2:3]", 1);
    ui::InsertListItem(Page(), EXDTHD_ARRAYDISPID, -1, "Array R. [1:2]", 0);
    ui::InsertListItem(Page(), EXDTHD_ARRAYDISPID, -1, "Array R. [2:3]", 1);
  }
};

TEST_F(ExdThdGraph, TheRingsChooseWhichCurvesAreDrawn) {
  Curves();
  struct Case {
    int exdType, arrayId, thdType, plots;
  };
  // Read across the cases: thdType -2 adds no plot, -1 adds both theoretical curves (0 → 2, 5 → 4)
  // and a ring value adds one. Choosing an arrayId drops one plot from the face with none chosen
  // ({3, 1} 3 against 4; {5, 0} 1 against 2). The excluded pair never counts.
  const Case cases[] = {
      {0, -1, -2, 0}, {1, -1, -2, 2}, {2, -1, -2, 3}, {3, -1, -2, 4}, {3, 1, -2, 3},  {4, -1, -2, 1},
      {5, -1, -2, 2}, {5, 0, -2, 1},  {0, -1, -1, 2}, {0, -1, 1, 1},  {5, -1, -1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exdType << " " << c.arrayId << " " << c.thdType);
    ui::SetCtrlVal(Page(), EXDTHD_EXDTYPE, c.exdType);
    ui::SetCtrlVal(Page(), EXDTHD_ARRAYDISPID, c.arrayId);
    ui::SetCtrlVal(Page(), EXDTHD_THDTYPE, c.thdType);
    // Only the type ring's commit is fired; the redraw must pick up all three values that were
    // just set.
    EXPECT_EQ(Call(EXDTHD_EXDTYPE, ui::kEventCommit), 0);
    EXPECT_EQ(Plots(), c.plots);
  }
}

TEST_F(ExdThdGraph, PairsTakeTheirColoursFromTheSharedCycleOnceAndKeepThem) {
  Curves();
  // Starting at -1, the first pair given a colour takes 0 and the second takes 1.
  project::CurveColorCounter = -1;
  ui::SetCtrlVal(Page(), EXDTHD_EXDTYPE, 1);
  ui::SetCtrlVal(Page(), EXDTHD_THDTYPE, -2);
  ASSERT_EQ(ExdThdCurvPlot(), 0);
  EXPECT_EQ(Pair(1).Color, -1) << "the excluded pair takes no colour";
  EXPECT_EQ(Pair(2).Color, 0);
  EXPECT_EQ(Pair(3).Color, 1);
  ASSERT_EQ(Plots(), 2);
  // A plot's colour is the table entry at its pair's colour index.
  EXPECT_EQ(Graph().plots[0].color, project::CurveColorTable[0]);
  EXPECT_EQ(Graph().plots[1].color, project::CurveColorTable[1]);
  ASSERT_EQ(ExdThdCurvPlot(), 0);
  // The second redraw hands out no new colour, because pairs that already have one keep it.
  EXPECT_EQ(project::CurveColorCounter, 1) << "colours given stay with their pairs";
  // With only the representative curves shown, a new pair still takes its colour.
  Pair(3).Color = -1;
  // Face 4 draws only the global curve, yet pair 3, whose colour was cleared, is still given the
  // next colour, 2.
  ui::SetCtrlVal(Page(), EXDTHD_EXDTYPE, 4);
  ASSERT_EQ(ExdThdCurvPlot(), 0);
  EXPECT_EQ(Pair(3).Color, 2);
  // A cycle above 18 starts again at 0 before the redraw.
  project::CurveColorCounter = 19;
  // Every pair already has a colour here, so the reset to 0 is the only change the redraw makes to
  // the counter.
  ASSERT_EQ(ExdThdCurvPlot(), 0);
  EXPECT_EQ(project::CurveColorCounter, 0);
}

TEST_F(ExdThdGraph, AutomaticRangesCoverHiddenCurvesAndAreKeptPerQuantity) {
  Curves();
  project::DispAxisSettings& s = *EXDTHDScale;
  // Only the global curve is shown; the composite curves (up to 80 Hz) still set the range.
  ui::SetCtrlVal(Page(), EXDTHD_EXDTYPE, 4);
  ui::SetCtrlVal(Page(), EXDTHD_THDTYPE, -2);
  // With XType 1 the frequency limits in slot 1 are the ones computed. Slot 2 holds the wavelength
  // limits and is preset here to show that it is left alone.
  s.XType = 1;
  s.XLinLog = 0;
  s.XAutoScale = 1;
  s.YLinLog = 0;
  s.YAutoScale = 1;
  s.XMin[2] = 3.0;
  s.XMax[2] = 30.0;
  ASSERT_EQ(ExdThdCurvPlot(), 0);
  EXPECT_EQ(Plots(), 1);
  // The frequency range must reach the 80 Hz of the hidden pair curves plus the 20% margin,
  // although only the 50 Hz global curve is drawn.
  EXPECT_GE(s.XMax[1], 1.2 * 80.0);
  EXPECT_EQ(s.XMin[1], 0.0) << "a linear automatic axis starts at 0";
  EXPECT_EQ(s.YMin[0], 0.0);
  EXPECT_EQ(s.XMin[2], 3.0) << "the wavelength's limits stay as they were";
  EXPECT_EQ(s.XMax[2], 30.0);
  ui::ScaleMode mode{};
  double lo = 0.0, hi = 0.0;
  // The computed range is given to the graph as fixed limits, so the graph reports Manual with the
  // same maximum.
  ui::GetAxisScalingMode(Page(), EXDTHD_GRAPH, ui::Axis::X, mode, lo, hi);
  EXPECT_EQ(mode, ui::ScaleMode::Manual);
  EXPECT_EQ(hi, s.XMax[1]);
}

TEST_F(ExdThdGraph, ALogAxisSkipsZeroValuesAndKeepsItsLimitsWithoutPositiveOnes) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 1;
  f.nDispPointsG = 3;
  GrowPointCapacity(f, 3);
  f.velocityG = {200.0, 210.0, 220.0};
  // On the log axis the 0 Hz point has to be skipped. The minimum then comes from 10 and must lie
  // in (0, 10], and the maximum must reach 40.
  f.frequencyG = {0.0, 10.0, 40.0};
  f.wavelengthG = {0.0, 21.0, 5.5};
  TheoDispInfo->dispCurvType = 1;
  // The theoretical record brings no global points, so only the forward-model curve sets the
  // range.
  TheoDispInfo->nDispPointsG = 0;
  project::DispAxisSettings& s = *EXDTHDScale;
  s.XType = 1;
  s.XLinLog = 1;
  s.XAutoScale = 1;
  ui::SetCtrlVal(Page(), EXDTHD_EXDTYPE, 4);
  ASSERT_EQ(ExdThdCurvPlot(), 0);
  EXPECT_GT(s.XMin[1], 0.0);
  EXPECT_LE(s.XMin[1], 10.0);
  EXPECT_GE(s.XMax[1], 40.0);
  // No positive frequency at all: the stored limits stay.
  f.frequencyG = {0.0, 0.0, 0.0};
  s.XMin[1] = 3.0;
  s.XMax[1] = 30.0;
  ASSERT_EQ(ExdThdCurvPlot(), 0);
  EXPECT_EQ(s.XMin[1], 3.0);
  EXPECT_EQ(s.XMax[1], 30.0);
}

TEST_F(ExdThdGraph, TheAxisDialogRefusesRangesTheAxisCannotShowAsTheDispersionPageDoes) {
  project::DispAxisSettings& s = *EXDTHDScale;
  s.XMin[2] = 1.0;
  s.XMax[2] = 100.0;
  // A double-click on the graph opens the axis dialog filled from the stored settings. 100.0 is
  // shown as the text "100".
  ASSERT_EQ(Call(EXDTHD_GRAPH, ui::kEventLeftDoubleClick), 0);
  std::string text;
  ui::GetCtrlVal(Dialog(), EXD_SCALE_DSP_XMAX, text);
  EXPECT_EQ(text, "100");
  struct Case {
    const char* name;
    int log;
    double lo, hi;
    const char* refusal;  ///< nullptr: stored
  };
  // An empty or reversed range is refused on either scale. A log axis is also refused from 0; 2 to
  // 50 is accepted.
  const Case cases[] = {
      {"linear range", 0, -5.0, 50.0, nullptr},
      {"empty range", 0, 50.0, 50.0, "The X axis minimum must be below its maximum."},
      {"reversed range", 0, 60.0, 50.0, "The X axis minimum must be below its maximum."},
      {"log range from 0", 1, 0.0, 50.0, "The minimum of the logarithmic X axis must be above 0."},
      {"log range", 1, 2.0, 50.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case restores a linear 1 to 100 range first, so a refused case leaves exactly these
    // values to check.
    s.XMin[2] = 1.0;
    s.XMax[2] = 100.0;
    s.XLinLog = 0;
    ASSERT_EQ(Call(EXDTHD_GRAPH, ui::kEventLeftDoubleClick), 0);
    // Display type 2 makes the dialog edit the wavelength limits in slot 2.
    ui::SetCtrlVal(Dialog(), EXD_SCALE_XDISPLAY_TYPE, 2);
    ui::SetCtrlVal(Dialog(), EXD_SCALE_DSP_XLINEARLOG, c.log);
    ui::SetCtrlVal(Dialog(), EXD_SCALE_DSP_XAUTOSCALE, 0);
    ui::SetCtrlVal(Dialog(), EXD_SCALE_DSP_XMIN_NEW, c.lo);
    ui::SetCtrlVal(Dialog(), EXD_SCALE_DSP_XMAX_NEW, c.hi);
    // Every popup is scripted; the refusal message must be expected before OK is pressed.
    if (c.refusal != nullptr) popups.ExpectMessage(c.refusal);
    // OK returns -1 when it refuses and 0 when it stores the range.
    EXPECT_EQ(ui::CallCtrlCallback(Dialog(), EXD_SCALE_OK, ui::kEventCommit), c.refusal != nullptr ? -1 : 0);
    // A refusal leaves the settings as they were and the dialog open for correction.
    EXPECT_EQ(s.XLinLog, c.refusal != nullptr ? 0 : c.log);
    EXPECT_EQ(s.XMin[2], c.refusal != nullptr ? 1.0 : c.lo);
    EXPECT_EQ(s.XMax[2], c.refusal != nullptr ? 100.0 : c.hi);
    int visible = 0;
    ui::GetPanelAttribute(Dialog(), ui::Attr::Visible, visible);
    // A refused dialog stays visible; an accepted one closes.
    EXPECT_EQ(visible, c.refusal != nullptr ? 1 : 0);
  }
}

TEST_F(ExdThdGraph, TheColourAndMarkerRingsServeTheChosenRecord) {
  // A fresh program: theoretical curves colour 0 and marker 11, experimental 2 and 12.
  for (const auto& [which, color, marker] : {std::tuple{2, 0, 11}, std::tuple{1, 2, 12}}) {
    // Value 2 picks the theoretical record and 1 the forward-model record. Each commit loads that
    // record's colour and marker into the two rings.
    ui::SetCtrlVal(Page(), EXDTHD_SELDISPCURV, which);
    ASSERT_EQ(Call(EXDTHD_SELDISPCURV, ui::kEventCommit), 0);
    EXPECT_EQ(Index(EXDTHD_COLOR), color);
    EXPECT_EQ(Index(EXDTHD_MARKER), marker);
  }
  // The loop ended on value 1, so these edits belong to the forward-model record and the
  // theoretical colour stays 0. Colour reacts to a value change; marker reacts to a commit.
  ui::SetCtrlIndex(Page(), EXDTHD_COLOR, 5);
  ASSERT_EQ(Call(EXDTHD_COLOR, ui::kEventValueChanged), 0);
  ui::SetCtrlIndex(Page(), EXDTHD_MARKER, 3);
  ASSERT_EQ(Call(EXDTHD_MARKER, ui::kEventCommit), 0);
  EXPECT_EQ(FModelParam->plotColor, 5);
  EXPECT_EQ(FModelParam->plotMarker, 3);
  EXPECT_EQ(TheoDispInfo->plotColor, 0);
}

TEST_F(ExdThdGraph, SwitchingThePageFaceRedrawsTheGraph) {
  Curves();
  ui::SetCtrlVal(Page(), EXDTHD_EXDTYPE, 1);
  // Plot -1 deletes every plot, so the four expected plots can only come from the redraw of the
  // face switch.
  ui::DeleteGraphPlot(Page(), EXDTHD_GRAPH, -1);
  zv::app::UpdateWindowFace(1);
  EXPECT_EQ(Plots(), 2 + 2);
}

}  // namespace
}  // namespace zv::model
