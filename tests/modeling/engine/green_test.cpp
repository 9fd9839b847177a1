#include "modeling/engine/green.h"

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/engine/bessel.h"
#include "modeling/engine/thin_layer_context.h"
#include "tests/modeling/engine/thin_layer_models.h"

namespace zv::model {
namespace {

const double kPi = std::acos(-1.0);

std::complex<double> ToStd(numerics::DComplex z) {
  return {z.re, z.im};
}

// Homogeneous half-space (Vs 200 m/s, nu 0.25, no damping) at 20 Hz, 16 sublayers per shear
// wavelength down to 4 wavelengths: Rayleigh wavelength about 9.19 m.
struct HalfSpaceModes {
  HalfSpaceModes() {
    test::HomogeneousProfile(ctx, {200.0, 0.25, 1800.0, 0.0}, 20.0, 16, 4);
    const double omega = 2.0 * kPi * 20.0;
    status = ThinLayerSolveModes(ctx, omega * omega);
  }
  ThinLayerContext ctx;
  int status = 0;
  const double rayleighWavelength = 200.0 * 0.919401686762 / 20.0;
};

TEST(GreenFunctions, ASmallDiskActsAsThePointLoad) {
  HalfSpaceModes hs;
  ASSERT_EQ(hs.status, 1);
  const double lambda = hs.rayleighWavelength;
  const double a = 1e-4 * lambda;
  std::vector<double> pos = {0.0};
  for (int i = 1; i <= 24; ++i) pos.push_back(0.25 * lambda * i);
  std::vector<numerics::DComplex> disp(pos.size());
  ASSERT_EQ(ThinLayerDisplacements(hs.ctx, pos.data(), 24, a, 1, 1, disp.data()), 0);
  // Point load: U(r) = sum_m (c/(2 pi)) phi_m(2)^2 H0^(2)(k_m r), c/(2 pi) = -i/4 (to 2e-7).
  const int n = hs.ctx.nDof;
  for (int i = 1; i <= 24; ++i) {
    SCOPED_TRACE(pos[i]);
    std::complex<double> u = 0.0;
    for (int m = 1; m <= n; ++m) {
      numerics::DComplex H0, H1, R;
      ASSERT_EQ(Hankel(RCmul(pos[i], hs.ctx.wavenumbers[m]), H0, H1, R, 2), 0);
      const std::complex<double> phi = ToStd(hs.ctx.modeShapes[(m - 1) * n + 2]);
      u += phi * phi * ToStd(H0);
    }
    u *= std::complex<double>(0.0, -0.25);
    // J1(ka) = (ka/2)(1 - (ka)^2/8 + ...): relative differences of (ka)^2/8, below 1e-7 for the
    // modes that reach the nodes, plus the 2e-7 of the seven-digit pi/2.
    EXPECT_LE(std::abs(ToStd(disp[i]) - u), 1e-6 * std::abs(u));
  }
}

TEST(GreenFunctions, FarFromTheLoadAHalfSpaceSurfaceMovesAsARayleighWave) {
  HalfSpaceModes hs;
  ASSERT_EQ(hs.status, 1);
  const double lambda = hs.rayleighWavelength;
  const double pos[3] = {0.0, 8.0 * lambda, 9.0 * lambda};
  numerics::DComplex disp[3];
  ASSERT_EQ(ThinLayerDisplacements(hs.ctx, pos, 2, 1e-4 * lambda, 1, 1, disp), 0);
  // Phase lag over one Rayleigh wavelength: one cycle (the mesh makes the wave 0.3 % fast; the
  // remaining body-wave terms disturb the phase by about 1 %).
  double lag = std::arg(ToStd(disp[1])) - std::arg(ToStd(disp[2]));
  while (lag <= 0.0) lag += 2.0 * kPi;
  while (lag > 2.0 * kPi) lag -= 2.0 * kPi;
  const double velocity = 2.0 * kPi / lag * lambda * 20.0;
  EXPECT_NEAR(velocity / (200.0 * 0.919401686762), 1.0, 0.015);
  // Cylindrical spreading: amplitude falls as r^(-1/2).
  EXPECT_NEAR(std::abs(ToStd(disp[2])) / std::abs(ToStd(disp[1])), std::sqrt(8.0 / 9.0), 0.03);
}

TEST(GreenFunctions, DiskIntegralIsContinuousAtTheRimAndAtTheCentre) {
  const double a = 0.05;
  for (const numerics::DComplex k :
       {numerics::DComplex{0.7, -0.02}, numerics::DComplex{0.0, -3.0}, numerics::DComplex{12.0, -0.5}}) {
    SCOPED_TRACE(k.re);
    numerics::DComplex inside, outside, centre, nearCentre;
    FS_evint(inside, k, a, a);
    FS_evint(outside, k, a * (1.0 + 1e-12), a);
    // The branches agree up to the seven-digit pi/2 of the outside (2e-7 of the value); with it
    // inside, the uncancelled 2e-7/(k a) would show as 1e-4 here.
    EXPECT_LE(std::abs(ToStd(inside) - ToStd(outside)), 1e-6 * std::abs(ToStd(inside)));
    FS_evint(centre, k, 0.0, a);
    FS_evint(nearCentre, k, 1e-9 * a, a);
    EXPECT_TRUE(std::isfinite(centre.re) && std::isfinite(centre.im));
    EXPECT_LE(std::abs(ToStd(centre) - ToStd(nearCentre)), 1e-9 * std::abs(ToStd(centre)));
  }
}

TEST(GreenFunctions, AnEvanescentModeDecaysWithDistance) {
  const numerics::DComplex k{0.0, -2.0};  // purely imaginary wavenumber
  double previous = std::numeric_limits<double>::infinity();
  for (double r : {0.5, 1.0, 2.0, 4.0, 8.0}) {
    numerics::DComplex I;
    FS_evint(I, k, r, 0.01);
    const double size = std::abs(ToStd(I));
    EXPECT_LT(size, previous) << r;
    EXPECT_GT(size, 0.0);
    previous = size;
  }
}

TEST(GreenFunctions, InvalidArgumentsFail) {
  HalfSpaceModes hs;
  ASSERT_EQ(hs.status, 1);
  const double pos[3] = {0.0, 1.0, 2.0};
  const double badPos[3] = {0.0, 1.0, -2.0};
  numerics::DComplex disp[3];
  const int n = hs.ctx.nDof;
  const numerics::DComplex* k = hs.ctx.wavenumbers.base();
  const numerics::DComplex* phi = hs.ctx.modeShapes.base();
  EXPECT_EQ(FS_Green(pos, 2, k, phi, 0.0, n, 1, 1, disp), -1);
  EXPECT_EQ(FS_Green(pos, 2, k, phi, std::numeric_limits<double>::quiet_NaN(), n, 1, 1, disp), -1);
  EXPECT_EQ(FS_Green(pos, 2, k, phi, 0.01, n, 0, 1, disp), -1);
  EXPECT_EQ(FS_Green(pos, 2, k, phi, 0.01, n, 1, n / 2 + 1, disp), -1);
  EXPECT_EQ(FS_Green(badPos, 2, k, phi, 0.01, n, 1, 1, disp), -1);
  EXPECT_EQ(FS_Green(pos, 2, k, phi, 0.01, n, 1, 1, disp), 0);
  // A zero wavenumber makes the displacements non-finite: the context's solve fails.
  hs.ctx.wavenumbers[3] = {0.0, 0.0};
  EXPECT_EQ(ThinLayerDisplacements(hs.ctx, pos, 2, 0.01, 1, 1, disp), -1);
  EXPECT_EQ(hs.ctx.status, 0);
}

}  // namespace
}  // namespace zv::model
