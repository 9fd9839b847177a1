/*
 * Tests the dense linear-algebra routines: LU factorisation with back substitution, inversion
 * built on LU, Cholesky factorisation and solve, least-squares polynomial fitting, PYTHAG, and
 * singular value decomposition. Matrices are 1-based, column-major flat DVectors, either filled
 * directly or built by FlatFromRows from rows given in reading order, and each routine receives
 * the vector's base() pointer. Results are checked against known answers or by rebuilding the
 * input from the factors. Failures are checked through the return code, the text on standard error
 * or in the NumericalMessageSink, or a thrown NumericalFailure.
 */
#include "numerics/linalg.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numerics/numeric_error.h"
#include "numerics/range.h"
#include "numerics/run_error.h"
#include "tests/util/test_util.h"

#include <gtest/gtest.h>

namespace zv::numerics {
namespace {

using test::NearAll;

// Round-off allowance for well-conditioned systems of a few unknowns.
constexpr double kTol = 1e-12;

// A 1-based flat column-major matrix filled from rows given in reading order.
DVector FlatFromRows(const std::vector<std::vector<double>>& rows) {
  const long m = static_cast<long>(rows.size());
  // The column count is taken from the first row, so rows must be non-empty and all of the same
  // length.
  const long n = static_cast<long>(rows[0].size());
  DVector a = dvector(1, m * n);
  for (long i = 1; i <= m; ++i)
    for (long j = 1; j <= n; ++j) a[(j - 1) * m + i] = rows[i - 1][j - 1];
  return a;
}

// Copies v[lo..hi] into a 0-based vector so that NearAll can compare it with a literal list.
std::vector<double> Values(const DVector& v) {
  std::vector<double> out;
  for (long i = v.lo(); i <= v.hi(); ++i) out.push_back(v[i]);
  return out;
}

TEST(LinearAlgebra, InverseOfTheTwoByTwoExampleAndItsFactorsLeftInPlace) {
  DVector a = dvector(1, 4);
  const double stored[] = {4, 2, 7, 6};  // [[4, 7], [2, 6]] column by column
  for (int i = 0; i < 4; ++i) a[i + 1] = stored[i];
  DVector y = dvector(1, 4);
  testing::internal::CaptureStderr();
  EXPECT_EQ(FS_InvMatrix(a.base(), 2, y.base()), 0);
  // A successful inversion prints nothing.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The determinant is 24 - 14 = 10, so the inverse is [[0.6, -0.7], [-0.2, 0.4]], stored column
  // by column.
  EXPECT_TRUE(NearAll({0.6, -0.2, -0.7, 0.4}, Values(y), kTol));
  // No exchange (4 > 2 after scaling): L = [[1, 0], [0.5, 1]], U = [[4, 7], [0, 2.5]].
  EXPECT_TRUE(NearAll({4.0, 0.5, 7.0, 2.5}, Values(a), kTol));
}

TEST(LinearAlgebra, LuSolvesKnownSystems) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> x;
  };
  const Case cases[] = {
      {"diagonal", {{2, 0, 0}, {0, 4, 0}, {0, 0, 0.5}}, {1, -2, 3}},
      {"needs a row exchange", {{0, 1, 2}, {1, 0, 3}, {4, -3, 8}}, {1, 2, 3}},
      {"badly scaled rows", {{1e-8, 3e-8, 1e-8}, {2e6, 1e6, -1e6}, {5, 2, 1}}, {-1, 0.5, 2}},
      {"four unknowns", {{4, -2, 1, 3}, {3, 6, -4, 2}, {2, 1, 8, -5}, {1, 3, -2, 7}}, {1, -1, 2, 0.25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.x.size());
    DVector a = FlatFromRows(c.a);
    DVector b = dvector(1, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) b[i] += c.a[i - 1][j - 1] * c.x[j - 1];
    IVector indx = ivector(1, n);
    double d = 0.0;
    ASSERT_EQ(ludcmp(a.base(), n, indx.base(), d), 0);
    // d records the parity of the row exchanges, so it is exactly 1 or -1.
    EXPECT_TRUE(d == 1.0 || d == -1.0);
    lubksb(a.base(), n, indx.base(), b.base());
    EXPECT_TRUE(NearAll(c.x, Values(b), 1e-10, 1e-12));
  }
}

TEST(LinearAlgebra, InverseTimesMatrixIsTheIdentity) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int n = 6;
  DVector a = dvector(1, n * n);
  // Entries with (i - 1) % 7 == 0 are the diagonal of the 6 x 6 column-major matrix. Adding 3 to
  // them moves the matrix away from singular.
  for (int i = 1; i <= n * n; ++i) a[i] = u(rng) + ((i - 1) % (n + 1) == 0 ? 3.0 : 0.0);
  // The copy is taken because FS_InvMatrix overwrites a with its factors.
  const DVector original = a;
  DVector y = dvector(1, n * n);
  ASSERT_EQ(FS_InvMatrix(a.base(), n, y.base()), 0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += original[(k - 1) * n + i] * y[(j - 1) * n + k];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12) << "(" << i << ", " << j << ")";
    }
}

TEST(LinearAlgebra, PivotingPrefersTheLowerOfEqualCandidatesAndReplacesAZeroPivot) {
  // Column 1 scaled candidates 1 and 1: row 2 becomes the pivot.
  DVector a = FlatFromRows({{1, 0}, {1, 0.5}});
  IVector indx = ivector(1, 2);
  double d = 0.0;
  // Each row is scaled by its largest entry, so both candidates are 1. Taking row 2 records
  // indx[1] = 2 and flips d to -1.
  ludcmp(a.base(), 2, indx.base(), d);
  EXPECT_EQ(indx[1], 2);
  EXPECT_EQ(d, -1.0);
  // Rank one without a zero row: the second pivot is exactly 0 and becomes 1e-20, silently.
  DVector s = FlatFromRows({{1, 2}, {2, 4}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(ludcmp(s.base(), 2, indx.base(), d), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s[4], 1e-20);
}

TEST(LinearAlgebra, AZeroRowIsReportedAndTheInversionFinishesWithoutACrash) {
  const std::vector<std::vector<std::vector<double>>> singular = {
      {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}},
      {{0, 0}, {0, 0}},
      {{0, 0, 0}, {1, 2, 3}, {2, 1, 0}},
  };
  for (const auto& rows : singular) {
    const int n = static_cast<int>(rows.size());
    DVector a = FlatFromRows(rows);
    DVector y = dvector(1, n * n);
    testing::internal::CaptureStderr();
    // Each matrix contains a zero row, for which FS_InvMatrix returns -1.
    EXPECT_EQ(FS_InvMatrix(a.base(), n, y.base()), -1);
    const std::string out = testing::internal::GetCapturedStderr();
    // Only the first 34 characters, the LUDCMP line, are compared, since more output may follow
    // it.
    EXPECT_EQ(out.substr(0, 34), "Singular matrix in routine LUDCMP\n");
  }
}

TEST(LinearAlgebra, CholeskyFactorsAndSolvesPositiveDefiniteSystemsReadingOnlyTheLowerTriangle) {
  {
    // [[4, 2], [2, 5]] = L L' with L = [[2, 0], [1, 2]]; the upper entry holds a marker.
    DVector a = FlatFromRows({{4, -7}, {2, 5}});
    ASSERT_EQ(CholeskyDecompose(a.base(), 2), 0);
    EXPECT_TRUE(NearAll({2.0, 1.0, -7.0, 2.0}, Values(a), 0.0, kTol));
    DVector b = dvector(1, 2);
    // b = A (1.5, -0.5), so the solve must return (1.5, -0.5).
    b[1] = 4.0 * 1.5 + 2.0 * -0.5;
    b[2] = 2.0 * 1.5 + 5.0 * -0.5;
    CholeskySolve(a.base(), 2, b.base());
    EXPECT_TRUE(NearAll({1.5, -0.5}, Values(b), 0.0, kTol));
  }
  // A matrix large enough for the blocked factorisation: B B' + n I, its upper triangle NaN.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int n = 150;
  std::vector<double> bm(static_cast<std::size_t>(n * n));
  for (double& v : bm) v = u(rng);
  DVector a = dvector(1, n * n);
  std::vector<double> full(static_cast<std::size_t>(n * n));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      // The sum is B B' plus n on the diagonal, which makes the matrix symmetric positive
      // definite. full keeps the whole matrix for the checks.
      double s = i == j ? n : 0.0;
      for (int k = 0; k < n; ++k) s += bm[(i - 1) * n + k] * bm[(j - 1) * n + k];
      full[(j - 1) * n + (i - 1)] = s;
      // Only entries with i >= j, the lower triangle, get a value. The upper triangle is NaN, so
      // any read of it would spread into the result.
      a[(j - 1) * n + i] = i >= j ? s : std::nan("");
    }
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = u(rng);
  DVector rhs = dvector(1, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) rhs[i + 1] += full[j * n + i] * x[j];
  ASSERT_EQ(CholeskyDecompose(a.base(), n), 0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j) {
      double s = 0.0;
      for (int k = 1; k <= j; ++k) s += a[(k - 1) * n + i] * a[(k - 1) * n + j];
      // Checks that L L' equals the original lower triangle, with a tolerance that grows with n.
      EXPECT_NEAR(s, full[(j - 1) * n + (i - 1)], 1e-11 * n) << "(" << i << ", " << j << ")";
    }
  for (int j = 2; j <= n; ++j)
    for (int i = 1; i < j; ++i)
      ASSERT_TRUE(std::isnan(a[(j - 1) * n + i])) << "the upper triangle is left as it was";
  CholeskySolve(a.base(), n, rhs.base());
  EXPECT_TRUE(NearAll(x, Values(rhs), 1e-10, 1e-12));
}

TEST(LinearAlgebra, CholeskyRefusesMatricesThatAreNotPositiveDefinite) {
  const double nan = std::nan("");
  // Rows in reading order; only the lower triangle counts.
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
  };
  const Case refused[] = {
      {"indefinite, eigenvalues 3 and -1", {{1, 0}, {2, 1}}},
      {"singular", {{1, 0}, {1, 1}}},
      {"negative", {{-2}}},
      {"a zero pivot last", {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
      {"not finite", {{4, 0, 0}, {2, 1, 0}, {0, nan, 3}}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    DVector a = FlatFromRows(c.rows);
    EXPECT_EQ(CholeskyDecompose(a.base(), static_cast<int>(c.rows.size())), -1);
  }
}

TEST(LinearAlgebra, PolynomialFitIsExactForAPolynomialOfItsOrder) {
  {
    const double x[] = {0, 1, 2}, y[] = {1, 3, 5};
    double yfit[3], coef[2], err = -1.0;
    // coef holds the coefficients lowest order first: y = 1 + 2x gives coef[0] = 1 and coef[1] =
    // 2. The return value is 0 on success.
    EXPECT_EQ(FS_polyfit(x, y, 3, 1, yfit, coef, err), 0);
    EXPECT_NEAR(coef[0], 1.0, kTol);
    EXPECT_NEAR(coef[1], 2.0, kTol);
    EXPECT_TRUE(NearAll({1, 3, 5}, {yfit[0], yfit[1], yfit[2]}, 0.0, kTol));
    EXPECT_NEAR(err, 0.0, kTol);
  }
  const std::vector<std::vector<double>> polynomials = {{2.5}, {1, -0.5, 0.25}, {-3, 0.5, 2, -0.125}};
  for (const auto& c : polynomials) {
    const int m = static_cast<int>(c.size()) - 1;
    SCOPED_TRACE(testing::Message() << "order " << m);
    std::vector<double> x, y;
    for (int i = 0; i < 9; ++i) {
      x.push_back(-2.0 + 0.6 * i);
      double v = 0.0;
      // Horner evaluation from the highest coefficient down, at nine points from -2 to 2.8 in
      // steps of 0.6.
      for (int k = m; k >= 0; --k) v = v * x.back() + c[k];
      y.push_back(v);
    }
    std::vector<double> yfit(x.size()), coef(c.size());
    double err = -1.0;
    FS_polyfit(x.data(), y.data(), 9, m, yfit.data(), coef.data(), err);
    EXPECT_TRUE(NearAll(c, coef, 1e-9, 1e-11));
    EXPECT_TRUE(NearAll(y, yfit, 1e-9, 1e-11));
    EXPECT_LT(err, 1e-9);
  }
  // A line through scattered points: err is the root of the residual sum of squares.
  const double x[] = {0, 1, 2, 3}, y[] = {0, 1, 1, 3};
  double yfit[4], coef[2], err = 0.0;
  FS_polyfit(x, y, 4, 1, yfit, coef, err);
  // The means are x = 1.5 and y = 1.25, Sxy = 4.5 and Sxx = 5. So the slope is 0.9 and the
  // intercept 1.25 - 1.35 = -0.1.
  EXPECT_NEAR(coef[0], -0.1, kTol);
  EXPECT_NEAR(coef[1], 0.9, kTol);
  double rss = 0.0;
  for (int i = 0; i < 4; ++i) rss += (coef[0] + coef[1] * x[i] - y[i]) * (coef[0] + coef[1] * x[i] - y[i]);
  EXPECT_NEAR(err, std::sqrt(rss), kTol);
  // Two points do not determine a parabola.
  double coef3[3];
  testing::internal::CaptureStderr();
  EXPECT_EQ(FS_polyfit(x, y, 2, 2, yfit, coef3, err), -1);
  // The error text is captured only to keep it out of the test output.
  testing::internal::GetCapturedStderr();
}

TEST(LinearAlgebra, PythagAvoidsOverflow) {
  EXPECT_EQ(PYTHAG(0.0, 0.0), 0.0);
  EXPECT_EQ(PYTHAG(3.0, -4.0), 5.0);
  EXPECT_EQ(PYTHAG(-4.0, 3.0), 5.0);
  // Squaring 3e200 would overflow, and squaring 3e-200 would underflow to 0, so a direct sqrt of
  // the sum of squares would give infinity or 0.
  EXPECT_NEAR(PYTHAG(3e200, 4e200), 5e200, 1e186);
  EXPECT_NEAR(PYTHAG(3e-200, 4e-200), 5e-200, 1e-214);
}

TEST(SingularValueDecomposition, OneByOneNegativeGivesAPositiveValue) {
  // Element 0 of each array is unused because the arrays are 1-based.
  double a[2] = {0.0, -2.0}, w[2] = {}, v[2] = {};
  FS_svdcmp(1, 1, a, w, v);
  EXPECT_EQ(w[1], 2.0);
  EXPECT_EQ(a[1], -1.0);
  // -2 = (-1)(2)(1): the sign moves into U, so that the singular value is positive.
  EXPECT_EQ(v[1], 1.0);
}

TEST(SingularValueDecomposition, ReconstructsARandomMatrixWithOrthonormalFactors) {
  const int m = 7, n = 4;
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-2.0, 2.0);
  DVector a = dvector(1, m * n);
  for (int i = 1; i <= m * n; ++i) a[i] = u(rng);
  const DVector original = a;
  DVector w = dvector(1, n);
  // Each column of v is m long, matching a's leading dimension. The -99 fill shows which entries
  // are written.
  DVector v = dvector(1, m * n);  // V with the leading dimension m of a
  for (int i = 1; i <= m * n; ++i) v[i] = -99.0;
  FS_svdcmp(m, n, a.base(), w.base(), v.base());
  for (int j = 1; j <= n; ++j) EXPECT_GE(w[j], 0.0);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      // Rebuilds A(i, j) as the sum over k of U(i, k) w_k V(j, k), where U is the overwritten a.
      for (int k = 1; k <= n; ++k) s += a[(k - 1) * m + i] * w[k] * v[(k - 1) * m + j];
      EXPECT_NEAR(s, original[(j - 1) * m + i], 1e-12) << "(" << i << ", " << j << ")";
    }
  for (int p = 1; p <= n; ++p)
    for (int q = 1; q <= n; ++q) {
      double uu = 0.0, vv = 0.0;
      for (int i = 1; i <= m; ++i) uu += a[(p - 1) * m + i] * a[(q - 1) * m + i];
      for (int i = 1; i <= n; ++i) vv += v[(p - 1) * m + i] * v[(q - 1) * m + i];
      EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-12);
      EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-12);
    }
  // Rows n + 1..m of each column of v are not written.
  for (int j = 1; j <= n; ++j)
    for (int i = n + 1; i <= m; ++i) EXPECT_EQ(v[(j - 1) * m + i], -99.0);
}

TEST(SingularValueDecomposition, RanksARankDeficientMatrix) {
  // 6 x 4 of rank 2: every column a combination of two random columns.
  const int m = 6, n = 4;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> c1(m), c2(m);
  for (int i = 0; i < m; ++i) {
    c1[i] = u(rng);
    c2[i] = u(rng);
  }
  const double mix[4][2] = {{1, 0}, {0, 1}, {2, -1}, {0.5, 3}};
  DVector a = dvector(1, m * n);
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= m; ++i) a[(j - 1) * m + i] = mix[j - 1][0] * c1[i - 1] + mix[j - 1][1] * c2[i - 1];
  DVector w = dvector(1, n), v = dvector(1, m * n);
  FS_svdcmp(m, n, a.base(), w.base(), v.base());
  double wmax = 0.0;
  for (int j = 1; j <= n; ++j) wmax = std::max(wmax, w[j]);
  int rank = 0;
  // Counts singular values above 1e-5 of the largest as nonzero. Only two independent columns
  // exist, so two pass.
  for (int j = 1; j <= n; ++j) rank += w[j] >= 1e-5 * wmax ? 1 : 0;
  EXPECT_EQ(rank, 2);
}

TEST(SingularValueDecomposition, FewerRowsThanColumnsStopsTheComputation) {
  DVector a = dvector(1, 6), w = dvector(1, 3), v = dvector(1, 6);
  for (int i = 1; i <= 6; ++i) a[i] = i;
  testing::internal::CaptureStderr();
  EXPECT_THROW(FS_svdcmp(2, 3, a.base(), w.base(), v.base()), NumericalFailure);
  // The message has no trailing newline. The call throws before any decomposition.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SVDCMP: You must augment A with extra zero rows");
  EXPECT_EQ(a[6], 6.0);  // not decomposed
}

TEST(SingularValueDecomposition, NonFiniteEntriesAreReportedAndTheRunGoesOn) {
  std::vector<std::string> messages;
  const NumericalMessageSink previous =
      SetNumericalMessageSink([&messages](const std::string& text) { messages.push_back(text); });
  DVector a = dvector(1, 4), w = dvector(1, 2), v = dvector(1, 4);
  a[1] = 1.0;
  a[4] = std::numeric_limits<double>::quiet_NaN();
  FS_svdcmp(2, 2, a.base(), w.base(), v.base());
  SetNumericalMessageSink(previous);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Numerical run-time error...\n");
  // The run continues after the report, and the NaN reaches the singular values.
  EXPECT_TRUE(std::isnan(w[1]));
}

}  // namespace
}  // namespace zv::numerics
