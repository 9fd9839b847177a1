// The masking group as the window reaches it: the fields and buttons of the analysis page with
// the pair drawn in window A.

#include "analysis/panels/mask_callbacks.h"

#include <gtest/gtest.h>

#include "analysis/panels/current_pair.h"
#include "analysis/panels/pair_analysis.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "project/resource/mscalepnl.h"
#include "tests/analysis/panels/pair_fixture.h"

namespace zv::analysis {
namespace {

using namespace zv::res;

class MaskingGroup : public PairAnalysisProgram {
 protected:
  void SetUp() override {
    PairAnalysisProgram::SetUp();
    key = AddMeasurement({"m", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});  // 2 Hz per line
    SetPureDelay(key, 0, 1, 20);
    ShowPairInWindowA("m", 0, 1);
    // The pair analysed, so that window A draws its record (looking alone makes none).
    project::PMeasInfo* record = nullptr;
    ASSERT_EQ(GetOrCreatePairRecord("ProjID", "m", 0, 1, record), 0);
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, 3);
    ASSERT_EQ(zv::app::DoPlotting(1), 0);
  }

  void Enter(double fi, double ff, int jumps) {
    zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_FREQINIT, fi);
    zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_FREQFINAL, ff);
    zv::ui::SetCtrlVal(Sasw(), SASW_MASKING_JUMPNO, jumps);
  }

  void Click(int control) {
    ASSERT_EQ(zv::ui::PostUserClick(Sasw(), control), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
  }

  int Masks() const { return zv::lists::ListNumItems(zv::project::DataBase->MaskingInfoList); }
  double Field(int control) const {
    double v = -1.0;
    zv::ui::GetCtrlVal(Sasw(), control, v);
    return v;
  }

  int key = 0;
};

TEST_F(MaskingGroup, NewUpdateDeleteAndResetWorkOnWindowAsPairAndTheUnwrappingFollows) {
  Enter(100.0, 140.0, 3);
  Click(SASW_MASKINGNEW);
  ASSERT_EQ(Masks(), 1);
  EXPECT_EQ(Field(SASW_MASKING_FREQFINAL), 0.0);          // fields cleared after a new mask
  EXPECT_EQ(FindPairRecord(key, 0, 1)->MaskFlag[60], 1);  // the redraw unwrapped with it

  // An overlapping mask is refused with a warning, and so is one that the measurement's band (up
  // to 512 Hz) cuts to an empty range, or a negative jump count that Update refuses too.
  struct Refused {
    double fi, ff;
    int jumps;
    const char* message;
  };
  for (const Refused& r : {Refused{130.0, 150.0, 1, "Invalid freqeuncy range !"},
                           Refused{600.0, 700.0, 1, "Please set both markers properly."},
                           Refused{200.0, 220.0, -3, "Please enter No. of jumps properly."}}) {
    SCOPED_TRACE(r.message);
    Enter(r.fi, r.ff, r.jumps);
    popups.ExpectMessage(r.message);
    Click(SASW_MASKINGNEW);
    EXPECT_EQ(Masks(), 1);
  }

  ASSERT_EQ(PickUpMasking(120.0), 0);
  Enter(90.0, 150.0, 4);
  Click(SASW_MASKINGUPDATE);
  const project::MaskingInfo& m = *zv::lists::ListGetItem(zv::project::DataBase->MaskingInfoList, 1);
  EXPECT_EQ(m.FreqInit, 90.0);
  EXPECT_EQ(m.JumpNo, 4);

  Click(SASW_MASKINGDEL);
  EXPECT_EQ(Masks(), 0);
  EXPECT_EQ(FindPairRecord(key, 0, 1)->MaskFlag[60], 0);

  Enter(10.0, 20.0, 0);
  Click(SASW_MASKINGNEW);
  Enter(30.0, 40.0, 0);
  Click(SASW_MASKINGNEW);
  ASSERT_EQ(PickUpMasking(15.0), 0);
  Click(SASW_MASKINGRESET);
  EXPECT_EQ(Masks(), 0);

  // Window B alone: every command is refused.
  zv::ui::SetCtrlVal(Sasw(), SASW_TRACE_ONOFF, 1);
  for (int control : {SASW_MASKINGNEW, SASW_MASKINGUPDATE, SASW_MASKINGDEL, SASW_MASKINGRESET}) {
    popups.ExpectMessage("Masking is enabled only on Window A.");
    Click(control);
  }
}

TEST_F(MaskingGroup, ARightClickOnAMaskFramesItOnTheCurveOfTheChosenPhase) {
  Enter(100.0, 140.0, 2);
  Click(SASW_MASKINGNEW);
  ASSERT_EQ(Masks(), 1);
  constexpr int kWidth = 400;
  zv::ui::SetCtrlAttribute(Sasw(), SASW_DISPLAY_A, zv::ui::Attr::PlotAreaWidth, kWidth);
  struct Case {
    int option;    // DISPCURV_OPTION: 1 enhanced, 2 backbone
    int original;  // the original phase's box
  };
  for (const Case c : {Case{2, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.option);
    zv::ui::SetCtrlVal(Sasw(), SASW_PHASE_ORIGINAL, c.original);
    ASSERT_EQ(zv::ui::PostUserValue(Sasw(), SASW_DISPCURV_OPTION, c.option), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();  // the phase option is stored and the page redrawn
    const zv::project::MeasDispInfo& a = *zv::project::MeasDispInfoA;
    const double f = 120.0;  // inside the mask
    const int mouseX = static_cast<int>((f - a.XMin[1]) / (a.XMax[1] - a.XMin[1]) * kWidth);
    zv::ui::SetRelativeMouseState(Sasw(), SASW_DISPLAY_A, mouseX, 10);
    zv::ui::CallCtrlCallback(Sasw(), SASW_DISPLAY_A, zv::ui::kEventRightClick);
    EXPECT_EQ(Field(SASW_MASKING_FREQINIT), 100.0);
    for (const auto& [cursor, line] : {std::pair{1, 50}, std::pair{2, 70}}) {  // 2 Hz per line
      int plot = 0, index = -1;
      ASSERT_EQ(zv::ui::GetGraphCursorIndex(Sasw(), SASW_DISPLAY_A, cursor, plot, index), zv::ui::kOk);
      EXPECT_EQ(plot, a.Plot[static_cast<std::size_t>(c.option)]) << "marker " << cursor;
      EXPECT_EQ(index, line) << "marker " << cursor;
    }
  }
}

TEST_F(MaskingGroup, TypedAndPickedMaskFrequenciesPutTheMarkersOnTheChosenPhaseAtLineFOverDf) {
  Enter(100.0, 140.0, 2);
  Click(SASW_MASKINGNEW);
  ASSERT_EQ(Masks(), 1);
  constexpr int kWidth = 400;
  zv::ui::SetCtrlAttribute(Sasw(), SASW_DISPLAY_A, zv::ui::Attr::PlotAreaWidth, kWidth);
  // A manual frequency range from 50 Hz: the curves still begin at 0 Hz.
  zv::ui::SetCtrlVal(Sasw(), SASW_AUTOSCALE_X, 0);
  ASSERT_EQ(zv::ui::CallCtrlCallback(Sasw(), SASW_AUTOSCALEBTN, zv::ui::kEventCommit), 0);
  const int scale = zv::project::PanelHandle(zv::project::kSlotMSCALEPNL);
  zv::ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_XMIN, 50.0);
  zv::ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_XMAX, 250.0);
  zv::ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_YMIN, -180.0);
  zv::ui::SetCtrlVal(scale, MSCALEPNL_AXISRANGE_YMAX, 180.0);
  ASSERT_EQ(zv::ui::CallCtrlCallback(scale, MSCALEPNL_OK, zv::ui::kEventCommit), 0);
  const zv::project::MeasDispInfo& a = *zv::project::MeasDispInfoA;
  ASSERT_EQ(a.XMin[1], 50.0);

  auto expectMarker = [&](int cursor, int plot, int line) {
    int on = 0, index = -1;
    ASSERT_EQ(zv::ui::GetGraphCursorIndex(Sasw(), SASW_DISPLAY_A, cursor, on, index), zv::ui::kOk);
    EXPECT_EQ(on, plot) << "marker " << cursor;
    EXPECT_EQ(index, line) << "marker " << cursor;  // 2 Hz per line
  };
  for (int option : {1, 2}) {  // DISPCURV_OPTION: enhanced, backbone
    SCOPED_TRACE(option);
    ASSERT_EQ(zv::ui::PostUserValue(Sasw(), SASW_DISPCURV_OPTION, option), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();  // the phase option is stored and the page redrawn
    const int chosen = a.Plot[static_cast<std::size_t>(option)];

    // A right click at 120 Hz picks the mask and frames it at lines 100/2 and 140/2.
    const int mouseX = static_cast<int>((120.0 - a.XMin[1]) / (a.XMax[1] - a.XMin[1]) * kWidth);
    zv::ui::SetRelativeMouseState(Sasw(), SASW_DISPLAY_A, mouseX, 10);
    zv::ui::CallCtrlCallback(Sasw(), SASW_DISPLAY_A, zv::ui::kEventRightClick);
    ASSERT_EQ(Field(SASW_MASKING_FREQINIT), 100.0);
    expectMarker(1, chosen, 50);
    expectMarker(2, chosen, 70);

    // Typed frequencies go to the same curve, at lines trunc(111 / 2) and trunc(131 / 2).
    ASSERT_EQ(zv::ui::PostUserValue(Sasw(), SASW_MASKING_FREQINIT, 111.0), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserValue(Sasw(), SASW_MASKING_FREQFINAL, 131.0), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
    expectMarker(1, chosen, 55);
    expectMarker(2, chosen, 65);
  }
}

TEST_F(MaskingGroup, DualMarkersFollowTheFrequencyFieldsOnTheCurve) {
  zv::app::TurnOnDualMarkers(0);
  ASSERT_EQ(zv::app::DoPlotting(1), 0);
  ASSERT_EQ(zv::ui::PostUserValue(Sasw(), SASW_MASKING_FREQINIT, 51.0), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  double x = 0.0, y = 0.0;
  zv::ui::GetGraphCursor(Sasw(), SASW_DISPLAY_A, 1, x, y);
  // Line trunc(51 / 2) = 25; the snapping marker sits on that point at 50 Hz.
  EXPECT_DOUBLE_EQ(x, 50.0);
  EXPECT_DOUBLE_EQ(y, FindPairRecord(key, 0, 1)->PhaseWrapped[25]);
  // The final marker is cut to the axis; the field keeps what was entered.
  ASSERT_EQ(zv::ui::PostUserValue(Sasw(), SASW_MASKING_FREQFINAL, 1e6), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  zv::ui::ScaleMode mode{};
  double min = 0.0, max = 0.0;
  zv::ui::GetAxisScalingMode(Sasw(), SASW_DISPLAY_A, zv::ui::Axis::X, mode, min, max);
  zv::ui::GetGraphCursor(Sasw(), SASW_DISPLAY_A, 2, x, y);
  EXPECT_LE(x, max);
  EXPECT_GT(x, max - 2.0);
  EXPECT_EQ(Field(SASW_MASKING_FREQFINAL), 1e6);

  MarkersOff();
  int markers = -1;
  zv::ui::GetCtrlVal(Sasw(), SASW_MARKERS_ONOFF, markers);
  EXPECT_EQ(markers, 0);
  EXPECT_EQ(zv::project::MeasDispInfoA->Markers, 0);
  EXPECT_EQ(Field(SASW_MASKING_FREQINIT), 0.0);
}

TEST_F(MaskingGroup, MasksAreBoundedByTheMeasurementsBandWhateverWindowAShows) {
  auto mask = [](int position) -> const project::MaskingInfo& {
    return *zv::lists::ListGetItem(zv::project::DataBase->MaskingInfoList, position);
  };
  // Window A's x axis: seconds on the time types, Hz up to the band's end (512 Hz) on the others.
  for (int type : {zv::project::kTimeTrace, zv::project::kImpulseResponse, zv::project::kFreqRespPhase}) {
    SCOPED_TRACE(zv::project::kDisplayTypeLabels[static_cast<std::size_t>(type)]);
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, type);
    ASSERT_EQ(zv::app::DoPlotting(1), 0);
    Enter(0.5, 80.0, 0);
    Click(SASW_MASKINGNEW);
    ASSERT_EQ(Masks(), 1);
    EXPECT_EQ(mask(1).FreqInit, 0.5);
    EXPECT_EQ(mask(1).FreqFinal, 80.0);

    // Beyond the band: the final frequency is cut to its end and written back in Hz.
    Enter(600.0, 700.0, 0);
    popups.ExpectMessage("Please set both markers properly.");
    Click(SASW_MASKINGNEW);
    EXPECT_EQ(Masks(), 1);
    EXPECT_EQ(Field(SASW_MASKING_FREQFINAL), 512.0);
    ASSERT_EQ(PickUpMasking(40.0), 0);
    Enter(0.5, 1000.0, 1);
    Click(SASW_MASKINGUPDATE);
    EXPECT_EQ(mask(1).FreqFinal, 512.0);

    ASSERT_EQ(PickUpMasking(40.0), 0);
    Click(SASW_MASKINGRESET);
    ASSERT_EQ(Masks(), 0);
  }
}

TEST_F(MaskingGroup, MarkersOnATimeDisplayLeaveTheFrequencyFields) {
  zv::app::TurnOnDualMarkers(0);
  for (int type : {zv::project::kTimeTrace, zv::project::kImpulseResponse}) {
    SCOPED_TRACE(zv::project::kDisplayTypeLabels[static_cast<std::size_t>(type)]);
    zv::ui::SetCtrlVal(Sasw(), SASW_DISPATYPE, type);
    ASSERT_EQ(zv::app::DoPlotting(1), 0);
    const zv::ui::ControlModel* graph = zv::ui::InspectCtrl(Sasw(), SASW_DISPLAY_A);
    const zv::ui::PlotModel* curve = nullptr;
    for (const zv::ui::PlotModel& p : graph->graph.plots)
      if (p.kind == zv::ui::PlotKind::Curve && curve == nullptr) curve = &p;
    ASSERT_NE(curve, nullptr);
    ASSERT_GT(curve->x.size(), 8u);
    Enter(10.0, 20.0, 0);
    for (const auto& [cursor, point] : {std::pair{2, 8}, std::pair{1, 2}}) {
      ASSERT_EQ(zv::ui::PostUserCursorMove(Sasw(), SASW_DISPLAY_A, cursor,
                                           curve->x[static_cast<std::size_t>(point)],
                                           curve->y[static_cast<std::size_t>(point)]),
                zv::ui::kOk);
      zv::ui::ProcessSystemEvents();
    }
    EXPECT_EQ(Field(SASW_MASKING_FREQINIT), 10.0);
    EXPECT_EQ(Field(SASW_MASKING_FREQFINAL), 20.0);

    // A typed frequency has no point on a time curve: the marker stays where it is.
    int plot = 0, before = -1, after = -1;
    ASSERT_EQ(zv::ui::GetGraphCursorIndex(Sasw(), SASW_DISPLAY_A, 2, plot, before), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserValue(Sasw(), SASW_MASKING_FREQFINAL, 6.0), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
    ASSERT_EQ(zv::ui::GetGraphCursorIndex(Sasw(), SASW_DISPLAY_A, 2, plot, after), zv::ui::kOk);
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace zv::analysis
