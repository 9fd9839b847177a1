#include "app/spectral_step.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zv::app {
namespace {

// The transform sums N values of O(1): rounding stays far below 1e-12 relative for these sizes.
constexpr double kStepTol = 1e-12;

project::RawData MakeRaw(int channels, int n) {
  project::RawData raw;
  for (std::vector<double>* row :
       {&raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower, &raw.CrossPowerRe, &raw.CrossPowerIm})
    row->assign(static_cast<std::size_t>(channels * n), 0.0);
  return raw;
}

struct Scratch {
  explicit Scratch(int n) : refRe(n), refIm(n), chanRe(n), chanIm(n) {}
  std::vector<double> refRe, refIm, chanRe, chanIm;
};

int Fold(project::RawData& raw, int channels, int n, int averaged, Scratch& s) {
  return FoldRecordIntoSpectra(raw, channels, n, averaged, s.refRe.data(), s.refIm.data(), s.chanRe.data(),
                               s.chanIm.data());
}

TEST(SpectralStep, KnownRecordsGiveTheirLinesAutoPowersAndCrossPowers) {
  const int n = 64;
  const struct Case {
    const char* name;
    double amplitude;  // of a cosine on line
    int line;
    double dc;
    double linear;  // expected |linear spectrum| at line (and at n - line)
    double power;   // expected auto power there
  } cases[] = {
      {"sine on line 5", 0.8, 5, 0.0, 0.8 / std::sqrt(2.0), 0.32},
      {"sine on line 31", 2.0, 31, 0.0, 2.0 / std::sqrt(2.0), 2.0},
      {"DC level", 0.0, 0, 0.25, std::sqrt(2.0) * 0.25, 2.0 * 0.0625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project::RawData raw = MakeRaw(2, n);
    for (int i = 0; i < n; ++i) {
      // Channel 0 the sine phase-shifted by 0.3 rad, channel 1 the same delayed by a further 0.5 rad.
      raw.TimeData[i] = c.dc + c.amplitude * std::cos(2 * std::numbers::pi * c.line * i / n + 0.3);
      raw.TimeData[n + i] = c.dc + c.amplitude * std::cos(2 * std::numbers::pi * c.line * i / n + 0.3 - 0.5);
    }
    Scratch s(n);
    ASSERT_EQ(Fold(raw, 2, n, 0, s), 0);
    for (int k = 0; k < n; ++k) {
      const bool on = k == c.line || k == (n - c.line) % n;
      SCOPED_TRACE(k);
      EXPECT_NEAR(std::hypot(raw.LinSpecRe[k], raw.LinSpecIm[k]), on ? c.linear : 0.0, kStepTol);
      EXPECT_NEAR(raw.AutoPower[k], on ? c.power : 0.0, kStepTol);
      EXPECT_NEAR(raw.AutoPower[n + k], on ? c.power : 0.0, kStepTol);
      // Channel 0's cross power is its auto power, exactly.
      EXPECT_EQ(raw.CrossPowerRe[k], raw.AutoPower[k]);
      EXPECT_EQ(raw.CrossPowerIm[k], 0.0);
    }
    if (c.line > 0) {  // the cross power's phase: channel 1 lags by 0.5 rad on the line
      EXPECT_NEAR(std::atan2(raw.CrossPowerIm[n + c.line], raw.CrossPowerRe[n + c.line]), -0.5, 1e-12);
      EXPECT_NEAR(std::hypot(raw.CrossPowerIm[n + c.line], raw.CrossPowerRe[n + c.line]), c.power, kStepTol);
    }
  }
}

TEST(SpectralStep, RunningMeansAverageRecordsAndIdenticalRecordsKeepTheirValues) {
  const int n = 32;
  auto record = [&](project::RawData& raw, double a) {
    for (int i = 0; i < n; ++i) raw.TimeData[i] = a * std::sin(2 * std::numbers::pi * 3 * i / n) + 0.1 * a;
  };
  project::RawData once = MakeRaw(1, n);
  project::RawData thrice = MakeRaw(1, n);
  Scratch s(n);
  record(once, 1.0);
  ASSERT_EQ(Fold(once, 1, n, 0, s), 0);
  thrice.AutoPower.assign(n, 99.0);  // whatever the arrays held is replaced by the first record
  for (int r = 0; r < 3; ++r) {
    record(thrice, 1.0);
    ASSERT_EQ(Fold(thrice, 1, n, r, s), 0);
  }
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(thrice.AutoPower[k], once.AutoPower[k], kStepTol);
    EXPECT_NEAR(thrice.LinSpecRe[k], once.LinSpecRe[k], kStepTol);
    EXPECT_NEAR(thrice.LinSpecIm[k], once.LinSpecIm[k], kStepTol);
  }
  // Amplitudes 1 and 3: the mean of the auto powers (1 and 9 times) is 5 times one record's.
  project::RawData two = MakeRaw(1, n);
  record(two, 1.0);
  ASSERT_EQ(Fold(two, 1, n, 0, s), 0);
  record(two, 3.0);
  ASSERT_EQ(Fold(two, 1, n, 1, s), 0);
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(two.AutoPower[k], 5.0 * once.AutoPower[k], kStepTol);
    EXPECT_NEAR(two.LinSpecIm[k], 2.0 * once.LinSpecIm[k], kStepTol);
  }
}

TEST(SpectralStep, DecimationTakesEveryOverSampledSampleOfEachChannel) {
  const int m = 16;  // samples per channel
  std::vector<double> record(2 * m);
  for (int i = 0; i < 2 * m; ++i) record[i] = i;
  std::vector<double> time(2 * 4, -1.0);
  ASSERT_EQ(DecimateRecord(record.data(), 2, m, 4, 4, time.data()), 0);
  EXPECT_EQ(time, (std::vector<double>{0, 4, 8, 12, 16, 20, 24, 28}));
  // A record shorter than the FFT length (lines not a power of two) leaves zeros, never
  // reading past the channel.
  std::vector<double> padded(2 * 6, -1.0);
  ASSERT_EQ(DecimateRecord(record.data(), 2, 10, 2, 6, padded.data()), 0);
  EXPECT_EQ(padded, (std::vector<double>{0, 2, 4, 6, 8, 0, 10, 12, 14, 16, 18, 0}));
  EXPECT_EQ(DecimateRecord(record.data(), 2, m, 0, 4, time.data()), -1);
}

TEST(SpectralStep, ArraysShorterThanTheRecordAreRefusedUntouched) {
  const int n = 16;
  project::RawData raw = MakeRaw(2, n);
  raw.CrossPowerIm.resize(2 * n - 1);
  raw.TimeData.assign(2 * n, 1.0);
  Scratch s(n);
  EXPECT_EQ(Fold(raw, 2, n, 0, s), -1);
  EXPECT_EQ(raw.AutoPower, std::vector<double>(2 * n, 0.0));
  project::RawData ok = MakeRaw(1, n);
  EXPECT_EQ(Fold(ok, 1, n, -1, s), -1);
  EXPECT_EQ(FoldRecordIntoSpectra(ok, 1, n, 0, nullptr, s.refIm.data(), s.chanRe.data(), s.chanIm.data()),
            -1);
}

}  // namespace
}  // namespace zv::app
