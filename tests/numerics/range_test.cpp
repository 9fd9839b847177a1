/*
 * Exercises the range-addressed vectors and matrices, whose indices run from the given low bound
 * to the high bound inclusive. It also covers the sign and square helpers, the flat sjMatrix, and
 * the allocator that returns a zeroed block or throws NumericalFailure.
 */
#include "numerics/range.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace zv::numerics {
namespace {

TEST(RangeVectors, VectorsAreZeroFilledAndAddressedByTheirRange) {
  // dvector(1, 5) holds high - low + 1 = 5 zeroed elements, addressed as 1 to 5 and not 0 to 4.
  DVector v = dvector(1, 5);
  EXPECT_EQ(v.size(), 5);
  for (long i = 1; i <= 5; ++i) EXPECT_EQ(v[i], 0.0);
  for (long i = 1; i <= 5; ++i) v[i] = static_cast<double>(i);
  // base() is addressed with the same range indices as the vector, so p[1] is the first element
  // and p[5] the last.
  double* p = v.base();
  EXPECT_EQ(p[1], 1.0);
  EXPECT_EQ(p[5], 5.0);
  IVector z = ivector(0, 3);
  EXPECT_EQ(z.size(), 4);
  IVector one = ivector(7, 7);
  one[7] = 3;
  EXPECT_EQ(one.size(), 1);
  EXPECT_EQ(one.base()[7], 3);
  DVector negative = dvector(-2, 2);
  negative[-2] = -2.0;
  EXPECT_EQ(negative.base()[-2], -2.0);
  free_dvector(v, 1);
  EXPECT_FALSE(v.allocated());
}

TEST(RangeVectors, MatricesAreZeroFilledWithIndependentRows) {
  DMatrix m = dmatrix(0, 3, 1, 4);
  for (long r = 0; r <= 3; ++r)
    for (long c = 1; c <= 4; ++c) EXPECT_EQ(m[r][c], 0.0);
  m[2][4] = 9.0;
  m[3][1] = 1.0;
  EXPECT_EQ(m[2][4], 9.0);
  EXPECT_EQ(m[3][1], 1.0);
  EXPECT_EQ(m[2].base()[4], 9.0);
  EXPECT_EQ(m.rows(), 4);
  EXPECT_EQ(m.cols(), 4);
  DCMatrix c = dcmatrix(1, 2, 1, 2);
  c[1][2] = Complex(1.0, -1.0);
  EXPECT_EQ(c[1][2].im, -1.0);
}

TEST(RangeVectors, ScalarHelpers) {
  // A sign argument of negative zero counts as non-negative, so the magnitude 3 stays positive.
  EXPECT_EQ(Dsign(3.0, -0.0), 3.0);
  EXPECT_EQ(Dsign(-3.0, 2.0), 3.0);
  EXPECT_EQ(Dsign(3.0, -2.0), -3.0);
  EXPECT_EQ(Dsqr(-1.5), 2.25);
  sjMatrix s;
  // Zero rows make the matrix empty whatever the column count.
  sjMatrixSetup(&s, 0, 5);
  EXPECT_EQ(sjMatrixEmpty(&s), 1);
  sjMatrixSetup(&s, 2, 3);
  *Md(&s, 1, 2) = 4.0;
  EXPECT_EQ(s.elements[5], 4.0);
  EXPECT_EQ(sjMatrixEmpty(&s), 0);
}

TEST(RangeVectors, MallocOrDieGivesAClearedBlockOrRaisesTheNumericalFailure) {
  const std::vector<unsigned char> block = MallocOrDie(16);
  EXPECT_EQ(block, std::vector<unsigned char>(16, 0));
  try {
    // No allocation of SIZE_MAX bytes can succeed, so the call has to throw rather than return.
    MallocOrDie(std::numeric_limits<std::size_t>::max());
    FAIL() << "an impossible size must not succeed";
  } catch (const NumericalFailure& e) {
    EXPECT_STREQ(e.what(), "MallocOrDie: out of memory\n");
  }
}

}  // namespace
}  // namespace zv::numerics
