/*
 * Tests steps of the forward dispersion computation: the ten-point trial window in a frequency
 * table, the Poisson's-ratio cap of FS_PrepareLayers, FS_RMSerror, FS_rWave3D_F on degenerate
 * frequency ranges, and recalling stored history rows. Most cases fill FModelParam through the
 * EngineRun helpers, then Setup copies it into TheoDispInfo, allocates and sets the run up.
 * FS_CloseFiles(1) ends each case that opened a run.
 */
#include "modeling/engine/forward_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/engine/history_rows.h"
#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

TEST(TrialWindow, TheTenPointWindowFollowsTheBracketAndStaysInsideTheTable) {
  // Table frequencies rising 1, 2, ..., 100 (table point k at frequency k).
  std::vector<double> Ft(101);
  // The table is 1-based; entry 0 is unused.
  for (int k = 1; k <= 100; ++k) Ft[static_cast<std::size_t>(k)] = k;
  struct Case {
    double ft;
    int start;
  };
  const Case cases[] = {
      {1.0, 1},    {2.5, 1},   {4.5, 1},   {5.5, 1},  // brackets at points 1..5: window 1..10
      {6.5, 2},    {50.5, 46},                        // inside: k - 4
      {95.5, 91},  {98.5, 91}, {99.5, 91},            // brackets at 95..99: window 91..100
      {150.0, 91}, {0.5, 91},                         // no bracket: k = 100, the top window
  };
  // The expected starts show the window kept inside 1..100: it starts at the bracket minus 4, at
  // least 1 and at most 100 - 9 = 91.
  for (const Case& c : cases) EXPECT_EQ(TrialWindowStart(Ft.data(), c.ft), c.start) << c.ft;
}

class ForwardCurve : public EngineRun {};

TEST_F(ForwardCurve, ThePoissonCapMovesOnlyRatiosOutsideTheRangeOfTheObservedEvaluation) {
  struct Case {
    double ratio;  // Vp / Vs
    double nu;
    double vsOverVp;
  };
  const Case cases[] = {
      {1.2, 0.497, std::sqrt(0.006 / 1.006)}, {0.5, 0.497, std::sqrt(0.006 / 1.006)}, {1.5, 0.1, 1.0 / 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    SetLayers({{0.0, 200.0 * c.ratio, 200.0, 1.8, 0.0}});
    ASSERT_EQ(Setup(1, 0), 0);
    // With NuGiven 0, the ratio is derived from Vp and Vs instead of being taken from the layer.
    Eng.NuGiven[1] = 0;
    Eng.Vp[1] = 200.0 * c.ratio;
    Eng.Vs[1] = 200.0;
    const double shear = Eng.Rho[1] * 200.0 * 200.0;
    FS_PrepareLayers(true);
    EXPECT_NEAR(Eng.Nu[1], c.nu, 1e-12);
    EXPECT_NEAR(Eng.Vs[1] / Eng.Vp[1], c.vsOverVp, 1e-12);
    EXPECT_NEAR(Eng.ShearMod[1], shear, 1e-9) << "the shear modulus keeps the value from before the cap";
    EXPECT_NEAR(Eng.YoungMod[1], 2.0 * shear * (1.0 + c.nu), 1e-9);
    // Without the cap the ratio stands as derived.
    Eng.Vs[1] = 200.0;
    FS_PrepareLayers(false);
    const double r2 = c.ratio * c.ratio;
    EXPECT_NEAR(Eng.Nu[1], (r2 - 2.0) / (2.0 * (r2 - 1.0)), 1e-12);
    FS_CloseFiles(1);
  }
}

TEST_F(ForwardCurve, RmsErrorsCountOnlyPointsWithAVelocityAndAreMinusOneWithoutAny) {
  SetUniformLayers(1, 0.0, 200.0, 0.25);
  SetGlobalCurve({100.0, 200.0, 300.0}, {1.0, 2.0, 3.0});
  ASSERT_EQ(Setup(1, 0), 0);
  // The arrays are 1-based; with no computed velocity no point counts, so both errors are -1.
  std::vector<double> cv = {0.0, 0.0, 0.0, 0.0}, ca(4, 0.0);
  double rmsVel = 0.0, rmsAmp = 0.0;
  FS_RMSerror(cv.data(), ca.data(), &rmsVel, &rmsAmp);
  EXPECT_EQ(rmsVel, -1.0);
  EXPECT_EQ(rmsAmp, -1.0);
  // Points 1 and 3 differ by 10 and -10, so sqrt((100 + 100) / 2) = 10; point 2, with no velocity,
  // is left out.
  cv = {0.0, 110.0, 0.0, 290.0};
  FS_RMSerror(cv.data(), ca.data(), &rmsVel, &rmsAmp);
  EXPECT_NEAR(rmsVel, 10.0, 1e-12);
  EXPECT_EQ(rmsAmp, 0.0);
  FS_CloseFiles(1);
}

TEST_F(ForwardCurve, OneFrequencyStillBuildsTheBracketAndTheTable) {
  SetUniformLayers(1, 0.0, 200.0, 0.25);
  FModelRecord& f = *FModelParam;
  f.analysis = 2;
  f.dispCurvType = 1;
  f.DispCurvInfo = 0;
  f.xDomainType = 2;
  // Equal limits give a single frequency for all three points, with a ratio step of 1.
  f.xMinGlobal = f.xMaxGlobal = 10.0;
  f.nDispPointsG = 3;
  f.incRatio = 1.0;
  ASSERT_EQ(Setup(1, 0), 0);
  ASSERT_EQ(FS_rWave3D_F(Eng.compvel.base(), Eng.compamp.base()), 0);
  // One layer is the half-space, so every point takes its Rayleigh velocity, 0.919401686762 times
  // Vs for nu 0.25.
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(Eng.compvel[i] / 200.0, 0.919401686762, 1e-6);
  FS_CloseFiles(1);
}

TEST_F(ForwardCurve, AFrequencyRoadWithoutUsableLimitsOrVelocitiesEndsWithTheWarning) {
  struct Case {
    const char* name;
    double xmin, xmax, vs;
  };
  const Case cases[] = {
      {"zero limit", 0.0, 10.0, 200.0},
      {"infinite limit", 1.0, INFINITY, 200.0},
      {"a layer without velocity", 1.0, 10.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUniformLayers(2, 2.0, 200.0, 0.25);
    FModelParam->layerVs[0] = c.vs;
    FModelRecord& f = *FModelParam;
    f.analysis = 2;
    f.dispCurvType = 1;
    f.DispCurvInfo = 0;
    f.xDomainType = 2;
    f.xMinGlobal = c.xmin;
    f.xMaxGlobal = c.xmax;
    f.nDispPointsG = 4;
    f.incRatio = 1.0;
    ASSERT_EQ(Setup(1, 0), 0);
    // The popup is scripted before the call that shows it.
    popups.ExpectMessage("No velocities are calculated");
    EXPECT_EQ(FS_rWave3D_F(Eng.compvel.base(), Eng.compamp.base()), -1);
    FS_CloseFiles(1);
  }
}

TEST_F(ForwardCurve, RecallingAnOlderSmallerRowAfterALargerOneIsBounded) {
  InvAnalRecord& inv = *INV;
  // Row 1 of a small run, then row 2 of a run far above every default capacity.
  SetUniformLayers(2, 2.0, 200.0, 0.25);
  ASSERT_EQ(Setup(1, 0), 0);
  TheoDispInfo->dispCurvType = 1;
  GrowHistoryRecord(inv, 1, 3, 1, 3);
  inv.nPoints = 3;
  inv.nCurves = 1;
  inv.nLayers = 2;
  for (int p = 0; p < 3; ++p) inv.rowVel[1][p] = 100.0 + p;
  inv.rowH[1][0] = 2.0;
  // Row 2 is sized far above row 1, so the growth must carry row 1's stored values over.
  GrowHistoryRecord(inv, 2, 300, 1, 70);
  EXPECT_EQ(inv.rowVel[1][2], 102.0) << "growth keeps the rows stored";
  EXPECT_EQ(inv.rowH[1][0], 2.0);
  // TheoDispInfo describes a larger run than row 1 holds: only what the row stores comes back.
  GrowPointCapacity(*TheoDispInfo, 300);
  TheoDispInfo->nDispPointsG = 300;
  // The -1 marks every entry the recall does not write.
  std::fill(TheoDispInfo->velocityG.begin(), TheoDispInfo->velocityG.end(), -1.0);
  FS_RecallDspCurve(1);
  EXPECT_EQ(TheoDispInfo->velocityG[2], 102.0);
  // Row 1 holds three points, so entries 0 to 2 come back and entry 3 keeps its marker, even
  // though nDispPointsG is 300.
  EXPECT_EQ(TheoDispInfo->velocityG[3], -1.0);
  // A record without a stored profile recalls nothing.
  SMP->nLayers = 0;
  TheoDispInfo->layerH[0] = 9.0;
  FS_RecallModelPar(-1);
  EXPECT_EQ(TheoDispInfo->layerH[0], 9.0);
  FS_CloseFiles(1);
}

}  // namespace
}  // namespace zv::model
