// Recovery of a five-layer profile through the inversion command (RUN_INV on a prepared panel,
// headless): the observed global curve is the true profile's curve from the engine's 2-D kernel
// at 50 wavelengths from 1 to 60 m, clean or with seeded noise.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "project/resource/inversion.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_setup.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/inversion_command.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/modeling/panels/forward_run_fixture.h"
#include "tests/util/models.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

// Layer thicknesses in metres, 25.5 m in all.
const std::vector<double> kH = {1.5, 3.0, 5.0, 8.0, 8.0};
// Vs rising with depth from 150 to 600 m/s.
const std::vector<double> kVs = {150.0, 220.0, 300.0, 420.0, 600.0};

// Pairs each Vs with the thickness at the same index and gives every layer the same density,
// Poisson ratio and damping; h must be at least as long as vs.
std::vector<ModelLayer> Profile(const std::vector<double>& h, const std::vector<double>& vs) {
  std::vector<ModelLayer> layers;
  for (std::size_t i = 0; i < vs.size(); ++i) layers.push_back({h[i], 0.0, vs[i], 1.8, 0.3333, 0.01});
  return layers;
}

// For example, a factor of 1.2 gives 180, 264, 360, 504 and 720.
std::vector<double> Scaled(double factor) {
  std::vector<double> vs = kVs;
  for (double& v : vs) v *= factor;
  return vs;
}

class FiveLayerInversion : public ForwardRunTest {
 protected:
  void SetUp() override {
    ResetInversionState();
    ForwardRunTest::SetUp();
    if (HasFatalFailure()) return;
    inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
    // Fifty log-spaced wavelengths from 1 to 60 m.
    wavelengths = zv::test::LogSpaced(1.0, 60.0, 50);
    SetModel(Profile(kH, kVs));
    SetObserved(2, std::vector<double>(wavelengths.size(), 300.0), wavelengths);
    *TheoDispInfo = *FModelParam;
    ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
    ASSERT_EQ(FS_SetupRun(2, 0, {"site7", "", ""}), 0);
    std::vector<double> v(wavelengths.size() + 1, 0.0), a(v);
    ASSERT_EQ(FS_rWave3D(v.data(), a.data()), 0);
    // The forward run's files are closed before they are discarded.
    FS_CloseFiles(2);
    DiscardResultFiles();
    clean.assign(v.begin() + 1, v.end());
  }
  void TearDown() override {
    ForwardRunTest::TearDown();
    ResetInversionState();
  }

  // The clean curve with every velocity times (1 + 0.02 e), e standard normal from `seed`.
  std::vector<double> Noisy(unsigned seed) const {
    // A fixed seed gives the same noise on every run, so failures can be reproduced.
    std::mt19937 random(seed);
    std::normal_distribution<double> e(0.0, 1.0);
    std::vector<double> v = clean;
    for (double& x : v) x *= 1.0 + 0.02 * e(random);
    return v;
  }

  // Misfit the update minimises: the sum of squared differences of row k's velocities from
  // `observed`, each over its variance (5 % of the observed velocity).
  static double WeightedMisfit(int k, const std::vector<double>& observed) {
    double sum = 0.0;
    for (std::size_t i = 0; i < observed.size(); ++i) {
      // For example, observed 300 and row 306 give d = 6 / 15 = 0.4, adding 0.16 to the sum.
      const double d = (INV->rowVel[k][static_cast<long>(i)] - observed[i]) / (0.05 * observed[i]);
      sum += d * d;
    }
    return sum;
  }

  static double Rms(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    // Plain unweighted RMS; a and b must have the same length.
    return std::sqrt(sum / static_cast<double>(a.size()));
  }

  // RUN_INV from `start` over `observed`, 2-D analysis, UF_VS and UF_VPH 0.05, CD_COV 1.
  int Invert(const std::vector<ModelLayer>& start, const std::vector<double>& observed, int modelParm,
             int niter) {
    SetModel(start);
    SetObserved(2, observed, wavelengths);
    SetFModelParam();
    // Source 0 selects the given model, so each run starts from start and not from a candidate.
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_INV_SMP, 0);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_NITER, niter);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_MODELPARM, modelParm);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_VS, 0.05);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_UF_VPH, 0.05);
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_CD_COV, 1);
    // With the prior-covariance switch off, the absolute factor 0.05 applies and the relative ones
    // are ignored.
    zv::ui::SetCtrlVal(inversion, zv::res::INVERSION_CM_COV, 0);
    return zv::ui::CallCtrlCallback(inversion, zv::res::INVERSION_RUN_INV, zv::ui::kEventCommit);
  }

  // Relative error of layer i's Vs in row k.
  static double VsError(int k, int i) {
    const double truth = kVs[static_cast<std::size_t>(i)];
    // For example, 153 in a layer whose truth is 150 gives 0.02.
    return std::abs(INV->rowVs[k][i] - truth) / truth;
  }

  int inversion = 0;
  std::vector<double> wavelengths;
  std::vector<double> clean;
};

TEST_F(FiveLayerInversion, CleanCurvesFromAUniformOrAScaledStartGiveBackTheProfile) {
  struct Case {
    const char* name;
    std::vector<double> startVs;
    double rmsRatio;
    double tolerance[5];
  };
  // Tolerances loosen with depth; rmsRatio bounds the final RMS as a fraction of the start's, 5 %
  // or 2 %.
  const Case cases[] = {
      {"Vs 250 in every layer", std::vector<double>(5, 250.0), 0.05, {0.01, 0.01, 0.01, 0.05, 0.10}},
      {"1.2 times the truth", Scaled(1.2), 0.02, {0.005, 0.005, 0.005, 0.02, 0.02}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Invert(Profile(kH, c.startVs), clean, 1, 5), 0);
    ASSERT_EQ(LastInvIteration, 5);
    for (int k = 1; k <= 5; ++k) EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;
    EXPECT_LE(INV->rowRMS[5], c.rmsRatio * INV->rowRMS[0]);
    for (int i = 0; i < 5; ++i) EXPECT_LE(VsError(5, i), c.tolerance[i]) << "layer " << i + 1;
  }
}

TEST_F(FiveLayerInversion, NoisyCurvesFromBothStartsFitToTheNoiseAndKeepTheProfile) {
  const double tolerance[] = {0.03, 0.03, 0.04, 0.08, 0.08};
  // Each seed runs the same inversion over other noise: the sanitizer trees run two per start.
  const unsigned seeds = zv::test::kSanitizerBuild ? 2 : 8;
  // A factor of 0.0 marks the uniform 250 start and is never applied as a scale.
  for (const double startFactor : {0.0, 1.2}) {
    const std::vector<double> startVs =
        startFactor == 0.0 ? std::vector<double>(5, 250.0) : Scaled(startFactor);
    for (unsigned seed = 1; seed <= seeds; ++seed) {
      SCOPED_TRACE(std::string(startFactor == 0.0 ? "Vs 250" : "1.2 x truth") + " seed " +
                   std::to_string(seed));
      const std::vector<double> observed = Noisy(seed);
      ASSERT_EQ(Invert(Profile(kH, startVs), observed, 1, 5), 0);
      ASSERT_EQ(LastInvIteration, 5);
      // The noise level is the RMS of the noisy curve against the clean one; only above 1.1 times
      // that level must each row's RMS strictly fall.
      const double noise = Rms(observed, clean);
      for (int k = 1; k <= 5; ++k) {
        EXPECT_LT(WeightedMisfit(k, observed), WeightedMisfit(k - 1, observed)) << k;
        // The plain RMS is not what the update minimises: at the noise it may stand still.
        if (INV->rowRMS[k - 1] > 1.1 * noise)
          EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;
        else
          EXPECT_LE(INV->rowRMS[k], 1.001 * INV->rowRMS[k - 1]) << k;
      }
      // The final fit must come within 20 % above the noise level.
      EXPECT_LE(INV->rowRMS[5], 1.2 * noise);
      for (int i = 0; i < 5; ++i) EXPECT_LE(VsError(5, i), tolerance[i]) << "layer " << i + 1;
    }
  }
}

TEST_F(FiveLayerInversion, AStartAtTheTruthStillRunsAnIterationThatBarelyMovesIt) {
  ASSERT_EQ(Invert(Profile(kH, kVs), clean, 1, 1), 0);
  double mean = 0.0;
  for (double v : clean) mean += v / static_cast<double>(clean.size());
  // Starting at the truth, row 0 already fits to within a millionth of the mean velocity.
  EXPECT_LE(INV->rowRMS[0], 1e-6 * mean);
  ASSERT_EQ(LastInvIteration, 1);
  ASSERT_EQ(Eng.NP, 5);
  // Engine arrays are indexed from 1; each of the five Vs steps must stay below 0.1 % of its
  // parameter.
  for (int p = 1; p <= Eng.NP; ++p) EXPECT_LE(std::abs(Eng.DeltaModel[p]), 1e-3 * Eng.rModel[p]) << p;
  for (int i = 0; i < 5; ++i) EXPECT_LE(VsError(1, i), 1e-3) << "layer " << i + 1;
}

TEST_F(FiveLayerInversion, ThicknessesAndVelocitiesFromAnotherLayeringFitANoisyCurve) {
  const std::vector<double> observed = Noisy(2027);
  ASSERT_EQ(Invert(Profile({2.0, 2.0, 6.0, 6.0, 6.0}, {200.0, 200.0, 350.0, 350.0, 500.0}), observed, 3, 5),
            0);
  // Model parameter 3 gives nine parameters here, four more than the Vs-only runs.
  ASSERT_EQ(Eng.NP, 9);
  ASSERT_EQ(LastInvIteration, 5);
  for (int k = 1; k <= 5; ++k) EXPECT_LT(INV->rowRMS[k], INV->rowRMS[k - 1]) << k;
  EXPECT_LE(VsError(5, 0), 0.03);
}

}  // namespace
}  // namespace zv::model
