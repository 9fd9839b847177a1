#include "modeling/engine/secular.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/numeric_error.h"
#include "tests/util/models.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

using Cx = std::complex<double>;

/// The layer stage written out in complex arithmetic exactly as the stiffness tables read
/// (cosh/sinh of complex arguments, 4 x 4 assembly, Gaussian elimination on rows 1 and 2), to
/// check the kernel's real-arithmetic form against. Returns S11, S12, S22 and the pivot factor.
std::vector<Cx> ComplexLayerStage(const test::LayeredModel& m, int n, double omega, double c) {
  Cx s11 = 0.0, s12 = 0.0, s22 = 0.0, z = 1.0;
  for (int i = 1; i <= n; ++i) {
    const double beta = m.Vs[i], nu = m.Nu[i], h = m.H[i];
    const double alpha = beta * std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
    const double mu = m.Rho[i] * beta * beta;
    const Cx r = std::sqrt(Cx(1.0 - c * c / (alpha * alpha), 0.0));
    const Cx s = std::sqrt(Cx(1.0 - c * c / (beta * beta), 0.0));
    const double k = omega / c;
    const Cx a = k * h * r, b = k * h * s;
    const Cx ca = std::cosh(a), sa = std::sinh(a), cb = std::cosh(b), sb = std::sinh(b);
    const Cx d = 2.0 * (1.0 - ca * cb) + (1.0 / (r * s) + r * s) * sa * sb;
    const Cx p = k * mu * (1.0 - s * s) / d;
    const Cx k33 = p * (ca * sb / s - r * sa * cb);
    const Cx k44 = p * (sa * cb / r - s * ca * sb);
    const Cx k34 = k * mu * (1.0 + s * s) + p * (1.0 - ca * cb + r * s * sa * sb);
    const Cx k13 = p * (r * sa - sb / s), k14 = p * (cb - ca), k24 = p * (s * sb - sa / r);
    Cx mat[5][5] = {};
    mat[1][1] = s11 + k33;
    mat[1][2] = s12 - k34;
    mat[2][2] = s22 + k44;
    mat[1][3] = k13;
    mat[1][4] = k14;
    mat[2][3] = -k14;
    mat[2][4] = k24;
    mat[3][3] = k33;
    mat[3][4] = k34;
    mat[4][4] = k44;
    for (int piv = 1; piv <= 2; ++piv) {
      for (int q = piv + 1; q <= 4; ++q) {
        const Cx f = mat[piv][q] / mat[piv][piv];
        for (int t = q; t <= 4; ++t) mat[q][t] -= mat[piv][t] * f;
      }
    }
    z *= mat[1][1] * mat[2][2];
    z /= std::abs(z);
    s11 = mat[3][3];
    s12 = mat[3][4];
    s22 = mat[4][4];
  }
  return {s11, s12, s22, z};
}

test::LayeredModel ThreeLayers() {
  return test::ModelFromNu({2.0, 3.0, 4.0, 0.0}, {120.0, 200.0, 310.0, 400.0}, {0.3, 0.35, 0.45, 0.45},
                           {1800.0, 1850.0, 2000.0, 2100.0});
}

TEST(SecularLayerStage, RealFormMatchesTheComplexStiffnessFormulasInEveryRegime) {
  test::LayeredModel m = ThreeLayers();
  const double wavelength = 9.0;
  // Below every wave speed (all hyperbolic), above the top layer's S-wave speed, above the P-wave
  // speed of the top layer (both trigonometric there) and above every S-wave speed stacked.
  for (double c : {100.0, 150.0, 230.0, 330.0}) {
    SCOPED_TRACE("c = " + std::to_string(c));
    double omega = 2.0 * std::numbers::pi * c / wavelength;
    double cc = c;
    int n = 3, stop = -1;
    numerics::DComplex M[16], z;
    ASSERT_EQ(FS_strat_(M, &omega, &cc, m.H.base(), m.Vs.base(), m.Nu.base(), m.Rho.base(), &n, &stop, &z),
              0);
    EXPECT_EQ(stop, 0);
    EXPECT_EQ(cc, c);
    const std::vector<Cx> expected = ComplexLayerStage(m, 3, omega, c);
    const numerics::DComplex got[] = {M[0], M[4], M[5], z};
    for (int j = 0; j < 4; ++j) {
      // The complex form carries imaginary rounding noise; the stiffness itself is real.
      EXPECT_LE(std::fabs(expected[j].imag()), 1e-9 * std::abs(expected[j])) << j;
      EXPECT_TRUE(test::NearRel(expected[j].real(), got[j].re, 1e-9)) << j;
      EXPECT_EQ(got[j].im, 0.0);
    }
  }
}

TEST(SecularHalfSpaceStage, BareHalfSpaceChangesSignOnlyAtTheRayleighVelocity) {
  const double vs = 200.0, nu = 0.25, rho = 1900.0;
  const double cR = 0.919401686762 * vs;
  double Vs[2] = {0.0, vs}, Nu[2] = {0.0, nu}, Rho[2] = {0.0, rho};
  int layer = 1;
  int changes = 0;
  double previous = 0.0, where = 0.0;
  for (int i = 0; i < 1000; ++i) {
    double c = vs * (0.5 + 0.4999 * i / 999.0);
    double omega = 2.0 * std::numbers::pi * c / 3.0;
    numerics::DComplex M[16] = {}, z{1.0, 0.0}, F;
    ASSERT_EQ(FS_hspace_(M, &omega, &c, &layer, Vs, Nu, Rho, &F, &z), 0);
    EXPECT_EQ(std::fabs(F.re), 1.0);  // every quantity is real below the S-wave velocity
    EXPECT_EQ(F.im, 0.0);
    if (i > 0 && F.re != previous) {
      ++changes;
      where = c;
    }
    previous = F.re;
  }
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(where, cR, 0.5 * vs / 999.0 + 1e-9);
  // Above the S-wave velocity the half-space radiates: F is the cosine of a phase, not +-1.
  double c = 1.2 * vs;
  double omega = 2.0 * std::numbers::pi * c / 3.0;
  numerics::DComplex M[16] = {}, z{1.0, 0.0}, F;
  FS_hspace_(M, &omega, &c, &layer, Vs, Nu, Rho, &F, &z);
  EXPECT_GT(std::fabs(F.re), 0.0);
  EXPECT_LT(std::fabs(F.re), 1.0);
}

TEST(SecularLayerStage, ThickLayerStopsTheStackAndBecomesTheHalfSpace) {
  // Layer 2 is 100 m thick at a 5 m wavelength: k h s is far above 18 below its S-wave velocity.
  test::LayeredModel m = test::ModelFromNu({2.0, 100.0, 4.0, 0.0}, {120.0, 200.0, 310.0, 400.0},
                                           {0.3, 0.35, 0.45, 0.45}, {1800.0, 1850.0, 2000.0, 2100.0});
  double c = 150.0, omega = 2.0 * std::numbers::pi * c / 5.0;
  int n = 3, stop = -1, one = 1, stopOne = -1;
  numerics::DComplex M[16], z, M1[16], z1;
  FS_strat_(M, &omega, &c, m.H.base(), m.Vs.base(), m.Nu.base(), m.Rho.base(), &n, &stop, &z);
  EXPECT_EQ(stop, 2);
  // What was stacked is layer 1 alone.
  FS_strat_(M1, &omega, &c, m.H.base(), m.Vs.base(), m.Nu.base(), m.Rho.base(), &one, &stopOne, &z1);
  EXPECT_EQ(stopOne, 0);
  EXPECT_EQ(M[0].re, M1[0].re);
  EXPECT_EQ(M[4].re, M1[4].re);
  EXPECT_EQ(M[5].re, M1[5].re);
  EXPECT_EQ(z.re, z1.re);
}

TEST(SecularLayerStage, TrialVelocityOnAWaveSpeedIsLoweredAndTheCallerSeesIt) {
  test::LayeredModel m = ThreeLayers();
  const double lowered = static_cast<double>(0.9999f);
  const double alpha1 = m.Vs[1] * std::sqrt(2.0 * (1.0 - m.Nu[1]) / (1.0 - 2.0 * m.Nu[1]));
  for (double speed : {m.Vs[2], m.Vs[1], alpha1}) {
    double c = speed, omega = 2.0 * std::numbers::pi * c / 9.0;
    int n = 3, stop = -1;
    numerics::DComplex M[16], z;
    FS_strat_(M, &omega, &c, m.H.base(), m.Vs.base(), m.Nu.base(), m.Rho.base(), &n, &stop, &z);
    EXPECT_EQ(c, speed * lowered);
    EXPECT_TRUE(std::isfinite(M[0].re) && std::isfinite(M[4].re) && std::isfinite(M[5].re));
  }
}

TEST(SecularLayerStage, ZeroThicknessRaisesTheNumericalFailure) {
  test::LayeredModel m = test::ModelFromNu({0.0, 0.0}, {120.0, 200.0}, {0.3, 0.3}, {1800.0, 1800.0});
  double c = 110.0, omega = 2.0 * std::numbers::pi * c / 9.0;
  int n = 1, stop = -1;
  numerics::DComplex M[16], z;
  testing::internal::CaptureStderr();
  EXPECT_THROW(FS_strat_(M, &omega, &c, m.H.base(), m.Vs.base(), m.Nu.base(), m.Rho.base(), &n, &stop, &z),
               numerics::NumericalFailure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "complex division by zero\n");
}

}  // namespace
}  // namespace zv::model
