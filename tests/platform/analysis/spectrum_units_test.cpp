/*
 * Checks SpectrumUnitConversion, which turns power, amplitude or ratio spectra into one of eight
 * units (rms or peak, amplitude or squared, each optionally per hertz) with linear, dB or dBm
 * scaling. It uses the line spacing df and the window constants from ScaledWindow. The file also
 * checks PretriggerSamples, which turns a percentage into a sample index.
 */
#include "platform/analysis/spectrum_units.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analysis/pretrigger.h"

namespace zv::dsp {
namespace {

// Used as a relative tolerance, scaled by the size of each expected value.
constexpr double kTol = 1e-12;

// One Vrms amplitude a = 2 (power 4) at df = 0.5 Hz, rectangular window (B = 1).
TEST(SpectrumUnitConversion, EachUnitAndScalingFollowsTheTable) {
  const double a = 2.0;
  const double df = 0.5;
  struct Case {
    int unit;
    int scaling;
    double expected;
    const char* text;
  };
  // Peak values are sqrt(2) times rms, as for a sinusoid, so squared peak units carry a factor of
  // 2.
  const double s2 = std::sqrt(2.0);
  // Densities divide by sqrt(df) or by df. dB takes 20 log10 for amplitude units and 10 log10 for
  // squared ones. dBm takes the power into 50 ohm in milliwatts: for unit 6, 4 / 0.5 = 8, then 8 /
  // 50 * 1000 = 160 mW, about 22.04 dBm.
  const Case cases[] = {
      {0, kLinear, a, "rms"},
      {1, kLinear, s2 * a, "pk"},
      {2, kLinear, a * a, "rms2"},
      {3, kLinear, 2 * a * a, "pk2"},
      {4, kLinear, a / std::sqrt(df), "rms/sqrt(Hz)"},
      {5, kLinear, s2 * a / std::sqrt(df), "pk/sqrt(Hz)"},
      {6, kLinear, a * a / df, "rms2/Hz"},
      {7, kLinear, 2 * a * a / df, "pk2/Hz"},
      {0, kDecibel, 20 * std::log10(a), "rms dB"},
      {3, kDecibel, 10 * std::log10(2 * a * a), "pk2 dB"},
      {5, kDecibel, 20 * std::log10(s2 * a / std::sqrt(df)), "pk/sqrt(Hz) dB"},
      {1, kDecibelMilliwatt, 10 * std::log10(2 * a * a / 50.0 * 1000.0), "pk dBm"},
      {6, kDecibelMilliwatt, 10 * std::log10(a * a / df / 50.0 * 1000.0), "rms2/Hz dBm"},
  };
  WindowConstants window;
  double probe = 1.0;
  // Window 0 on one sample leaves it at 1 with an ENBW and coherent gain of 1, the rectangular
  // window that keeps the table free of window factors.
  ASSERT_EQ(ScaledWindow(&probe, 1, 0, window), 0);
  EXPECT_EQ(probe, 1.0);
  EXPECT_EQ(window.enbw, 1.0);
  EXPECT_EQ(window.coherentGain, 1.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    for (int type : {kPowerSpectrum, kAmplitudeSpectrum}) {
      // The same expected value for a power input of a^2 and an amplitude input of a shows that
      // the conversion first brings both types to a common quantity.
      const double in = type == kPowerSpectrum ? a * a : a;
      double out = 0.0;
      std::string text;
      ASSERT_EQ(SpectrumUnitConversion(&in, 1, type, c.scaling, c.unit, df, window, &out, text), 0);
      EXPECT_NEAR(out, c.expected, kTol * std::fabs(c.expected));
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST(SpectrumUnitConversion, RatiosIgnoreTheUnitAndUseTwentyLogForBothLogScalings) {
  const double in[2] = {10.0, 0.1};
  double out[2] = {};
  std::string text;
  const WindowConstants window;
  // A ratio passes through unchanged with no unit text, and unit 7 is ignored.
  ASSERT_EQ(SpectrumUnitConversion(in, 2, kRatioSpectrum, kLinear, 7, 1.0, window, out, text), 0);
  EXPECT_EQ(out[0], 10.0);
  EXPECT_EQ(text, "");
  for (int scaling : {kDecibel, kDecibelMilliwatt}) {
    // Both log scalings give 20 log10, so 10 becomes 20 dB and 0.1 becomes -20 dB.
    ASSERT_EQ(SpectrumUnitConversion(in, 2, kRatioSpectrum, scaling, 3, 1.0, window, out, text), 0);
    EXPECT_NEAR(out[0], 20.0, kTol);
    EXPECT_NEAR(out[1], -20.0, kTol);
    EXPECT_EQ(text, "dB");
  }
}

TEST(SpectrumUnitConversion, LogsOfZeroAndDensitiesWithoutALineSpacingAreNotANumber) {
  const WindowConstants window;
  const double zero = 0.0;
  const double one = 1.0;
  double out = 0.0;
  std::string text;
  // The log of zero gives NaN rather than minus infinity, while the call still reports success.
  ASSERT_EQ(SpectrumUnitConversion(&zero, 1, kAmplitudeSpectrum, kDecibel, 0, 1.0, window, &out, text), 0);
  EXPECT_TRUE(std::isnan(out));
  ASSERT_EQ(SpectrumUnitConversion(&zero, 1, kRatioSpectrum, kDecibel, 0, 1.0, window, &out, text), 0);
  EXPECT_TRUE(std::isnan(out));
  // Per-hertz units need a positive df. Zero, a negative value or NaN yields NaN output, not a
  // failure.
  for (double df : {0.0, -1.0, std::nan("")}) {
    ASSERT_EQ(SpectrumUnitConversion(&one, 1, kPowerSpectrum, kLinear, 6, df, window, &out, text), 0);
    EXPECT_TRUE(std::isnan(out)) << df;
  }
  // Unknown type, unit or scaling: refused, output untouched.
  out = 7.0;
  EXPECT_EQ(SpectrumUnitConversion(&one, 1, 3, kLinear, 0, 1.0, window, &out, text), -1);
  EXPECT_EQ(SpectrumUnitConversion(&one, 1, kPowerSpectrum, kLinear, 8, 1.0, window, &out, text), -1);
  EXPECT_EQ(SpectrumUnitConversion(&one, 1, kPowerSpectrum, 3, 0, 1.0, window, &out, text), -1);
  EXPECT_EQ(out, 7.0);
  WindowConstants hanning;
  // A Hanning window (type 1) cannot be formed from a single sample, so the call fails.
  EXPECT_EQ(ScaledWindow(&out, 1, 1, hanning), -1);
}

TEST(PretriggerSamples, RoundsTheShareOfTheLastSampleIndex) {
  // The share is taken of the last index n - 1 and rounded: 10 % of 1023 is 102.3, giving 102, and
  // 10 % of 127 is 12.7, giving 13. Results clamp to the range 0 to n - 1, and n = 0 gives 0.
  EXPECT_EQ(PretriggerSamples(10.0, 1024), 102);  // 102.3
  EXPECT_EQ(PretriggerSamples(10.0, 128), 13);    // 12.7: one more than 10 % of 128 cut down
  EXPECT_EQ(PretriggerSamples(0.0, 128), 0);
  EXPECT_EQ(PretriggerSamples(100.0, 128), 127);
  EXPECT_EQ(PretriggerSamples(1e300, 128), 127);
  EXPECT_EQ(PretriggerSamples(-5.0, 128), 0);
  EXPECT_EQ(PretriggerSamples(10.0, 0), 0);
}

}  // namespace
}  // namespace zv::dsp
