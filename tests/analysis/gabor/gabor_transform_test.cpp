/*
 * Tests the direct-sum Gabor transform against closed forms and against a reference built from two
 * inverse FFTs. Spectrum builds a one-sided spectrum of unit-amplitude lines with a chosen phase
 * law, and Settings builds a 50 x 50 grid. GaborTransformMap fills each row with the dB envelope
 * of the spectrum weighted by GaussFilter around the row's centre frequency, using half-width
 * GaborHalfWidth and sampling at the column times. CalcEnvelope evaluates that envelope at chosen
 * sample indices and reuses one EnvelopeScratch across calls. Cells with nothing to sum get
 * kGaborFloorLevel, columns outside the record get 0, and invalid divisions return -1 without
 * writing.
 */
#include "analysis/gabor/gabor_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "tests/analysis/gabor/gabor_reference.h"

namespace zv::analysis {
namespace {

constexpr double kPi = std::numbers::pi;

// A record of `lines` lines and span `span` Hz: dt = 1 / (2 span), line i at i span / lines.
struct Spectrum {
  int lines = 0;
  double span = 0.0;
  double dt = 0.0;
  std::vector<double> re, im;
  // With a 100 Hz span, dt = 0.005 s; 512 lines then give 1024 samples, the last at 1023 dt =
  // 5.115 s.
  Spectrum(int l, double s) : lines(l), span(s), dt(1.0 / (2.0 * s)), re(l, 0.0), im(l, 0.0) {}
  // For example, 100 / 512 = 0.1953 Hz per line.
  double Df() const { return span / lines; }
  template <class F>
  void Fill(F phaseOf) {
    for (int i = 0; i < lines; ++i) {
      // std::polar gives unit magnitude, so only the phase law differs between tests.
      const std::complex<double> x = std::polar(1.0, phaseOf(i * Df()));
      re[i] = x.real();
      im[i] = x.imag();
    }
  }
};

// INITTIME and INITFREQ keep the type's defaults, which the row and column formulas below treat as
// 0.
project::GaborConfigSet Settings(double finalTime, double finalFreq) {
  project::GaborConfigSet g;
  g.TIMEDIV = 50;
  g.FREQDIV = 50;
  g.BETA = 3.0;
  g.BAND = 0.5;
  g.FINALTIME = finalTime;
  g.FINALFREQ = finalFreq;
  g.CNTTHRESHOLD = 75.0;
  return g;
}

int PeakColumn(const project::GaborMapTable& map, int f, int nT) {
  int best = 0;
  for (int t = 1; t < nT; ++t)
    if (map[f][t] > map[f][best]) best = t;
  return best;
}

TEST(GaborTransform, TransformLengthIsTwiceTheLineCount) {
  const std::vector<std::pair<int, int>> cases = {
      {1, 2}, {512, 1024}, {600, 1200}, {524288, 1048576}, {0, 0}};
  // 0 lines give length 0, and 524288 lines give 2^20.
  for (const auto& [lines, n] : cases) EXPECT_EQ(GaborFftLength(lines), n) << lines;
}

TEST(GaborTransform, HalfWidthAndWeightsFollowTheGaussianRule) {
  const double sigma = GaborHalfWidth(0.5, 0.0, 100.0);
  // The half-width is in rad/s: 37.473 / 2 pi ~ 5.96 Hz on either side of the centre.
  EXPECT_NEAR(sigma, 37.473, 5e-4);
  // Not a number for a band of 1 or more and for a non-positive ratio of the limits.
  EXPECT_TRUE(std::isnan(GaborHalfWidth(1.0, 0.0, 100.0)));
  EXPECT_TRUE(std::isnan(GaborHalfWidth(1.5, 0.0, 100.0)));
  EXPECT_TRUE(std::isnan(GaborHalfWidth(0.5, -10.0, 100.0)));

  // Fine bins (df = 1/64 Hz): weights exp(-3 x^2) inside +-sigma, 0 beyond, exp(-3) at the edges.
  const int n = 16384;
  const double dt = 1.0 / 256.0;
  std::vector<double> weights(n);
  const double fc = 40.0;
  GaussFilter(fc, 0.5, 3.0, 0.0, 100.0, dt, n, weights.data());
  const double dw = 2.0 * kPi / (n * dt);
  double edgeWeight = 0.0;
  for (int i = 0; i < n; ++i) {
    // Distance of bin i from the centre, measured in half-widths.
    const double x = (i * dw - 2.0 * kPi * fc) / sigma;
    if (std::abs(x) <= 1.0) {
      ASSERT_NEAR(weights[i], std::exp(-3.0 * x * x), 1e-12) << i;
      // Keeps the weight of the outermost bin still inside, which lies within one bin step of the
      // edge.
      if (std::abs(x) > 1.0 - dw / sigma) edgeWeight = weights[i];
    } else if (std::abs(x) > 1.0 + 1e-9) {
      ASSERT_EQ(weights[i], 0.0) << i;
    }
  }
  EXPECT_NEAR(edgeWeight, std::exp(-3.0), 0.01);
}

TEST(GaborTransform, SingleLineGivesTheWeightedAmplitudeInsideTheFilterAndTheFloorOutside) {
  Spectrum s(512, 100.0);
  const int k1 = 200;
  const double amplitude = 2.5;
  // (0.6, -0.8) is a unit phasor, so the line's magnitude is exactly 2.5.
  s.re[k1] = 0.6 * amplitude;
  s.im[k1] = -0.8 * amplitude;
  // The window covers half the record, from 0 to 2.5575 s.
  project::GaborConfigSet g = Settings(0.5 * (2 * s.lines - 1) * s.dt, 100.0);
  project::GaborMapTable map{};
  ASSERT_EQ(GaborTransformMap(s.re.data(), s.im.data(), s.lines, s.dt, g, map), 0);
  const double sigma = GaborHalfWidth(0.5, 0.0, 100.0);
  const double w = 2.0 * kPi * k1 * s.Df();
  int inside = 0;
  for (int f = 0; f < g.FREQDIV; ++f) {
    // Row f is centred at f x 100 / 49 Hz.
    const double x = (w - 2.0 * kPi * f * 100.0 / 49.0) / sigma;
    const bool within = std::abs(x) <= 1.0;
    inside += within ? 1 : 0;
    // A single line gives an envelope that is constant in time, so every column of a row holds 20
    // log10 of 2.5 times that row's weight.
    for (int t = 0; t < g.TIMEDIV; ++t) {
      if (within)
        ASSERT_NEAR(map[f][t], 20.0 * std::log10(amplitude * std::exp(-3.0 * x * x)), 1e-9) << f << "," << t;
      else
        ASSERT_EQ(map[f][t], kGaborFloorLevel) << f << "," << t;
    }
  }
  // A half-width of 5.96 Hz with rows 2.04 Hz apart covers about six rows.
  EXPECT_GT(inside, 3);
  EXPECT_LT(inside, 20);
}

TEST(GaborTransform, BandOfOneOrMoreGivesAnAllFloorMap) {
  Spectrum s(256, 100.0);
  s.Fill([](double f) { return -2.0 * kPi * 0.3 * f; });
  for (const double band : {1.0, 2.0}) {
    project::GaborConfigSet g = Settings(1.0, 100.0);
    g.BAND = band;
    project::GaborMapTable map{};
    // A NaN half-width still returns 0, and every cell takes the floor.
    ASSERT_EQ(GaborTransformMap(s.re.data(), s.im.data(), s.lines, s.dt, g, map), 0);
    for (int f = 0; f < 50; ++f)
      for (int t = 0; t < 50; ++t) ASSERT_EQ(map[f][t], kGaborFloorLevel);
  }
}

TEST(GaborTransform, LinearChirpPeaksAtItsGroupDelay) {
  // 2048 lines give a 20.475 s record, longer than the 8 s window.
  Spectrum s(2048, 100.0);
  const double tau0 = 1.0;
  const double kappa = 0.05;
  // The group delay is the phase slope divided by -2 pi: 1 + 0.05 f s. For example, 3.5 s at 50 Hz
  // lands in column 3.5 / (8 / 49) ~ 21.4.
  s.Fill([&](double f) { return -2.0 * kPi * (tau0 * f + kappa * f * f / 2.0); });
  project::GaborConfigSet g = Settings(8.0, 100.0);
  project::GaborMapTable map{};
  ASSERT_EQ(GaborTransformMap(s.re.data(), s.im.data(), s.lines, s.dt, g, map), 0);
  const double halfBand = GaborHalfWidth(0.5, 0.0, 100.0) / (2.0 * kPi);
  const double dT = 8.0 / 49.0;
  int rows = 0;
  for (int f = 0; f < 50; ++f) {
    const double fc = f * 100.0 / 49.0;
    // Rows whose filter would reach past 0 or 100 Hz are skipped; rows 3 to 46 remain, 44 in all.
    if (fc < halfBand || fc > 100.0 - halfBand) continue;
    ++rows;
    EXPECT_LE(std::abs(PeakColumn(map, f, 50) - (tau0 + kappa * fc) / dT), 1.0) << "row " << f;
  }
  EXPECT_GT(rows, 30);
}

TEST(GaborTransform, DispersivePairPeaksAtTheGroupDelay) {
  // H(f) = exp(-i 2 pi f d / V(f)): the group delay is d / U with 1 / U = d(f / V) / df.
  Spectrum s(4096, 100.0);
  const double d = 60.0;
  auto V = [](double f) { return 180.0 + 320.0 * std::exp(-f / 15.0); };
  auto dV = [](double f) { return -320.0 / 15.0 * std::exp(-f / 15.0); };
  s.Fill([&](double f) { return -2.0 * kPi * f * d / V(f); });
  const double finalTime = 0.6;
  project::GaborConfigSet g = Settings(finalTime, 100.0);
  project::GaborMapTable map{};
  ASSERT_EQ(GaborTransformMap(s.re.data(), s.im.data(), s.lines, s.dt, g, map), 0);
  const double halfBand = GaborHalfWidth(0.5, 0.0, 100.0) / (2.0 * kPi);
  const double dT = finalTime / 49.0;
  int rows = 0;
  for (int f = 0; f < 50; ++f) {
    const double fc = f * 100.0 / 49.0;
    if (fc < halfBand || fc > 100.0 - halfBand) continue;
    ++rows;
    // For row 15 (30.61 Hz): V = 221.6 and V' = -2.77, so the slowness is 0.004513 + 0.001728 =
    // 0.006241; that gives a delay of 0.3745 s, in column 30.6.
    const double slowness = 1.0 / V(fc) - fc * dV(fc) / (V(fc) * V(fc));
    EXPECT_LE(std::abs(PeakColumn(map, f, 50) - d * slowness / dT), 1.0) << "row " << f;
  }
  EXPECT_GT(rows, 30);
}

// The direct sums against the two-transform method: levels within 1e-6 dB wherever the
// envelope exceeds 1e-9 of the map's largest, the floor where the reference has it, and the
// same untouched cells.
TEST(GaborTransform, DirectSumsAgreeWithTheTwoTransformMethod) {
  struct Case {
    int lines;
    double initTime, finalTime, initFreq, finalFreq, band;
    int nF, nT;
  };
  // The cases cover a window that starts before the record, a raised INITFREQ, two- and three-row
  // grids, uneven divisions, a band of 1 that yields only floor cells, and 131072 lines.
  const std::vector<Case> cases = {
      {128, 0.0, 0.4, 0.0, 100.0, 0.5, 50, 50}, {600, -0.2, 3.5, 0.0, 100.0, 0.5, 37, 23},
      {4096, 0.0, 2.0, 5.0, 80.0, 0.3, 50, 50}, {1000, 0.1, 12.0, 0.0, 60.0, 0.7, 2, 50},
      {300, 0.0, 1.0, 0.0, 100.0, 1.0, 10, 10}, {131072, 0.0, 3.0, 20.0, 60.0, 0.5, 3, 50},
  };
  // A fixed seed makes the noisy spectra identical on every run.
  std::mt19937 random(1963);
  std::normal_distribution<double> noise(0.0, 1.0);
  for (const Case& c : cases) {
    Spectrum s(c.lines, 100.0);
    s.Fill([](double f) { return -2.0 * kPi * f * 40.0 / (200.0 + 200.0 * std::exp(-f / 20.0)); });
    for (int i = 0; i < c.lines; ++i) {
      s.re[i] = s.re[i] + 0.05 * noise(random);
      s.im[i] = s.im[i] + 0.05 * noise(random);
    }
    project::GaborConfigSet g = Settings(c.finalTime, c.finalFreq);
    g.INITTIME = c.initTime;
    g.INITFREQ = c.initFreq;
    g.BAND = c.band;
    g.FREQDIV = c.nF;
    g.TIMEDIV = c.nT;
    project::GaborMapTable fast{};
    project::GaborMapTable reference{};
    ASSERT_EQ(GaborTransformMap(s.re.data(), s.im.data(), s.lines, s.dt, g, fast), 0);
    testing::ReferenceMap(s.re.data(), s.im.data(), s.lines, s.dt, g, reference);
    // Starting from the floor keeps largest defined when every cell is floor, as in the band-1
    // case.
    double largest = kGaborFloorLevel;
    for (int f = 0; f < c.nF; ++f)
      for (int t = 0; t < c.nT; ++t) largest = std::max(largest, reference[f][t]);
    int compared = 0;
    for (int f = 0; f < c.nF; ++f) {
      for (int t = 0; t < c.nT; ++t) {
        const double r = reference[f][t];
        // Cells that are 0 (outside the record) or floor must match exactly.
        if (r == 0.0 || r == kGaborFloorLevel) {
          ASSERT_EQ(fast[f][t], r) << c.lines << ": " << f << "," << t;
        } else if (r > largest - 180.0) {
          ASSERT_NEAR(fast[f][t], r, 1e-6) << c.lines << ": " << f << "," << t;
          ++compared;
        }
      }
    }
    // A band of 1 yields only floor cells, so no count is required.
    if (c.band < 1.0) {
      EXPECT_GT(compared, c.nF * c.nT / 2) << c.lines;
    }
  }
}

// The envelope at every sample of a noisy dispersive record, in groups larger than one set of
// sums, against the two-transform envelope: within 1e-9 of the largest value; samples outside
// the record give 0.
TEST(GaborTransform, TheEnvelopeAtAnySampleIsTheTwoTransformEnvelope) {
  Spectrum s(256, 100.0);
  s.Fill([](double f) { return -2.0 * kPi * f * 20.0 / (150.0 + 250.0 * std::exp(-f / 25.0)); });
  std::mt19937 random(77);
  std::normal_distribution<double> noise(0.0, 0.05);
  for (int i = 0; i < s.lines; ++i) {
    s.re[i] += noise(random);
    s.im[i] += noise(random);
  }
  // The transform length is 2 x 256 lines.
  const int n = 512;
  // Samples -1 and n bracket the record on both sides.
  std::vector<int> samples{-1};
  for (int m = 0; m < n; ++m) samples.push_back(m);
  samples.push_back(n);
  // One scratch serves all four filters, so whatever one call leaves in it must not change the
  // next result.
  EnvelopeScratch scratch;
  // 0 Hz and 99 Hz push the filter against the two ends of the band.
  for (double fc : {0.0, 12.5, 40.0, 99.0}) {
    SCOPED_TRACE(fc);
    std::vector<double> weights(n);
    GaussFilter(fc, 0.5, 3.0, 0.0, 100.0, s.dt, n, weights.data());
    const std::vector<double> reference = testing::ReferenceEnvelope(weights, s.re.data(), s.im.data(), n);
    // Prefilled with 7, so any entry the call leaves unwritten shows up.
    std::vector<double> envelope(samples.size(), 7.0);
    CalcEnvelope({fc, GaborHalfWidth(0.5, 0.0, 100.0), 3.0}, s.re.data(), s.im.data(), n, s.dt, samples,
                 envelope, scratch);
    const double largest = *std::max_element(reference.begin(), reference.end());
    ASSERT_GT(largest, 0.0);
    EXPECT_EQ(envelope.front(), 0.0);
    EXPECT_EQ(envelope.back(), 0.0);
    for (int m = 0; m < n; ++m)
      ASSERT_NEAR(envelope[static_cast<std::size_t>(m) + 1], reference[static_cast<std::size_t>(m)],
                  1e-9 * largest)
          << m;
  }
}

TEST(GaborTransform, AnEnvelopeWithNothingToSumOrANonFiniteSumIsZero) {
  // 64 lines give n = 128; bins below n / 2 reach at most 63 x 1.5625 = 98.4 Hz.
  Spectrum s(64, 100.0);
  s.Fill([](double f) { return -2.0 * kPi * 0.1 * f; });
  const double sigma = GaborHalfWidth(0.5, 0.0, 100.0);
  Spectrum broken = s;
  broken.re[20] = std::numeric_limits<double>::infinity();  // line 20 lies at 31.25 Hz
  struct Case {
    const char* name;
    const Spectrum* spectrum;
    GaborRowFilter filter;
    int n;
    double dt;
  };
  // 500 Hz lies far above the 98.4 Hz top bin, and a transform of 2 samples has no bin strictly
  // between 0 and n / 2.
  const Case cases[] = {
      {"a band of 1 (no half-width)", &s, {30.0, GaborHalfWidth(1.0, 0.0, 100.0), 3.0}, 128, s.dt},
      {"a filter above the record's bins", &s, {500.0, sigma, 3.0}, 128, s.dt},
      {"an infinite bin inside the filter", &broken, {30.0, sigma, 3.0}, 128, s.dt},
      {"a transform of two samples", &s, {30.0, sigma, 3.0}, 2, s.dt},
      {"a sample interval of 0", &s, {30.0, sigma, 3.0}, 128, 0.0},
  };
  const std::vector<int> samples{0, 5, 60};
  EnvelopeScratch scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> envelope(samples.size(), 7.0);
    CalcEnvelope(c.filter, c.spectrum->re.data(), c.spectrum->im.data(), c.n, c.dt, samples, envelope,
                 scratch);
    EXPECT_EQ(envelope, std::vector<double>(samples.size(), 0.0));
  }
  std::vector<double> envelope(samples.size(), 7.0);
  CalcEnvelope({30.0, sigma, 3.0}, s.re.data(), s.im.data(), 128, s.dt, samples, envelope, scratch);
  // Sample 5 on the unmodified spectrum is nonzero, so each zero above comes from its own case and
  // not from the filter.
  EXPECT_GT(envelope[1], 0.0) << "the same filter on the sound record";
}

TEST(GaborTransform, ColumnsOutsideTheRecordKeepZeroAndBadDivisionsChangeNothing) {
  Spectrum s(256, 100.0);
  s.Fill([](double f) { return -2.0 * kPi * 0.2 * f; });
  // The record lasts 511 dt = 2.555 s; columns run from -1 s to 4 s.
  project::GaborConfigSet g = Settings(4.0, 100.0);
  // Columns step 5 / 49 s from -1 s. Column 9 at -0.082 s gives k = -15, column 10 at 0.020 s
  // gives k = 4, and column 35 at 2.571 s gives k = 514, past sample 511.
  g.INITTIME = -1.0;
  g.FREQDIV = 30;
  project::GaborMapTable map{};
  // Prefilled with 7: columns outside the record must be rewritten as 0, and rows 30 to 49 must
  // keep 7.
  for (auto& row : map) row.fill(7.0);
  ASSERT_EQ(GaborTransformMap(s.re.data(), s.im.data(), s.lines, s.dt, g, map), 0);
  const double dT = 5.0 / 49.0;
  for (int t = 0; t < 50; ++t) {
    // The same rounding as the reference: add 0.5, then truncate toward zero.
    const long k = static_cast<long>((-1.0 + t * dT) / s.dt + 0.5);
    const bool inside = k >= 0 && k < 512;
    EXPECT_EQ(map[20][t] == 0.0, !inside) << t;
  }
  EXPECT_EQ(map[40][10], 7.0);  // rows beyond the divisions are left alone

  // A single row or column leaves no step, zero columns give nothing to compute, and 51 of either
  // is refused.
  for (const auto& [nF, nT] : std::vector<std::pair<int, int>>{{1, 50}, {50, 0}, {51, 10}, {10, 51}}) {
    g.FREQDIV = nF;
    g.TIMEDIV = nT;
    project::GaborMapTable untouched{};
    for (auto& row : untouched) row.fill(7.0);
    EXPECT_EQ(GaborTransformMap(s.re.data(), s.im.data(), s.lines, s.dt, g, untouched), -1);
    EXPECT_EQ(untouched[0][0], 7.0);
  }
}

}  // namespace
}  // namespace zv::analysis
