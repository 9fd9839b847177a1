/*
 * Tests how the model update keeps parameters inside their bounds. StepFactor scales the change so
 * that the first parameter to leave its range lands on its bound. FS_ApplyModelChange sets each
 * parameter to m - s·delta; when s is zero it clips parameters one at a time and counts the clips
 * in TrapCount. FS_UpdateLayerArrays copies the model into H, Vs, Vp and Nu. The run traps, with a
 * popup and a stderr warning, once the count reaches three.
 */
#include "modeling/engine/model_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "tests/modeling/engine/inversion_fixture.h"

namespace zv::model {
namespace {

// Two layers with thickness and Vs parameters: 1 H1, 2 Vs1, 3 Vs2 (bounds H 0.01..50, Vs 10..1e5).
class ModelBounds : public InversionRun {
 protected:
  void SetUp() override {
    InversionRun::SetUp();
    SetUpInversion({{2, 0, 150, 1.8, 0.3}, {0, 0, 400, 1.9, 0.3}}, 3, {140, 200, 300}, {1, 4, 12});
    ASSERT_EQ(Eng.NP, 3);
    // Iteration 1 resets the trap count, so iteration 2 lets the count carry over between calls.
    iCurIterNo = 2;
  }
  // This sets the current model and its pending change. The trial value of each parameter is m -
  // delta.
  void Model(std::vector<double> m, std::vector<double> delta) {
    for (int p = 1; p <= 3; ++p) {
      Eng.rModel[p] = m[static_cast<std::size_t>(p - 1)];
      Eng.DeltaModel[p] = delta[static_cast<std::size_t>(p - 1)];
    }
  }
  std::vector<double> Params() const { return {Eng.rModel[1], Eng.rModel[2], Eng.rModel[3]}; }
};

TEST_F(ModelBounds, ParametersKnowTheirKind) {
  // Kind 1 is thickness and kind 2 is Vs. An index past NP = 3 has kind 0.
  EXPECT_EQ(ParameterKind(1), 1);
  EXPECT_EQ(ParameterKind(2), 2);
  EXPECT_EQ(ParameterKind(3), 2);
  EXPECT_EQ(ParameterKind(4), 0);
}

TEST_F(ModelBounds, TheStepFactorLandsTheFirstParameterToLeaveItsRangeOnItsBound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> m, delta;
    double s;
  };
  // s is the smallest (bound - m)/delta over trials outside their range, or 1 if there are none.
  // For thickness 2 with change 3.99, the trial -1.99 gives s = 1.99/3.99 ≈ 0.499. Vs1's 140/300 ≈
  // 0.467 is smaller, so it wins. A parameter on or past its bound and pushed outwards gives 0.
  // Ratios that are not numbers leave s at 1.
  const Case cases[] = {
      {"all inside", {2, 150, 400}, {0.5, -20, 30}, 1.0},
      {"a trial on its bound counts", {2, 150, 400}, {1.99, -20, 30}, 1.0},
      {"thickness below its bound", {2, 150, 400}, {3.99, 0, 0}, (2 - 0.01) / 3.99},
      {"Vs above its bound", {2, 150, 400}, {0, 0, -199600}, (400 - 1e5) / -199600.0},
      {"the most restrictive wins", {2, 150, 400}, {3.99, 300, 0}, (150 - 10) / 300.0},
      {"on its bound and pushed out", {2, 10, 400}, {0.5, 1, 0}, 0.0},
      {"outside and pushed further", {2, 5, 400}, {0.5, 1, 0}, 0.0},
      {"a ratio that is no number", {2, 10, 400}, {0.5, 0, 0}, 1.0},
      {"a change that is no number", {2, 150, 400}, {nan, 0, 0}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model(c.m, c.delta);
    EXPECT_NEAR(StepFactor(), c.s, 1e-15);
  }
}

TEST_F(ModelBounds, AScaledStepResetsTheTrapCountAndMovesEveryParameterByTheSameFactor) {
  TrapCount = 2;
  Model({2, 150, 400}, {3.99, 20, -100});
  // With s ≈ 0.4987, thickness lands on 0.01, Vs1 drops by about 9.97 and Vs2 rises by about 49.9.
  const double s = (2 - 0.01) / 3.99;
  ASSERT_EQ(FS_ApplyModelChange(), 0);
  EXPECT_EQ(TrapCount, 0);
  EXPECT_NEAR(Eng.rModel[1], 0.01, 1e-15);
  EXPECT_NEAR(Eng.rModel[2], 150 - s * 20, 1e-12);
  EXPECT_NEAR(Eng.rModel[3], 400 + s * 100, 1e-12);
  // The layer arrays follow the scaled model: H[1] is parameter 1 and Vs[2] is parameter 3.
  EXPECT_EQ(Eng.H[1], Eng.rModel[1]);
  EXPECT_EQ(Eng.Vs[2], Eng.rModel[3]);
}

TEST_F(ModelBounds, AZeroFactorClipsEachParameterAndCountsTheClipsAcrossUpdates) {
  Model({2, 10, 400}, {0.5, 1, -200000});  // Vs1 pushed below its bound, Vs2 above
  TrapCount = 0;
  ASSERT_EQ(FS_ApplyModelChange(), 0);
  // With s = 0 the thickness still takes its full change to 1.5, while Vs1 and Vs2 are clipped to
  // 10 and 1e5. That makes two clips.
  EXPECT_EQ(TrapCount, 2);
  EXPECT_EQ(Params(), (std::vector<double>{1.5, 10, 1e5}));
  // The next zero-factor update traps at its first clip; that parameter keeps its value.
  Model({2, 10, 400}, {0.5, 1, 0});
  // The count of 2 plus this clip makes three, so the update stops at Vs1 and returns -1.
  popups.ExpectMessage("Warning: Reduce the uncertainty factor for shear wave velocity.");
  testing::internal::CaptureStderr();
  EXPECT_EQ(FS_ApplyModelChange(), -1);
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "\n\n\n*** Warning ***\nInversion analysis is trapped. Please increase the minimum constraint for "
      "shear wave velocity.\n");
  EXPECT_EQ(Params(), (std::vector<double>{1.5, 10, 400}));
  EXPECT_EQ(Eng.H[1], 1.5) << "the layers keep the previous update";
  // The layer arrays are not refreshed on a trap: Vs[2] still holds 1e5 from the previous update,
  // not 400.
  EXPECT_EQ(Eng.Vs[2], 1e5);
  // Iteration 1 of a new run starts the count again.
  iCurIterNo = 1;
  Model({2, 10, 400}, {0.5, 1, 0});
  EXPECT_EQ(FS_ApplyModelChange(), 0);
  EXPECT_EQ(TrapCount, 1);
}

TEST_F(ModelBounds, TheThirdClipTrapsTheRunWithTheWarningOfItsBoundAndKind) {
  struct Case {
    int trapsBefore;
    std::vector<double> m, delta;
    const char* line;
    const char* popup;
  };
  // The warning names the kind and whether the minimum or the maximum was hit. For a maximum the
  // popup also prints the trial value m - delta: 50 + 1 = 51 and 1e5 + 1 = 100001. The last case
  // starts from zero and pushes all three parameters past their minimums, so its third clip, on
  // Vs2, traps.
  const Case cases[] = {
      {2,
       {0.01, 150, 400},
       {1, 0, 0},
       "increase the minimum constraint for thickness.\n",
       "Warning: Reduce the uncertainty factor for thickness."},
      {2,
       {2, 10, 400},
       {0, 1, 0},
       "increase the minimum constraint for shear wave velocity.\n",
       "Warning: Reduce the uncertainty factor for shear wave velocity."},
      {2,
       {50, 150, 400},
       {-1, 0, 0},
       "decrease the maximum constraint for thickness.\n",
       "Warning: Increase the uncertainty factor for thickness: 51.000000"},
      {2,
       {2, 150, 1e5},
       {0, 0, -1},
       "decrease the maximum constraint for shear wave velocity.\n",
       "Warning: Increase the uncertainty factor for shear wave velocity: 100001.000000"},
      {0,
       {0.01, 10, 10},
       {1, 1, 1},
       "increase the minimum constraint for shear wave velocity.\n",
       "Warning: Reduce the uncertainty factor for shear wave velocity."},  // three in one update
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    TrapCount = c.trapsBefore;
    Model(c.m, c.delta);
    popups.ExpectMessage(c.popup);
    testing::internal::CaptureStderr();
    EXPECT_EQ(FS_ApplyModelChange(), -1);
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    EXPECT_EQ(Params(), c.m) << "the trapping parameter keeps its value";
  }
}

TEST_F(ModelBounds, LayersAreMadeConsistentWithTheNewShearWaveVelocities) {
  // Layer 1 keeps its Poisson's ratio: Vp follows. Layer 2 keeps its Vp: the ratio follows,
  // and is capped once Vs passes Vp.
  Eng.NuGiven[2] = 0;
  Eng.Vp[2] = 800.0;
  struct Case {
    double vs2, nu2, vs2After;
  };
  // For Vs 500, r = 1.6 and ν = (2.56 - 2)/(2·1.56) ≈ 0.179. For Vs 900, which passes Vp, ν is
  // capped at 0.497 and Vs becomes 800·sqrt((1 - 2ν)/(2 - 2ν)) ≈ 61.8.
  const double r = 800.0 / 500.0;
  const Case cases[] = {{500.0, (r * r - 2) / (2 * (r * r - 1)), 500.0},
                        {900.0, 0.497, 800.0 * std::sqrt(0.006 / 1.006)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vs2);
    Model({3, 180, c.vs2}, {0, 0, 0});
    FS_UpdateLayerArrays();
    EXPECT_EQ(Eng.H[1], 3.0);
    EXPECT_NEAR(Eng.Vp[1], 180.0 * std::sqrt(1.4 / 0.4), 1e-9);
    EXPECT_NEAR(Eng.Nu[2], c.nu2, 1e-12);
    EXPECT_NEAR(Eng.Vs[2], c.vs2After, 1e-9);
    EXPECT_EQ(Eng.Vp[2], 800.0);
    EXPECT_EQ(Eng.rModel[3], c.vs2) << "the model keeps the uncapped value";
  }
  // The last case stays in the arrays: 61.8/800 ≈ 0.0772.
  EXPECT_NEAR(Eng.Vs[2] / Eng.Vp[2], 0.0772, 1e-4);
}

}  // namespace
}  // namespace zv::model
