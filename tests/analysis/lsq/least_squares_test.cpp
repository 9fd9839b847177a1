/*
 * Tests the SVD least-squares routines on 1-based arrays. svdfit fits a polynomial whose
 * coefficient a[1] is the constant term and returns chi-square. svdcmp decomposes a column-major
 * matrix in place. sort3 and indexx3 sort keys together with companion arrays or into an index
 * table. OneBased shifts inputs to start at index 1, and dvector workspaces are passed to the
 * routines through base().
 */
#include "analysis/lsq/least_squares.h"

#include <cmath>
#include <random>
#include <vector>

#include "analysis/lsq/index_sort.h"
#include "numerics/range.h"
#include "tests/util/test_util.h"

#include <gtest/gtest.h>

namespace zv::analysis {
namespace {

using numerics::DVector;
using numerics::dvector;

// 1-based copy of values (element 0 unused).
std::vector<double> OneBased(std::vector<double> values) {
  // A leading 0 makes values[i] the i-th value for routines that index from 1.
  values.insert(values.begin(), 0.0);
  return values;
}

// Coefficients, and the chi-square that svdfit returns for them.
struct Fit {
  std::vector<double> a;  // 1-based
  double chisq;
};

Fit FitPolynomial(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& sig,
                  int ma) {
  const int n = static_cast<int>(x.size());
  const std::vector<double> x1 = OneBased(x), y1 = OneBased(y), s1 = OneBased(sig);
  // Coefficients start at -7, so any that svdfit leaves unwritten stand out.
  Fit f{std::vector<double>(ma + 1, -7.0), 0.0};
  // Workspace sizes, all indexed from 1: u holds n x ma values, v holds ma x ma and w holds ma.
  DVector u = dvector(1, n * ma), v = dvector(1, ma * ma), w = dvector(1, ma);
  f.chisq = svdfit(x1.data(), y1.data(), s1.data(), n, f.a.data(), ma, u.base(), v.base(), w.base());
  return f;
}

TEST(LeastSquares, AsManyCoefficientsAsPointsReproduceThePoints) {
  // The line through (1, 2) and (3, 8) has slope 3 and intercept 2 - 3 = -1, with no residual.
  const Fit line = FitPolynomial({1.0, 3.0}, {2.0, 8.0}, {1.0, 1.0}, 2);
  EXPECT_NEAR(line.a[1], -1.0, 1e-12);
  EXPECT_NEAR(line.a[2], 3.0, 1e-12);
  EXPECT_NEAR(line.chisq, 0.0, 1e-20);
  const std::vector<double> x = {-1.0, 0.5, 2.0, 3.0};
  const std::vector<double> y = {4.0, -1.0, 0.5, 7.0};
  const Fit cubic = FitPolynomial(x, y, {1, 1, 1, 1}, 4);
  for (std::size_t i = 0; i < x.size(); ++i) {
    double p = 0.0;
    // Horner's rule, with a[j] multiplying x^(j-1).
    for (int j = 4; j >= 1; --j) p = p * x[i] + cubic.a[j];
    EXPECT_NEAR(p, y[i], 1e-11);
  }
}

TEST(LeastSquares, WeightedLineMatchesTheNormalEquations) {
  const std::vector<double> x = {0.0, 1.0, 2.0, 4.0, 5.0};
  const std::vector<double> y = {1.1, 2.9, 5.2, 8.8, 11.3};
  const std::vector<double> sig = {0.5, 1.0, 2.0, 1.0, 0.5};
  double s = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The weight is 1 / sigma^2: 4 for sigma 0.5 and 0.25 for sigma 2.
    const double wt = 1.0 / (sig[i] * sig[i]);
    s += wt;
    sx += wt * x[i];
    sy += wt * y[i];
    sxx += wt * x[i] * x[i];
    sxy += wt * x[i] * y[i];
  }
  // The 2 x 2 normal equations are solved by Cramer's rule.
  const double det = s * sxx - sx * sx;
  const double a1 = (sxx * sy - sx * sxy) / det;
  const double a2 = (s * sxy - sx * sy) / det;
  double chisq = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) chisq += std::pow((y[i] - a1 - a2 * x[i]) / sig[i], 2);
  const Fit f = FitPolynomial(x, y, sig, 2);
  EXPECT_NEAR(f.a[1], a1, 1e-12);
  EXPECT_NEAR(f.a[2], a2, 1e-12);
  EXPECT_NEAR(f.chisq, chisq, 1e-12);
}

TEST(LeastSquares, AZeroColumnGetsAZeroCoefficient) {
  // Every x is 0, so the column of x is all zero: its singular value is cut and a[2] = 0.
  const Fit f = FitPolynomial({0.0, 0.0, 0.0}, {1.0, 2.0, 6.0}, {1, 1, 1}, 2);
  // With the x column cut, a[1] is the mean of 1, 2 and 6, which is 3.
  EXPECT_NEAR(f.a[1], 3.0, 1e-12);
  EXPECT_EQ(f.a[2], 0.0);
}

TEST(LeastSquares, DecompositionReconstructsWideAndTallMatrices) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  // A tall, a wide and a square matrix.
  for (const auto& [m, n] : {std::pair{5, 3}, std::pair{2, 3}, std::pair{4, 4}}) {
    SCOPED_TRACE(::testing::Message() << m << " x " << n);
    DVector a = dvector(1, m * n), w = dvector(1, n), v = dvector(1, n * n);
    for (int i = 1; i <= m * n; ++i) a[i] = dist(rng);
    const DVector original = a;
    // a is overwritten with U, w receives the singular values and v receives V.
    svdcmp(a.base(), m, n, w.base(), v.base());
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j) {
        double s = 0.0;
        // Element (i, k) of U sits at (k - 1) m + i and element (j, k) of V at (k - 1) n + j, so
        // the sum forms U W V^T entry by entry.
        for (int k = 1; k <= n; ++k) s += a[(k - 1) * m + i] * w[k] * v[(k - 1) * n + j];
        EXPECT_NEAR(s, original[(j - 1) * m + i], 1e-12);
      }
    // Singular values come out non-negative.
    for (int k = 1; k <= n; ++k) EXPECT_GE(w[k], 0.0);
  }
}

TEST(CompanionSort, SortsKeysAndCompanionsInHeapOrderForBothBases) {
  struct Case {
    std::vector<double> keys;
    std::vector<double> sortedTags;  // tags 10, 20, ... follow their keys
  };
  // Equal keys do not keep their input order: for keys 2, 1, 2 the tags come out 20, 30, 10.
  const Case cases[] = {
      {{2, 1, 2}, {20, 30, 10}},
      {{5, 5, 5, 5}, {20, 30, 40, 10}},
      {{9}, {10}},
      {{3, -1, 0.5, 8, -4}, {50, 20, 30, 10, 40}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.keys.size());
    std::vector<double> tags;
    for (int i = 1; i <= n; ++i) tags.push_back(10.0 * i);
    // base 0: arrays indexed 0..n-1, two companions.
    std::vector<double> ra = c.keys, rb = tags, rc = tags;
    // With nullptr as the fourth companion, only ra, rb and rc are sorted.
    sort3(n, ra.data(), rb.data(), rc.data(), nullptr, 0);
    EXPECT_EQ(rb, c.sortedTags);
    EXPECT_EQ(rc, c.sortedTags);
    for (int i = 1; i < n; ++i) EXPECT_LE(ra[i - 1], ra[i]);
    // base 1: arrays indexed 1..n, element 0 untouched.
    std::vector<double> ra1 = OneBased(c.keys), rd1 = OneBased(tags);
    ra1[0] = rd1[0] = -99.0;
    // Base 1 sorts indices 1..n here, carrying only the fourth companion.
    sort3(n, ra1.data(), nullptr, nullptr, rd1.data(), 1);
    EXPECT_EQ(std::vector<double>(rd1.begin() + 1, rd1.end()), c.sortedTags);
    EXPECT_EQ(ra1[0], -99.0);
    EXPECT_EQ(rd1[0], -99.0);
  }
  std::vector<int> indx = {0, 0, 0, 0};
  const std::vector<double> arr = OneBased({2, 1, 2});
  indexx3(3, arr.data(), indx.data());
  // indx[1..3] = 2, 3, 1: the index of the 1, then those of the two 2s, with indx[0] left
  // unchanged.
  EXPECT_EQ(indx, (std::vector<int>{0, 2, 3, 1}));
}

}  // namespace
}  // namespace zv::analysis
