/*
 * Checks how a pair record's three Gabor maps are filled from its spectra. PairFixture builds a
 * 512-line record whose transfer, Sm and BB spectra are pulses delayed 0.1, 0.2 and 0.3 s with
 * amplitudes 1, 2 and 3, so each map slot can be told apart by its level. RefreshGaborMaps fills
 * all three slots. CalcGaborMap writes only the slot that GaborMapSlot picks for the current
 * PhaseOption. When FINALTIME is left at 0, CalcGaborMap derives the window from the spacing, SmV4
 * and the record time. Bad divisions, or a line count beyond the arrays, make it return -1.
 */
#include "analysis/gabor/gabor_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/gabor/gabor_transform.h"

namespace zv::analysis {
namespace {

// A pair record of 512 lines at 100 Hz span whose three spectra are pulses of different delays.
struct PairFixture {
  project::PMeasInfo record;
  GaborPairInputs inputs;
  PairFixture() {
    SetupPairMeasArrays(record, 512);
    SetNewPairDefaults(record, 1, 75.0);
    inputs.lines = 512;
    // dt = 1 / (2 x 100 Hz span), which matches the line spacing df = 100 / 512 below.
    inputs.dt = 0.005;
    inputs.spacing = 30.0;
    inputs.smV4 = 100.0;
    inputs.upperFrequency = 80.0;
    const double df = 100.0 / 512.0;
    for (int i = 0; i < 512; ++i) {
      // Angular frequency of line i; multiplying it by a delay gives the pure-delay phase e^{-i w
      // tau}.
      const double w = 2.0 * std::numbers::pi * i * df;
      record.TransRe[i] = std::cos(w * 0.1);
      record.TransIm[i] = -std::sin(w * 0.1);
      record.SmSpecRe[i] = 2.0 * std::cos(w * 0.2);
      record.SmSpecIm[i] = -2.0 * std::sin(w * 0.2);
      record.BBSpecRe[i] = 3.0 * std::cos(w * 0.3);
      record.BBSpecIm[i] = -3.0 * std::sin(w * 0.3);
    }
  }
  // Time of the last sample of the 2 x 512-point transform: 1023 x 0.005 = 5.115 s.
  double RecordTime() const { return (2 * 512 - 1) * inputs.dt; }
};

// Option 0 maps to slot 0, 1 to slot 2 and 2 to slot 1; any other option gives -1.
TEST(GaborMaps, SlotsFollowThePhaseOption) {
  EXPECT_EQ(GaborMapSlot(0), 0);
  EXPECT_EQ(GaborMapSlot(1), 2);
  EXPECT_EQ(GaborMapSlot(2), 1);
  EXPECT_EQ(GaborMapSlot(3), -1);
}

TEST(GaborMaps, ThreeMapRefreshFillsEverySlotAndPutsThePhaseOptionBack) {
  PairFixture p;
  p.record.PhaseOption = 2;
  RefreshGaborMaps(p.record, p.inputs);
  // The PhaseOption set before the refresh must come back unchanged after all three slots are
  // filled.
  EXPECT_EQ(p.record.PhaseOption, 2);
  // Each slot holds its own spectrum: the amplitudes 1, 3 and 2 set the rows' largest levels.
  const int row = 20;
  auto largest = [&](int slot) {
    // Starting from the floor level keeps the maximum defined even if a row held only floor cells.
    double m = kGaborFloorLevel;
    for (int t = 0; t < 50; ++t) m = std::max(m, p.record.GaborMap[slot][row][t]);
    return m;
  };
  // Slot 1 holds the amplitude-3 BB spectrum, 20 log10 3 ~ 9.5 dB above the transfer spectrum in
  // slot 0; slot 2 holds the amplitude-2 Sm spectrum, ~6.0 dB above it.
  EXPECT_NEAR(largest(1) - largest(0), 20.0 * std::log10(3.0), 0.5);
  EXPECT_NEAR(largest(2) - largest(0), 20.0 * std::log10(2.0), 0.5);
}

TEST(GaborMaps, BackboneOptionChangesOnlyTheSecondSlot) {
  PairFixture p;
  // Every cell is prefilled with -3, so any cell the call writes shows up.
  for (auto& map : p.record.GaborMap)
    for (auto& row : map) row.fill(-3.0);
  p.record.PhaseOption = 2;
  // PhaseOption 2 selects slot 1, so only that slot may change.
  ASSERT_EQ(CalcGaborMap(p.record, p.inputs), 0);
  EXPECT_EQ(p.record.GaborMap[0][10][10], -3.0);
  EXPECT_EQ(p.record.GaborMap[2][10][10], -3.0);
  EXPECT_NE(p.record.GaborMap[1][10][10], -3.0);
}

TEST(GaborMaps, DefaultWindowOfANewPair) {
  struct Case {
    const char* what;
    double spacing;
    double expected;  // FINALTIME as a share of the record time, or < -1: exact value 3 d / SmV4
  };
  PairFixture reference;
  // Here that is 5.115 s, so the cap is 1.023 s and the zero-spacing value is 0.5115 s.
  const double trec = reference.RecordTime();
  const std::vector<Case> cases = {
      {"3 d / SmV4 below the cap", 30.0, 0.9},
      {"the cap of 0.2 Trec", 300.0, 0.2 * trec},
      {"zero spacing: 0.1 Trec", 0.0, 0.1 * trec},
      {"receiver B nearer the source", -30.0, -0.9},
  };
  // Each case uses a fresh fixture, because CalcGaborMap writes the window back into GaborConfig.
  for (const Case& c : cases) {
    PairFixture p;
    p.inputs.spacing = c.spacing;
    // A nonzero INITTIME shows that the default window resets it to 0.
    p.record.GaborConfig.INITTIME = 0.5;
    p.record.PhaseOption = 0;
    ASSERT_EQ(CalcGaborMap(p.record, p.inputs), 0) << c.what;
    // 3 x 30 / 100 = 0.9; a spacing of 300 would give 9 s, above 0.2 x 5.115 = 1.023 s, so the cap
    // applies; a negative spacing gives a negative window.
    EXPECT_DOUBLE_EQ(p.record.GaborConfig.FINALTIME, c.expected) << c.what;
    EXPECT_EQ(p.record.GaborConfig.INITTIME, 0.0) << c.what;
    // FINALFREQ takes the inputs' upperFrequency of 80.
    EXPECT_EQ(p.record.GaborConfig.FINALFREQ, 80.0) << c.what;
  }
  // Called directly with false, the result is 3 d / SmV4 with no fallback, so zero spacing gives
  // 0.
  EXPECT_EQ(GaborDefaultFinalTime(reference.inputs, false), 0.9);
  reference.inputs.spacing = 0.0;
  EXPECT_EQ(GaborDefaultFinalTime(reference.inputs, false), 0.0);
}

TEST(GaborMaps, NegativeFinalTimeLeavesColumnsBeforeTheRecordAtZero) {
  PairFixture p;
  p.inputs.spacing = -30.0;
  p.record.PhaseOption = 0;
  ASSERT_EQ(CalcGaborMap(p.record, p.inputs), 0);
  // Columns t dT with dT = -0.9 / 49: only column 0 samples the record (k = 0).
  EXPECT_NE(p.record.GaborMap[0][20][0], 0.0);
  // Column 1 lies at -0.0184 s: -3.67 + 0.5 truncates to k = -3, before the record, so the cell
  // keeps 0.
  for (int t = 1; t < 50; ++t) EXPECT_EQ(p.record.GaborMap[0][20][t], 0.0) << t;
}

TEST(GaborMaps, SetFinalTimeIsKeptAndBadRecordsAreLeftAlone) {
  PairFixture p;
  p.record.GaborConfig.FINALTIME = 0.7;
  p.record.GaborConfig.FINALFREQ = 60.0;
  // A FINALTIME that is already set is not replaced, and neither is FINALFREQ.
  ASSERT_EQ(CalcGaborMap(p.record, p.inputs), 0);
  EXPECT_EQ(p.record.GaborConfig.FINALTIME, 0.7);
  EXPECT_EQ(p.record.GaborConfig.FINALFREQ, 60.0);

  PairFixture bad;
  bad.record.GaborConfig.TIMEDIV = 1;
  // With TIMEDIV 1 there is no column step, since TIMEDIV - 1 = 0; the call refuses and leaves
  // FINALTIME unset.
  EXPECT_EQ(CalcGaborMap(bad.record, bad.inputs), -1);
  EXPECT_EQ(bad.record.GaborConfig.FINALTIME, 0.0);
  bad.record.GaborConfig.TIMEDIV = 50;
  bad.inputs.lines = 5000;  // longer than the record's arrays
  EXPECT_EQ(CalcGaborMap(bad.record, bad.inputs), -1);
}

}  // namespace
}  // namespace zv::analysis
