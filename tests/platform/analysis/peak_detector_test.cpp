/*
 * Checks PeakDetector, which scans sampled data with a window of the given width, fits each
 * candidate and reports the fitted location, amplitude and second derivative as DetectedPeak
 * entries. It returns the number of peaks found, 0 for a single sample, and -1 on a null or empty
 * input, clearing the output on failure. Peaks at or too near either end, plateaus wider than the
 * window, and peaks below the threshold are not reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/analysis/analysis.h"

namespace zv::dsp {
namespace {

TEST(PeakDetector, SampledParabolaGivesItsExactVertexAndCurvature) {
  // y = 10 - 0.5 (x - 7.3)^2: every window fits it exactly, at widths 3 and 5 alike.
  std::vector<double> y(16);
  // The second derivative of 10 - 0.5 (x - 7.3)^2 is 2 * -0.5 = -1, and its vertex is (7.3, 10),
  // the values the fit must return.
  for (int i = 0; i < 16; ++i) y[i] = 10.0 - 0.5 * (i - 7.3) * (i - 7.3);
  for (const int width : {3, 4, 5}) {
    std::vector<DetectedPeak> peaks;
    ASSERT_EQ(PeakDetector(y.data(), 16, 0.0, width, peaks), 1) << width;
    EXPECT_NEAR(peaks[0].location, 7.3, 1e-12);
    EXPECT_NEAR(peaks[0].amplitude, 10.0, 1e-12);
    EXPECT_NEAR(peaks[0].secondDerivative, -1.0, 1e-12);
  }
}

TEST(PeakDetector, SeparatedPeaksThresholdPlateauAndEdges) {
  struct Case {
    const char* what;
    std::vector<double> data;
    double threshold;
    int width;
    std::vector<double> locations;  // expected, rounded to the nearest sample
  };
  // A peak one sample from the start is missed even at width 3, while one two samples in is found.
  // Width 5 merges the 5 at index 2 and the 6 at index 4 into one peak that rounds to 3.
  const std::vector<Case> cases = {
      {"two separated interior peaks", {0, 1, 4, 1, 0, 0, 0, 2, 6, 2, 0, 0}, 0.5, 3, {2, 8}},
      {"the lower peak below the threshold", {0, 1, 4, 1, 0, 0, 0, 2, 6, 2, 0, 0}, 5.0, 3, {8}},
      {"a plateau wider than the window", {0, 1, 2, 3, 3, 3, 3, 3, 3, 2, 1, 0}, 0.0, 3, {}},
      {"a peak at the first sample", {9, 5, 2, 1, 0, 0, 0, 0}, 0.0, 3, {}},
      {"a peak at the last sample", {0, 0, 0, 0, 1, 2, 5, 9}, 0.0, 3, {}},
      {"a peak one sample in, width 5", {3, 9, 3, 1, 0, 0, 0, 0}, 0.0, 5, {}},
      {"a peak one sample in, width 3", {3, 9, 3, 1, 0, 0, 0, 0}, 0.0, 3, {}},
      {"a peak two samples in, width 3", {0, 3, 9, 3, 1, 0, 0, 0}, 0.0, 3, {2}},
      {"width 5 merges close peaks", {0, 0, 5, 0, 6, 0, 0, 0, 0}, 0.0, 5, {3}},
      {"width 3 keeps them apart", {0, 0, 5, 0, 6, 0, 0, 0, 0}, 0.0, 3, {2, 4}},
  };
  for (const Case& c : cases) {
    std::vector<DetectedPeak> peaks;
    const int count =
        PeakDetector(c.data.data(), static_cast<int>(c.data.size()), c.threshold, c.width, peaks);
    ASSERT_EQ(count, static_cast<int>(c.locations.size())) << c.what;
    for (std::size_t p = 0; p < c.locations.size(); ++p) {
      // Locations are fitted between samples, so only their rounded values are compared.
      EXPECT_EQ(std::round(peaks[p].location), c.locations[p]) << c.what;
      EXPECT_LT(peaks[p].secondDerivative, 0.0) << c.what;
      EXPECT_GE(peaks[p].amplitude, c.threshold) << c.what;
    }
  }
}

TEST(PeakDetector, BadArgumentsFail) {
  // The entry in peaks shows that a failing call clears results from an earlier call.
  std::vector<DetectedPeak> peaks = {{1.0, 1.0, -1.0}};
  EXPECT_EQ(PeakDetector(nullptr, 5, 0.0, 3, peaks), -1);
  EXPECT_TRUE(peaks.empty());
  const double one = 1.0;
  EXPECT_EQ(PeakDetector(&one, 0, 0.0, 3, peaks), -1);
  // A single sample is not an error, but it holds no peak.
  EXPECT_EQ(PeakDetector(&one, 1, 0.0, 3, peaks), 0);
}

}  // namespace
}  // namespace zv::dsp
