#include "modeling/engine/sasw2d.h"

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/util/models.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

using test::FundamentalCurve;
using test::LayeredModel;
using test::ModelFromNu;
using test::ModelFromVp;
using test::NearAll;
using test::NearRel;

// Published reference values carry 6 to 12 significant digits; the bisection stops at a relative
// bracket of 1e-7, so 1e-5 leaves room for both and still catches any wrong root or band.
constexpr double kRefTol = 1e-5;

/// FS_SASW2D over all wavelengths in one call (the mode-picking path when there are several).
int CurveInOneCall(LayeredModel& m, std::vector<double> wavelengths, std::vector<double>* vel) {
  int nX = static_cast<int>(wavelengths.size());
  std::vector<double> x(wavelengths.size() + 1), v(wavelengths.size() + 1, -7.0);
  for (std::size_t i = 0; i < wavelengths.size(); ++i) x[i + 1] = wavelengths[i];
  const int rc = FS_SASW2D(&m.nLayers, m.H.base(), m.Vs.base(), m.Vp.base(), m.Mu.base(), m.Rho.base(),
                           m.Emod.base(), m.Nu.base(), &nX, x.data(), v.data());
  vel->assign(v.begin() + 1, v.end());
  return rc;
}

TEST(Sasw2dKernel, HomogeneousHalfSpaceGivesTheRayleighVelocityAtEveryWavelength) {
  struct Case {
    double nu;
    double ratio;  // c / Vs, roots of the Rayleigh equation
  };
  const Case cases[] = {{0.0, 0.874032048898},  {0.1, 0.893106005025},      {0.2, 0.910995890975},
                        {0.25, 0.919401686762}, {0.3, 0.927412709703},      {1.0 / 3.0, 0.932525905931},
                        {0.4, 0.942195433116},  {0.45, 0.948959697872},     {0.49, 0.95407435414}};
  const std::vector<double> wavelengths = {0.01, 1.0, 37.0, 5000.0};
  for (const Case& c : cases) {
    SCOPED_TRACE("nu = " + std::to_string(c.nu));
    LayeredModel m = ModelFromNu({0.0}, {250.0}, {c.nu}, {1900.0});
    std::vector<double> perPoint, oneCall;
    ASSERT_EQ(FundamentalCurve(m, wavelengths, &perPoint), 0);
    ASSERT_EQ(CurveInOneCall(m, wavelengths, &oneCall), 0);
    const std::vector<double> expected(wavelengths.size(), c.ratio * 250.0);
    EXPECT_TRUE(NearAll(expected, perPoint, kRefTol));
    EXPECT_TRUE(NearAll(expected, oneCall, kRefTol));
  }
}

struct ReferenceCurve {
  const char* name;
  std::vector<double> h, vp, vs, rho;
  std::vector<double> wavelength, velocity;
};

std::vector<ReferenceCurve> PublishedCurves() {
  // Two layers over a half-space, given in frequency: the wavelength is c / f.
  const double f[] = {0.2, 0.209523150557933, 19.0909691332367, 20.0};
  const double c[] = {926.991043, 926.722720, 190.249981, 190.009696};
  ReferenceCurve twoLayers{"two layers over a half-space",
                           {7.5, 25.0, 0.0},
                           {500.0, 1350.0, 2000.0},
                           {200.0, 210.0, 1000.0},
                           {1700.0, 1900.0, 2500.0},
                           {},
                           {}};
  for (int i = 0; i < 4; ++i) {
    twoLayers.wavelength.push_back(c[i] / f[i]);
    twoLayers.velocity.push_back(c[i]);
  }
  return {twoLayers,
          {"one layer over a half-space",
           {1.0, 0.0},
           {200.0, 400.0},
           {100.0, 200.0},
           {2000.0, 2000.0},
           {1.0, 2.0, 5.0, 10.0, 20.0},
           {94.1750, 106.0304, 156.2057, 170.9917, 178.3114}},
          {"three layers over a half-space",
           {2.0, 4.0, 8.0, 0.0},
           {360.0, 1000.0, 1400.0, 1400.0},
           {80.0, 120.0, 180.0, 360.0},
           {1800.0, 1800.0, 1800.0, 1800.0},
           {2.0, 5.0, 10.0, 20.0, 40.0},
           {76.9709, 90.8478, 114.0500, 152.6315, 225.2030}}};
}

TEST(Sasw2dKernel, PublishedLayeredCurvesAreReproducedPointByPointAndInOneCall) {
  for (const ReferenceCurve& ref : PublishedCurves()) {
    SCOPED_TRACE(ref.name);
    LayeredModel m = ModelFromVp(ref.h, ref.vp, ref.vs, ref.rho);
    std::vector<double> perPoint, oneCall;
    ASSERT_EQ(FundamentalCurve(m, ref.wavelength, &perPoint), 0);
    EXPECT_TRUE(NearAll(ref.velocity, perPoint, kRefTol));
    ASSERT_EQ(CurveInOneCall(m, ref.wavelength, &oneCall), 0);
    EXPECT_TRUE(NearAll(ref.velocity, oneCall, kRefTol));
  }
}

TEST(Sasw2dKernel, InputsAreLeftUntouchedAndConcurrentCallsAgreeBitForBit) {
  LayeredModel model = test::velocityModel(7);
  const LayeredModel before = test::velocityModel(7);
  const std::vector<double> wavelengths = test::LogSpaced(1.0, 100.0, 25);
  std::vector<double> serial;
  ASSERT_EQ(FundamentalCurve(model, wavelengths, &serial), 0);
  for (int i = 1; i <= model.nLayers; ++i) {
    EXPECT_EQ(model.Vs[i], before.Vs[i]);
    EXPECT_EQ(model.Nu[i], before.Nu[i]);
    EXPECT_EQ(model.Rho[i], before.Rho[i]);
    EXPECT_EQ(model.H[i], before.H[i]);
  }
  // Each thread works on its own copy of the model; every copy must give the same bits.
  std::vector<std::vector<double>> results(4);
  std::vector<std::thread> threads;
  for (auto& r : results) {
    threads.emplace_back([&r, &wavelengths] {
      LayeredModel m = test::velocityModel(7);
      FundamentalCurve(m, wavelengths, &r);
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, serial);
}

TEST(Sasw2dKernel, EdgeCaseModelsGiveTheExpectedVelocities) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    LayeredModel model;
    std::vector<double> wavelength;
    std::vector<double> expected;  // NaN: only checked to be a positive velocity
    double tol;
  };
  // Rayleigh velocity ratios c / Vs of a half-space, for nu = 0.25 and 1/3.
  const double quarter = 0.919401686762;
  const double third = 0.932525905931;
  std::vector<Case> cases;
  // A stiff top layer (300 m/s) over a soft half-space (100 m/s): the band reaches up to 1.001
  // times the Rayleigh velocity of the top material; at a short wavelength only the top layer
  // is seen (two wavelengths lie inside it), so the result is that layer's Rayleigh velocity.
  cases.push_back({"stiff top, short wavelength",
                   ModelFromNu({10.0, 0.0}, {300.0, 100.0}, {0.25, 0.25}, {2000.0, 2000.0}),
                   {0.5, 2.0},
                   {quarter * 300.0, quarter * 300.0},
                   kRefTol});
  // The same model at very long wavelengths tends to the half-space's Rayleigh velocity.
  cases.push_back({"stiff top, very long wavelength",
                   ModelFromNu({10.0, 0.0}, {300.0, 100.0}, {0.25, 0.25}, {2000.0, 2000.0}),
                   {20000.0},
                   {quarter * 100.0},
                   1e-4});
  // A thin soft layer (0.1 m, 100 m/s) over a 400 m/s half-space: very short wavelengths see
  // only the thin layer (its Rayleigh velocity), very long ones only the half-space.
  cases.push_back({"thin soft layer",
                   ModelFromNu({0.1, 0.0}, {100.0, 400.0}, {1.0 / 3.0, 1.0 / 3.0}, {1800.0, 1800.0}),
                   {0.01, 0.04, 1000.0},
                   {third * 100.0, third * 100.0, third * 400.0},
                   1e-4});
  // Layers identical in material give the half-space answer, whatever their thicknesses.
  cases.push_back({"identical layers",
                   ModelFromNu({1.0, 3.0, 0.5, 0.0}, {200.0, 200.0, 200.0, 200.0}, {0.25, 0.25, 0.25, 0.25},
                               {1900.0, 1900.0, 1900.0, 1900.0}),
                   {0.3, 2.0, 9.0, 80.0},
                   {quarter * 200.0, quarter * 200.0, quarter * 200.0, quarter * 200.0},
                   kRefTol});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> perPoint, oneCall;
    ASSERT_EQ(FundamentalCurve(c.model, c.wavelength, &perPoint), 0);
    ASSERT_EQ(CurveInOneCall(c.model, c.wavelength, &oneCall), 0);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      if (std::isnan(c.expected[i])) {
        EXPECT_GT(perPoint[i], 0.0);
      } else {
        EXPECT_TRUE(NearRel(c.expected[i], perPoint[i], c.tol)) << "wavelength " << c.wavelength[i];
      }
    }
    EXPECT_TRUE(NearAll(perPoint, oneCall, 0.0));
  }
  (void)nan;
}

TEST(Sasw2dKernel, BadModelsReturnMinusOneAndZeroVelocities) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> h, vs, nu, rho;
    std::vector<double> wavelengths;
  };
  const std::vector<double> x = {2.0, 8.0};
  const Case cases[] = {
      {"no layer", {}, {}, {}, {}, x},
      {"zero thickness", {0.0, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, x},
      {"negative thickness", {-1.0, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, x},
      {"infinite thickness", {inf, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, x},
      {"zero Vs", {1.0, 0.0}, {0.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, x},
      {"negative Vs", {1.0, 0.0}, {100.0, -200.0}, {0.3, 0.3}, {1800.0, 1800.0}, x},
      {"NaN Vs", {1.0, 0.0}, {nan, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, x},
      {"negative Poisson's ratio", {1.0, 0.0}, {100.0, 200.0}, {-0.1, 0.3}, {1800.0, 1800.0}, x},
      {"Poisson's ratio 0.5", {1.0, 0.0}, {100.0, 200.0}, {0.3, 0.5}, {1800.0, 1800.0}, x},
      {"NaN Poisson's ratio", {1.0, 0.0}, {100.0, 200.0}, {nan, 0.3}, {1800.0, 1800.0}, x},
      {"zero density", {1.0, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {0.0, 1800.0}, x},
      {"zero wavelength", {1.0, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, {2.0, 0.0}},
      {"infinite wavelength", {1.0, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, {inf}},
      {"no sampling point", {1.0, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0}, {}},
      {"100 sampling points",
       {1.0, 0.0},
       {100.0, 200.0},
       {0.3, 0.3},
       {1800.0, 1800.0},
       std::vector<double>(100, 3.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayeredModel m = ModelFromNu(c.h, c.vs, c.nu, c.rho);
    if (c.vs.empty()) m = ModelFromNu({1.0}, {100.0}, {0.3}, {1800.0}), m.nLayers = 0;
    std::vector<double> vel;
    EXPECT_EQ(CurveInOneCall(m, c.wavelengths, &vel), -1);
    EXPECT_EQ(vel, std::vector<double>(c.wavelengths.size(), 0.0));
  }
  // A half-space's own thickness carries no meaning and is not checked.
  LayeredModel ok = ModelFromNu({1.0, -5.0}, {100.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0});
  std::vector<double> vel;
  EXPECT_EQ(CurveInOneCall(ok, {2.0}, &vel), 0);
  EXPECT_GT(vel[0], 0.0);
}

}  // namespace
}  // namespace zv::model
