/*
 * Checks the maximum-likelihood model update on a linear forward problem, where one step must land
 * on the model that produced the data. The fixture writes a fixed sensitivity matrix into Eng.G.
 * It derives observed velocities from a chosen true model and calculated velocities from the
 * current rModel. It then calls FS_MaxLiklihood, or SelectUsedData and MaxLikelihoodChange
 * directly. The tests cover points excluded by CalcFailed or by a zero variance, agreement of the
 * model-space and data-space forms, resolutions and their history row, the choice of form, and the
 * failures that leave the model untouched.
 */
#include "modeling/engine/ml_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/history_rows.h"
#include "modeling/engine/layer_model.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/model_bounds.h"
#include "tests/modeling/engine/inversion_fixture.h"

namespace zv::model {
namespace {

// Three layers with their Vs as the model parameters, six observed points.
class MaxLikelihood : public InversionRun {
 protected:
  void SetUp() override {
    InversionRun::SetUp();
    // The Vs values 150, 250 and 400 are the starting model, which the failure test expects back
    // unchanged.
    SetUpInversion({{2, 0, 150, 1.8, 0.3}, {4, 0, 250, 1.8, 0.3}, {0, 0, 400, 1.9, 0.3}}, 1,
                   {140, 160, 190, 230, 280, 330}, {1, 2, 4, 8, 16, 32});
    ASSERT_EQ(Eng.NP, 3);
    ASSERT_EQ(Eng.NOBS, 6);
  }

  // A linear forward problem: velocity n = sum over p of kG[n][p] m_p.
  static constexpr double kG[6][3] = {{0.9, 0.1, 0.0}, {0.7, 0.3, 0.02},  {0.5, 0.45, 0.05},
                                      {0.3, 0.5, 0.2}, {0.15, 0.45, 0.4}, {0.05, 0.35, 0.6}};

  // n is 1-based like the engine's arrays, while m is a plain 0-based vector.
  double Linear(int n, const std::vector<double>& m) const {
    double v = 0.0;
    for (int p = 0; p < 3; ++p) v += kG[n - 1][p] * m[static_cast<std::size_t>(p)];
    return v;
  }

  // G of the linear problem, observed data of model `truth`, calculated velocities of rModel.
  std::vector<double> LinearData(const std::vector<double>& truth) {
    // This is read before G and obsvel are written. Index 0 of compvel stays unused so that it
    // lines up with the 1-based obsvel.
    std::vector<double> current = {Eng.rModel[1], Eng.rModel[2], Eng.rModel[3]};
    std::vector<double> compvel(7, 0.0);
    for (int n = 1; n <= 6; ++n) {
      for (int p = 1; p <= 3; ++p) Eng.G(n, p) = kG[n - 1][p - 1];
      Eng.obsvel[n] = Linear(n, truth);
      compvel[static_cast<std::size_t>(n)] = Linear(n, current);
    }
    return compvel;
  }
};

TEST_F(MaxLikelihood, WithoutAPriorALinearProblemReachesItsExactSolutionInOneStep) {
  const std::vector<double> truth = {180.0, 230.0, 520.0};
  std::vector<double> compvel = LinearData(truth);
  Eng.UFModel[1] = -1.0;  // no prior: plain weighted least squares
  // With G exact and no prior, the step solves G m = obsvel. Its six consistent equations in three
  // unknowns hold exactly at truth, so one step suffices.
  ASSERT_EQ(FS_MaxLiklihood(compvel.data(), compvel.data()), 0);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_NEAR(Eng.rModel[p], truth[static_cast<std::size_t>(p - 1)], 1e-8) << p;
    EXPECT_EQ(Eng.Vs[p], Eng.rModel[p]);
    // sqrt(1.4/0.4) ≈ 1.871 is Vp/Vs for Poisson's ratio 0.3, since (2 - 2·0.3)/(1 - 2·0.3) =
    // 1.4/0.4.
    EXPECT_NEAR(Eng.Vp[p], Eng.Vs[p] * std::sqrt(1.4 / 0.4), 1e-9) << "Vp follows Vs at the given ratio";
  }
  EXPECT_EQ(Eng.NOBS, 6);
  EXPECT_EQ(Eng.NDATA, 6);
}

TEST_F(MaxLikelihood, ExcludedPointsStayOutAndTheRestStillGiveTheExactSolution) {
  const std::vector<double> truth = {180.0, 230.0, 520.0};
  std::vector<double> compvel = LinearData(truth);
  Eng.UFModel[1] = -1.0;
  // Point 2 is excluded by its flag and point 5 by its zero variance. The absurd values ±1e6 would
  // pull the solution off truth if either point were used.
  Eng.CalcFailed[2] = 1;
  Eng.obsvel[2] = 1e6;
  Eng.Cd[5] = 0.0;
  Eng.obsvel[5] = -1e6;
  ASSERT_EQ(FS_MaxLiklihood(compvel.data(), compvel.data()), 0);
  for (int p = 1; p <= 3; ++p) EXPECT_NEAR(Eng.rModel[p], truth[static_cast<std::size_t>(p - 1)], 1e-8) << p;
  const int failed[] = {0, 0, 1, 0, 0, 1, 0};
  // The zero variance of point 5 ends up as a CalcFailed flag, so it reads as failed like point 2.
  // Index 0 is unused.
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Eng.CalcFailed[n], failed[n]) << n;
  EXPECT_EQ(Eng.Weight.cols(), 4) << "Weight maps the four used data";
  // The .n block numbers each used point as in the run, with its own x and velocity.
  std::string block;
  ASSERT_TRUE(ResultFileSoFar("n", block));
  std::istringstream in(block);
  std::string line;
  std::vector<int> numbers;
  std::vector<double> x;
  // Only lines that start with an integer followed by a number are kept. Other lines fail the
  // extraction and are skipped.
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int number = 0;
    double wavelength = 0.0;
    if (fields >> number >> wavelength) {
      numbers.push_back(number);
      x.push_back(wavelength);
    }
  }
  // The used points keep their run numbers (1, 3, 4, 6) rather than being renumbered 1 to 4. Their
  // x are the wavelengths given at setup.
  EXPECT_EQ(numbers, (std::vector<int>{1, 3, 4, 6}));
  EXPECT_EQ(x, (std::vector<double>{1, 4, 8, 32}));
}

TEST_F(MaxLikelihood, BothFormsAgreeAtThePriorModelAndGiveTheSamePosteriorCovariance) {
  LinearData({180.0, 230.0, 520.0});
  // Both forms need the prior covariance, so it is built before either call.
  FS_Setup_Cm();
  ReducedData data = SelectUsedData(Eng.compvel.base());
  // Arbitrary residuals 3 sin(m) (≈ 2.52, 2.73, 0.42, ...) replace those of the linear data. The
  // check that delta[0] is non-zero guards against comparing two zero steps.
  for (int m = 1; m <= data.nData; ++m) data.deltaVel[static_cast<std::size_t>(m)] = 3.0 * std::sin(m);
  ASSERT_EQ(MaxLikelihoodChange(UpdateForm::kModelSpace, data), 0);
  std::vector<double> delta, weight, post;
  for (int p = 1; p <= 3; ++p) delta.push_back(Eng.DeltaModel[p]);
  for (int m = 1; m <= data.nData; ++m)
    for (int p = 1; p <= 3; ++p) weight.push_back(Eng.Weight(p, m));
  // InvH is read column by column, and the comparison below reads it in the same order.
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) post.push_back(Eng.InvH(i, j));
  // The same ReducedData is passed again, so the two forms see identical inputs and may differ
  // only by rounding.
  ASSERT_EQ(MaxLikelihoodChange(UpdateForm::kDataSpace, data), 0);
  std::size_t w = 0, c = 0;
  for (int p = 1; p <= 3; ++p) EXPECT_NEAR(Eng.DeltaModel[p], delta[static_cast<std::size_t>(p - 1)], 1e-9);
  for (int m = 1; m <= data.nData; ++m)
    for (int p = 1; p <= 3; ++p) EXPECT_NEAR(Eng.Weight(p, m), weight[w++], 1e-12);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(Eng.InvH(i, j), post[c++], 1e-9);
  EXPECT_NE(delta[0], 0.0);
}

TEST_F(MaxLikelihood, ResolutionsMatchThePosteriorAndAreStoredForTheHistory) {
  std::vector<double> compvel = LinearData({180.0, 230.0, 520.0});
  // The update stores the model resolution in INV, so it needs an iteration number and a history
  // row for that iteration.
  iCurIterNo = 1;
  GrowHistoryRecord(*INV, 1, 0, 0, 3);
  ASSERT_EQ(FS_MaxLiklihood(compvel.data(), compvel.data()), 0);
  double dataTrace = 0.0, modelTrace = 0.0;
  // The trace of the data resolution must equal the trace of the model resolution.
  for (int m = 1; m <= 6; ++m) dataTrace += Eng.DataRes[m];
  for (int k = 1; k <= 3; ++k) {
    modelTrace += Eng.ModelRes(k, k);
    // Each model resolution diagonal is one minus the ratio of posterior to prior variance, and
    // that ratio must lie in (0, 1].
    const double ratio = Eng.InvH(k, k) / Eng.Cm(k, k);
    EXPECT_GT(ratio, 0.0);
    EXPECT_LE(ratio, 1.0);
    EXPECT_NEAR(Eng.ModelRes(k, k), 1.0 - ratio, 1e-9) << k;
    // History rows are indexed by iteration, then by 0-based parameter.
    EXPECT_EQ(INV->rowResolution[1][k - 1], Eng.ModelRes(k, k));
  }
  EXPECT_NEAR(dataTrace, modelTrace, 1e-9);
}

TEST_F(MaxLikelihood, TheFormFollowsTheCountOfUsedData) {
  // FormFor takes the used-data count first and the parameter count second. In these cases the
  // data-space form is chosen only when the data are fewer than the parameters.
  EXPECT_EQ(FormFor(3, 3), UpdateForm::kModelSpace);
  EXPECT_EQ(FormFor(2, 3), UpdateForm::kDataSpace);
  EXPECT_EQ(FormFor(50, 19), UpdateForm::kModelSpace);
  // Two used points of three parameters: the data-space form fits them almost exactly when
  // their variances are small.
  const std::vector<double> truth = {170.0, 240.0, 480.0};
  std::vector<double> compvel = LinearData(truth);
  // Only points 1 and 2 stay. With variances of 1e-8 the step nearly interpolates them, to within
  // 1e-3.
  for (int n = 3; n <= 6; ++n) Eng.CalcFailed[n] = 1;
  for (int n = 1; n <= 2; ++n) Eng.Cd[n] = 1e-8;
  ASSERT_EQ(FS_MaxLiklihood(compvel.data(), compvel.data()), 0);
  const std::vector<double> m1 = {Eng.rModel[1], Eng.rModel[2], Eng.rModel[3]};
  for (int n = 1; n <= 2; ++n) EXPECT_NEAR(Linear(n, m1), Eng.obsvel[n], 1e-3) << n;
  EXPECT_EQ(Eng.Weight.cols(), 2);
}

TEST_F(MaxLikelihood, NoUsablePointOrASingularHessianEndsTheUpdateWithTheModelUnchanged) {
  std::vector<double> compvel = LinearData({180.0, 230.0, 520.0});
  struct Case {
    const char* name;
    bool allExcluded;
    const char* text;
  };
  const Case cases[] = {
      {"every point excluded", true, "No velocities are calculated at all the given frequencies"},
      {"a parameter no datum senses", false, "Numerical run-time error..."}};
  // The variances are saved so that each case starts from them, because the first case zeroes
  // those of the even points.
  std::vector<double> variances(7, 0.0);
  for (int n = 1; n <= 6; ++n) variances[static_cast<std::size_t>(n)] = Eng.Cd[n];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 1; n <= 6; ++n) {
      Eng.CalcFailed[n] = 0;
      Eng.Cd[n] = variances[static_cast<std::size_t>(n)];
    }
    if (c.allExcluded) {
      // Odd points are flagged as failed and even points get a zero variance, so no point is left.
      for (int n = 1; n <= 6; ++n) Eng.CalcFailed[n] = n % 2;
      for (int n = 2; n <= 6; n += 2) Eng.Cd[n] = 0.0;
    } else {
      // Without a prior and with column 2 of G zero, nothing constrains parameter 2, so the system
      // is singular.
      Eng.UFModel[1] = -1.0;
      for (int n = 1; n <= 6; ++n) Eng.G(n, 2) = 0.0;
    }
    popups.ExpectMessage(c.text);
    EXPECT_EQ(FS_MaxLiklihood(compvel.data(), compvel.data()), -1);
    // Index 0 is a placeholder for the 1-based rModel. The rest are the fixture's starting Vs
    // values.
    const double before[] = {0.0, 150.0, 250.0, 400.0};
    for (int p = 1; p <= 3; ++p) {
      EXPECT_EQ(Eng.rModel[p], before[p]);
      EXPECT_EQ(Eng.Vs[p], before[p]);
    }
    // Even after every point was dropped, NOBS and NDATA still count all six.
    EXPECT_EQ(Eng.NOBS, 6);
    EXPECT_EQ(Eng.NDATA, 6);
  }
}

}  // namespace
}  // namespace zv::model
