/*
 * Tests FindMaskAt, which searches a list of masks for the first one with the given key and
 * channel pair whose range holds a frequency, with both ends included. On a hit it copies that
 * mask into the out record and returns 0. When no mask of the pair holds the frequency it returns
 * 1 and leaves the record untouched. An empty or null list gives -1.
 */
#include "analysis/masks/mask_pick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv::analysis {
namespace {

using MaskList = zv::lists::RecordList<project::MaskingInfo>;

// Appends at the end, so the list keeps insertion order; the two trailing fields are 0.
void Add(MaskList* list, int key, int chA, int chB, double fi, double ff, int jumps) {
  auto mask = std::make_unique<project::MaskingInfo>();
  *mask = project::MaskingInfo{key, chA, chB, fi, ff, jumps, 0, 0};
  zv::lists::ListInsertItem(list, std::move(mask), zv::lists::kEndOfList);
}

TEST(FindMaskAt, PicksTheFirstMaskOfThePairHoldingTheFrequencyWithBothEndsInclusive) {
  auto list = zv::lists::ListCreate<MaskList>();
  Add(list.get(), 1, 0, 1, 10.0, 20.0, 1);
  Add(list.get(), 2, 0, 1, 5.0, 50.0, 9);   // another measurement
  Add(list.get(), 1, 1, 2, 5.0, 50.0, 8);   // another pair
  Add(list.get(), 1, 0, 1, 15.0, 30.0, 2);  // overlaps the first
  struct Case {
    double f;
    int result;
    int jumps;
  };
  // 17 Hz lies in both the 10..20 and 15..30 masks and gets jumps 1, so the earlier mask wins. A
  // NaN frequency matches no range.
  for (const Case& c : {Case{10.0, 0, 1}, Case{20.0, 0, 1}, Case{17.0, 0, 1}, Case{25.0, 0, 2},
                        Case{30.0, 0, 2}, Case{9.99, 1, -1}, Case{31.0, 1, -1}, Case{std::nan(""), 1, -1}}) {
    SCOPED_TRACE(c.f);
    project::MaskingInfo picked;
    // A miss must not write the out record: -1 marks it, so each case with result 1 expects jumps
    // -1.
    picked.JumpNo = -1;
    EXPECT_EQ(FindMaskAt(list.get(), 1, 0, 1, c.f, picked), c.result);
    EXPECT_EQ(picked.JumpNo, c.jumps);
  }
  project::MaskingInfo picked;
  // 6 Hz lies only in the pair (1, 2) mask of key 1; the key-2 mask of the same range belongs to
  // another pair.
  ASSERT_EQ(FindMaskAt(list.get(), 1, 1, 2, 6.0, picked), 0);
  EXPECT_EQ(picked.Key, 1);
  EXPECT_EQ(picked.ChA, 1);
  EXPECT_EQ(picked.ChB, 2);
  EXPECT_EQ(picked.FreqInit, 5.0);
  EXPECT_EQ(picked.FreqFinal, 50.0);
}

TEST(FindMaskAt, WithoutAnyMaskReportsMinusOne) {
  auto list = zv::lists::ListCreate<MaskList>();
  project::MaskingInfo picked;
  EXPECT_EQ(FindMaskAt(list.get(), 1, 0, 1, 10.0, picked), -1);
  EXPECT_EQ(FindMaskAt(nullptr, 1, 0, 1, 10.0, picked), -1);
}

}  // namespace
}  // namespace zv::analysis
