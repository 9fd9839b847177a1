/*
 * Checks how setup turns an observed dispersion curve into per-point velocities, wavelengths,
 * frequencies, standard deviations and variances. Each run is checked after Setup and
 * FS_CloseFiles.
 */
#include "modeling/engine/observed_data.h"

#include <gtest/gtest.h>

#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

using ObservedData = EngineRun;

TEST_F(ObservedData, StandardDeviationsFollowTheOptionAndTheRunMode) {
  struct Case {
    const char* what;
    int runMode;
    int option;
    double std1;  // standard deviation of the first point (velocity 100)
  };
  // Option -1 gives unit deviations in an inversion. Options 1 and 0 both give factor × velocity
  // (0.05 × 100 = 5). A forward run (mode 1) gets 0. Cd is the square of the deviation.
  const Case cases[] = {
      {"inversion, unit deviations", 2, -1, 1.0},
      {"inversion, factor", 2, 1, 100.0 * 0.05},
      {"inversion, deviations not given", 2, 0, 100.0 * 0.05},
      {"forward run", 1, -1, 0.0},
  };
  SetUniformLayers(3, 2.0, 200.0, 0.3);
  SetGlobalCurve({100.0, 150.0}, {2.0, 5.0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataCovOption = c.option;
    DataUncertaintyFactor = 0.05;
    ASSERT_EQ(Setup(c.runMode, 0), 0);
    FS_CloseFiles(c.runMode);
    EXPECT_EQ(Eng.NOBS, 2);
    EXPECT_EQ(Eng.NDATA, 2);
    EXPECT_EQ(Eng.obsvel[2], 150.0);
    // Frequency is velocity over wavelength: 150/5 = 30.
    EXPECT_EQ(Eng.ObsFreq[2], 30.0);
    EXPECT_EQ(Eng.ObsWaveL[2], 5.0);
    EXPECT_EQ(Eng.CalcWaveL[2], 5.0);
    EXPECT_DOUBLE_EQ(Eng.SampStd[1], c.std1);
    EXPECT_DOUBLE_EQ(Eng.Cd[1], c.std1 * c.std1);
  }
}

TEST_F(ObservedData, ArrayDataKeepFactorTimesVelocityWithUnitOption) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 2;
  f.nDispPoints = 2;
  f.nDispCurves = 1;
  f.xArray[0] = 10.0;
  f.xArray[1] = 20.0;
  f.velocityA[0] = 200.0;
  f.velocityA[1] = 160.0;
  // Even with option -1, array data keep factor × velocity in both run modes: 0.1 × 200 = 20 and
  // 0.1 × 160 = 16. The wavelength is velocity over x, so 160/20 = 8.
  DataCovOption = -1;
  DataUncertaintyFactor = 0.1;
  for (const int runMode : {2, 1}) {
    SCOPED_TRACE(runMode);
    ASSERT_EQ(Setup(runMode, 0), 0);
    FS_CloseFiles(runMode);
    EXPECT_EQ(Eng.NOBS, 2);
    EXPECT_EQ(Eng.ObsWaveL[2], 8.0);
    EXPECT_DOUBLE_EQ(Eng.CompStd[1], 20.0);
    EXPECT_DOUBLE_EQ(Eng.Cd[2], 16.0 * 16.0);
  }
}

}  // namespace
}  // namespace zv::model
