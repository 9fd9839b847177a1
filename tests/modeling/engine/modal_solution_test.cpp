#include "modeling/engine/modal_solution.h"

#include <cmath>
#include <complex>
#include <limits>
#include <thread>
#include <vector>
#include <numbers>

#include <gtest/gtest.h>

#include "modeling/engine/thin_layer_context.h"
#include "modeling/engine/thin_layer_matrices.h"
#include "tests/modeling/engine/thin_layer_models.h"

namespace zv::model {
namespace {

using Cx = std::complex<double>;

Cx ToCx(numerics::DComplex z) {
  return {z.re, z.im};
}

TEST(ModalSolution, ExactlyTheFiveHalfSpaceEntriesChange) {
  ThinLayerContext ctx;
  const int nla = test::LayeredProfile(ctx, 1.0);
  const int n = ctx.nDof;
  const int last = nla;
  ASSERT_EQ(HalfSpaceConstants(ctx.mu[last], ctx.rho[last], ctx.lambdaL[last], ctx.damping[last], ctx.muHalf,
                               ctx.vsHalf, ctx.vpHalf),
            0);
  ASSERT_EQ(FS_Boupro(ctx.Mdiag.base(), ctx.Moff.base(), ctx.Gdiag.base(), ctx.Goff2.base(), ctx.Boff1.base(),
                      ctx.Boff3.base(), ctx.Adiag.base(), ctx.Aoff2.base(), ctx.h.base(), ctx.mu.base(),
                      ctx.lambdaL.base(), ctx.damping.base(), ctx.rho.base(), nla, n, 1),
            0);
  const numerics::DCVector adiag = ctx.Adiag, boff1 = ctx.Boff1, aoff2 = ctx.Aoff2, boff3 = ctx.Boff3;
  const double omega = 2.0 * std::numbers::pi * 15.0, omega2 = omega * omega;
  int status = -1;
  FS_Wave(ctx.wavenumbers.base(), ctx.modeShapes.base(), ctx.Mdiag.base(), ctx.Moff.base(), ctx.Gdiag.base(),
          ctx.Goff2.base(), ctx.Boff1.base(), ctx.Boff3.base(), ctx.Adiag.base(), ctx.Aoff2.base(), omega2, n,
          1, ctx.muHalf, ctx.vsHalf, ctx.vpHalf, status, ctx.work);
  EXPECT_EQ(status, 1);

  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE(i);
    // C = G - w^2 M, both DOFs of node j sharing Mdiag[j] and Moff[j].
    const int j = (i + 1) / 2;
    const Cx c = ToCx(ctx.Gdiag[i]) - omega2 * ctx.Mdiag[j];
    const Cx c2 = ToCx(ctx.Goff2[i]) - omega2 * ctx.Moff[j];
    EXPECT_EQ(ToCx(ctx.work.Coff2[i]), c2);
    EXPECT_EQ(ToCx(aoff2[i]), ToCx(ctx.Aoff2[i]));
    EXPECT_EQ(ToCx(boff3[i]), ToCx(ctx.Boff3[i]));
    if (i < n - 1) {
      EXPECT_EQ(ToCx(ctx.work.Cdiag[i]), c);
      EXPECT_EQ(ToCx(adiag[i]), ToCx(ctx.Adiag[i]));
    }
    if (i != n - 1) {
      EXPECT_EQ(ToCx(boff1[i]), ToCx(ctx.Boff1[i]));
    }
  }
  // The dashpots i w rho Vs and i w rho Vp of the half-space on the deepest node.
  const double rho = ctx.rho[last];
  const Cx i1(0.0, 1.0);
  const Cx dashS = ToCx(ctx.work.Cdiag[n - 1]) - (ToCx(ctx.Gdiag[n - 1]) - omega2 * ctx.Mdiag[last]);
  const Cx dashP = ToCx(ctx.work.Cdiag[n]) - (ToCx(ctx.Gdiag[n]) - omega2 * ctx.Mdiag[last]);
  EXPECT_LE(std::abs(dashS - i1 * omega * rho * ToCx(ctx.vsHalf)), 1e-9 * std::abs(dashS));
  EXPECT_LE(std::abs(dashP - i1 * omega * rho * ToCx(ctx.vpHalf)), 1e-9 * std::abs(dashP));
  EXPECT_NE(ToCx(adiag[n - 1]), ToCx(ctx.Adiag[n - 1]));
  EXPECT_NE(ToCx(adiag[n]), ToCx(ctx.Adiag[n]));
  // The coupling of the deepest node: the half-space value minus the pending +b1.
  const Cx mu = ToCx(ctx.muHalf), ab = ToCx(ctx.vpHalf) / ToCx(ctx.vsHalf);
  EXPECT_LE(std::abs(ToCx(ctx.Boff1[n - 1]) - (mu * (2.0 - ab) - ToCx(boff1[n - 1]))), 1e-9 * std::abs(mu));
}

// Phase velocity w/k of the fundamental mode of a homogeneous half-space (nu = 0.25, no damping)
// meshed with `perWavelength` sublayers per shear wavelength down to 4 shear wavelengths: the
// real root of largest real part (the slowest wave), within 0.1 % of the real axis.
double FundamentalVelocity(int perWavelength) {
  const test::Material soil{200.0, 0.25, 1800.0, 0.0};
  const double f = 20.0;
  ThinLayerContext ctx;
  test::HomogeneousProfile(ctx, soil, f, perWavelength, 4);
  const double omega = 2.0 * std::numbers::pi * f;
  EXPECT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
  double k = 0.0;
  for (int m = 1; m <= ctx.nDof; ++m) {
    const numerics::DComplex r = ctx.wavenumbers[m];
    if (std::fabs(r.im) < 1e-3 * std::fabs(r.re)) k = std::fmax(k, std::fabs(r.re));
  }
  return omega / k / soil.vs;
}

TEST(ModalSolution, HomogeneousHalfSpaceFundamentalModeConvergesToTheRayleighVelocity) {
  const double rayleigh = 0.919401686762;  // c/Vs for nu = 0.25: sqrt(2 - 2/sqrt(3))
  const double coarse = FundamentalVelocity(8) / rayleigh - 1.0;
  const double fine = FundamentalVelocity(16) / rayleigh - 1.0;
  // Linear sublayers stiffen the profile: the discrete wave is a little fast, by about
  // (k h)^2 / 12-like terms (1 % at 8 sublayers per shear wavelength).
  EXPECT_GT(coarse, 0.0);
  EXPECT_LT(coarse, 0.02);
  EXPECT_GT(fine, 0.0);
  const double ratio = coarse / fine;
  EXPECT_GE(ratio, 3.0);
  EXPECT_LE(ratio, 5.0);
}

TEST(ModalSolution, BadProfilesAndFrequenciesFailCleanlyWithStatusZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    void (*spoil)(ThinLayerContext&);
    double omega2;
  };
  const Case cases[] = {
      {"zero thickness", [](ThinLayerContext& c) { c.h[3] = 0.0; }, 1e4},
      {"Poisson's ratio 0.5 in a sublayer",
       [](ThinLayerContext& c) { c.lambdaL[2] = LameLambda(c.mu[2], 0.5); }, 1e4},
      {"Poisson's ratio 0.5 in the half-space",
       [](ThinLayerContext& c) { c.lambdaL[c.NLA] = LameLambda(c.mu[c.NLA], 0.5); }, 1e4},
      {"Poisson's ratio 0.7", [](ThinLayerContext& c) { c.lambdaL[1] = LameLambda(c.mu[1], 0.7); }, 1e4},
      {"density not a number",
       [](ThinLayerContext& c) { c.rho[2] = std::numeric_limits<double>::quiet_NaN(); }, 1e4},
      {"infinite modulus", [](ThinLayerContext& c) { c.mu[1] = std::numeric_limits<double>::infinity(); },
       1e4},
      {"zero frequency", [](ThinLayerContext&) {}, 0.0},
      {"frequency not a number", [](ThinLayerContext&) {}, nan},
      {"infinite frequency", [](ThinLayerContext&) {}, std::numeric_limits<double>::infinity()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ThinLayerContext ctx;
    test::LayeredProfile(ctx, 1.0);
    k.spoil(ctx);
    EXPECT_EQ(ThinLayerSolveModes(ctx, k.omega2), 0);
    EXPECT_EQ(ctx.status, 0);
    const double pos[2] = {0.0, 5.0};
    numerics::DComplex disp[2];
    EXPECT_EQ(ThinLayerDisplacements(ctx, pos, 1, 0.01, 1, 1, disp), -1);
  }
  ThinLayerContext ctx;
  EXPECT_EQ(ThinLayerResize(ctx, 0), -1);
  EXPECT_EQ(ThinLayerSolveModes(ctx, 1e4), 0);  // no table at all
}

TEST(ModalSolution, ReusedAndParallelContextsGiveBitIdenticalResults) {
  const double omega = 2.0 * std::numbers::pi * 25.0;
  auto solve = [omega](ThinLayerContext& ctx) {
    test::LayeredProfile(ctx, 0.5);
    EXPECT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
    return std::vector<numerics::DComplex>(ctx.wavenumbers.base() + 1, ctx.wavenumbers.base() + 1 + ctx.nDof);
  };
  auto same = [](const std::vector<numerics::DComplex>& a, const std::vector<numerics::DComplex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].re != b[i].re || a[i].im != b[i].im) return false;
    }
    return true;
  };
  ThinLayerContext fresh;
  const std::vector<numerics::DComplex> reference = solve(fresh);

  // The same context after a larger solve (vectors grown and holding other values).
  ThinLayerContext reused;
  test::LayeredProfile(reused, 0.25);
  ASSERT_EQ(ThinLayerSolveModes(reused, 4.0 * omega * omega), 1);
  EXPECT_TRUE(same(solve(reused), reference));

  // Two threads, one context each.
  std::vector<numerics::DComplex> a, b;
  std::thread t1([&] {
    ThinLayerContext c;
    a = solve(c);
  });
  std::thread t2([&] {
    ThinLayerContext c;
    b = solve(c);
  });
  t1.join();
  t2.join();
  EXPECT_TRUE(same(a, reference));
  EXPECT_TRUE(same(b, reference));
}

}  // namespace
}  // namespace zv::model
