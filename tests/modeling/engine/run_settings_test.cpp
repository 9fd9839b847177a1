/*
 * Checks how Setup from the EngineRun fixture turns the FModelParam record into RunSettings and
 * the engine's receiver arrays for a run mode. Mode 1 is a forward run and mode 2 an inversion.
 * Explicit pairs fill slots 4 onwards with the nearer receiver in R1, and FS_SetupReceivers passes
 * that layout on to kernel contexts. A receiver number outside the array stops Setup before any
 * result file is touched.
 */
#include "modeling/engine/run_settings.h"

#include <gtest/gtest.h>

#include "modeling/engine/sampling.h"
#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

using RunSettingsByMode = EngineRun;

TEST_F(RunSettingsByMode, ForwardAndInversionRunsTakeTheirSettings) {
  struct Case {
    int runMode;
    int analysis;
    int dispCurvInfo;
    int paramMode, obsDataGiven, enhanced3D, analType, nFlag;
    double tol3D, gStep, depthRatio;
  };
  // In forward runs AnalType is the analysis negated (-4, -3) and ObsDataGiven follows
  // DispCurvInfo; the inversion case takes AnalType 4 and both file flags set. Enhanced3D is 1
  // only in the forward case with analysis 4.
  const Case cases[] = {
      {1, 4, 0, 0, 0, 1, -4, 0, 0.2, 0.0, 0.0},
      {1, 3, 1, 0, 1, 0, -3, 0, 0.2, 0.0, 0.0},
      {2, 4, 0, 1, 1, 0, 4, 1, 0.01, 6e-6, 0.53},
  };
  SetUniformLayers(3, 2.0, 200.0, 0.3);
  for (const Case& c : cases) {
    // The trace label is 10 times the mode plus the analysis, for example 14, 13 and 24.
    SCOPED_TRACE(c.runMode * 10 + c.analysis);
    FModelParam->analysis = c.analysis;
    FModelParam->DispCurvInfo = c.dispCurvInfo;
    FModelParam->nSubLayers = 0;
    FModelParam->fDispBulb = 0.0;
    // Both are reset on each pass, so every value checked below comes from this case's Setup call.
    RunSettings = RunSettingsRecord{};
    DepthToWaveLRatio = 0.0;
    ASSERT_EQ(Setup(c.runMode, 0), 0);
    FS_CloseFiles(c.runMode);
    const RunSettingsRecord& s = RunSettings;
    EXPECT_EQ(s.ParamMode, c.paramMode);
    EXPECT_EQ(s.ObsDataGiven, c.obsDataGiven);
    EXPECT_EQ(s.Enhanced3D, c.enhanced3D);
    EXPECT_EQ(s.AnalType, c.analType);
    EXPECT_EQ(s.nFileFlag, c.nFlag);
    EXPECT_EQ(s.rFileFlag, c.nFlag);
    EXPECT_EQ(s.nSubLayers, 16);
    EXPECT_EQ(s.fDispBulb, 4.0);
    EXPECT_EQ(s.Tol3D, c.tol3D);
    EXPECT_EQ(s.RMSTol, 1e-5);
    EXPECT_EQ(s.AmpScale, 1.0);
    EXPECT_EQ(s.GStepFactor[0], c.gStep);
    EXPECT_EQ(s.GStepFactor[3], c.gStep);
    EXPECT_EQ(DepthToWaveLRatio, c.depthRatio);
    // The settings take 16 sub-layers and a bulb of 4.0 while the record keeps its zeros, so Setup
    // does not write these two back.
    EXPECT_EQ(FModelParam->nSubLayers, 0);
    EXPECT_EQ(FModelParam->fDispBulb, 0.0);
  }
}

TEST_F(RunSettingsByMode, ArrayPairsFillSlotsFourOnwardNearerReceiverFirst) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 2;
  f.nDispCurves = 5;
  // Pairs (1,2), (2,3), (3,4), (4,5) and (6,5) listed far receiver first.
  const int first[] = {1, 2, 3, 4, 6};
  const int second[] = {2, 3, 4, 5, 5};
  for (int j = 0; j < 5; ++j) {
    f.pairRec1[j] = first[j];
    f.pairRec2[j] = second[j];
  }
  ASSERT_EQ(Setup(1, 0), 0);
  // Five pairs after slots 1 to 3 make 8, and the fixture's array has 8 receiver locations.
  EXPECT_EQ(Eng.NPAIR, 8);
  EXPECT_EQ(Eng.NRECLOC, 8);
  // The fixture's receiver locations, each twice the previous one; receiver r sits at loc[r - 1].
  const double loc[] = {0.5, 1, 2, 4, 8, 16, 32, 64};
  // The first four pairs are already nearer first, so R1 and R2 follow the listed receivers.
  for (int s = 4; s <= 7; ++s) {
    EXPECT_EQ(Eng.R1[s], loc[first[s - 4] - 1]) << s;
    EXPECT_EQ(Eng.R2[s], loc[second[s - 4] - 1]) << s;
  }
  // Pair (6, 5) is stored reversed: R1 is receiver 5 at 8.0 and R2 is receiver 6 at 16.0.
  EXPECT_EQ(Eng.R1[8], 8.0);
  EXPECT_EQ(Eng.R2[8], 16.0);

  // The simulation gets the reversed pair nearer receiver first as well.
  CurrentReceivers kernel;
  CurrentReceivers* contexts[] = {&kernel};
  ASSERT_EQ(FS_SetupReceivers(1, contexts), 0);
  EXPECT_EQ(kernel.R1Cur[8], 8.0);
  EXPECT_EQ(kernel.R2Cur[8], 16.0);
}

TEST_F(RunSettingsByMode, TheGlobalCurveOnExplicitReceiversUsesSlotFour) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 1;
  f.DispCurvInfo = 0;
  f.GlobalRecType = 4;
  f.GlobalRec1Loc = 3.0;
  f.GlobalRec2Loc = 9.0;
  ASSERT_EQ(Setup(1, 0), 0);
  // One explicit pair in slot 4 makes NPAIR 4, using two locations and one slot.
  EXPECT_EQ(Eng.NPAIR, 4);
  EXPECT_EQ(Eng.NRECLOC, 2);
  EXPECT_EQ(Eng.R1[4], 3.0);
  EXPECT_EQ(Eng.R2[4], 9.0);
  EXPECT_EQ(Eng.NRECUSED, 1);
  EXPECT_EQ(Eng.UsedSlot[1], 4);
}

TEST_F(RunSettingsByMode, AReceiverNumberOutsideTheArrayRefusesTheRun) {
  zv::test::WriteFileBytes("site7.fdp", "previous\n");
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 2;
  f.pairRec2[2] = 9;  // of 8 receivers
  popups.ExpectMessage("Please configure the receiver setup properly.");
  EXPECT_EQ(Setup(1, 0), -1);
  // The only file present is the one written beforehand, with its content unchanged.
  EXPECT_EQ(Files(), (std::vector<std::string>{"site7.fdp"}));
  EXPECT_EQ(zv::test::ReadFileBytes("site7.fdp"), "previous\n");
}

}  // namespace
}  // namespace zv::model
