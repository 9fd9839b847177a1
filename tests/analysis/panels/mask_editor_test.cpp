#include "analysis/panels/mask_editor.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/analysis/panels/pair_fixture.h"

namespace zv::analysis {
namespace {

class MaskEditor : public PairAnalysisProgram {
 protected:
  void SetUp() override {
    PairAnalysisProgram::SetUp();
    // 256 lines at 0.5 Hz (dt = 1/256 s).
    key = AddMeasurement({"m", 3, 256, 1.0 / 256.0, {2.0, 4.0, 6.0}, 0.0});
    pair = {"ProjID", "m", zv::res::SASW_DISPLAY_A, 0, 1};
    Add(key, 0, 1, 15.0, 30.0, 3);
    Add(key, 0, 2, 40.0, 50.0, 1);  // another pair of the same measurement
  }

  void Add(int k, int a, int b, double fi, double ff, int jumps) {
    zv::lists::ListInsertItem(
        zv::project::DataBase->MaskingInfoList,
        std::make_unique<project::MaskingInfo>(project::MaskingInfo{k, a, b, fi, ff, jumps, 0, 0}),
        zv::lists::kEndOfList);
  }

  int Count() const { return zv::lists::ListNumItems(zv::project::DataBase->MaskingInfoList); }
  const project::MaskingInfo& Mask(int position) const {
    return *zv::lists::ListGetItem(zv::project::DataBase->MaskingInfoList, position);
  }

  int key = 0;
  PairSelection pair;
};

TEST_F(MaskEditor, NewRefusesOverlapsAndNegativeFrequenciesAndStoresWholeHertzLines) {
  struct Case {
    double fi, ff;
    int jumps;
    const char* refusal;  // nullptr: made
  };
  const Case cases[] = {
      {10.0, 20.0, 1, "Invalid freqeuncy range !"},
      {5.0, 40.0, 1, "Invalid freqeuncy range !"},
      {15.0, 40.0, 1, "Invalid initial freq.: overlapped !"},
      {5.0, 30.0, 1, "Invalid final freq.: overlapped !"},
      {-1.0, 10.0, 1, "Please set both markers properly."},
      {2.0, -10.0, 1, "Please set both markers properly."},
      // The entry is judged as Update judges it: an empty range (also one the cut to the axis at
      // 128 leaves, and 0..0) and a negative jump count.
      {150.0, 300.0, 1, "Please set both markers properly."},
      {0.0, 0.0, 1, "Please set both markers properly."},
      {100.0, 100.0, 1, "Please set both markers properly."},
      {60.0, 70.0, -3, "Please enter No. of jumps properly."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    double ff = c.ff;
    popups.ExpectMessage(c.refusal);
    EXPECT_EQ(NewMask(pair, c.fi, ff, c.jumps, 128.0), -1);
    EXPECT_EQ(popups.Shown().back().title, kMaskWarningTitle);
    EXPECT_EQ(Count(), 2);
  }
  // The same jump count alone does not refuse; the final frequency is cut to the axis.
  double ff = 500.0;
  ASSERT_EQ(NewMask(pair, 60.7, ff, 3, 128.0), 0);
  ASSERT_EQ(Count(), 3);
  EXPECT_DOUBLE_EQ(ff, 128.0);
  EXPECT_DOUBLE_EQ(Mask(3).FreqFinal, 128.0);
  EXPECT_EQ(Mask(3).LineInit, 120);  // trunc(60 / 0.5)
  EXPECT_EQ(Mask(3).LineFinal, 256);
  ff = 12.7;
  ASSERT_EQ(NewMask(pair, 0.0, ff, 0, 128.0), 0);
  EXPECT_EQ(Mask(4).LineFinal, 24);  // 12.7 Hz: trunc(12 / 0.5)
}

TEST_F(MaskEditor, UpdateChangesThePickedMaskOfThePairOnly) {
  project::MaskingInfo picked{key, 0, 1, 15.0, 30.0, 3, 0, 0};
  // A negative jump count is refused like the rest of the entry: nothing is stored.
  double ff = 35.0;
  popups.ExpectMessage("Please enter No. of jumps properly.");
  EXPECT_EQ(UpdateMask(pair, 16.0, ff, -1, 128.0, picked), -1);
  EXPECT_EQ(Mask(1).JumpNo, 3);
  EXPECT_DOUBLE_EQ(Mask(1).FreqInit, 15.0);
  EXPECT_EQ(picked.JumpNo, 3);

  ff = 35.0;
  ASSERT_EQ(UpdateMask(pair, 16.0, ff, 2, 128.0, picked), 0);
  EXPECT_DOUBLE_EQ(Mask(1).FreqInit, 16.0);
  EXPECT_DOUBLE_EQ(Mask(1).FreqFinal, 35.0);
  EXPECT_EQ(Mask(1).JumpNo, 2);
  EXPECT_DOUBLE_EQ(picked.FreqInit, 16.0);
  EXPECT_DOUBLE_EQ(Mask(2).FreqInit, 40.0);

  for (auto [fi, f] : {std::pair{20.0, 10.0}, std::pair{-2.0, 10.0}, std::pair{150.0, 300.0}}) {
    ff = f;
    popups.ExpectMessage("Please set both markers properly.");
    EXPECT_EQ(UpdateMask(pair, fi, ff, 1, 128.0, picked), -1);
  }
  project::MaskingInfo stranger{key, 0, 1, 70.0, 80.0, 9, 0, 0};
  ff = 90.0;
  popups.ExpectMessage("Selected masking can not be updated.");
  EXPECT_EQ(UpdateMask(pair, 60.0, ff, 2, 128.0, stranger), -1);
  EXPECT_DOUBLE_EQ(Mask(1).FreqInit, 16.0);
}

TEST_F(MaskEditor, DeleteAndResetActOnThePairsMasksOnly) {
  Add(key, 0, 1, 60.0, 70.0, 5);
  project::MaskingInfo stranger{key, 0, 1, 80.0, 90.0, 9, 0, 0};
  popups.ExpectMessage("The selected masking can not be deleted.");
  EXPECT_EQ(DeleteMask(pair, stranger, 128.0), -1);
  project::MaskingInfo similar{key, 0, 1, 15.0, 31.0, 3, 0, 0};  // shares the start, equals no mask
  popups.ExpectMessage("The selected masking is not in the list.");
  EXPECT_EQ(DeleteMask(pair, similar, 128.0), -1);
  project::MaskingInfo picked{key, 0, 1, 60.0, 70.0, 5, 0, 0};
  ASSERT_EQ(DeleteMask(pair, picked, 128.0), 0);
  ASSERT_EQ(Count(), 2);

  // A picked mask that only overlaps (flag 8 alone) cannot reset; one sharing a value can.
  project::MaskingInfo overlapping{key, 0, 1, 20.0, 25.0, 8, 0, 0};
  popups.ExpectMessage("The selected masking can not be deleted.");
  EXPECT_EQ(ResetMasks(pair, overlapping, 128.0), -1);
  EXPECT_EQ(Count(), 2);
  project::MaskingInfo elsewhere{key, 0, 1, 100.0, 110.0, 0, 0, 0};  // flags 0
  ASSERT_EQ(ResetMasks(pair, elsewhere, 128.0), 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Mask(1).ChB, 2);
}

TEST(MaskMarkerLine, TheLineIsTheFrequencyOverTheStepKeptOnTheCurve) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double f, x0, df;
    int count, line;
  };
  for (const Case& c :
       {Case{1.0, 0.0, 0.5, 6, 2}, Case{1.9, 0.0, 0.5, 6, 3}, Case{12.7, 0.0, 0.5, 100, 25},
        Case{2.0, 0.0, 0.5, 6, 4}, Case{-3.0, 0.0, 0.5, 6, 0}, Case{1e300, 0.0, 0.5, 6, 5},
        Case{nan, 0.0, 0.5, 6, 0}, Case{1.0, 0.0, 0.5, 1, 0}, Case{1.0, 0.0, 0.5, 0, -1},
        Case{1.0, 0.0, 0.0, 6, -1}, Case{1.0, 0.0, -0.5, 6, -1}, Case{1.0, 0.0, nan, 6, -1},
        // A curve drawn from the band's first line at 10 Hz: 12.7 Hz is its point 5, 9 Hz its first.
        Case{12.7, 10.0, 0.5, 100, 5}, Case{9.0, 10.0, 0.5, 100, 0}}) {
    SCOPED_TRACE(testing::Message() << c.f << " Hz, from " << c.x0 << " Hz in steps of " << c.df << ", "
                                    << c.count << " points");
    EXPECT_EQ(MaskMarkerLine(c.f, c.x0, c.df, c.count), c.line);
  }
}

}  // namespace
}  // namespace zv::analysis
