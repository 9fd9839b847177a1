/*
 * Checks how the engine's setup completes and numbers the layer model. It fills in missing Vp, Vs,
 * Poisson's ratio or density per layer and numbers the inversion parameters into ParmTable, with a
 * lookup back from a number to its layer and kind. Constraint texts are parsed into layer numbers
 * that remove parameters, and the prior covariance is built from the uncertainty factors. Each
 * test sets layers through the EngineRun fixture, calls Setup, and reads the global Eng, whose
 * per-layer arrays start at index 1.
 */
#include "modeling/engine/layer_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/records/array_growth.h"
#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

using LayerModel = EngineRun;

// The Vs of the density case below, for which the estimate must give 50 / 32.2.
const double kCorrelationVs = 87.6 * std::pow(20.0, 0.35);

TEST_F(LayerModel, MissingPropertiesOfEachLayerAreCompleted) {
  struct Case {
    const char* what;
    LayerRow row;
    double vp, vs, nu, rho;
    int nuGiven, rhoEstimated;
  };
  const double sqrt3 = std::sqrt(3.0);
  // For a ratio of 0.25, Vp / Vs = sqrt((1 − ν) / (0.5 − ν)) = √3; Vp 400 over Vs 200 gives ν = (4
  // − 2) / (2 · 3) = 1/3; when both Vp and the ratio are given, Vp is recomputed from the ratio.
  const Case cases[] = {
      {"Vp from Poisson's ratio", {2, 0, 200, 1.8, 0.25}, 200 * sqrt3, 200, 0.25, 1.8, 1, 0},
      {"ratio from Vp", {2, 400, 200, 1.8, 0}, 400, 200, 1.0 / 3.0, 1.8, 0, 0},
      {"all three: Vp replaced", {2, 400, 200, 1.8, 0.25}, 200 * sqrt3, 200, 0.25, 1.8, 1, 0},
      {"density at the lower velocity",
       {2, 0, kCorrelationVs, 0, 0.3},
       0,
       kCorrelationVs,
       0.3,
       50 / 32.2,
       1,
       1},
      {"density capped", {2, 0, 5000, 0, 0.3}, 0, 5000, 0.3, 125 / 32.2, 1, 1},
      {"Vs from Vp and ratio", {2, 400, 0, 1.8, 0.25}, 400, 400 / sqrt3, 0.25, 1.8, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A half-space row below keeps each case a two-layer model; the tested layer sits at index 1.
    SetLayers({c.row, {0, 0, 300, 1.9, 0.3}});
    ASSERT_EQ(Setup(1, 0), 0);
    FS_CloseFiles(1);
    EXPECT_NEAR(Eng.Vs[1], c.vs, 1e-9 * c.vs);
    // Cases with a Vp of 0 leave Vp unchecked.
    if (c.vp != 0.0) {
      EXPECT_NEAR(Eng.Vp[1], c.vp, 1e-9 * c.vp);
    }
    EXPECT_NEAR(Eng.Nu[1], c.nu, 1e-12);
    EXPECT_NEAR(Eng.Rho[1], c.rho, 1e-12);
    EXPECT_EQ(Eng.NuGiven[1], c.nuGiven);
    EXPECT_EQ(Eng.RhoEstimated[1], c.rhoEstimated);
    // The shear modulus ρ·Vs² and Young's modulus 2G(1 + ν) must follow from the completed values.
    EXPECT_NEAR(Eng.ShearMod[1], Eng.Rho[1] * Eng.Vs[1] * Eng.Vs[1], 1e-9 * Eng.ShearMod[1]);
    EXPECT_NEAR(Eng.YoungMod[1], 2 * Eng.ShearMod[1] * (1 + Eng.Nu[1]), 1e-9 * Eng.YoungMod[1]);
  }
}

// Model-parameter numbers of kinds 1 (H) and 2 (Vs) per layer, in ParmTable.
std::vector<int> Numbers(int kind) {
  std::vector<int> n;
  // ParmTable is laid out kind by kind: kind k of layer i sits at (k − 1)·NL + i, and 0 means no
  // parameter.
  for (int i = 1; i <= Eng.NL; ++i) n.push_back(Eng.ParmTable[(kind - 1) * Eng.NL + i]);
  return n;
}

TEST_F(LayerModel, ModelParametersAreNumberedLayerByLayerThicknessFirst) {
  SetLayers({{2, 0, 150, 1.8, 0.3}, {3, 0, 250, 1.8, 0.3}, {0, 0, 400, 1.9, 0.3}});
  INV->MODELPARM = 3;
  INV->UF_H = 0.1;
  INV->UF_VS = 0.05;
  ASSERT_EQ(Setup(2, 0), 0);
  // MODELPARM 3 gives H for layers 1 and 2 and Vs for all three, 5 parameters numbered H then Vs
  // within each layer; the half-space has no H.
  EXPECT_EQ(Eng.NP, 5);
  EXPECT_EQ(Numbers(1), (std::vector<int>{1, 3, 0}));
  EXPECT_EQ(Numbers(2), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(Numbers(3), (std::vector<int>{0, 0, 0}));
  const double values[] = {0, 2, 150, 3, 250, 400};
  // rModel and PriorModel are 1-based, and values[0] only pads index 0.
  for (int m = 1; m <= 5; ++m) {
    EXPECT_EQ(Eng.rModel[m], values[m]) << m;
    EXPECT_EQ(Eng.PriorModel[m], values[m]) << m;
  }
  EXPECT_EQ(Eng.UFModel[1], 0.1);
  EXPECT_EQ(Eng.UFModel[2], 0.05);
  EXPECT_EQ(NLM, 3);
  EXPECT_EQ(Eng.Cm.rows(), 5);
}

TEST_F(LayerModel, AModelParameterNumberLeadsBackToItsLayerAndKind) {
  SetLayers({{2, 0, 150, 1.8, 0.3}, {3, 0, 250, 1.8, 0.3}, {0, 0, 400, 1.9, 0.3}});
  INV->MODELPARM = 3;
  ASSERT_EQ(Setup(2, 0), 0);
  struct Case {
    int number, found, layer, kind;
  };
  const Case cases[] = {{1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 2, 1}, {4, 1, 2, 2}, {5, 1, 3, 2}, {6, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    int layer = -1;
    int kind = -1;
    // Number 6 exceeds NP 5, so the lookup returns 0 while still writing layer 1 and kind 1.
    EXPECT_EQ(FS_ModelNoToLayerNo(c.number, &layer, &kind), c.found);
    EXPECT_EQ(layer, c.layer);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST_F(LayerModel, ConstrainedLayersAreTakenOutAndInvalidNumbersWarned) {
  SetUniformLayers(4, 2.0, 200.0, 0.3);
  INV->MODELPARM = 1;
  // The second text lists Vs constraints, so layers 2 and 3 drop out, leaving 2 parameters
  // numbered 1 and 2.
  ASSERT_EQ(Setup(2, 0, {"site7", "2, 3", ""}), 0);
  FS_CloseFiles(2);
  EXPECT_EQ(Eng.NP, 2);
  EXPECT_EQ(Numbers(2), (std::vector<int>{1, 0, 0, 2}));

  INV->MODELPARM = 3;
  popups.ExpectMessage("The layer with the constraint of H, 0, is not valid.");
  // An H constraint on layer 0 is warned about and ignored, so all 3 H and 4 Vs parameters stay,
  // giving NP 7.
  ASSERT_EQ(Setup(2, 0, {"site7", "", "0"}), 0);
  FS_CloseFiles(2);
  EXPECT_EQ(popups.Shown().back().title, "Zelvora - Warning");
  EXPECT_EQ(Eng.NP, 7);

  // Far more numbers than a fixed list would hold.
  SetUniformLayers(200, 1.0, 200.0, 0.3);
  INV->MODELPARM = 1;
  std::string many;
  for (int i = 1; i <= 150; ++i) many += std::to_string(i) + " ";
  ASSERT_EQ(Setup(2, 0, {"site7", many, ""}), 0);
  // Constraining layers 1 to 150 leaves 50 Vs parameters; the first of them, layer 151's, sits at
  // (2 − 1)·200 + 151.
  EXPECT_EQ(Eng.NP, 50);
  EXPECT_EQ(Eng.ParmTable[Eng.NL + 151], 1);
}

TEST(LayerNumbers, TextsSplitIntoDecimalNumbers) {
  struct Case {
    const char* text;
    std::vector<int> numbers;
  };
  // Commas and whitespace separate numbers; a token without leading digits gives 0, leading digits
  // before letters are kept, signs are honoured, and an out-of-range value gives 0.
  const Case cases[] = {
      {"2, 3", {2, 3}}, {"", {}},           {" ,\t\n", {}},       {"7\n8\t9", {7, 8, 9}},
      {"x, 4", {0, 4}}, {"+5 -1", {5, -1}}, {"99999999999", {0}}, {"3a", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RetrieveLayerNoFromStr(c.text), c.numbers);
  }
}

TEST_F(LayerModel, PriorCovarianceIsRelativeBelowOneAndAbsoluteAbove) {
  struct Case {
    double factor, variance;
  };
  // A factor below 1 is relative, (0.05 · 300)² = 225, while a factor above 1 is absolute, 30² =
  // 900; off-diagonal terms stay 0.
  for (const Case c : {Case{0.05, 225.0}, Case{30.0, 900.0}}) {
    SCOPED_TRACE(c.factor);
    SetUniformLayers(2, 2.0, 300.0, 0.3);
    INV->MODELPARM = 1;
    INV->UF_VS = c.factor;
    ASSERT_EQ(Setup(2, 0), 0);
    FS_CloseFiles(2);
    EXPECT_NEAR(Eng.Cm(1, 1), c.variance, 1e-9);
    EXPECT_NEAR(Eng.Cm(2, 2), c.variance, 1e-9);
    EXPECT_EQ(Eng.Cm(1, 2), 0.0);
  }
  // A negative factor gives no prior covariance at all.
  INV->UF_VS = -1.0;
  // This reuses the two layers of the last loop case.
  ASSERT_EQ(Setup(2, 0), 0);
  EXPECT_EQ(Eng.Cm(1, 1), 0.0);
}

}  // namespace
}  // namespace zv::model
