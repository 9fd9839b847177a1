/*
 * Checks FS_Boupro's banded assembly of the thin-layer matrices A, B, G and M against element
 * matrices written out independently. Bands owns the 1-based output arrays for NLA nodes with two
 * DOFs (x, z) each, and ElementOf builds one sublayer's 4 x 4 matrices with complex moduli scaled
 * by 1 + 2i times the damping. The first test sums elements into dense matrices and compares them
 * with DenseFromBands; the others probe single entries for one sublayer, equal sublayers, a rigid
 * base, real undamped entries, and inputs that must be rejected without writing.
 */
#include "modeling/engine/thin_layer_matrices.h"

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "tests/modeling/engine/thin_layer_models.h"

namespace zv::model {
namespace {

using test::DenseFromBands;
using test::DenseMatrix;
using test::Material;
using Cx = std::complex<double>;

// |got - expected| <= rel |expected| (rel 1e-12 covers the rounding of the assembly sums).
::testing::AssertionResult Close(numerics::DComplex got, Cx expected, double rel = 1e-12) {
  // With expected zero the tolerance is zero, so an exact zero is required.
  const double diff = std::abs(Cx(got.re, got.im) - expected);
  if (diff <= rel * std::abs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.re << " " << got.im << ", expected " << expected;
}

// The band arrays of one assembly, sized for NLA entries.
struct Bands {
  // n = 2 nla DOFs; M is real and stored once per node, while the complex bands are stored per
  // DOF.
  explicit Bands(int nla)
      : nla(nla),
        n(2 * nla),
        Mdiag(numerics::dvector(1, nla)),
        Moff(numerics::dvector(1, nla)),
        Gdiag(numerics::dcvector(1, n)),
        Goff2(numerics::dcvector(1, n)),
        Boff1(numerics::dcvector(1, n)),
        Boff3(numerics::dcvector(1, n)),
        Adiag(numerics::dcvector(1, n)),
        Aoff2(numerics::dcvector(1, n)) {}
  // hsFlag 1 keeps the bottom node; 0 drops it as a rigid base, as the rigid-base test shows.
  int Assemble(const ThinLayerContext& c, int hsFlag) {
    return FS_Boupro(Mdiag.base(), Moff.base(), Gdiag.base(), Goff2.base(), Boff1.base(), Boff3.base(),
                     Adiag.base(), Aoff2.base(), c.h.base(), c.mu.base(), c.lambdaL.base(), c.damping.base(),
                     c.rho.base(), nla, n, hsFlag);
  }
  int nla, n;
  numerics::DVector Mdiag, Moff;
  numerics::DCVector Gdiag, Goff2, Boff1, Boff3, Adiag, Aoff2;
};

// Element matrices of sublayer j in the DOF order (x, z, x', z'), written out from the
// thin-layer formulation, independently of the band assembly.
struct Element {
  Cx A[4][4] = {}, B[4][4] = {}, G[4][4] = {};
  double M[4][4] = {};
};

Element ElementOf(const ThinLayerContext& c, int j) {
  // The damping enters only through this factor, so zero damping leaves every modulus real.
  const Cx cd(1.0, 2.0 * c.damping[j]);
  const Cx P = (c.lambdaL[j] + 2.0 * c.mu[j]) * cd;
  const Cx S = c.mu[j] * cd;
  const double h = c.h[j];
  const Cx b1 = 0.5 * (c.mu[j] - c.lambdaL[j]) * cd;
  const Cx b2 = 0.5 * (c.mu[j] + c.lambdaL[j]) * cd;
  Element e;
  // Writes both mirror entries; on the diagonal both writes land on the same entry.
  auto sym = [](auto& m, int r, int s, auto v) {
    m[r][s] = v;
    m[s][r] = v;
  };
  sym(e.A, 0, 0, h * P / 3.0);
  sym(e.A, 2, 2, h * P / 3.0);
  sym(e.A, 1, 1, h * S / 3.0);
  sym(e.A, 3, 3, h * S / 3.0);
  sym(e.A, 0, 2, h * P / 6.0);
  sym(e.A, 1, 3, h * S / 6.0);
  // G, the vertical-derivative term, puts the shear modulus on x DOFs and the constrained modulus
  // on z DOFs, the opposite of A.
  sym(e.G, 0, 0, S / h);
  sym(e.G, 2, 2, S / h);
  sym(e.G, 1, 1, P / h);
  sym(e.G, 3, 3, P / h);
  sym(e.G, 0, 2, -S / h);
  sym(e.G, 1, 3, -P / h);
  const double m = c.rho[j] * h;
  // Consistent mass: rho h / 3 on the diagonal and rho h / 6 between the top and bottom node of
  // the same direction.
  for (int d = 0; d < 4; ++d) e.M[d][d] = m / 3.0;
  sym(e.M, 0, 2, m / 6.0);
  sym(e.M, 1, 3, m / 6.0);
  // B couples only x with z, never a direction with itself, so its bands sit at offsets 1 and 3
  // with no diagonal.
  sym(e.B, 0, 1, b1);
  sym(e.B, 1, 2, -b2);
  sym(e.B, 2, 3, -b1);
  sym(e.B, 0, 3, b2);
  return e;
}

// Small profile with distinct sublayers: Poisson's ratios on both sides of 0.25, damping.
int ThreeSublayers(ThinLayerContext& c) {
  // Returns the node count, which sizes Bands and bounds the element loop.
  return test::StackProfile(c,
                            {{{120.0, 0.2, 1700.0, 0.03}, 0.7, 1},
                             {{180.0, 0.3, 1800.0, 0.0}, 1.3, 1},
                             {{260.0, 0.45, 1950.0, 0.05}, 0.4, 1}},
                            {400.0, 0.35, 2000.0, 0.01});
}

TEST(ThinLayerMatrices, BandsReproduceTheSymmetricSumOfTheElementMatrices) {
  ThinLayerContext c;
  const int nla = ThreeSublayers(c);
  Bands b(nla);
  ASSERT_EQ(b.Assemble(c, 1), 0);
  const int n = b.n;

  DenseMatrix A = DenseMatrix::Zero(n, n), B = A, G = A, M = A;
  // nla nodes bound nla - 1 sublayers; sublayer j starts at zero-based DOF 2(j - 1), so neighbours
  // overlap on one node.
  for (int j = 1; j < nla; ++j) {
    const Element e = ElementOf(c, j);
    const int o = 2 * (j - 1);
    for (int r = 0; r < 4; ++r) {
      for (int s = 0; s < 4; ++s) {
        A(o + r, o + s) += e.A[r][s];
        B(o + r, o + s) += e.B[r][s];
        G(o + r, o + s) += e.G[r][s];
        M(o + r, o + s) += e.M[r][s];
      }
    }
  }
  // The deepest sublayer's own -b1 at the deepest node is left pending as +b1.
  const Cx pending = B(n - 2, n - 1);
  // Flipping the sign makes the dense sum match the band convention for the deepest node.
  B(n - 2, n - 1) = B(n - 1, n - 2) = -pending;

  numerics::DCVector mdiag = numerics::dcvector(1, n), moff = numerics::dcvector(1, n);
  for (int i = 1; i <= n; ++i) {
    // DOF i belongs to node (i + 1)/2, e.g. DOFs 3 and 4 to node 2, so the per-node mass is copied
    // to both.
    mdiag[i] = {b.Mdiag[(i + 1) / 2], 0.0};
    moff[i] = {b.Moff[(i + 1) / 2], 0.0};
  }
  const double tol = 1e-12;
  // Frobenius norms, compared relative to the size of the reference matrix.
  EXPECT_LE((DenseFromBands(n, b.Adiag.base(), {{2, b.Aoff2.base()}}) - A).norm(), tol * A.norm());
  EXPECT_LE((DenseFromBands(n, b.Gdiag.base(), {{2, b.Goff2.base()}}) - G).norm(), tol * G.norm());
  EXPECT_LE((DenseFromBands(n, mdiag.base(), {{2, moff.base()}}) - M).norm(), tol * M.norm());
  EXPECT_LE((DenseFromBands(n, nullptr, {{1, b.Boff1.base()}, {3, b.Boff3.base()}}) - B).norm(),
            tol * B.norm());
  // B has a nonzero offset-3 entry only from odd (horizontal) rows.
  for (int i = 2; i <= n; i += 2) EXPECT_EQ(b.Boff3[i].re, 0.0) << i;
}

TEST(ThinLayerMatrices, OneSublayerGivesTheElementMatricesWithThePendingCoupling) {
  ThinLayerContext c;
  const Material soil{200.0, 0.3, 1800.0, 0.04};
  const int nla = test::StackProfile(c, {{soil, 1.5, 1}}, soil);
  // One sublayer bounded by a top and a bottom node.
  ASSERT_EQ(nla, 2);
  Bands b(nla);
  ASSERT_EQ(b.Assemble(c, 1), 0);
  const Element e = ElementOf(c, 1);
  for (int d = 1; d <= 4; ++d) {
    EXPECT_TRUE(Close(b.Adiag[d], e.A[d - 1][d - 1]));
    EXPECT_TRUE(Close(b.Gdiag[d], e.G[d - 1][d - 1]));
  }
  EXPECT_TRUE(Close(b.Aoff2[1], e.A[0][2]));
  EXPECT_TRUE(Close(b.Aoff2[2], e.A[1][3]));
  EXPECT_TRUE(Close(b.Goff2[1], e.G[0][2]));
  EXPECT_TRUE(Close(b.Goff2[2], e.G[1][3]));
  EXPECT_TRUE(Close(b.Boff1[1], e.B[0][1]));
  EXPECT_TRUE(Close(b.Boff1[2], e.B[1][2]));
  EXPECT_TRUE(Close(b.Boff1[3], -e.B[2][3]));  // +b1 pending
  EXPECT_TRUE(Close(b.Boff3[1], e.B[0][3]));
  // 1800 x 1.5 / 3 = 900.
  EXPECT_DOUBLE_EQ(b.Mdiag[1], 1800.0 * 1.5 / 3.0);
  EXPECT_DOUBLE_EQ(b.Moff[1], 1800.0 * 1.5 / 6.0);
  // Nothing reaches past DOF 4.
  const numerics::DComplex zero{0.0, 0.0};
  for (const numerics::DComplex v :
       {b.Aoff2[3], b.Aoff2[4], b.Goff2[3], b.Goff2[4], b.Boff1[4], b.Boff3[2], b.Boff3[3], b.Boff3[4]}) {
    EXPECT_EQ(v.re, zero.re);
    EXPECT_EQ(v.im, zero.im);
  }
  // Node 2 is the last, so there is no mass coupling below it.
  EXPECT_EQ(b.Moff[2], 0.0);
}

TEST(ThinLayerMatrices, UndampedEntriesAreRealAndTheCouplingSignFollowsPoissonsRatio) {
  for (double nu : {0.1, 0.25, 0.4}) {
    SCOPED_TRACE(nu);
    ThinLayerContext c;
    const Material m{150.0, nu, 1800.0, 0.0};
    const int nla = test::StackProfile(c, {{m, 1.0, 2}}, m);
    Bands b(nla);
    ASSERT_EQ(b.Assemble(c, 1), 0);
    for (int i = 1; i <= b.n; ++i) {
      EXPECT_EQ(b.Adiag[i].im, 0.0);
      EXPECT_EQ(b.Boff1[i].im, 0.0);
      EXPECT_EQ(b.Gdiag[i].im, 0.0);
    }
    // B(x, z) of the surface node = (mu - lambda)/2: positive below nu = 0.25, zero at it,
    // negative above.
    EXPECT_NEAR(b.Boff1[1].re, 0.5 * (c.mu[1] - c.lambdaL[1]), 1e-12 * c.mu[1]);
    // At exactly 0.25 the sign is not checked, since lambda equals mu only up to rounding.
    if (nu < 0.25) {
      EXPECT_GT(b.Boff1[1].re, 0.0);
    }
    if (nu > 0.25) {
      EXPECT_LT(b.Boff1[1].re, 0.0);
    }
  }
}

TEST(ThinLayerMatrices, TwoEqualSublayersDoubleTheSharedNodeAndCancelItsCoupling) {
  ThinLayerContext c;
  const Material m{180.0, 0.33, 1850.0, 0.02};
  const double h = 0.8;
  test::StackProfile(c, {{m, h, 2}}, m);
  // Two sublayers share node 2, giving three nodes.
  Bands b(3);
  ASSERT_EQ(b.Assemble(c, 1), 0);
  const Element e = ElementOf(c, 1);
  // Node 2 (DOFs 3, 4) is shared.
  EXPECT_TRUE(Close(b.Adiag[3], 2.0 * e.A[0][0]));
  EXPECT_TRUE(Close(b.Adiag[4], 2.0 * e.A[1][1]));
  EXPECT_TRUE(Close(b.Gdiag[3], 2.0 * e.G[0][0]));
  EXPECT_TRUE(Close(b.Gdiag[4], 2.0 * e.G[1][1]));
  EXPECT_DOUBLE_EQ(b.Mdiag[2], 2.0 * 1850.0 * h / 3.0);
  // The upper sublayer's -b1 and the lower one's +b1 meet at the shared node and cancel for equal
  // materials.
  EXPECT_EQ(b.Boff1[3].re, 0.0);
  EXPECT_EQ(b.Boff1[3].im, 0.0);
}

TEST(ThinLayerMatrices, ARigidBaseLeavesTheBottomNodeOut) {
  ThinLayerContext c;
  const Material m{150.0, 0.3, 1800.0, 0.0};
  test::StackProfile(c, {{m, 1.0, 2}}, m);
  // The entry beyond the two sublayers is given a thickness so that the rigid-base assembly treats
  // it as a third sublayer.
  c.h[3] = 1.0;  // the last entry becomes a third sublayer on the rigid base
  Bands b(3);
  ASSERT_EQ(b.Assemble(c, 0), 0);
  const Element e = ElementOf(c, 3);
  // The deepest node present (node 3) holds only the top entries of sublayer 3.
  EXPECT_TRUE(Close(b.Adiag[5], 2.0 * e.A[0][0]));  // bottom of 2 + top of 3
  EXPECT_EQ(b.Boff1[5].re, 0.0);                    // b1(3) - b1(2), equal layers
  EXPECT_EQ(b.Boff1[6].re, 0.0);                    // coupling to the base is dropped
  EXPECT_EQ(b.Aoff2[5].re, 0.0);
  EXPECT_EQ(b.Moff[3], 0.0);
}

TEST(ThinLayerMatrices, InvalidSublayersAreRejectedWithoutTouchingTheArrays) {
  struct Case {
    const char* name;
    void (*spoil)(ThinLayerContext&);
  };
  const Case cases[] = {
      {"zero thickness", [](ThinLayerContext& c) { c.h[2] = 0.0; }},
      {"negative thickness", [](ThinLayerContext& c) { c.h[1] = -1.0; }},
      {"Poisson's ratio 0.5", [](ThinLayerContext& c) { c.lambdaL[2] = LameLambda(c.mu[2], 0.5); }},
      {"Poisson's ratio 0.6", [](ThinLayerContext& c) { c.lambdaL[1] = LameLambda(c.mu[1], 0.6); }},
      {"density not a number",
       [](ThinLayerContext& c) { c.rho[3] = std::numeric_limits<double>::quiet_NaN(); }},
      {"infinite damping",
       [](ThinLayerContext& c) { c.damping[1] = std::numeric_limits<double>::infinity(); }},
      {"zero shear modulus", [](ThinLayerContext& c) { c.mu[2] = 0.0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ThinLayerContext c;
    const int nla = ThreeSublayers(c);
    k.spoil(c);
    Bands b(nla);
    // A sentinel value; it must survive a rejected call, showing that nothing was written.
    b.Adiag[1] = {7.0, 7.0};
    EXPECT_EQ(b.Assemble(c, 1), -1);
    EXPECT_EQ(b.Adiag[1].re, 7.0);
  }
  // Inconsistent sizes.
  ThinLayerContext c;
  const int nla = ThreeSublayers(c);
  Bands b(nla);
  // n must equal 2 nla; passing 2 nla - 2 is rejected.
  EXPECT_EQ(FS_Boupro(b.Mdiag.base(), b.Moff.base(), b.Gdiag.base(), b.Goff2.base(), b.Boff1.base(),
                      b.Boff3.base(), b.Adiag.base(), b.Aoff2.base(), c.h.base(), c.mu.base(),
                      c.lambdaL.base(), c.damping.base(), c.rho.base(), nla, 2 * nla - 2, 1),
            -1);
}

}  // namespace
}  // namespace zv::model
