#include "modeling/engine/sasw2d.h"

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/modeling/engine/rayleigh_reference.h"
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
  const Case cases[] = {{0.0, 0.874032048898},  {0.1, 0.893106005025},  {0.2, 0.910995890975},
                        {0.25, 0.919401686762}, {0.3, 0.927412709703},  {1.0 / 3.0, 0.932525905931},
                        {0.4, 0.942195433116},  {0.45, 0.948959697872}, {0.49, 0.95407435414}};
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
  // Whether neighbouring points lie close enough for mode picking across them in one call (the
  // two-layer curve jumps from 927 to 190 m/s between its 2nd and 3rd point, which the picking
  // band rightly rejects; the engine calls one point at a time).
  bool oneCall = true;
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
                           {},
                           false};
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
    if (!ref.oneCall) continue;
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
  struct Case {
    const char* name;
    LayeredModel model;
    std::vector<double> wavelength;
    // Expected c / Vs of the given layer's material as a half-space; 0: the independent
    // reference's fundamental mode of the model as seen at that wavelength.
    std::vector<double> ratio;
    int layer;
  };
  // Rayleigh velocity ratios c / Vs of a half-space, for nu = 0.25 and 1/3.
  const double quarter = 0.919401686762;
  const double third = 0.932525905931;
  std::vector<Case> cases;
  // A stiff top layer (300 m/s) over a soft half-space (100 m/s): the band must reach up to 1.001
  // times the Rayleigh velocity of the top material, which short wavelengths (two wavelengths
  // inside the layer) give alone; very long ones tend to the soft half-space.
  cases.push_back({"stiff top",
                   ModelFromNu({10.0, 0.0}, {300.0, 100.0}, {0.25, 0.25}, {2000.0, 2000.0}),
                   {0.5, 2.0, 20000.0},
                   {quarter, quarter, 0.0},
                   1});
  // A thin soft layer (0.1 m, 100 m/s) over a 400 m/s half-space: very short wavelengths see
  // only the thin layer; very long ones almost only the half-space.
  cases.push_back({"thin soft layer",
                   ModelFromNu({0.1, 0.0}, {100.0, 400.0}, {1.0 / 3.0, 1.0 / 3.0}, {1800.0, 1800.0}),
                   {0.01, 0.04, 0.3, 1000.0},
                   {third, third, 0.0, 0.0},
                   1});
  // Layers of one material give the half-space answer, whatever their thicknesses.
  cases.push_back({"identical layers",
                   ModelFromNu({1.0, 3.0, 0.5, 0.0}, {200.0, 200.0, 200.0, 200.0}, {0.25, 0.25, 0.25, 0.25},
                               {1900.0, 1900.0, 1900.0, 1900.0}),
                   {0.3, 2.0, 9.0, 80.0},
                   {quarter, quarter, quarter, quarter},
                   1});
  // A soft layer between stiffer ones (not normally dispersive) at long wavelengths.
  cases.push_back(
      {"soft layer inside",
       ModelFromNu({3.0, 2.0, 0.0}, {180.0, 120.0, 300.0}, {0.3, 0.3, 0.3}, {1900.0, 1800.0, 2000.0}),
       {30.0, 60.0},
       {0.0, 0.0},
       1});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> perPoint;
    ASSERT_EQ(FundamentalCurve(c.model, c.wavelength, &perPoint), 0);
    const std::vector<test::ReferenceLayer> layers = test::ReferenceLayers(c.model);
    std::vector<double> expected;
    for (std::size_t i = 0; i < c.wavelength.size(); ++i) {
      expected.push_back(c.ratio[i] > 0.0 ? c.ratio[i] * c.model.Vs[c.layer]
                                          : test::ReferenceAtWavelength(layers, c.wavelength[i]));
      ASSERT_GT(expected.back(), 0.0);
    }
    EXPECT_TRUE(NearAll(expected, perPoint, kRefTol));
  }
}

TEST(Sasw2dKernel, OneCallOverADenseCurveAgreesWithOneCallPerPoint) {
  // Densely sampled curves keep each point's fundamental mode inside its neighbours' bands, so
  // mode picking changes nothing and the lowest root is taken everywhere.
  for (int layers : {7, 20}) {
    LayeredModel m = test::velocityModel(layers);
    const std::vector<double> wavelengths = test::LogSpaced(1.0, 150.0, 40);
    std::vector<double> perPoint, oneCall;
    ASSERT_EQ(FundamentalCurve(m, wavelengths, &perPoint), 0);
    ASSERT_EQ(CurveInOneCall(m, wavelengths, &oneCall), 0);
    EXPECT_EQ(perPoint, oneCall) << layers << " layers";
  }
}

TEST(Sasw2dModePicking, SpuriousRootsOutsideTheBandOfTheNeighboursAreDropped) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> roots;  // phase velocities per point, increasing
    std::vector<double> picked;              // velocity per point after picking, 0 = none
  };
  const Case cases[] = {
      // Point 2 loses 300 (above 2.25 x 0.666 x 100) and 50 (not above 0.666 x 100); point 3
      // loses 30 and 250 against the forward band; the end points are kept as they are.
      {"roots dropped from both sides",
       {{100.0}, {50.0, 105.0, 300.0}, {30.0, 110.0, 112.0, 250.0}, {118.0, 400.0}, {120.0}},
       {100.0, 105.0, 110.0, 118.0, 120.0}},
      // End points without a root start their sweep without bounds: point 2 keeps 50 and 105
      // forward, and the backward band of point 3 (52) then drops 105.
      {"sweeps from ends without a root", {{}, {50.0, 105.0}, {52.0}, {}}, {0.0, 50.0, 52.0, 0.0}},
      // A single root left after the upper cut stays without a lower test; two or more that are
      // all too low are dropped, and the emptied point is filled on the line between its
      // neighbours.
      {"single root kept", {{100.0}, {20.0, 400.0}, {104.0}}, {100.0, 20.0, 104.0}},
      {"point emptied by picking", {{100.0}, {20.0, 30.0, 400.0}, {104.0}}, {100.0, 102.0, 104.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = static_cast<int>(c.roots.size());
    std::vector<double> x(n + 1), vel(n + 1, -1.0), table(kMaxRoots2D * n + kMaxRoots2D + 1, 0.0);
    std::vector<int> count(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
      x[i] = 2.0 * i;
      count[i] = static_cast<int>(c.roots[i - 1].size());
      for (int j = 1; j <= count[i]; ++j) table[(j - 1) * n + i] = c.roots[i - 1][j - 1] / x[i];
    }
    FS_clean_(&n, table.data(), x.data(), count.data());
    FS_intp_(&n, table.data(), x.data(), vel.data(), count.data());
    EXPECT_TRUE(NearAll(c.picked, std::vector<double>(vel.begin() + 1, vel.end()), 1e-12));
  }
}

TEST(Sasw2dGapFill, PointsWithoutARootAreInterpolatedInWavelengthOrGetZero) {
  // Zero is the engine's "no calculated value": points before the first and after the last
  // point with a root get it, never a stale value.
  int n = 6;
  std::vector<double> x = {0.0, 1.0, 2.0, 3.0, 5.0, 6.0, 7.0};
  std::vector<int> count = {0, 0, 1, 0, 0, 1, 0};
  std::vector<double> table(kMaxRoots2D * n + kMaxRoots2D + 1, 0.0), vel(n + 1, -1.0);
  table[2] = 100.0 / x[2];
  table[5] = 160.0 / x[5];
  FS_intp_(&n, table.data(), x.data(), vel.data(), count.data());
  // Between wavelengths 2 and 6 the line rises 15 m/s per metre.
  EXPECT_TRUE(NearAll({0.0, 100.0, 115.0, 145.0, 160.0, 0.0}, std::vector<double>(vel.begin() + 1, vel.end()),
                      1e-12));
}

TEST(Sasw2dRootSearch, AllRootsAreFoundInOrderUpToTwentyFiveAndTheFirstAlone) {
  // A soft layer 1.9 wavelengths thick over a very stiff half-space carries many modes.
  LayeredModel m = ModelFromNu({1.9, 0.0}, {100.0, 2000.0}, {0.3, 0.3}, {1800.0, 2200.0});
  double depth[3] = {0.0, 0.0, 1.9};
  double wavelength = 1.0, cLow = 80.0, cHigh = 1850.0;
  int n = 2, all = 0, first = 1;
  double c[kMaxRoots2D + 1], f[kMaxRoots2D + 1], c1[kMaxRoots2D + 1], f1[kMaxRoots2D + 1];
  FS_search_(&wavelength, &cLow, &cHigh, m.H.base(), depth, m.Vs.base(), m.Nu.base(), m.Rho.base(), &n, &all,
             c, f);
  EXPECT_EQ(all, kMaxRoots2D);
  for (int j = 2; j <= all; ++j) EXPECT_LT(c[j - 1], c[j]);
  for (int j = 1; j <= all; ++j) EXPECT_EQ(f[j], c[j] / wavelength);
  FS_search_(&wavelength, &cLow, &cHigh, m.H.base(), depth, m.Vs.base(), m.Nu.base(), m.Rho.base(), &n,
             &first, c1, f1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(c1[1], c[1]);
  // The lowest root is the fundamental mode.
  EXPECT_TRUE(NearRel(test::ReferenceAtWavelength(test::ReferenceLayers(m), wavelength), c[1], 1e-6));
}

TEST(Sasw2dRootSearch, ABandWithoutRootsYieldsNoRootInEitherMode) {
  LayeredModel m = ModelFromNu({0.0}, {200.0}, {0.25}, {1900.0});
  double depth[2] = {0.0, 0.0};
  double wavelength = 3.0, cLow = 100.0, cHigh = 160.0;  // the root lies at 183.9 m/s
  int n = 1;
  for (int mode : {0, 1}) {
    int count = mode;
    double c[kMaxRoots2D + 1], f[kMaxRoots2D + 1];
    FS_search_(&wavelength, &cLow, &cHigh, m.H.base(), depth, m.Vs.base(), m.Nu.base(), m.Rho.base(), &n,
               &count, c, f);
    EXPECT_EQ(count, 0) << "mode " << mode;
  }
}

TEST(Sasw2dRootSearch, BisectionStopsAtAMidpointWhoseValueIsNotANumber) {
  // A density that is not a number makes every secular value NaN: the bisection must end at its
  // first midpoint instead of looping.
  LayeredModel m = ModelFromNu({2.0, 0.0}, {100.0, 200.0}, {0.3, 0.3}, {std::nan(""), 1800.0});
  double depth[3] = {0.0, 0.0, 2.0};
  double c1 = 100.0, c2 = 110.0, f1 = 1.0, f2 = -1.0, wavelength = 3.0;
  int n = 2;
  numerics::DComplex work[16];
  FS_sub_(&c1, &c2, &f1, &f2, &wavelength, &n, work, m.Vs.base(), m.Nu.base(), m.Rho.base(), m.H.base(),
          depth);
  EXPECT_EQ(c2, 105.0);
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
