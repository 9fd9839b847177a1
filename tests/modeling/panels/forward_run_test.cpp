/*
 * Runs the forward model end to end on records that ForwardRunTest sets directly, with the panel
 * reader switched off except where a test restores it. Results are checked in TheoDispInfo, INV's
 * row 0, the EXDTHD read-outs and site7.fdp. The velocities are compared with fixed references: a
 * half-space's Rayleigh ratio, a tabled four-layer curve, the end points of a two-layer curve and,
 * for 3-D runs, the 2-D curve. Other cases cover per-pair limits, points without a velocity, runs
 * in which no point gets one, and what the menu run does to the iteration list and the results
 * box.
 */
#include "modeling/panels/forward_run_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "project/resource/analresult.h"
#include "project/resource/fmodeling.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/run_guard.h"
#include "modeling/panels/fmodel_panel.h"
#include "tests/modeling/panels/forward_run_fixture.h"
#include "tests/util/ui_readback.h"

namespace zv::model {
namespace {

// Every point of a half-space with Vs 200 should show 200 x 0.919401686762 = 183.880, whatever the
// wavelength.
constexpr double kRayleigh025 = 0.919401686762;  // c / Vs of a half-space with Poisson's ratio 0.25

// The two layers over a half-space of the published 2-D curves (Vp given).
std::vector<ModelLayer> TwoLayers() {
  // Fields in ModelLayer order: thickness, Vp, Vs, density, Poisson's ratio, damping. The last
  // row's thickness 0 is the half-space.
  return {{7.5, 500.0, 200.0, 1700.0, 0.0, 0.01},
          {25.0, 1350.0, 210.0, 1900.0, 0.0, 0.01},
          {0.0, 2000.0, 1000.0, 2500.0, 0.0, 0.01}};
}

// The soft-over-stiff site of the 3-D simulation's tests (Poisson's ratios given).
std::vector<ModelLayer> SoftOverStiff() {
  return {{2.0, 0.0, 150.0, 1800.0, 0.3, 0.02},
          {4.0, 0.0, 250.0, 1900.0, 0.33, 0.02},
          {0.0, 0.0, 400.0, 2000.0, 0.35, 0.02}};
}

TEST_F(ForwardRunTest, AHalfSpaceOnTheWavelengthRoadGivesTheRayleighRatioEverywhere) {
  SetModel({{0.0, 0.0, 200.0, 1800.0, 0.25, 0.01}});
  // A 2-D run in the wavelength domain over 1..50, with 12 points at ratio 1.0; the last point
  // lands on the maximum of 50.
  SetGenerated(2, 1, 1.0, 50.0, 12, 1.0);
  PressRun();
  const std::vector<double> theo = TheoVelocities();
  ASSERT_EQ(theo.size(), 12u);
  // Column 4 of the data rows is printed with five decimals, so the 1e-6 ratio tolerance, 2e-4
  // m/s, lies above the print's rounding.
  const std::vector<double> fdp = Column(ReadFile("site7.fdp"), 4);
  ASSERT_EQ(fdp.size(), 12u);
  for (std::size_t i = 0; i < theo.size(); ++i) {
    EXPECT_NEAR(theo[i] / 200.0, kRayleigh025, 1e-6);
    EXPECT_NEAR(INV->rowVel[0][static_cast<long>(i)] / 200.0, kRayleigh025, 1e-6);
    EXPECT_NEAR(fdp[i] / 200.0, kRayleigh025, 1e-6);  // %11.5lf: 1e-5 m/s
  }
  EXPECT_EQ(INV->nPoints, 12);
  EXPECT_NEAR(TheoDispInfo->wavelengthG[11], 50.0, 1e-12);
  // The data-type list holds six entries, and the run selects index 4.
  EXPECT_EQ(zv::test::ListItems(exdthd, zv::res::EXDTHD_EXDTYPE).size(), 6u);
  int exdType = -1;
  zv::ui::GetCtrlIndex(exdthd, zv::res::EXDTHD_EXDTYPE, exdType);
  EXPECT_EQ(exdType, 4);
  std::string process;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_PROCESSMSG, process);
  EXPECT_NE(process.find("End of Forward Modeling Analysis:"), std::string::npos);
  // No experimental data: the RMS error is that of the calculated velocities themselves.
  double rms = 0.0;
  // A flat curve of 183.88 has an RMS of 183.88.
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, rms);
  EXPECT_NEAR(rms / 200.0, kRayleigh025, 1e-6);
}

TEST_F(ForwardRunTest, TheThreeLayerTableIsReproducedAtTheObservedWavelengthsAndFitsItself) {
  SetModel({{2.0, 360.0, 80.0, 1800.0, 0.0, 0.01},
            {4.0, 1000.0, 120.0, 1800.0, 0.0, 0.01},
            {8.0, 1400.0, 180.0, 1800.0, 0.0, 0.01},
            {0.0, 1400.0, 360.0, 1800.0, 0.0, 0.01}});
  const std::vector<double> wavelengths = {2.0, 5.0, 10.0, 20.0, 40.0};
  // Reference velocities of this four-layer table at the five wavelengths.
  const std::vector<double> table = {76.9709, 90.8478, 114.0500, 152.6315, 225.2030};
  // Observed velocities 10 % off: the theoretical curve is found at the observed wavelengths.
  std::vector<double> observed;
  // The observed curve is 10 % above the table. Theory is evaluated at the observed wavelengths,
  // so it must still match the table within 1e-5 relative.
  for (double v : table) observed.push_back(1.1 * v);
  SetObserved(2, observed, wavelengths);
  PressRun();
  std::vector<double> theo = TheoVelocities();
  ASSERT_EQ(theo.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_NEAR(theo[i], table[i], 1e-5 * table[i]);

  // The same kernel's curve as the experimental curve fits to round-off.
  SetObserved(2, theo, wavelengths);
  PressRun();
  double rms = 0.0;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, rms);
  const double mean = std::accumulate(theo.begin(), theo.end(), 0.0) / static_cast<double>(theo.size());
  EXPECT_GE(rms, 0.0);
  EXPECT_LT(rms, 1e-6 * mean);
  EXPECT_NEAR(INV->rowRMS[0], rms, 1e-12);
}

TEST_F(ForwardRunTest, TheFrequencyRoadInterpolatesThePublishedTwoLayerCurve) {
  SetModel(TwoLayers());
  // Frequency domain over 0.2..20 with 25 points at ratio -1. The first point sits at 0.2, and the
  // last wavelength is 190.009696 / 20 = 9.5005.
  SetGenerated(2, 2, 0.2, 20.0, 25, -1.0);
  PressRun();
  const std::vector<double> theo = TheoVelocities();
  ASSERT_EQ(theo.size(), 25u);
  EXPECT_NEAR(theo.front(), 926.991043, 1e-4);
  EXPECT_NEAR(theo.back(), 190.009696, 1e-4);
  EXPECT_NEAR(TheoDispInfo->frequencyG[0], 0.2, 1e-12);
  EXPECT_NEAR(TheoDispInfo->wavelengthG[24], 190.009696 / 20.0, 1e-5);
}

// Wavelengths of 1, 2 and 4 m: the standard pair at 2 and 4 wavelengths stays within 2 % of the
// plane-wave curve there (at 8 m, with the stiff half-space 6 m down, the simulation lies 6-7 %
// above it).
TEST_F(ForwardRunTest, ThreeDimensionalRunsFollowTheTwoDimensionalCurveWithTheFarSlot) {
  SetModel(SoftOverStiff());
  // The 2-D reference at 1, 2 and 4 m: three points from 1 to 4 at ratio -1 are spaced by a factor
  // of 2.
  SetGenerated(2, 1, 1.0, 4.0, 3, -1.0);
  PressRun();
  const std::vector<double> v2 = TheoVelocities();
  ASSERT_EQ(v2.size(), 3u);
  for (int type : {3, 4}) {
    SCOPED_TRACE(type);
    SetGenerated(type, 1, 1.0, 4.0, 3, -1.0);
    // Each 3-D type runs with bulb factor 4 and 16 sublayers and must stay within 2 % of the 2-D
    // value at every point.
    FModelParam->fDispBulb = 4.0;
    FModelParam->nSubLayers = 16;
    PressRun();
    const std::vector<double> v3 = TheoVelocities();
    ASSERT_EQ(v3.size(), 3u);
    for (std::size_t i = 0; i < v3.size(); ++i) EXPECT_TRUE(zv::test::NearRel(v2[i], v3[i], 0.02)) << i;
    EXPECT_EQ(Column(ReadFile("site7.fdp"), 4).size(), 3u);
  }
}

// Receivers at 2 and 4 m (the first pair) and at two further places (the second pair).
void ArrayCurves(double farFirst, double farSecond) {
  // A 3-D array run of generated points at ratio -1. Pair 1 uses receivers 1 and 2 within 20..80,
  // pair 2 uses receivers 3 and 4 within 10..40, and each has 5 points. Capacities are grown
  // before the counts are set and the slots written.
  FModelRecord& f = *FModelParam;
  f.analysis = 3;
  f.dispCurvType = 2;
  f.DispCurvInfo = 0;
  f.incRatio = -1.0;
  GrowReceiverCapacity(f, 4);
  f.nReceivers = 4;
  f.receiverLoc[0] = 2.0;
  f.receiverLoc[1] = 4.0;
  f.receiverLoc[2] = farFirst;
  f.receiverLoc[3] = farSecond;
  GrowCurveCapacity(f, 2);
  f.nDispCurves = 2;
  f.pairRec1[0] = 1;
  f.pairRec2[0] = 2;
  f.pairRec1[1] = 3;
  f.pairRec2[1] = 4;
  f.pairXMin[0] = 20.0;
  f.pairXMax[0] = 80.0;
  f.pairXMin[1] = 10.0;
  f.pairXMax[1] = 40.0;
  f.nDispPoints = 5;
}

TEST_F(ForwardRunTest, ArrayCurvesAreComputedPerPairWithinEachPairsLimits) {
  SetModel(SoftOverStiff());
  ArrayCurves(4.0, 8.0);
  PressRun();
  const FModelRecord& t = *TheoDispInfo;
  ASSERT_EQ(t.dispCurvType, 2);
  ASSERT_EQ(t.nDispPoints, 5);
  ASSERT_EQ(t.nDispCurves, 2);
  int first = 0, second = 0;
  // Velocities are stored point-major with the pair fastest, at index p*2 + c. A point outside its
  // pair's limits must hold 0, and one inside must hold a value between 100 and 420, around the
  // site's Vs of 150 to 400.
  for (int p = 0; p < 5; ++p) {
    const double x = t.xArray[static_cast<std::size_t>(p)];
    for (int c = 0; c < 2; ++c) {
      const double v = t.velocityA[static_cast<std::size_t>(p * 2 + c)];
      const bool inside =
          c == 0 ? (x >= 20.0 - 1e-9 && x <= 80.0 + 1e-9) : (x >= 10.0 - 1e-9 && x <= 40.0 + 1e-9);
      if (!inside) {
        EXPECT_EQ(v, 0.0) << p << " " << c;
        continue;
      }
      EXPECT_GT(v, 100.0) << p << " " << c;
      EXPECT_LT(v, 420.0) << p << " " << c;
      (c == 0 ? first : second)++;
    }
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  int exdType = -1;
  zv::ui::GetCtrlIndex(exdthd, zv::res::EXDTHD_EXDTYPE, exdType);
  // Array results select index 5 of the data-type list. site7.fdp carries an observed/calculated
  // column pair for each pair, with dashes where a value is missing.
  EXPECT_EQ(exdType, 5);
  const std::string fdp = ReadFile("site7.fdp");
  EXPECT_NE(fdp.find("   vel(obs)    vel(cal)    vel(obs)    vel(cal) \n"), std::string::npos);
  EXPECT_NE(fdp.find("       -           -    "), std::string::npos);
}

TEST_F(ForwardRunTest, APointWithoutAVelocityIsFlaggedLeftOutOfTheRmsAndShownAsAGap) {
  SetModel(SoftOverStiff());
  // The second pair has both receivers at one place: its points get no velocity.
  ArrayCurves(6.0, 6.0);
  PressRun();
  const FModelRecord& t = *TheoDispInfo;
  int failed = 0;
  // CalcFailed is indexed from 1 to NCOMP; some points failing but not all shows the first pair
  // still computed.
  for (int e = 1; e <= Eng.NCOMP; ++e) failed += Eng.CalcFailed[e];
  EXPECT_GT(failed, 0);
  EXPECT_LT(failed, Eng.NCOMP);
  double sum = 0.0;
  int counted = 0;
  // Only the second pair is empty, and the shown RMS is taken over the first pair's nonzero
  // velocities alone.
  for (int p = 0; p < t.nDispPoints; ++p) {
    EXPECT_EQ(t.velocityA[static_cast<std::size_t>(p * 2 + 1)], 0.0);
    const double v = t.velocityA[static_cast<std::size_t>(p * 2)];
    if (v != 0.0) {
      sum += v * v;
      ++counted;
    }
  }
  double rms = 0.0;
  zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, rms);
  ASSERT_GT(counted, 0);
  EXPECT_NEAR(rms, std::sqrt(sum / counted), 1e-9);
}

// A curve without a single velocity is no result: the run fails with the engine's message and
// the theoretical record, the history row and the RMS read-out stay as they were. Here every
// point's mesh is more than the engine holds (the record is set directly, past the panel's
// check), or every pair has its receivers at one place.
TEST_F(ForwardRunTest, ARunInWhichNoPointGetsAVelocityFailsWithTheEnginesMessageAndStoresNothing) {
  struct Case {
    const char* name;
    void (*set)();
  };
  const Case cases[] = {
      {"a graded mesh of 256 sublayers",
       [] {
         SetGenerated(4, 1, 1.0, 4.0, 3, -1.0);
         FModelParam->nSubLayers = 256;
         FModelParam->fDispBulb = 1.75;
       }},
      {"pairs without a spacing",
       [] {
         ArrayCurves(6.0, 6.0);
         // With receiver 2 moved to 2, pair 1 joins pair 2 in having no spacing.
         FModelParam->receiverLoc[1] = 2.0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good half-space run first leaves a result, a history row and an RMS, so the failing run
    // can be shown to change none of them.
    SetModel({{0.0, 0.0, 200.0, 1800.0, 0.25, 0.01}});
    SetGenerated(2, 1, 1.0, 10.0, 3, 1.0);
    PressRun();
    const FModelRecord theory = *TheoDispInfo;
    const double rowRms = INV->rowRMS[0];
    double shown = 0.0;
    zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, shown);
    SetModel(SoftOverStiff());
    c.set();
    popups.ExpectMessage(kNoVelocitiesText);
    // The failing run returns -1 with the engine's no-velocity message.
    EXPECT_EQ(RunFModel(0, 0), -1);
    EXPECT_EQ(TheoDispInfo->velocityG, theory.velocityG);
    EXPECT_EQ(TheoDispInfo->velocityA, theory.velocityA);
    EXPECT_EQ(INV->rowRMS[0], rowRms);
    double rms = 0.0;
    zv::ui::GetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, rms);
    EXPECT_EQ(rms, shown);
  }
}

TEST_F(ForwardRunTest, TheMenuRunLeavesOnlyRowZeroInTheIterationList) {
  SetModel({{0.0, 0.0, 200.0, 1800.0, 0.25, 0.01}});
  SetGenerated(2, 1, 1.0, 10.0, 3, 1.0);
  // A leftover inversion row that the menu run must remove.
  zv::ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "INV 1", 1);
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar), zv::ui::kOk);
  ASSERT_EQ(zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_MODELING_RUN_FMODELING), 0);
  // The menu run leaves a single item, text "0" with value 0.
  EXPECT_EQ(zv::test::ListItems(exdthd, zv::res::EXDTHD_ITERNO), (zv::test::ListItemPairs{{"0", 0}}));
  EXPECT_EQ(TheoVelocities().size(), 3u);
}

TEST_F(ForwardRunTest, ARefusedMenuRunLeavesTheIterationListTheRecordAndTheHistory) {
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar), zv::ui::kOk);
  const int fm = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  SetRunModelReader(previousReader);  // the run reads the panel, as in the window
  struct Case {
    const char* name;
    void (*edit)(int fm);
    const char* message;
  };
  const Case cases[] = {
      {"a Vs of -5",
       [](int panel) {
         zv::ui::SetTableCellVal(panel, zv::res::FMODELING_SOILPROFILE, {3, 1}, -5.0);
       },
       "Invalid value of Vp, Vs or Poisson's Ratio !"},
      {"no layer", [](int panel) { AdjustTableSize(panel, zv::res::FMODELING_SOILPROFILE, 0, "L"); },
       "The number of layers must lie in 1..10000."},
      {"mesh depth -1 of an enhanced 3-D run",
       [](int panel) {
         zv::ui::SetCtrlVal(panel, zv::res::FMODELING_ANALYSISTYPE, 4);
         zv::ui::SetCtrlVal(panel, zv::res::FMODELING_E3D_FDB, -1.0);
       },
       "F. of Displ. Bulb must be 0 (for 4) or lie above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetModel({{5.0, 0.0, 200.0, 1800.0, 0.25, 0.01}, {10.0, 0.0, 300.0, 1800.0, 0.25, 0.01}});
    SetGenerated(2, 1, 1.0, 10.0, 3, 1.0);
    // The valid record is written to the panel, then one edit makes the panel invalid; the menu
    // run reads the panel and refuses.
    SetFModelParam();
    zv::ui::ClearListCtrl(exdthd, zv::res::EXDTHD_ITERNO);
    zv::ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "INV 0", 0);
    zv::ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "INV 1", 1);
    LastInvIteration = 1;
    INV->rowRMS[1] = 3.5;
    c.edit(fm);
    popups.ExpectMessage(c.message);
    // The menu callback returns 0 even when the run is refused. The iteration list, the record,
    // LastInvIteration and INV row 1 must keep what they held.
    ASSERT_EQ(zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_MODELING_RUN_FMODELING), 0);
    EXPECT_EQ(zv::test::ListItems(exdthd, zv::res::EXDTHD_ITERNO),
              (zv::test::ListItemPairs{{"INV 0", 0}, {"INV 1", 1}}));
    EXPECT_EQ(FModelParam->nLayers, 2);
    EXPECT_EQ(FModelParam->layerVs[0], 200.0);
    EXPECT_EQ(FModelParam->analysis, 2);
    EXPECT_EQ(LastInvIteration, 1);
    EXPECT_EQ(INV->rowRMS[1], 3.5);
  }
  // LastInvIteration is global; setting it back to 0 keeps later tests from starting at iteration
  // 1.
  LastInvIteration = 0;
}

TEST_F(ForwardRunTest, EveryForwardRunFirstEmptiesTheResultsBox) {
  const int result = zv::project::PanelHandle(zv::project::kSlotANALRESULT);
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar), zv::ui::kOk);
  struct Case {
    const char* name;
    std::vector<ModelLayer> layers;
  };
  const Case cases[] = {
      {"a run", {{5.0, 0.0, 200.0, 1800.0, 0.25, 0.01}}},
      {"a run the panel refuses", {{5.0, 0.0, 200.0, 0.0, 0.25, 0.01}}},
  };
  SetRunModelReader(previousReader);  // the run reads the panel, as in the window
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetModel(c.layers);
    SetGenerated(2, 1, 1.0, 10.0, 3, 1.0);
    SetFModelParam();
    zv::ui::ResetTextBox(result, zv::res::ANALRESULT_RESULTS, "the previous report");
    // Density 0 makes the panel refuse this run, yet the results box is still emptied.
    if (c.layers[0].rho == 0.0) popups.ExpectMessage("Invalid value of mass density !");
    ASSERT_EQ(zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_MODELING_RUN_FMODELING), 0);
    std::string box;
    zv::ui::GetCtrlVal(result, zv::res::ANALRESULT_RESULTS, box);
    EXPECT_EQ(box, "");
  }
}

}  // namespace
}  // namespace zv::model
