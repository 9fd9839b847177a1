/*
 * Tests index sorting, in-place sorting with an optional companion array, Neville polynomial
 * interpolation, and splitting a path into its folder and bare name. The numeric routines take
 * 1-based arrays, so OneBased prepends an unused element 0, and results are compared from index 1.
 * A failed interpolation is reported through the NumericalMessageSink, which the test swaps for a
 * collector and restores before asserting.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "numerics/file_names.h"
#include "numerics/interpolation.h"
#include "numerics/run_error.h"
#include "numerics/sort.h"

#include <gtest/gtest.h>

namespace zv::numerics {
namespace {

// 1-based copy of values (element 0 unused).
std::vector<double> OneBased(std::vector<double> values) {
  // Inserting at the front moves every value up one index. For example, {3, 1, 2} becomes {0, 3,
  // 1, 2}.
  values.insert(values.begin(), 0.0);
  return values;
}

TEST(IndexSort, OrdersKeysAndKeepsTheHeapOrderOfEqualKeys) {
  struct Case {
    std::vector<double> keys;
    std::vector<int> order;
  };
  const Case cases[] = {
      {{3, 1, 2}, {2, 3, 1}},
      {{5}, {1}},
      {{2, 1, 2}, {2, 3, 1}},
      {{7, 7, 7, 7}, {2, 3, 4, 1}},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.keys.size());
    const std::vector<double> arr = OneBased(c.keys);
    std::vector<int> indx(n + 1, -1);
    indexx(n, arr.data(), indx.data());
    EXPECT_EQ(std::vector<int>(indx.begin() + 1, indx.end()), c.order) << "keys of size " << n;
  }
}

TEST(IndexSort, GivesAPermutationThatOrdersRandomKeysWithTies) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, 20);
  for (int n : {2, 3, 10, 57, 200}) {
    std::vector<double> arr(n + 1, 0.0);
    // Keys are drawn from 21 half-integer values, so sizes of 57 and 200 are bound to contain
    // ties.
    for (int i = 1; i <= n; ++i) arr[i] = pick(rng) * 0.5;
    std::vector<int> indx(n + 1, 0);
    indexx(n, arr.data(), indx.data());
    std::vector<int> seen(n + 1, 0);
    // Each output index must lie in the range 1 to n and appear exactly once, and the keys must be
    // non-decreasing in that order.
    for (int k = 1; k <= n; ++k) {
      ASSERT_GE(indx[k], 1);
      ASSERT_LE(indx[k], n);
      ++seen[indx[k]];
      if (k > 1) {
        EXPECT_LE(arr[indx[k - 1]], arr[indx[k]]) << "n " << n << " k " << k;
      }
    }
    for (int i = 1; i <= n; ++i) EXPECT_EQ(seen[i], 1);
  }
}

TEST(IndexSort, SortsAloneAndWithACompanion) {
  std::vector<double> a = OneBased({3, 1, 2});
  sort1(3, a.data());
  EXPECT_EQ(a, OneBased({1, 2, 3}));
  std::vector<double> keys = OneBased({0.5, -2, 8, 1});
  std::vector<double> tags = OneBased({10, 20, 30, 40});
  sort2(4, keys.data(), tags.data());
  EXPECT_EQ(keys, OneBased({-2, 0.5, 1, 8}));
  // Each tag moves with its key: -2 was stored with 20 and 8 with 30.
  EXPECT_EQ(tags, OneBased({20, 10, 40, 30}));
  sort1(0, a.data());  // nothing to do, nothing touched
  EXPECT_EQ(a, OneBased({1, 2, 3}));
}

TEST(Interpolation, NevilleThroughAParabola) {
  const std::vector<double> xa = OneBased({1, 2, 3});
  const std::vector<double> ya = OneBased({1, 4, 9});
  const PolintResult mid = FS_polint(xa.data(), ya.data(), 3, 2.5);
  // The nodes lie on y = x^2, so at 2.5 the value is 6.25. At the nodes themselves the ordinates
  // come back exactly.
  EXPECT_NEAR(mid.y, 6.25, 1e-14);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(FS_polint(xa.data(), ya.data(), 3, xa[i]).y, ya[i]);
  // A cubic through four points is reproduced anywhere; dy is the last correction, non-zero here.
  const std::vector<double> xc = OneBased({0, 1, 3, 4});
  std::vector<double> yc(5);
  for (int i = 1; i <= 4; ++i) yc[i] = xc[i] * xc[i] * xc[i] - 2 * xc[i] + 1;
  const PolintResult cubic = FS_polint(xc.data(), yc.data(), 4, 2.0);
  // x^3 - 2x + 1 at 2 is 8 - 4 + 1 = 5.
  EXPECT_NEAR(cubic.y, 5.0, 1e-13);
  EXPECT_NE(cubic.dy, 0.0);
  // With one point the value is that ordinate.
  EXPECT_EQ(FS_polint(xa.data(), ya.data(), 1, 7.0).y, 1.0);
}

TEST(Interpolation, EqualAbscissaeAreReportedWithoutStopping) {
  std::vector<std::string> messages;
  const NumericalMessageSink previous =
      SetNumericalMessageSink([&messages](const std::string& text) { messages.push_back(text); });
  const std::vector<double> xa = OneBased({1, 1, 2});
  const std::vector<double> ya = OneBased({1, 2, 3});
  // xa[1] equals xa[2]. The call reports this through the sink and returns instead of throwing.
  FS_polint(xa.data(), ya.data(), 3, 1.5);
  SetNumericalMessageSink(previous);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "Numerical run-time error...\n");
}

TEST(FileNames, BareNameAndFolderOfPaths) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"C:\\data\\site1.fmd", "C:\\data\\", "site1"},
      {"C:\\my.data\\site1.fmd", "C:\\my.data\\", "site1"},
      {"/home/u/my.data/site1.fmd", "/home/u/my.data/", "site1"},
      {"C:\\mixed.dir/sub\\site1.tar.gz", "C:\\mixed.dir/sub\\", "site1"},
      {"site1", "", "site1"},
      {"site1.fmd", "", "site1"},
      {".\\site1.fmd", ".\\", "site1"},
      {"..\\a.b", "..\\", "a"},
      {"../.hidden.cfg", "../", "hidden"},
      {"C:\\data\\", "C:\\data\\", ""},
      {"...", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFName(c.path), c.name);
    const PathAndName p = ExtractPathFName(c.path);
    EXPECT_EQ(p.folder, c.folder);
    EXPECT_EQ(p.name, c.name);
  }
}

}  // namespace
}  // namespace zv::numerics
