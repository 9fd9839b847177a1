#include "analysis/gabor/auto_masking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "analysis/gabor/gabor_maps.h"
#include "numerics/nice_numbers.h"

namespace zv::analysis {
namespace {

constexpr double kDT = 1.0 / 16.0;  // column step of the constructed maps (FINALTIME 49/16 s)

// An enhanced map whose rows peak at column time(f) with level profile(f), falling by 3 per
// column on either side to 0; with a 100 somewhere and a 0 its scale is its own.
project::GaborMapTable ConstructedMap(const std::function<double(int)>& profile,
                                      const std::function<int(int)>& time) {
  project::GaborMapTable map{};
  for (int f = 0; f < 50; ++f)
    for (int t = 0; t < 50; ++t) map[f][t] = std::max(0.0, profile(f) - 3.0 * std::abs(t - time(f)));
  return map;
}

// Two groups (rows 12 and 32, triangles falling 5 per row) around a valley at row 22 (level 50).
double TwoGroups(int f) {
  return 100.0 - 5.0 * std::min(std::abs(f - 12), std::abs(f - 32));
}

AutoMaskInputs Inputs() {
  AutoMaskInputs in;
  in.key = 7;
  in.chA = 0;
  in.chB = 1;
  in.lines = 200;
  in.df = 0.5;
  in.dt = 0.01;
  in.recordTime = 399 * 0.01;
  in.spacing = 30.0;
  in.smV = {120.0, 110.0, 35.0, 30.0};
  in.bbV = {100.0, 95.0, 40.0, 35.0};
  in.upperFrequency = 90.0;
  return in;
}

TEST(AutoMasking, WaveGroupsOfTheRowProfileWithTheVelocityGate) {
  // Group 12 arrives at column 4 (v = 30 / 0.25 = 120 = SmV1), group 32 at 16 (v = 30 = SmV4).
  const project::GaborMapTable map = ConstructedMap(TwoGroups, [](int f) { return f < 22 ? 4 : 16; });
  const WaveGroupTable table = IdentifyWaveGroup(50, 50, kDT, map, 30.0, 30.0, 120.0, 30.0);
  ASSERT_EQ(table.groups.size(), 3u);
  EXPECT_EQ(table.nPeaks, 2);
  EXPECT_EQ(table.nValleys, 1);
  EXPECT_TRUE(table.groups[0].peak);
  EXPECT_EQ(table.groups[0].row, 12);
  EXPECT_EQ(table.groups[0].velocity, -120.0) << "v = SmV1 is rejected";
  EXPECT_FALSE(table.groups[1].peak);
  EXPECT_EQ(table.groups[1].row, 22);
  EXPECT_EQ(table.groups[1].level, -50.0);
  EXPECT_EQ(table.groups[1].velocity, 1e-5);
  EXPECT_EQ(table.groups[2].row, 32);
  EXPECT_EQ(table.groups[2].level, 100.0);
  EXPECT_EQ(table.groups[2].velocity, 30.0) << "v = SmV4 is kept";
  EXPECT_EQ(table.peakTime[32], 16);
}

TEST(AutoMasking, RejectedGroupHasItsBandMaskedAndAKeptOneNot) {
  auto rows = [](int arrival) {
    const project::GaborMapTable map =
        ConstructedMap(TwoGroups, [&](int f) { return f < 22 ? arrival : 16; });
    return FlagRows(IdentifyWaveGroup(50, 50, kDT, map, 30.0, 30.0, 120.0, 30.0), 30.0);
  };
  const std::vector<int> rejected = rows(4);  // v = 120
  const std::vector<int> kept = rows(8);      // v = 60
  for (int f : {2, 5, 9, 12}) {
    EXPECT_EQ(rejected[f], 1) << f;
    EXPECT_EQ(kept[f], 0) << f;
  }
  for (int f : {32, 33, 34}) EXPECT_EQ(rejected[f] + kept[f], 0) << "the kept group's band " << f;
  for (int f : {16, 22, 28, 40}) EXPECT_EQ(rejected[f] * kept[f], 1) << "below 90 around the valley " << f;
}

TEST(AutoMasking, NoisePeaksRejectTheGroupTheyFallIn) {
  struct Case {
    const char* what;
    double noiseHz;
    std::vector<double> velocities;  // of the groups after rejection
  };
  // Peaks at rows 12 and 32 (24 and 64 Hz), a valley at row 22 (44 Hz); FINALFREQ 98.
  const std::vector<Case> cases = {
      {"between a valley and a peak: that peak", 50.0, {40.0, 1e-5, -50.0}},
      {"between a peak and a valley: the peak before", 30.0, {-40.0, 1e-5, 50.0}},
      {"above the last peak: the last peak", 80.0, {40.0, 1e-5, -50.0}},
      {"above the final frequency: none", 99.0, {40.0, 1e-5, 50.0}},
  };
  for (const Case& c : cases) {
    WaveGroupTable table;
    table.groups = {
        {true, 12, 100.0, -1.0, 40.0}, {false, 22, -50.0, -1.0, 1e-5}, {true, 32, 100.0, -1.0, 50.0}};
    for (int f = 0; f < 50; ++f) table.peakLevel.push_back(TwoGroups(f));
    RejectNoiseGroups(table, {{static_cast<int>(c.noiseHz / 0.5), 1.0, -1.0}}, 0.5, 2.0, 98.0, 30.0);
    for (std::size_t g = 0; g < 3; ++g)
      EXPECT_EQ(table.groups[g].velocity, c.velocities[g]) << c.what << " " << g;
  }
}

TEST(AutoMasking, NoisePeaksBeyondAnotherValleyOrBackgroundRowsRejectNothing) {
  // The profile of TwoGroups; in the second one rows 36..40 (72..80 Hz) fall to background (30).
  std::vector<double> open, background;
  for (int f = 0; f < 50; ++f) {
    open.push_back(TwoGroups(f));
    background.push_back(f >= 36 && f <= 40 ? 30.0 : TwoGroups(f));
  }
  // A group at row 12 (24 Hz) followed by two valleys, rows 22 and 32 (44 and 64 Hz).
  const std::vector<WaveGroup> twoValleys = {
      {true, 12, 100.0, -1.0, 40.0}, {false, 22, -50.0, -1.0, 1e-5}, {false, 32, -60.0, -1.0, 1e-5}};
  // A group at row 12 and a ripple at row 30 (60 Hz) with no valley between them, and a last
  // valley at row 44 (88 Hz).
  const std::vector<WaveGroup> ripple = {
      {true, 12, 100.0, -1.0, 40.0}, {true, 30, 90.0, -1.0, 45.0}, {false, 44, -40.0, -1.0, 1e-5}};
  struct Case {
    const char* what;
    const std::vector<WaveGroup>* groups;
    const std::vector<double>* profile;
    double noiseHz;
    std::vector<double> velocities;  // of the groups after rejection
  };
  const std::vector<Case> cases = {
      {"before the first valley: the group", &twoValleys, &open, 40.0, {-40.0, 1e-5, 1e-5}},
      {"between the valleys: none", &twoValleys, &open, 50.0, {40.0, 1e-5, 1e-5}},
      {"above the ripple: the ripple", &ripple, &open, 86.0, {40.0, -45.0, 1e-5}},
      {"above the ripple, below the background rows: the ripple",
       &ripple,
       &background,
       66.0,
       {40.0, -45.0, 1e-5}},
      {"above the ripple beyond the background rows: none", &ripple, &background, 86.0, {40.0, 45.0, 1e-5}},
  };
  for (const Case& c : cases) {
    WaveGroupTable table;
    table.groups = *c.groups;
    table.peakLevel = *c.profile;
    RejectNoiseGroups(table, {{static_cast<int>(c.noiseHz / 0.5), 1.0, -1.0}}, 0.5, 2.0, 98.0, 30.0);
    for (std::size_t g = 0; g < 3; ++g)
      EXPECT_EQ(table.groups[g].velocity, c.velocities[g]) << c.what << " " << g;
  }
}

TEST(AutoMasking, BackgroundRowsAreFlagged) {
  WaveGroupTable table;
  table.nF = 5;
  table.nT = 5;
  table.peakLevel = {30.0, 80.0, 29.0, 90.0, 31.0};
  EXPECT_EQ(FlagRows(table, 30.0), (std::vector<int>{1, 0, 1, 0, 0}));
}

TEST(AutoMasking, LinesFromRowsDeadLinesTopFifthLastLineAndWeakBackbone) {
  // 200 lines of 0.5 Hz, 50 rows of 1 Hz (FINALFREQ 49): the top fifth is rows 39.2..49 Hz,
  // lines 78..98.
  project::PMeasInfo pair;
  pair.TransMag.assign(200, 1.0);
  pair.BBMag.assign(200, 1.0);
  AutoMaskInputs in = Inputs();
  std::vector<int> rows(50, 0);
  std::vector<int> lines = FlagLines(rows, pair, in, 1.0);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(lines[i], (i >= 78 && i <= 98) || i == 199 ? 1 : 0) << i;
  std::vector<project::MaskingInfo> masks = LinesToMasks(lines, in);
  ASSERT_EQ(masks.size(), 1u) << "the last line alone makes no mask";
  EXPECT_EQ(masks[0].FreqInit, 77 * 0.5);
  EXPECT_EQ(masks[0].FreqFinal, 98 * 0.5);
  EXPECT_EQ(masks[0].LineInit, 77);
  EXPECT_EQ(masks[0].LineFinal, 98);
  EXPECT_EQ(masks[0].Key, 7);
  EXPECT_EQ(masks[0].ChB, 1);

  // A dead line 0 gives a mask from 0 Hz; weak backbone lines below a quarter of the largest;
  // rows 10..12 flagged give lines from row 9 (18) to row 12 (24).
  pair.TransMag[0] = 0.0;
  pair.BBMag[150] = 0.2;
  pair.BBMag[151] = 0.3;
  rows[10] = rows[11] = rows[12] = 1;
  lines = FlagLines(rows, pair, in, 1.0);
  masks = LinesToMasks(lines, in);
  ASSERT_EQ(masks.size(), 4u);
  EXPECT_EQ(masks[0].FreqInit, 0.0);
  EXPECT_EQ(masks[0].FreqFinal, 0.0);
  EXPECT_EQ(masks[1].LineInit, 17);
  EXPECT_EQ(masks[1].LineFinal, 24);
  EXPECT_EQ(masks[3].LineInit, 149);
  EXPECT_EQ(masks[3].LineFinal, 150);

  // A band from line 20: its empty lines below are neither dead nor masked, the backbone's
  // largest magnitude is the band's own, and a run from the band's first line starts there.
  in.firstLine = 20;
  std::fill(rows.begin(), rows.end(), 0);
  std::fill(pair.TransMag.begin(), pair.TransMag.begin() + 20, 0.0);
  std::fill(pair.BBMag.begin(), pair.BBMag.begin() + 20, 50.0);
  pair.TransMag[20] = 0.0;
  lines = FlagLines(rows, pair, in, 1.0);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(lines[i], 0) << i;
  masks = LinesToMasks(lines, in);
  ASSERT_EQ(masks.size(), 3u);
  EXPECT_EQ(masks[0].FreqInit, 10.0);
  EXPECT_EQ(masks[0].FreqFinal, 10.0);
  EXPECT_EQ(masks[2].LineInit, 149);
  in.firstLine = 0;

  // A run through the last two lines ends on the last line; the final frequency is held to the
  // analysis band's upper limit.
  in.lines = 4;
  in.df = 40.0;
  masks = LinesToMasks({0, 0, 1, 1}, in);
  ASSERT_EQ(masks.size(), 1u);
  EXPECT_EQ(masks[0].FreqInit, 40.0);
  EXPECT_EQ(masks[0].FreqFinal, 90.0);
  EXPECT_EQ(masks[0].LineFinal, 3);
}

TEST(AutoMasking, JumpCountsFromTheBackbonePhaseAtTheFinalLine) {
  project::PMeasInfo pair;
  pair.PhaseBackbone = {100.0, 179.9, 180.0, 539.9, 540.0, 899.0, 900.0};
  std::vector<project::MaskingInfo> masks(8);
  for (int i = 0; i < 8; ++i) masks[i].LineFinal = i;
  UpdateJumpNo(pair, masks);
  const std::vector<int> expected = {0, 0, 1, 1, 2, 2, 3, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(masks[i].JumpNo, expected[i]) << i;
}

TEST(AutoMasking, BackgroundNoiseIsTheSpectrumOfWhatTheSmWindowRemoves) {
  // Sm corners 30 / {120, 110, 35, 30} s -> samples 25, 27, 86, 100 of dt 0.01; a pulse inside
  // the window and a line-40 tone after it: only the tone remains.
  AutoMaskInputs in = Inputs();
  project::PMeasInfo pair;
  pair.IrRe.assign(400, 0.0);
  pair.IrRe[50] = 5.0;
  for (int i = 200; i < 400; ++i) pair.IrRe[i] = std::cos(2.0 * std::numbers::pi * 40.0 * i / 400.0);
  const std::vector<NoisePeak> noise = IdentifyBGNoise(pair, in);
  ASSERT_EQ(noise.size(), 1u);
  EXPECT_EQ(noise[0].line, 40);
  EXPECT_NEAR(noise[0].amplitude, 100.0, 1e-6);

  // Below a band from line 60 the tone is no noise of the record.
  in.firstLine = 60;
  EXPECT_TRUE(IdentifyBGNoise(pair, in).empty());
  in.firstLine = 0;

  pair.IrRe.resize(100);
  EXPECT_TRUE(IdentifyBGNoise(pair, in).empty()) << "an impulse response shorter than 2N";
}

// A pair record holding a constructed enhanced map with the grid of the constructed maps.
project::PMeasInfo PairWithMap(const project::GaborMapTable& map) {
  project::PMeasInfo pair;
  project::SetupPairMeasArrays(pair, 200);
  project::SetNewPairDefaults(pair, 1, 30.0);
  pair.GaborConfig.FINALTIME = 49.0 * kDT;
  pair.GaborConfig.FINALFREQ = 98.0;
  pair.GaborMap[2] = map;
  std::fill(pair.TransMag.begin(), pair.TransMag.end(), 1.0);
  std::fill(pair.BBMag.begin(), pair.BBMag.end(), 1.0);
  return pair;
}

TEST(AutoMasking, WindowsFromThe92And93CrossingsOfTheStrongestGroup) {
  // The strongest group, row 12 (the first of the two of level 100), peaks at column 12
  // (v = 40) and falls 1.5 per column: <= 93 from columns 7 and 17 outwards, <= 92 from 6 and 18.
  project::GaborMapTable map = ConstructedMap(TwoGroups, [](int f) { return f < 22 ? 12 : 20; });
  for (int t = 0; t < 50; ++t) map[12][t] = std::max(0.0, 100.0 - 1.5 * std::abs(t - 12));
  const AutoMaskInputs in = Inputs();
  const AutoMaskRound round = AutoMaskingRound(PairWithMap(map), in);
  EXPECT_EQ(round.strongest, 0);
  EXPECT_EQ(round.windows.IRFMODE, 0);
  EXPECT_EQ(round.windows.BBT1, 6 * kDT);
  EXPECT_EQ(round.windows.BBT2, 7 * kDT);
  EXPECT_EQ(round.windows.BBT3, 17 * kDT);
  EXPECT_EQ(round.windows.BBT4, 18 * kDT);
  EXPECT_EQ(round.windows.SmT1, 0.0);
  EXPECT_EQ(round.windows.SmT2, 6 * kDT);
  EXPECT_EQ(round.windows.SmT3, 18 * kDT);
  EXPECT_EQ(round.windows.SmT4, std::min(zv::numerics::NiceNumber(30.0 / 30.0, 7), 2 * 18 * kDT));
  EXPECT_FALSE(round.masks.empty());

  // A map without groups: the strongest is row 0, whose profile never exceeds 92, so the
  // windows stay those of the corner velocities.
  project::GaborMapTable flat{};
  for (int f = 0; f < 50; ++f)
    for (int t = 0; t < 50; ++t) flat[f][t] = 2.0 * f;
  flat[49][0] = 100.0;
  const AutoMaskRound plain = AutoMaskingRound(PairWithMap(flat), in);
  EXPECT_EQ(plain.strongest, -1);
  EXPECT_EQ(plain.windows.BBT1, zv::numerics::NiceNumber(30.0 / 100.0, 7));
  EXPECT_EQ(plain.windows.BBT4, zv::numerics::NiceNumber(30.0 / 35.0, 7));
  EXPECT_EQ(plain.windows.SmT1, zv::numerics::NiceNumber(30.0 / 120.0, 7));
  EXPECT_EQ(plain.windows.SmT4, 1.0);
}

// A pair whose spectra are a pulse 0.1 s late (256 lines, 100 Hz, dt 0.005 s, record 2.555 s).
struct PulsePair {
  project::PMeasInfo pair;
  GaborPairInputs gabor;
  AutoMaskInputs in = Inputs();
  PulsePair() {
    SetupPairMeasArrays(pair, 256);
    SetNewPairDefaults(pair, 1, 75.0);
    gabor = {256, 0.005, 30.0, 30.0, 100.0};
    for (int i = 0; i < 256; ++i) {
      const double w = 2.0 * std::numbers::pi * i * 100.0 / 256.0;
      pair.TransRe[i] = pair.SmSpecRe[i] = pair.BBSpecRe[i] = std::cos(0.1 * w);
      pair.TransIm[i] = pair.SmSpecIm[i] = pair.BBSpecIm[i] = -std::sin(0.1 * w);
      pair.TransMag[i] = pair.BBMag[i] = 1.0;
    }
    pair.GaborConfig.FINALTIME = 1.2;  // below half the record; the pulse ends near 0.15 s
    pair.GaborConfig.FINALFREQ = 100.0;
    in.lines = 256;
    in.df = 100.0 / 256.0;
    in.dt = 0.005;
    in.recordTime = 511 * 0.005;
    in.upperFrequency = 100.0;
  }
};

TEST(AutoMasking, RangeQuestionYesRecomputesOnceAndNoChangesNothing) {
  for (const bool yes : {true, false}) {
    PulsePair p;
    std::vector<double> finalTimes;
    int questions = 0;
    AutoMaskHooks hooks;
    hooks.prepare = [&](project::PMeasInfo& pair) {
      finalTimes.push_back(pair.GaborConfig.FINALTIME);
      RefreshGaborMaps(pair, p.gabor);
    };
    hooks.confirm = [&] {
      ++questions;
      return yes;
    };
    std::vector<project::MaskingInfo> masks;
    const int rounds = RunAutoMasking(p.pair, p.in, hooks, masks);
    EXPECT_EQ(questions, 1) << yes;
    if (yes) {
      ASSERT_EQ(rounds, 2);
      EXPECT_EQ(finalTimes[0], 1.2);
      EXPECT_LT(finalTimes[1], 1.2) << "three times the end of the arrival";
      EXPECT_GT(finalTimes[1], 0.3);
      EXPECT_EQ(p.pair.GaborConfig.FINALTIME, finalTimes[1]);
    } else {
      EXPECT_EQ(rounds, 1);
      EXPECT_EQ(p.pair.GaborConfig.FINALTIME, 1.2);
    }
    EXPECT_FALSE(masks.empty());
    EXPECT_EQ(p.pair.IrfParam.IRFMODE, 0);
  }
}

TEST(AutoMasking, ARangeQuestionThatKeepsFailingStopsAfterFiveReruns) {
  PulsePair p;
  int prepared = 0;
  int questions = 0;
  AutoMaskHooks hooks;
  hooks.prepare = [&](project::PMeasInfo& pair) {
    ++prepared;
    pair.GaborConfig.FINALTIME = 1.2;
    RefreshGaborMaps(pair, p.gabor);
  };
  hooks.confirm = [&] { return ++questions > 0; };
  std::vector<project::MaskingInfo> masks;
  EXPECT_EQ(RunAutoMasking(p.pair, p.in, hooks, masks), 1 + kAutoMaskMaxReruns);
  EXPECT_EQ(prepared, 1 + kAutoMaskMaxReruns);
  EXPECT_EQ(questions, kAutoMaskMaxReruns);
}

}  // namespace
}  // namespace zv::analysis
