#include "analysis/panels/pair_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/panels/pair_analysis.h"
#include "app/batch.h"
#include "app/display_controls.h"
#include "app/display_windows.h"
#include "project/resource/measpanel.h"
#include "project/resource/irfsetpnl.h"
#include "platform/ui/model.h"
#include "project/text_format.h"
#include "tests/analysis/panels/pair_fixture.h"
#include "tests/util/test_util.h"

namespace zv::analysis {
namespace {

class PairDisplay : public PairAnalysisProgram {};

// Looking at a pair adds no record: a pair without one is drawn from a record made for the
// drawing alone; the analysis makes the record, which each drawing then refreshes.
TEST_F(PairDisplay, ADrawingAddsNoRecordAndRefreshesThePairsRecord) {
  const int key = AddMeasurement({"m", 2, 64, 1.0 / 256.0, {3.0, 5.0}, 0.0});
  SetPureDelay(key, 0, 1, 4);
  ShowPairInWindowA("m", 0, 1);
  std::unique_ptr<project::PMeasInfo> scratch;
  project::PMeasInfo* drawn = PairRecordForDisplay("ProjID", "m", 0, 1, scratch);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn, scratch.get());
  EXPECT_NEAR(drawn->IrRe[4], 1.0, 1e-12);
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList), 0);

  project::PMeasInfo* first = nullptr;
  ASSERT_EQ(GetOrCreatePairRecord("ProjID", "m", 0, 1, first), 0);
  first->IrfParam.SmT2 = 0.0042;
  SetPureDelay(key, 0, 1, 6);
  std::unique_ptr<project::PMeasInfo> none;
  EXPECT_EQ(PairRecordForDisplay("ProjID", "m", 0, 1, none), first);
  EXPECT_EQ(none, nullptr);
  EXPECT_NEAR(first->IrRe[6], 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(first->IrfParam.SmT2, 0.0042);
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList), 1);
  EXPECT_EQ(PairRecordForDisplay("ProjID", "m", 0, 2, none), nullptr);  // channel beyond the count
}

TEST_F(PairDisplay, CurvesComeFromTheRecordsArraysAndTheChosenPhaseIsAlwaysDrawn) {
  project::PMeasInfo r;
  project::SetupPairMeasArrays(r, 4);
  for (std::size_t i = 0; i < 8; ++i) {
    r.PhaseWrapped[i] = 10.0 + static_cast<double>(i);
    r.SmMag[i] = 20.0 + static_cast<double>(i);
    r.BBIrRe[i] = 30.0 + static_cast<double>(i);
  }
  std::vector<double> y(10, -1.0);
  PairCurve(r, 3, 0, 2, 5, y.data());  // band from line 2: line 2 + k at point k
  EXPECT_EQ(y, (std::vector<double>{12, 13, 14, 15, 16, -1, -1, -1, -1, -1}));
  PairCurve(r, 4, 1, 0, 3, y.data());
  EXPECT_EQ(y[2], 22.0);
  PairCurve(r, 9, 2, 5, 10, y.data());  // impulse responses start at sample 0; beyond 8 samples: 0
  EXPECT_EQ(y, (std::vector<double>{30, 31, 32, 33, 34, 35, 36, 37, 0, 0}));
  PairCurve(r, 5, 0, 0, 10, y.data());
  EXPECT_EQ(y[0], 30.0);

  zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_PHASE_ORIGINAL, 0);
  zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_PHASE_ENHANCED, 1);
  r.PhaseOption = 2;
  EXPECT_EQ(PairCurveSwitches(r), (std::array<int, 3>{0, 1, 1}));
}

TEST_F(PairDisplay, TheIrfPanelAndThePhaseRingFollowWindowAsPair) {
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  project::PMeasInfo r;
  r.IrfParam = {0, 0.0, 0.0, 0.01, 0.02, 0.1, 0.2, 0.0, 0.04, 0.1, 0.5};
  r.PhaseOption = 1;
  r.ChA = 1;
  r.ChB = 3;
  FollowPairOnIrfPanel(r, "m", 2.0, 0.5);
  // The panel names the pair whose windows it shows.
  std::string text;
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_MEASID, text);
  EXPECT_EQ(text, "m");
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_RECORDLENGTH, text);
  EXPECT_EQ(text, "* Total record length = 0.5");
  int channel = 0;
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_REFCHNL, channel);
  EXPECT_EQ(channel, 2);
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_DSPCHNL, channel);
  EXPECT_EQ(channel, 4);
  double v = 0.0;
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_SMIRF_V2, v);
  EXPECT_DOUBLE_EQ(v, 50.0);
  zv::ui::SetCtrlVal(irf, zv::res::IRFSETPNL_SMIRF_V1, 250000.0);
  FollowPairOnIrfPanel(r, "m", 2.0, 0.5);  // a time of 0 leaves its velocity as shown
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_SMIRF_V1, v);
  EXPECT_DOUBLE_EQ(v, 250000.0);
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_SMIRF_T4, v);
  EXPECT_DOUBLE_EQ(v, 0.5);
  int option = 0;
  zv::ui::GetCtrlVal(Sasw(), zv::res::SASW_DISPCURV_OPTION, option);
  EXPECT_EQ(option, 1);
  // Both windows' velocities follow the spacing, whatever the mode, so that OK keeps the times.
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_BBIRF_V4, v);
  EXPECT_DOUBLE_EQ(v, 10.0);
  r.IrfParam.IRFMODE = 1;
  FollowPairOnIrfPanel(r, "m", 4.0, 0.5);
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_BBIRF_V4, v);
  EXPECT_DOUBLE_EQ(v, 20.0);
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_SMIRF_V2, v);
  EXPECT_DOUBLE_EQ(v, 100.0);
  int mode = 0;
  zv::ui::GetCtrlVal(irf, zv::res::IRFSETPNL_IRFMODE, mode);
  EXPECT_EQ(mode, 1);
}

TEST_F(PairDisplay, TheAnalysisPageDrawsThePairCurvesWhoseBoxesAreOnOverTheMasks) {
  const int key = AddMeasurement({"m", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});
  SetPureDelay(key, 0, 1, 20);
  zv::lists::ListInsertItem(
      zv::project::DataBase->MaskingInfoList,
      std::make_unique<project::MaskingInfo>(project::MaskingInfo{key, 0, 1, 100.0, 140.0, 2, 0, 0}),
      zv::lists::kEndOfList);
  ShowPairInWindowA("m", 0, 1);
  zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPATYPE, 3);
  zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_PHASE_BACKBONE, 1);
  ASSERT_EQ(zv::app::DoPlotting(1), 0);
  const auto plots = [this] {
    std::vector<const zv::ui::PlotModel*> curves, bands;
    for (const zv::ui::PlotModel& p : zv::ui::InspectCtrl(Sasw(), zv::res::SASW_DISPLAY_A)->graph.plots)
      (p.kind == zv::ui::PlotKind::Curve ? curves : bands).push_back(&p);
    return std::pair{curves, bands};
  };
  auto [curves, bands] = plots();
  ASSERT_EQ(curves.size(), 2u);  // original and backbone
  EXPECT_EQ(curves[0]->color, 0x0000FF);
  EXPECT_EQ(curves[1]->color, 0x800000);
  ASSERT_EQ(bands.size(), 1u);
  // Drawn as the pair's analysis makes its record, which the drawing did not add.
  EXPECT_EQ(FindPairRecord(key, 0, 1), nullptr);
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(GetOrCreatePairRecord("ProjID", "m", 0, 1, r), 0);
  EXPECT_DOUBLE_EQ(curves[1]->y[30], r->BBPhaseWrapped[30]);
  EXPECT_EQ(r->MaskFlag[60], 1);  // the mask took effect in the drawing's unwrapping

  // The second drawing finds the record: the IRF panel follows window A's pair.
  zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPCURV_OPTION, 2);
  ASSERT_EQ(zv::app::DoPlotting(1), 0);
  int option = -1;
  zv::ui::GetCtrlVal(Sasw(), zv::res::SASW_DISPCURV_OPTION, option);
  EXPECT_EQ(option, r->PhaseOption);
  double t4 = 0.0;
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotIRFSETPNL), zv::res::IRFSETPNL_SMIRF_T4, t4);
  EXPECT_DOUBLE_EQ(t4, r->IrfParam.SmT4);

  // A pair the data cannot support draws nothing and fails.
  zv::project::MeasSetup* ms = nullptr;
  zv::project::FindFirstByKey(zv::project::DataBase->MeasList.get(), key, ms);
  ms->recLoc.clear();
  int resultA = 0;
  zv::app::DoPlotting(1, 0, 0, 0, 0, 0, 0, 0, &resultA);
  EXPECT_EQ(resultA, -1);
}

TEST_F(PairDisplay, ASpectrumImportedFromAbove0HzShowsTheSamePhaseOnBothPages) {
  // A delay of 4 ms from 5 to 200 Hz: the phase is -1.44 degrees per hertz.
  constexpr double kDelay = 0.004;
  zv::test::TempDir temp;
  std::string rows;
  for (int k = 0; k <= 390; ++k) {
    const double f = 5.0 + 0.5 * k;
    rows += zv::project::Printf("%.17g %.17g %.17g\n", f, std::cos(2.0 * M_PI * f * kDelay),
                                -std::sin(2.0 * M_PI * f * kDelay));
  }
  zv::test::WriteFileBytes(temp / "late.hyx", rows);
  const zv::project::CommandResult imported =
      zv::app::RunBatchCommand({zv::project::kBatchImport, {(temp / "late").string(), "late", "2", "4"}, 1});
  ASSERT_EQ(imported.status, zv::project::CommandStatus::Succeeded) << imported.text;

  // The phase of the blue curve (the only curve, or the original phase) at f.
  const auto phaseAt = [](int panel, int control, double f) {
    const zv::ui::ControlModel* graph = zv::ui::InspectCtrl(panel, control);
    for (const zv::ui::PlotModel& p : graph->graph.plots)
      if (p.kind == zv::ui::PlotKind::Curve && p.color == 0x0000FF)
        for (std::size_t i = 0; i < p.x.size(); ++i)
          if (std::fabs(p.x[i] - f) < 1e-9) return p.y[i];
    ADD_FAILURE() << "no point at " << f << " Hz";
    return 0.0;
  };
  const int meas = zv::project::PanelHandle(zv::project::kSlotMEASPANEL);
  ShowPairInWindowA("late", 0, 1);
  ASSERT_EQ(zv::app::DoPlotting(zv::project::kMeasurementPage, 1, 0, 0, 1, 1, 3, 3), 0);
  ASSERT_EQ(zv::app::DoPlotting(zv::project::kAnalysisPage, 1, 0, 0, 1, 1, 3, 3), 0);
  for (const double f : {10.0, 50.0, 100.0}) {
    SCOPED_TRACE(f);
    EXPECT_NEAR(phaseAt(meas, zv::res::MEASPANEL_DISPLAY_A, f), -1.44 * f, 1e-6);
    EXPECT_NEAR(phaseAt(Sasw(), zv::res::SASW_DISPLAY_A, f), -1.44 * f, 1e-6);
  }
}

}  // namespace
}  // namespace zv::analysis
