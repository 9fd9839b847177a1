#include "modeling/engine/first_guess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/engine/layer_model.h"
#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

using FirstGuess = EngineRun;

// Rayleigh velocity of a half-space with S-wave velocity vs and Poisson's ratio nu, by
// bisection of the Rayleigh equation (2 - x)^2 = 4 sqrt(1 - x a) sqrt(1 - x), x = (c / vs)^2.
double RayleighVelocity(double vs, double nu) {
  const double a = (1.0 - 2.0 * nu) / (2.0 * (1.0 - nu));  // (vs / vp)^2
  auto f = [a](double x) {
    return (2.0 - x) * (2.0 - x) - 4.0 * std::sqrt(1.0 - x * a) * std::sqrt(1.0 - x);
  };
  double lo = 0.5;
  double hi = 0.999999;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (f(mid) * f(lo) <= 0.0 ? hi : lo) = mid;
  }
  return vs * std::sqrt(0.5 * (lo + hi));
}

// The flat curve of a homogeneous half-space at wavelengths 1.5, 3, ..., 1.5 n.
void FlatCurve(double velocity, int n, std::vector<double>* v, std::vector<double>* l) {
  for (int i = 1; i <= n; ++i) {
    v->push_back(velocity);
    l->push_back(1.5 * i);
  }
}

std::vector<double> EngineVs() {
  std::vector<double> vs;
  for (int i = 1; i <= Eng.NL; ++i) vs.push_back(Eng.Vs[i]);
  return vs;
}

TEST_F(FirstGuess, LayerCompletionTakesDensityAndPoissonsRatioFromTheGivenLayer) {
  SetLayers({{2, 0, 200, 0, 0.3}, {2, 300, 200, 1.8, 0}, {0, 0, 300, 1.9, 0.3}});
  ASSERT_EQ(Setup(1, 0), 0);
  std::vector<double> h(4), vs(4), vp(4), mu(4), e(4), rho(4), nu(4), d(4);
  const LayerArrays out{h.data(), vs.data(), vp.data(), mu.data(), e.data(), rho.data(), nu.data(), d.data()};

  // Estimated density at the correlation's lower velocity.
  const double low = 87.6 * std::pow(20.0, 0.35);
  FS_PropLayer(0.0, 1.0, 1, low, out);
  EXPECT_NEAR(rho[1], 50.0 / 32.2, 1e-12);
  EXPECT_DOUBLE_EQ(vs[1], low);

  // Vp 300 given: a guess of 250 gives a negative ratio, capped with Vs lowered.
  FS_PropLayer(2.0, 3.0, 2, 250.0, out);
  EXPECT_DOUBLE_EQ(nu[2], 0.497);
  EXPECT_DOUBLE_EQ(vs[2], 300.0 * std::sqrt(0.005964214711729627));
  EXPECT_EQ(vp[2], 300.0);
  EXPECT_EQ(rho[2], 1.8);
  EXPECT_EQ(d[2], 0.01);
  EXPECT_DOUBLE_EQ(mu[2], 1.8 * vs[2] * vs[2]);
  EXPECT_DOUBLE_EQ(e[2], 2.0 * mu[2] * 1.497);
}

TEST_F(FirstGuess, ADepthFindsItsLayerButNoStratum) {
  SetLayers({{2, 0, 200, 1.8, 0.3}, {3, 0, 250, 1.8, 0.3}, {7, 0, 300, 1.9, 0.3}});
  ASSERT_EQ(Setup(1, 0), 0);
  struct Case {
    double depth;
    int layer;
  };
  // The half-space takes every depth the finite layers do not hold, negative ones included.
  const Case cases[] = {{0.0, 1}, {1.999, 1}, {2.0, 2}, {4.999, 2}, {5.0, 3}, {500.0, 3}, {-1.0, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(FS_GetLayerID(c.depth), c.layer) << c.depth;
    EXPECT_EQ(FS_GetStrataID(c.depth), 0) << c.depth;
  }
}

TEST_F(FirstGuess, GeneratedLayersAreAveragedInTravelTimeOntoTheGivenLayers) {
  SetLayers({{1.5, 0, 150, 1.8, 0.3}, {1.5, 0, 150, 1.8, 0.3}, {0, 0, 300, 1.9, 0.3}});
  ASSERT_EQ(Setup(1, 0), 0);
  // Generated: 2 m at 100, 1 m at 400, then a half-space at 500 from 3 m down.
  const double gH[] = {0, 2.0, 1.0, 3e6};
  const double gVs[] = {0, 100.0, 400.0, 500.0};
  MapOntoGivenLayers(3, gH, gVs);
  EXPECT_NEAR(Eng.Vs[1], 100.0, 1e-12);
  EXPECT_NEAR(Eng.Vs[2], 200.0, 1e-12);
  EXPECT_NEAR(Eng.Vs[3], 500.0, 1e-12);
  EXPECT_DOUBLE_EQ(Eng.H[3], 300.0);
  EXPECT_EQ(Eng.H[1], 1.5);

  // A first given layer that collects nothing takes the first generated velocity; a later one
  // the velocity of the layer above.
  SetLayers({{0, 0, 150, 1.8, 0.3}, {0, 0, 150, 1.8, 0.3}, {2, 0, 150, 1.8, 0.3}, {0, 0, 300, 1.9, 0.3}});
  ASSERT_EQ(Setup(1, 0), 0);
  MapOntoGivenLayers(3, gH, gVs);
  EXPECT_NEAR(Eng.Vs[1], 100.0, 1e-12);
  EXPECT_NEAR(Eng.Vs[2], 100.0, 1e-12);
  EXPECT_NEAR(Eng.Vs[3], 100.0, 1e-12);
}

TEST_F(FirstGuess, BothGuessesRecoverAHomogeneousHalfSpaceFromItsFlatCurve) {
  const double cR = RayleighVelocity(200.0, 1.0 / 3.0);
  std::vector<double> v, l;
  FlatCurve(cR, 40, &v, &l);
  DepthToWaveLRatio = 0.5;

  SetUniformLayers(6, 2.0, 150.0, 1.0 / 3.0);
  SetGlobalCurve(v, l);
  ASSERT_EQ(Setup(1, 2), 0);
  FS_CloseFiles(1);
  for (const double vs : EngineVs()) EXPECT_NEAR(vs, 200.0, 0.2);
  EXPECT_EQ(Eng.H[1], 2.0);  // the given layering stays

  ASSERT_EQ(Setup(1, 1), 0);
  FS_CloseFiles(1);
  for (const double vs : EngineVs()) EXPECT_DOUBLE_EQ(vs, 1.100000023841858 * cR);
  EXPECT_EQ(Eng.NL, 6);
}

TEST_F(FirstGuess, UnusablePointsAreLeftOutOfTheAnalyticalGuess) {
  const double cR = RayleighVelocity(200.0, 1.0 / 3.0);
  std::vector<double> v, l;
  FlatCurve(cR, 30, &v, &l);
  v[0] = 0.0;  // a first velocity of 0
  v[5] = std::nan("");
  DepthToWaveLRatio = 0.5;
  SetUniformLayers(5, 2.0, 150.0, 1.0 / 3.0);
  SetGlobalCurve(v, l);
  ASSERT_EQ(Setup(1, 2), 0);
  FS_CloseFiles(1);
  for (const double vs : EngineVs()) EXPECT_NEAR(vs, 200.0, 0.2);

  // Fewer than two usable points: the given model stays.
  std::fill(v.begin() + 1, v.end(), 0.0);
  SetGlobalCurve(v, l);
  ASSERT_EQ(Setup(1, 2), 0);
  for (const double vs : EngineVs()) EXPECT_EQ(vs, 150.0);
}

TEST_F(FirstGuess, AnEmpiricalLayerWithoutPointsTakesTheVelocityAbove) {
  SetUniformLayers(4, 2.0, 150.0, 0.3);
  SetGlobalCurve({100.0, 120.0}, {1.5, 3.0});  // depths 0.5 and 1: all in layer 1
  ASSERT_EQ(Setup(1, 1), 0);
  const double first = 1.100000023841858 * 110.0;
  EXPECT_DOUBLE_EQ(Eng.Vs[1], first);
  for (int i = 2; i <= 4; ++i) EXPECT_DOUBLE_EQ(Eng.Vs[i], first) << i;
}

TEST_F(FirstGuess, ALongCurveIntoManyLayersGivesAFiniteProfile) {
  std::vector<double> v, l;
  for (int i = 1; i <= 300; ++i) {
    l.push_back(0.5 * i);
    v.push_back(120.0 + 60.0 * std::log(1.0 + 0.1 * i));
  }
  DepthToWaveLRatio = 0.53;
  SetUniformLayers(20, 1.5, 150.0, 0.3);
  SetGlobalCurve(v, l);
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(Setup(1, mode), 0);
    FS_CloseFiles(1);
    for (int i = 1; i <= Eng.NL; ++i) {
      EXPECT_TRUE(std::isfinite(Eng.Vs[i]) && Eng.Vs[i] > 0.0) << i;
      EXPECT_TRUE(std::isfinite(Eng.Vp[i]) && std::isfinite(Eng.Rho[i])) << i;
    }
    EXPECT_GT(Eng.Vs[20], Eng.Vs[1]);  // the profile stiffens with depth, as the curve does
  }
}

}  // namespace
}  // namespace zv::model
