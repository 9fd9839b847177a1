/*
 * Tests the IRF setup panel on a two-receiver measurement through its callbacks. The fixture
 * builds one pair record, refreshes the panel from window A without showing it, and each test then
 * edits panel controls, commits a callback and compares the panel, the pair's IrfParam and the
 * global preset velocities. Scripted popups must match each refusal message, and a refused OK or
 * Apply must leave the record as it was. Times and velocities are linked by the receiver spacing,
 * T = 5 / V, so 1000 m/s becomes 0.005 s.
 */
#include "analysis/panels/irf_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "analysis/panels/pair_analysis.h"
#include "project/records/irf_velocities.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/meassetup.h"
#include "platform/ui/events.h"
#include "numerics/nice_numbers.h"
#include "tests/analysis/panels/pair_fixture.h"

namespace zv::analysis {
namespace {

using namespace zv::res;

// Record length R = (2L - 1) dt = 0.5 s with L = 256; receivers 5 apart, the source 8 before A.
constexpr int kIrfLines = 256;
// 511 intervals, so (2 x 256 - 1) x dt is exactly 0.5 s; the complement-mode and limit tests
// depend on this value.
constexpr double kIrfDt = 0.5 / 511.0;
// Must equal the difference of the two receiver locations given in SetUp, since every expected
// time is this spacing over a velocity.
constexpr double kSpacing = 5.0;

class IrfPanel : public PairAnalysisProgram {
 protected:
  void SetUp() override {
    PairAnalysisProgram::SetUp();
    // Receivers at 8 and 13 with the source at 0, so channel 0 is receiver A and channel 1 is B.
    key = AddMeasurement({"m", 2, kIrfLines, kIrfDt, {8.0, 8.0 + kSpacing}, 0.0});
    SetPureDelay(key, 0, 1, 10);
    ShowPairInWindowA("m", 0, 1);
    // The record pointer stays valid for the test because the fixture inserts no other pair.
    ASSERT_EQ(SetupPMeasDataNode("ProjID", "m", 0, 1, record), 0);
    irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
    // kRefreshUnseen refreshes the panel's fields without making it visible; the first test checks
    // this and then shows it with 0.
    Commit(CalcIRFCallback, Sasw(), kRefreshUnseen);
  }

  // Calls a control callback directly with control 0 and no callback data; eventData2 selects the
  // refresh behaviour for CalcIRFCallback and is 0 for the others.
  static int Commit(zv::ui::CtrlCallback callback, int panel = 0, int eventData2 = 0) {
    return callback(panel, 0, zv::ui::kEventCommit, nullptr, 0, eventData2);
  }

  // Entry k of each array goes to velocity field k + 1 of its set, so both sets change together.
  void SetVelocities(const std::array<double, 4>& bb, const std::array<double, 4>& sm) {
    const int bbFields[] = {IRFSETPNL_BBIRF_V1, IRFSETPNL_BBIRF_V2, IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4};
    const int smFields[] = {IRFSETPNL_SMIRF_V1, IRFSETPNL_SMIRF_V2, IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4};
    for (std::size_t k = 0; k < 4; ++k) {
      zv::ui::SetCtrlVal(irf, bbFields[k], bb[k]);
      zv::ui::SetCtrlVal(irf, smFields[k], sm[k]);
    }
  }

  // Returns 0 if the control holds no double.
  double Value(int control) const {
    double v = 0.0;
    zv::ui::GetCtrlVal(irf, control, v);
    return v;
  }

  int key = 0;
  int irf = 0;
  project::PMeasInfo* record = nullptr;
};

// The refresh text carries a prefix, while the menu command in the last test shows the bare
// length.
TEST_F(IrfPanel, TheRefreshShowsWindowAsPairWithoutShowingThePanel) {
  int visible = 1;
  zv::ui::GetPanelAttribute(irf, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
  std::string text;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_MEASID, text);
  EXPECT_EQ(text, "m");
  int channel = 0;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_DSPCHNL, channel);
  EXPECT_EQ(channel, 2);
  zv::ui::GetCtrlVal(irf, IRFSETPNL_RECORDLENGTH, text);
  EXPECT_EQ(text, "* Total record length = 0.5");
  // Geotechnical site: BB V1 1000 m/s gives T1 = 0.005 s, shown back as 5 / 0.005.
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_BBIRF_V1), 1000.0);
  // Sm V4 of 30 gives the time 5 / 30, rounded to four figures.
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_SMIRF_T4), zv::numerics::NiceNumber(kSpacing / 30.0, 4));
  Commit(CalcIRFCallback, Sasw(), 0);
  zv::ui::GetPanelAttribute(irf, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
}

// 950 twice is accepted, so the check only refuses a neighbour greater than the one before it.
TEST_F(IrfPanel, OkChecksTheOrderOfEachVelocitySetAllowingEqualNeighbours) {
  SetVelocities({1000, 950, 950, 100}, {2500, 2400, 35, 30});
  EXPECT_EQ(Commit(IRFsetupOkCallback), 0);
  EXPECT_DOUBLE_EQ(record->IrfParam.BBT3, kSpacing / 950.0);
  const double before = record->IrfParam.BBT1;
  SetVelocities({1000, 1100, 110, 100}, {2500, 2400, 35, 30});
  // The BB message names BBT1 and not V1; the script must match the text exactly.
  popups.ExpectMessage("Need to be BBV4 < BBV3 < BBV2 < BBT1 !!!");
  EXPECT_EQ(Commit(IRFsetupOkCallback), -1);
  SetVelocities({1000, 950, 110, 100}, {2500, 2400, 35, 40});
  popups.ExpectMessage("Need to be SmV4 < SmV3 < SmV2 < SmV1 !!!");
  EXPECT_EQ(Commit(IRFsetupOkCallback), -1);
  // Both refused commits stored no BB time.
  EXPECT_DOUBLE_EQ(record->IrfParam.BBT1, before);
}

// Sm V1 and V2 are chosen to give T1 = 0.02 s and T2 = 0.03 s.
TEST_F(IrfPanel, OkInComplementModeTakesT3AndT4FromTheRecordLength) {
  SetVelocities({1000, 950, 110, 100}, {kSpacing / 0.02, kSpacing / 0.03, 100, 50});
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, 1);
  ASSERT_EQ(Commit(IRFsetupOkCallback), 0);
  const project::IrfParamSet& p = record->IrfParam;
  EXPECT_EQ(p.IRFMODE, 1);
  // In mode 1, T3 = R - T2 = 0.5 - 0.03 and T4 = R - T1 = 0.5 - 0.02, and likewise BBT4 = 0.5 - 5
  // / 1000.
  EXPECT_NEAR(p.SmT3, 0.47, 1e-15);
  EXPECT_NEAR(p.SmT4, 0.48, 1e-15);
  EXPECT_NEAR(p.BBT4, 0.5 - kSpacing / 1000.0, 1e-15);
  EXPECT_NEAR(Value(IRFSETPNL_SMIRF_T3), 0.47, 1e-15);
  EXPECT_NEAR(Value(IRFSETPNL_SMIRF_T4), 0.48, 1e-15);
}

TEST_F(IrfPanel, OkRefusesTimesBeyondTheRecordAndVelocitiesAtOrBelowZero) {
  const project::IrfParamSet before = record->IrfParam;
  struct Case {
    double smV4;
    const char* message;
  };
  // Only Sm V4 varies: 5 gives T4 = 1 s against R = 0.5 s, 0 an unbounded time, and -5 a negative
  // one.
  for (const Case& c : {Case{5.0, "can not be greater than the record length."},  // T4 = 1 s > 0.5 s
                        Case{0.0, "can not be greater than the record length."},  // T4 infinite
                        Case{-5.0, "T1, T2, T3, or T4 can not be negative."}}) {
    SCOPED_TRACE(c.smV4);
    SetVelocities({1000, 950, 110, 100}, {2500, 2400, 35, c.smV4});
    popups.ExpectMessage(c.message);
    EXPECT_EQ(Commit(IRFsetupOkCallback), -1);
    EXPECT_DOUBLE_EQ(record->IrfParam.SmT4, before.SmT4);
    EXPECT_DOUBLE_EQ(record->IrfParam.BBT1, before.BBT1);
  }
}

// Apply reads the Sm times directly and writes back the matching velocities; the BB set stays
// unchanged.
TEST_F(IrfPanel, ApplyTakesTheSmoothedTimesAsEnteredAndShowsTheirVelocities) {
  const double bbBefore = record->IrfParam.BBT2;
  const double times[] = {0.0, 0.01, 0.1, 0.2};
  const int fields[] = {IRFSETPNL_SMIRF_T1, IRFSETPNL_SMIRF_T2, IRFSETPNL_SMIRF_T3, IRFSETPNL_SMIRF_T4};
  for (int k = 0; k < 4; ++k) zv::ui::SetCtrlVal(irf, fields[k], times[k]);
  ASSERT_EQ(Commit(UpdateIrfParamCallback), 0);
  EXPECT_DOUBLE_EQ(record->IrfParam.SmT2, 0.01);
  EXPECT_DOUBLE_EQ(record->IrfParam.SmT4, 0.2);
  EXPECT_DOUBLE_EQ(record->IrfParam.BBT2, bbBefore);
  // A T1 of 0 shows as 250000 and not as an unbounded value, while T2 = 0.01 shows as 5 / 0.01 =
  // 500.
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_SMIRF_V1), 250000.0);
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_SMIRF_V2), 500.0);
}

// Each case is committed in mode 1, and a refusal must also leave the record's mode and its
// enhanced phase unchanged.
TEST_F(IrfPanel, ApplyRefusesTheTimesOkRefusesAndChangesNothing) {
  const project::IrfParamSet before = record->IrfParam;
  const std::vector<double> enhanced = record->PhaseEnhanced;
  const int fields[] = {IRFSETPNL_SMIRF_T1, IRFSETPNL_SMIRF_T2, IRFSETPNL_SMIRF_T3, IRFSETPNL_SMIRF_T4};
  struct Case {
    const char* name;
    std::array<double, 4> times;
    const char* message;
  };
  // For times the order check goes the other way, because a larger time means a smaller velocity;
  // the message still names the velocities.
  const Case cases[] = {
      {"T4 beyond the record of 0.5 s",
       {0.01, 0.02, 0.1, 5.0},
       "T1, T2, T3, or T4 can not be greater than the record length."},
      {"T4 huge", {0.01, 0.02, 0.1, 1e308}, "T1, T2, T3, or T4 can not be greater than the record length."},
      {"T1 negative", {-1.0, 0.02, 0.1, 0.2}, "T1, T2, T3, or T4 can not be negative."},
      {"T1 above T2", {0.05, 0.02, 0.1, 0.2}, "Need to be SmV4 < SmV3 < SmV2 < SmV1 !!!"},
      {"T4 0 after the others", {0.01, 0.02, 0.1, 0.0}, "Need to be SmV4 < SmV3 < SmV2 < SmV1 !!!"},
      {"every time 0: no window", {0.0, 0.0, 0.0, 0.0}, "T4 must lie above 0 and at most the record length."},
  };
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t k = 0; k < 4; ++k) zv::ui::SetCtrlVal(irf, fields[k], c.times[k]);
    popups.ExpectMessage(c.message);
    EXPECT_EQ(Commit(UpdateIrfParamCallback), -1);
    const project::IrfParamSet& p = record->IrfParam;
    EXPECT_EQ(p.IRFMODE, before.IRFMODE);
    EXPECT_EQ((std::array<double, 4>{p.SmT1, p.SmT2, p.SmT3, p.SmT4}),
              (std::array<double, 4>{before.SmT1, before.SmT2, before.SmT3, before.SmT4}));
    EXPECT_EQ(record->PhaseEnhanced, enhanced) << "the enhanced phase is not filtered again";
  }
}

// Mode 1 is committed through IRFmodeCallback before Cancel, so the test shows that a mode switch
// alone does not reach the record.
TEST_F(IrfPanel, CancelPutsThePanelBackAndTheModeStaysThatOfThePhases) {
  ASSERT_EQ(record->IrfParam.IRFMODE, 0);
  const double t2 = record->IrfParam.SmT2;
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, 1);
  ASSERT_EQ(Commit(IRFmodeCallback), 0);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_SMIRF_T2, 0.3);
  ASSERT_EQ(Commit(CloseIRFCallback), 0);
  EXPECT_EQ(record->IrfParam.IRFMODE, 0);
  int mode = -1;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_IRFMODE, mode);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(Value(IRFSETPNL_SMIRF_T2), t2);
}

TEST_F(IrfPanel, DefaultsTakeThePresetRowShownBeforeInTheCurrentUnitAndModeZeroUndims) {
  // Sets the length unit to feet, so the preset rows in m/s must come back divided by 0.3048.
  zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), MEASSETUP_LENGTHUNIT, 0.3048);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, 1);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_SITECAT, 2);
  const project::IrfParamSet before = record->IrfParam;
  ASSERT_EQ(Commit(DefaultIRFparmCallback), 0);
  // Rows 11 (mode 1, BB, pavement) and 8 (mode 1, Sm, pavement), m/s turned into ft/s.
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_BBIRF_V1), 1000.0 / 0.3048);
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_SMIRF_V3), 100.0 / 0.3048);
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_SMIRF_T1), kSpacing / (500.0 / 0.3048));
  // Starting dimmed at 0 keeps the loop from passing when a control reports no attribute.
  int site = -1, mode = -1, dimmed = 0;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_SITECAT, site);
  zv::ui::GetCtrlVal(irf, IRFSETPNL_IRFMODE, mode);
  // The site selector goes back to 0 after the defaults are applied, while the mode stays as
  // entered.
  EXPECT_EQ(site, 0);
  EXPECT_EQ(mode, 1);
  for (int control : {IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4, IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4}) {
    zv::ui::GetCtrlAttribute(irf, control, zv::ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1);
  }
  EXPECT_DOUBLE_EQ(record->IrfParam.SmT1, before.SmT1);  // nothing stored before OK or APPLY

  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, 0);
  // Sets the record to differ from the panel, so an unchanged record shows the mode callback only
  // changed dimming.
  record->IrfParam.IRFMODE = 1;
  ASSERT_EQ(Commit(IRFmodeCallback), 0);
  EXPECT_EQ(record->IrfParam.IRFMODE, 1) << "the record takes the mode on OK or APPLY only";
  for (int control : {IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4, IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4}) {
    zv::ui::GetCtrlAttribute(irf, control, zv::ui::Attr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 0);
  }
}

// Arguments are velocity index, set, mode and site; an index past 4 or a site past 2 has no row
// and gives 0.
TEST_F(IrfPanel, PresetRowsFollowModeWindowAndSite) {
  EXPECT_DOUBLE_EQ(IRFVelPreset(4, 0, 0, 0), 7.5);     // row 0
  EXPECT_DOUBLE_EQ(IRFVelPreset(3, 1, 0, 1), 1550.0);  // row 4
  EXPECT_DOUBLE_EQ(IRFVelPreset(1, 0, 1, 0), 15.0);    // row 6
  EXPECT_DOUBLE_EQ(IRFVelPreset(2, 1, 7, 2), 500.0);   // row 11: any mode other than 0
  EXPECT_DOUBLE_EQ(IRFVelPreset(1, 0, 0, 3), 0.0);
  EXPECT_DOUBLE_EQ(IRFVelPreset(5, 0, 0, 0), 0.0);
}

// A site change overrides a time the user set: BBT4 takes 5 / 1500 rounded to four figures, and
// the global Sm presets change to the new site's row.
TEST_F(IrfPanel, ASiteCategoryChangeRecomputesTheCurrentPairsTimes) {
  record->IrfParam.BBT4 = 0.3;  // set by the user
  zv::ui::SetCtrlVal(irf, IRFSETPNL_SITECAT, 1);
  ASSERT_EQ(Commit(SetupSiteCatCallback, irf), 0);
  EXPECT_DOUBLE_EQ(project::IRFVelocities.Sm[0], 4000.0);
  EXPECT_DOUBLE_EQ(record->IrfParam.BBT4, zv::numerics::NiceNumber(kSpacing / 1500.0, 4));
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_BBIRF_V4), kSpacing / zv::numerics::NiceNumber(kSpacing / 1500.0, 4));
}

// Calls the menu callback with a null menu bar and no data, as the menu would.
TEST_F(IrfPanel, TheMenuCommandShowsThePanelWithThePairsWindows) {
  // Zero times count as unset, so the panel computes them from the velocities when it opens.
  record->IrfParam.SmT4 = 0.0;
  record->IrfParam.SmT1 = 0.0;
  IRFSetupCallback(0, 0, nullptr, 0);
  int visible = 0;
  zv::ui::GetPanelAttribute(irf, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  // An unset window is shown as the velocities make it; opening the panel stores nothing.
  EXPECT_DOUBLE_EQ(Value(IRFSETPNL_SMIRF_T4), zv::numerics::NiceNumber(kSpacing / 30.0, 4));
  EXPECT_EQ(record->IrfParam.SmT4, 0.0);
  std::string text;
  zv::ui::GetCtrlVal(irf, IRFSETPNL_RECORDLENGTH, text);
  EXPECT_EQ(text, "0.5");
  EXPECT_EQ(Commit(CloseIRFCallback), 0);
  zv::ui::GetPanelAttribute(irf, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
}

}  // namespace
}  // namespace zv::analysis
