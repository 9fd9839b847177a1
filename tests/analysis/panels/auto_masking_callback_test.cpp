// The Auto button of the masking group and the map refresh of the IRF panel's OK and APPLY, on a
// pure delay: cross powers G_A = 1 and G_B(i) = exp(-j 2 pi i m / N) give a backbone phase of
// exactly 360 f tau, so every mask's jump count has a known answer.

#include "analysis/panels/auto_masking_callback.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

#include "analysis/gabor/gabor_maps.h"
#include "analysis/panels/gabor_panel.h"
#include "analysis/panels/irf_panel.h"
#include "analysis/panels/mask_editor.h"
#include "project/database.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/sasw.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/analysis/panels/pair_fixture.h"

namespace zv::analysis {
namespace {

using namespace zv::res;

// L = 256 lines of 2 Hz (dt = 1/1024 s, record R = 511/1024 s); receivers 5 apart, a delay of 20
// samples (tau = 0.0195 s, 256 per second) inside both velocity windows of the geotechnical site.
constexpr int kLines = 256;
constexpr double kDt = 1.0 / 1024.0;
constexpr double kDf = 2.0;
constexpr int kDelay = 20;
constexpr double kTau = kDelay * kDt;
constexpr double kRecord = 511.0 * kDt;
constexpr char kRangeQuestion[] = "Need to recalculate Gabor spectrum. Allow to do it ?";

int Commit(zv::ui::CtrlCallback callback, int panel) {
  return callback(panel, 0, zv::ui::kEventCommit, nullptr, 0, 0);
}

// The jump count of the true backbone phase 360 f tau at a line.
int TrueJumps(int line) {
  const double v = 360.0 * line * kDf * kTau;
  return v >= 180.0 ? static_cast<int>((v - 180.0) / 360.0) + 1 : 0;
}

void AppendMask(int key, int chA, int chB, double fi, double ff) {
  zv::lists::ListInsertItem(
      zv::project::DataBase->MaskingInfoList,
      std::make_unique<project::MaskingInfo>(project::MaskingInfo{key, chA, chB, fi, ff, 3, 0, 0}),
      zv::lists::kEndOfList);
}

class AutoMaskingButton : public PairAnalysisProgram {
 protected:
  void SetUp() override {
    PairAnalysisProgram::SetUp();
    key = AddMeasurement({"m", 3, kLines, kDt, {8.0, 13.0, 18.0}, 0.0});
    SetPureDelay(key, 0, 1, kDelay);
    ShowPairInWindowA("m", 0, 1);
  }

  project::PMeasInfo* Record() const { return FindPairRecord(key, 0, 1); }

  // Types a final time on the Gabor panel and stores it with UPDATE, as the user does.
  void SetFinalTime(double finalTime) {
    const int gabor = zv::project::PanelHandle(zv::project::kSlotGABORPNL);
    GaborSetupCallback(0, 0, nullptr, 0);
    zv::ui::SetCtrlVal(gabor, GABORPNL_FINALTIME, finalTime);
    ASSERT_EQ(Commit(GaborSetupUpdateCallback, gabor), 0);
  }

  // Cross powers of channel 2 whose impulse response from channel 0 is a ramp over the first
  // half of the record: every row of its maps rises to the end of any short time range.
  void SetRamp() {
    zv::project::RawData* raw = nullptr;
    zv::project::FindFirstByKey(zv::project::DataBase->RawDataList.get(), key, raw);
    ASSERT_NE(raw, nullptr);
    const int n = 2 * kLines;
    for (int i = 0; i < n; ++i) {
      double re = 0.0, im = 0.0;
      for (int k = 0; k < kLines; ++k) {
        const double angle = -2.0 * std::numbers::pi * i * k / n;
        re += k * std::cos(angle);
        im += k * std::sin(angle);
      }
      raw->CrossPowerRe[static_cast<std::size_t>(2 * n + i)] = re;
      raw->CrossPowerIm[static_cast<std::size_t>(2 * n + i)] = im;
    }
  }

  GaborPairInputs Gabor() const {
    zv::project::KeyRecords records;
    std::string project, measurement;
    zv::project::GetInfoFromKey(key, project, measurement, records);
    return GaborInputsOf(*records.hw, *records.meas, 0, 1);
  }

  // The three maps a round of automatic masking computes over `finalTime`: those of a copy of
  // the record with the windows of the corner velocities.
  std::array<project::GaborMapTable, project::kGaborMapCount> RoundMaps(double finalTime) const {
    project::PMeasInfo copy = *Record();
    copy.GaborConfig.FINALTIME = finalTime;
    PairData data;
    EXPECT_EQ(FindPairData("ProjID", "m", 0, 1, data), 0);
    CalcPairIRF(1, data, copy);
    RefreshGaborMaps(copy, Gabor());
    return copy.GaborMap;
  }

  int key = 0;
};

TEST_F(AutoMaskingButton, ReplacesOnlyThePairsMasksWithJumpCountsOfTheBackbonePhase) {
  AppendMask(key, 0, 1, 10.0, 30.0);  // hand-made, replaced
  AppendMask(key, 0, 2, 10.0, 30.0);  // another pair of the measurement, kept
  AppendMask(key, 0, 0, 40.0, 50.0);  // the pair (0, 0), kept
  ASSERT_EQ(Record(), nullptr);
  // The default range (0.1 s) ends before the lowest rows' arrivals fade: the check asks.
  popups.ExpectConfirm(0, kRangeQuestion);
  EXPECT_EQ(Commit(MaskingAutoCallback, Sasw()), 0);

  project::PMeasInfo* r = Record();
  ASSERT_NE(r, nullptr) << "the pair got its record";
  EXPECT_EQ(r->IrfParam.IRFMODE, 0);
  const std::vector<project::MaskingInfo*> masks = PairMasks(key, 0, 1);
  ASSERT_FALSE(masks.empty());
  bool sawAJump = false;
  for (const project::MaskingInfo* m : masks) {
    SCOPED_TRACE(m->FreqInit);
    EXPECT_FALSE(m->FreqInit == 10.0 && m->FreqFinal == 30.0 && m->JumpNo == 3)
        << "the hand-made mask is gone";
    EXPECT_EQ(m->JumpNo, TrueJumps(m->LineFinal));
    sawAJump = sawAJump || m->JumpNo > 0;
  }
  EXPECT_TRUE(sawAJump) << "a mask above the first half cycle";
  EXPECT_EQ(PairMasks(key, 0, 2).size(), 1u);
  EXPECT_EQ(PairMasks(key, 0, 0).size(), 1u);
  // The top fifth of the band (upper limit 512 Hz) is masked up to the last line.
  EXPECT_LE(masks.back()->FreqInit, 0.8 * 512.0);
  EXPECT_DOUBLE_EQ(masks.back()->FreqFinal, (kLines - 1) * kDf);

  // The maps are those of the round (the windows of the corner velocities), and the IRF panel
  // shows the windows the round chose.
  EXPECT_EQ(r->GaborMap, RoundMaps(r->GaborConfig.FINALTIME));
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  double t4 = 0.0;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_SMIRF_T4, t4);
  EXPECT_EQ(t4, r->IrfParam.SmT4);
  std::string measID;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_MEASID, measID);
  EXPECT_EQ(measID, "m");
}

TEST_F(AutoMaskingButton, TheRangeQuestionAnsweredYesRecomputesOnceAndNoKeepsTheRange) {
  for (const int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    project::PMeasInfo* r = nullptr;
    ASSERT_EQ(GetOrCreatePairRecord("ProjID", "m", 0, 1, r), 0);
    // A range over four times longer than the arrival, below half the record: the check asks.
    const double before = 0.24;
    SetFinalTime(before);
    ASSERT_EQ(r->GaborConfig.FINALTIME, before);
    popups.ExpectConfirm(answer, kRangeQuestion);
    EXPECT_EQ(Commit(MaskingAutoCallback, Sasw()), 0);
    const double after = r->GaborConfig.FINALTIME;
    if (answer == 1) {
      EXPECT_LT(after, before);
      EXPECT_GT(after, kTau) << "three times the end of the arrival";
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(r->GaborMap, RoundMaps(after));
    EXPECT_FALSE(PairMasks(key, 0, 1).empty());
  }
}

TEST_F(AutoMaskingButton, ARangeQuestionThatKeepsFailingIsAskedFiveTimes) {
  SetRamp();
  zv::ui::SetCtrlVal(Sasw(), SASW_DISPACHNL, 2);
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(GetOrCreatePairRecord("ProjID", "m", 0, 2, r), 0);
  // Each map ends before the ramp's peak, so each check asks for twice the range; a sixth
  // question would be asked too.
  const double before = 0.005;
  SetFinalTime(before);
  ASSERT_EQ(r->GaborConfig.FINALTIME, before);
  for (int i = 0; i < kAutoMaskMaxReruns; ++i) popups.ExpectConfirm(1, kRangeQuestion);
  EXPECT_EQ(Commit(MaskingAutoCallback, Sasw()), 0);
  EXPECT_GT(r->GaborConfig.FINALTIME, 30.0 * before);
  EXPECT_LT(r->GaborConfig.FINALTIME, 0.5 * kRecord);
  EXPECT_FALSE(PairMasks(key, 0, 2).empty());
}

TEST_F(AutoMaskingButton, WithoutAMeasurementInWindowANothingHappens) {
  AppendMask(key, 0, 1, 10.0, 30.0);
  zv::ui::ClearListCtrl(Sasw(), SASW_DISPAID);
  EXPECT_EQ(Commit(MaskingAutoCallback, Sasw()), 0);
  EXPECT_EQ(Record(), nullptr);
  ASSERT_EQ(PairMasks(key, 0, 1).size(), 1u);
  EXPECT_EQ(PairMasks(key, 0, 1)[0]->JumpNo, 3);
}

// OK and APPLY of the IRF panel end with the three maps of the pair's new windows.
TEST_F(AutoMaskingButton, IrfOkAndApplyRefreshTheThreeMapsAndKeepThePhaseOption) {
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(GetOrCreatePairRecord("ProjID", "m", 0, 1, r), 0);
  r->PhaseOption = 2;
  const int sasw = Sasw();
  Commit(CalcIRFCallback, sasw);
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  for (const auto callback : {&IRFsetupOkCallback, &UpdateIrfParamCallback}) {
    r->GaborMap = {};
    // APPLY takes the smoothed times as entered: a window ending before the arrival empties the
    // enhanced spectrum, which its map must show.
    zv::ui::SetCtrlVal(irf, IRFSETPNL_SMIRF_T3, 0.005);
    zv::ui::SetCtrlVal(irf, IRFSETPNL_SMIRF_T4, 0.01);
    ASSERT_EQ(Commit(callback, irf), 0);
    EXPECT_EQ(r->PhaseOption, 2);
    for (int option : {0, 1, 2}) {
      SCOPED_TRACE(option);
      project::PMeasInfo copy = *r;
      copy.PhaseOption = option;
      CalcGaborMap(copy, Gabor());
      EXPECT_EQ(copy.GaborMap, r->GaborMap);
      EXPECT_NE(r->GaborMap[static_cast<std::size_t>(GaborMapSlot(option))][0][0], 0.0);
    }
  }
}

}  // namespace
}  // namespace zv::analysis
