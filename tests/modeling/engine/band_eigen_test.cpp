#include "modeling/engine/band_eigen.h"

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include <Eigen/Eigenvalues>
#include <gtest/gtest.h>

#include "modeling/engine/thin_layer_context.h"
#include "modeling/engine/thin_layer_mesh.h"
#include "tests/modeling/engine/sasw3d_models.h"
#include "tests/modeling/engine/thin_layer_models.h"

namespace zv::model {
namespace {

using test::DenseFromBands;
using test::DenseMatrix;
using Cx = std::complex<double>;

// The quadratic system (k^2 A - k B + C) of a solved context as dense matrices (FS_Wave leaves
// the half-space terms in Adiag, Boff1 and the work space's C).
struct DenseSystem {
  DenseMatrix A, B, C;
};

DenseSystem DenseOf(ThinLayerContext& ctx) {
  const int n = ctx.nDof;
  return {DenseFromBands(n, ctx.Adiag.base(), {{2, ctx.Aoff2.base()}}),
          DenseFromBands(n, nullptr, {{1, ctx.Boff1.base()}, {3, ctx.Boff3.base()}}),
          DenseFromBands(n, ctx.work.Cdiag.base(), {{2, ctx.work.Coff2.base()}})};
}

Eigen::VectorXcd Mode(const ThinLayerContext& ctx, int m) {
  const int n = ctx.nDof;
  Eigen::VectorXcd phi(n);
  for (int d = 1; d <= n; ++d) phi(d - 1) = test::ToStd(ctx.modeShapes[(m - 1) * n + d]);
  return phi;
}

// Relative residual of every returned pair, and the normalisation phi^T (2k A - B) phi = 2k,
// relative to the size of the terms that form it.
void ExpectResidualsAndNormalisation(ThinLayerContext& ctx, double tol) {
  const DenseSystem s = DenseOf(ctx);
  const double na = s.A.norm(), nb = s.B.norm(), nc = s.C.norm();
  for (int m = 1; m <= ctx.nDof; ++m) {
    SCOPED_TRACE(m);
    const Cx k = test::ToStd(ctx.wavenumbers[m]);
    const Eigen::VectorXcd phi = Mode(ctx, m);
    const Eigen::VectorXcd r = (k * k * s.A - k * s.B + s.C) * phi;
    EXPECT_LE(r.norm(), tol * (std::norm(k) * na + std::abs(k) * nb + nc) * phi.norm());
    const Cx product = phi.transpose() * (2.0 * k * s.A - s.B) * phi;
    const double scale = phi.squaredNorm() * (2.0 * std::abs(k) * na + nb);
    EXPECT_LE(std::abs(product - 2.0 * k), tol * scale);
    EXPECT_LE(k.imag(), 0.0);
  }
}

TEST(QuadraticBandEigenSolver, EveryPairOfALayeredDampedProfileSolvesTheProblemAndIsNormalised) {
  ThinLayerContext ctx;
  test::LayeredProfile(ctx, 0.5);
  const double omega = 2.0 * std::acos(-1.0) * 25.0;
  ASSERT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
  ExpectResidualsAndNormalisation(ctx, 1e-8);
}

// Matches every returned root k and its mirror -k to a distinct eigenvalue of the dense
// linearisation [[0, I], [-A^-1 C, A^-1 B]] of (k^2 A - k B + C).
void ExpectRootSetOfDenseSolve(ThinLayerContext& ctx) {
  const int n = ctx.nDof;
  const DenseSystem s = DenseOf(ctx);
  DenseMatrix L = DenseMatrix::Zero(2 * n, 2 * n);
  const Eigen::PartialPivLU<DenseMatrix> lu(s.A);
  L.topRightCorner(n, n) = DenseMatrix::Identity(n, n);
  L.bottomLeftCorner(n, n) = -lu.solve(s.C);
  L.bottomRightCorner(n, n) = lu.solve(s.B);
  const Eigen::ComplexEigenSolver<DenseMatrix> solver(L, false);  // eigenvalues only
  ASSERT_EQ(solver.info(), Eigen::Success);
  std::vector<Cx> dense(solver.eigenvalues().data(), solver.eigenvalues().data() + 2 * n);
  std::vector<bool> used(dense.size(), false);
  double largest = 0.0;
  for (const Cx& d : dense) largest = std::fmax(largest, std::abs(d));
  for (int m = 1; m <= n; ++m) {
    for (double sign : {1.0, -1.0}) {
      const Cx k = sign * test::ToStd(ctx.wavenumbers[m]);
      int best = -1;
      for (std::size_t i = 0; i < dense.size(); ++i) {
        if (!used[i] && (best < 0 || std::abs(dense[i] - k) < std::abs(dense[best] - k)))
          best = static_cast<int>(i);
      }
      ASSERT_GE(best, 0);
      used[best] = true;
      EXPECT_LE(std::abs(dense[best] - k), 1e-8 * std::fmax(std::abs(k), 1e-3 * largest))
          << "root " << m << " sign " << sign << ": " << k << " vs dense " << dense[best];
    }
  }
}

TEST(QuadraticBandEigenSolver, RootSetMatchesADenseSolveOfTheLinearisation) {
  {
    SCOPED_TRACE("layered, damped");
    ThinLayerContext ctx;
    test::LayeredProfile(ctx, 2.0);  // 9 entries, n = 18
    const double omega = 2.0 * std::acos(-1.0) * 30.0;
    ASSERT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
    ExpectRootSetOfDenseSolve(ctx);
  }
  {
    SCOPED_TRACE("homogeneous, undamped");
    ThinLayerContext ctx;
    test::HomogeneousProfile(ctx, {200.0, 0.25, 1800.0, 0.0}, 20.0, 4, 2);  // n = 18
    const double omega = 2.0 * std::acos(-1.0) * 20.0;
    ASSERT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
    ExpectRootSetOfDenseSolve(ctx);
  }
}

TEST(QuadraticBandEigenSolver, UndampedGradedMeshesReturnEveryRootOnceWhenAPassMeetsAFoundRootAgain) {
  // Without damping the matrices are real apart from the half-space terms, so most roots come
  // in near-exact fours k, conj(k), -k, -conj(k). In these graded meshes (6 sublayers per
  // wavelength, 4 wavelengths deep, n = 82) a pass that starts at the conjugate of the root
  // just found meets a root found several passes earlier (soft over stiff) or the mirror -k of
  // one (stiff over soft: no failure was reported there, but a root came back twice and
  // another was missing). Such a pass is repeated from a fresh start.
  struct Case {
    const char* name;
    test::Profile3D profile;
    double wavelength;
    double f;
  };
  std::vector<Case> cases;
  cases.push_back({"soft over stiff", test::SoftOverStiff3D(0.0), 0.5, 120.0});
  cases.push_back({"stiff over soft",
                   test::MakeProfile3D({3.0, 0.0}, {300.0, 150.0}, {0.3, 0.3}, {1800.0, 1800.0}, 0.0), 8.0,
                   120.0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshSettings settings;
    settings.nSubLayers = 6;
    settings.fDispBulb = 4.0;
    settings.Enhanced3D = 1;
    ThinLayerContext ctx;
    ASSERT_GT(FS_PreMesh(ctx, c.profile.View(), settings, c.wavelength), 0);
    ASSERT_EQ(ctx.nDof, 82);
    const double omega = 2.0 * std::acos(-1.0) * c.f;
    ASSERT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
    EXPECT_GE(ctx.work.solver.restarts, 1);
    ExpectResidualsAndNormalisation(ctx, 1e-8);
    ExpectRootSetOfDenseSolve(ctx);
  }
}

// A single node (n = 2): det(k^2 A - k B + C) = (a1 k^2 + c1)(a2 k^2 + c2) - b^2 k^2, a quadratic
// in K = k^2.
struct TwoByTwo {
  numerics::DComplex A[3], Aoff2[3], Boff1[3], Boff3[3], C[3], Coff2[3];
};

TwoByTwo SingleNode(numerics::DComplex a1, numerics::DComplex a2, numerics::DComplex b, numerics::DComplex c1,
                    numerics::DComplex c2) {
  const numerics::DComplex zero{0.0, 0.0};
  return {{zero, a1, a2},     {zero, zero, zero}, {zero, b, zero},
          {zero, zero, zero}, {zero, c1, c2},     {zero, zero, zero}};
}

TEST(QuadraticBandEigenSolver, SingleNodeRootsAreTheSquareRootsOfTheQuadraticInKSquared) {
  const Cx a1(2.0, 0.1), a2(1.0, 0.05), b(0.5, 0.02), c1(-8.0, 0.3), c2(-3.0, 0.1);
  TwoByTwo sys = SingleNode({a1.real(), a1.imag()}, {a2.real(), a2.imag()}, {b.real(), b.imag()},
                            {c1.real(), c1.imag()}, {c2.real(), c2.imag()});
  numerics::DComplex k[3], phi[5];
  RaylghWork work;
  int status = -1;
  FS_Raylgh(sys.A, sys.Aoff2, sys.Boff1, sys.Boff3, sys.C, sys.Coff2, k, phi, work, 2, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(work.rowEnd[1], 3);
  // a1 a2 K^2 + (a1 c2 + a2 c1 - b^2) K + c1 c2 = 0.
  const Cx qa = a1 * a2, qb = a1 * c2 + a2 * c1 - b * b, qc = c1 * c2;
  const Cx root = std::sqrt(qb * qb - 4.0 * qa * qc);
  std::vector<Cx> K = {(-qb + root) / (2.0 * qa), (-qb - root) / (2.0 * qa)};
  std::vector<Cx> got = {Cx(k[1].re, k[1].im) * Cx(k[1].re, k[1].im),
                         Cx(k[2].re, k[2].im) * Cx(k[2].re, k[2].im)};
  if (std::abs(got[0] - K[0]) > std::abs(got[0] - K[1])) std::swap(K[0], K[1]);
  for (int m = 0; m < 2; ++m) {
    EXPECT_LE(std::abs(got[m] - K[m]), 1e-12 * std::abs(K[m])) << got[m] << " vs " << K[m];
    EXPECT_LE(k[m + 1].im, 0.0);
    // The mode solves the 2 x 2 system (k^2 A - k B + C) phi = 0.
    const Cx km(k[m + 1].re, k[m + 1].im);
    const Cx p1(phi[2 * m + 1].re, phi[2 * m + 1].im), p2(phi[2 * m + 2].re, phi[2 * m + 2].im);
    const Cx r1 = (km * km * a1 + c1) * p1 - km * b * p2;
    const Cx r2 = -km * b * p1 + (km * km * a2 + c2) * p2;
    EXPECT_LE(std::abs(r1) + std::abs(r2), 1e-10 * (std::abs(p1) + std::abs(p2)) * std::abs(c1));
  }
}

TEST(QuadraticBandEigenSolver, RootsFoundOnAnAxisComeBackExactlyOnIt) {
  // Undamped stratum on a rigid base: real matrices, so the roots are real (propagating),
  // imaginary (evanescent) or complex.
  ThinLayerContext ctx;
  const test::Material m{200.0, 0.3, 1800.0, 0.0};
  test::StackProfile(ctx, {{m, 2.0, 5}}, m);
  ctx.hsFlag = 0;
  ctx.h[ctx.NLA] = 2.0;  // the last entry becomes a sublayer on the rigid base
  const double omega = 2.0 * std::acos(-1.0) * 40.0;
  ASSERT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
  int real = 0, imaginary = 0;
  for (int i = 1; i <= ctx.nDof; ++i) {
    const numerics::DComplex k = ctx.wavenumbers[i];
    const double size = std::fabs(k.re) + std::fabs(k.im);
    if (std::fabs(k.im) < 1e-6 * size) {
      EXPECT_EQ(k.im, 0.0) << i;
      ++real;
    }
    if (std::fabs(k.re) < 1e-6 * size) {
      EXPECT_EQ(k.re, 0.0) << i;
      ++imaginary;
    }
  }
  EXPECT_GE(real, 1);
  EXPECT_GE(imaginary, 1);
  ExpectResidualsAndNormalisation(ctx, 1e-8);
}

TEST(QuadraticBandEigenSolver, ADefectiveDoubleRootEndsWithStatusZeroButStoresItsEstimates) {
  // a1 = a2 = 1, c1 = -1, c2 = -4, b = i: K^2 - 4K + 4 = 0, the double root K = 2 with a single
  // eigenvector, where inverse iteration converges only linearly.
  TwoByTwo sys = SingleNode({1.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {-4.0, 0.0});
  numerics::DComplex k[3], phi[5];
  RaylghWork work;
  int status = -1;
  FS_Raylgh(sys.A, sys.Aoff2, sys.Boff1, sys.Boff3, sys.C, sys.Coff2, k, phi, work, 2, status);
  EXPECT_EQ(status, 0);
  for (int m = 1; m <= 2; ++m) {
    EXPECT_NEAR(std::abs(Cx(k[m].re, k[m].im)), std::sqrt(2.0), 1e-6);
    EXPECT_TRUE(std::isfinite(phi[2 * m].re));
  }
}

TEST(QuadraticBandEigenSolver, InvalidSystemsFailCleanly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RaylghWork work;
  numerics::DComplex k[3], phi[5];
  int status = -1;
  {
    SCOPED_TRACE("a matrix entry that is not a number");
    TwoByTwo sys = SingleNode({1.0, 0.0}, {1.0, 0.0}, {nan, 0.0}, {-1.0, 0.0}, {-4.0, 0.0});
    FS_Raylgh(sys.A, sys.Aoff2, sys.Boff1, sys.Boff3, sys.C, sys.Coff2, k, phi, work, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::isnan(k[1].re) && std::isnan(phi[4].im));
  }
  {
    SCOPED_TRACE("singular A: every iterate turns into non-numbers");
    TwoByTwo sys = SingleNode({0.0, 0.0}, {0.0, 0.0}, {0.5, 0.0}, {-1.0, 0.0}, {-4.0, 0.0});
    status = -1;
    FS_Raylgh(sys.A, sys.Aoff2, sys.Boff1, sys.Boff3, sys.C, sys.Coff2, k, phi, work, 2, status);
    EXPECT_EQ(status, 0);
  }
  {
    SCOPED_TRACE("odd order");
    TwoByTwo sys = SingleNode({1.0, 0.0}, {1.0, 0.0}, {0.5, 0.0}, {-1.0, 0.0}, {-4.0, 0.0});
    status = -1;
    FS_Raylgh(sys.A, sys.Aoff2, sys.Boff1, sys.Boff3, sys.C, sys.Coff2, k, phi, work, 1, status);
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace zv::model
