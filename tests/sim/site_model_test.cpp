/*
 * Tests the simulated site model: the phase-velocity curve of the default layered model and of the
 * closed-form model, the transfer function between two receiver distances, the source taper, the
 * records the synthesizer builds, and the settings text that describes a site. MakeSite runs Setup
 * and records a failure with its message if Setup does not return 0, so each test works on a site
 * that is set up. The synthesis test transforms two receivers' records with RealFFT and compares
 * the ratio of their spectra with TransferFunction. This ties the generator to the model it claims
 * to follow.
 */
#include "sim/site_model.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analysis/analysis.h"
#include "sim/record_synthesis.h"
#include "sim/site_settings.h"

namespace zv::sim {
namespace {

constexpr double kPi = std::numbers::pi;

Site MakeSite(const SiteSettings& settings) {
  Site site;
  std::string message;
  // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that returns a
  // value; the site is returned even when Setup failed.
  EXPECT_EQ(site.Setup(settings, message), 0) << message;
  return site;
}

TEST(SiteModel, TheReferenceSiteIsNormallyDispersiveFromTwoTo150Hz) {
  const Site site = MakeSite(SiteSettings{});
  // At least 50 tabulated frequencies are required, so the interpolated curve rests on a dense
  // table across the band.
  ASSERT_GE(site.TableFrequencies().size(), 50u);
  double previous = site.PhaseVelocity(2.0);
  // Between the Rayleigh velocities of the top layer (about 0.93 x 150) and of the half-space.
  EXPECT_LT(previous, 0.94 * 450.0);
  // Strictly falling (no overshoot of the monotone interpolation) until the wavelength is
  // short enough (about 1 m, near 140 Hz) for the top layer alone to decide it.
  for (double f = 2.25; f <= 150.0; f += 0.25) {
    const double v = site.PhaseVelocity(f);
    SCOPED_TRACE(f);
    // Up to 130 Hz each 0.25 Hz step must lower the velocity; above it, neighbouring values may be
    // equal where the curve flattens toward the top layer.
    if (f <= 130.0) {
      EXPECT_LT(v, previous);
    } else {
      EXPECT_LE(v, previous);
    }
    previous = v;
  }
  // At 150 Hz the velocity must lie between 135 and 150 m/s, just under the top layer's shear
  // velocity.
  EXPECT_GT(previous, 0.9 * 150.0);
  EXPECT_LT(previous, 150.0);
  // Table points are the kernel's own values: the interpolant passes through them.
  const auto& f = site.TableFrequencies();
  const auto& v = site.TableVelocities();
  // Every 17th table node is checked with exact double equality, which holds only if the
  // interpolant returns the node value itself at a node.
  for (std::size_t i = 0; i < f.size(); i += 17) EXPECT_DOUBLE_EQ(site.PhaseVelocity(f[i]), v[i]);
}

TEST(SiteModel, TheClosedFormGivesItsStatedVelocities) {
  SiteSettings settings;
  settings.model = VelocityModel::kClosedForm;
  const Site site = MakeSite(settings);
  // The closed form builds no table, so the velocity comes straight from the formula.
  EXPECT_TRUE(site.TableFrequencies().empty());
  const struct {
    double f, v;
  } cases[] = {{0.0, 400.0}, {10.0, 350.0}, {20.0, 275.0}, {40.0, 200.0}, {80.0, 150.0 + 250.0 / 17.0}};
  for (const auto& c : cases) EXPECT_NEAR(site.PhaseVelocity(c.f), c.v, 1e-12) << c.f;
  EXPECT_NEAR(site.PhaseVelocity(80.0), 164.7, 0.05);
}

TEST(SiteModel, TheTransferFunctionLagsTheFartherReceiverAndLosesSpreadingAndDamping) {
  SiteSettings settings;
  settings.model = VelocityModel::kClosedForm;
  const Site site = MakeSite(settings);
  for (double f : {5.0, 20.0, 63.0, 100.0}) {
    const double v = site.PhaseVelocity(f);
    const std::complex<double> h = site.TransferFunction(f, 2.0, 8.0);
    // Receivers at 2 m and 8 m are d = 6 m apart.
    const double d = 6.0;
    SCOPED_TRACE(f);
    // The expected magnitude is sqrt(2/8) = 0.5 for spreading, times exp(-2 pi f 0.02 d / v) for
    // damping; at 20 Hz with v = 275 this gives 0.5 x exp(-0.0548).
    EXPECT_NEAR(std::abs(h), std::sqrt(2.0 / 8.0) * std::exp(-2.0 * kPi * f * 0.02 * d / v), 1e-12);
    // The phase must be -2 pi f d / v up to whole turns; std::remainder folds the sum into [-pi,
    // pi], so the wrapping of arg does not matter.
    EXPECT_NEAR(std::remainder(std::arg(h) + 2.0 * kPi * f * d / v, 2.0 * kPi), 0.0, 1e-9);
  }
  // The taper is 0 at and below 2 Hz, 0.5 at 3.5 Hz, 1 in the band at 50 Hz, 0.5 again at 125 Hz
  // and 0 at 150 Hz.
  EXPECT_EQ(Site::SourceTaper(1.0), 0.0);
  EXPECT_EQ(Site::SourceTaper(2.0), 0.0);
  EXPECT_NEAR(Site::SourceTaper(3.5), 0.5, 1e-12);
  EXPECT_EQ(Site::SourceTaper(50.0), 1.0);
  EXPECT_NEAR(Site::SourceTaper(125.0), 0.5, 1e-12);
  EXPECT_EQ(Site::SourceTaper(150.0), 0.0);
}

TEST(RecordSynthesis, EveryLineCarriesTheSitePhaseAndTheLinesAtOneMetreAddUpToTheAmplitude) {
  SiteSettings settings;
  settings.damping = 0.0;
  settings.amplitude = 0.75;
  const Site site = MakeSite(settings);
  const int n = 2048;
  const double rate = 1000.0;
  const std::vector<double> x = {1.0, 4.0};
  // Record holds n samples per receiver, back to back: the receiver at 1 m first, then the one at
  // 4 m.
  std::vector<double> record(2 * n, 0.0);
  RecordSynthesizer synthesizer;
  ASSERT_EQ(synthesizer.Synthesize(site, rate, n, x, record.data()), 0);
  std::vector<double> re1(n), im1(n), re2(n), im2(n);
  ASSERT_EQ(dsp::RealFFT(record.data(), n, re1.data(), im1.data()), 0);
  ASSERT_EQ(dsp::RealFFT(record.data() + n, n, re2.data(), im2.data()), 0);
  double sum = 0.0;  // cosine amplitudes 2 |X[k]| / n
  // A cosine of amplitude A at bin k gives |X[k]| = A n / 2, so 2|X[k]| / n recovers A; bin 0 and
  // bin n/2 are left out of the sum.
  for (int k = 1; k < n / 2; ++k) sum += 2.0 * std::hypot(re1[k], im1[k]) / n;
  EXPECT_NEAR(sum, 0.75, 1e-12);
  for (int k = 5; k < 300; k += 7) {  // 2.4 to 146 Hz
    // The bin frequency is k x rate / n, for example k = 5 gives 5 x 1000 / 2048 = 2.44 Hz.
    const double f = k * rate / n;
    const std::complex<double> h =
        std::complex<double>(re2[k], im2[k]) / std::complex<double>(re1[k], im1[k]);
    const std::complex<double> expected = site.TransferFunction(f, 1.0, 4.0);
    SCOPED_TRACE(f);
    EXPECT_NEAR(std::abs(h - expected), 0.0, 1e-9);
  }
  // A single sample, a zero rate and a receiver at 0 m are each refused with -1.
  EXPECT_EQ(synthesizer.Synthesize(site, rate, 1, x, record.data()), -1);
  EXPECT_EQ(synthesizer.Synthesize(site, 0.0, n, x, record.data()), -1);
  EXPECT_EQ(synthesizer.Synthesize(site, rate, n, {1.0, 0.0}, record.data()), -1);
}

TEST(SiteSettingsText, TheDescriptionReadsBackAndBadSettingsAreRefusedWithAReason) {
  SiteSettings custom;
  custom.layers = {{1.5, 120.0}, {0.0, 380.0}};
  custom.receivers = {1.0, 3.0, 5.0};
  custom.noiseRms = 0.001;
  custom.seed = 77;
  std::vector<std::string> sections;
  std::vector<SettingsEntry> entries;
  std::string message;
  // Lone CR line ends read as LF ones do.
  std::string lone = SiteSettingsText(custom);
  // Every LF becomes CR, so the same text is also read with lone CR line ends; keys, values and
  // line numbers must match the LF reading entry by entry.
  std::replace(lone.begin(), lone.end(), '\n', '\r');
  ASSERT_EQ(ParseSections(lone, sections, entries, message), 0) << message;
  const std::vector<SettingsEntry> fromLone = entries;
  ASSERT_EQ(ParseSections(SiteSettingsText(custom), sections, entries, message), 0) << message;
  ASSERT_EQ(fromLone.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(fromLone[i].key, entries[i].key);
    EXPECT_EQ(fromLone[i].value, entries[i].value);
    EXPECT_EQ(fromLone[i].line, entries[i].line);
  }
  SiteSettings back;
  // Applying each parsed key to default settings must rebuild the custom values; poisson was never
  // set, so it must read back equal to the default.
  for (const SettingsEntry& e : entries) ASSERT_EQ(ApplySiteKey(back, e.key, e.value, message), 0) << message;
  EXPECT_EQ(back.layers.size(), 2u);
  EXPECT_EQ(back.layers[0].thickness, 1.5);
  EXPECT_EQ(back.layers[1].vs, 380.0);
  EXPECT_EQ(back.receivers, custom.receivers);
  EXPECT_EQ(back.noiseRms, 0.001);
  EXPECT_EQ(back.seed, 77u);
  EXPECT_EQ(back.poisson, custom.poisson);

  const struct {
    const char* key;
    const char* value;
  } bad[] = {
      {"layers", "2 150, 4"}, {"model", "spline"}, {"noise", "1,5"}, {"seed", "-3"}, {"colour", "red"}};
  for (const auto& b : bad) {
    SiteSettings s;
    message.clear();
    EXPECT_EQ(ApplySiteKey(s, b.key, b.value, message), -1) << b.key;
    EXPECT_FALSE(message.empty());
  }
  // A key before any section, an unclosed header and a line without = each fail, and the message
  // must begin with "line ".
  for (const char* text : {"key = 1\n", "[site\n", "[site]\nno equals sign\n"}) {
    EXPECT_EQ(ParseSections(text, sections, entries, message), -1) << text;
    EXPECT_EQ(message.rfind("line ", 0), 0u) << message;
  }
  SiteSettings invalid;
  invalid.receivers = {2.0, -1.0};
  Site site;
  // Setup checks the receivers itself, so a negative distance fails there with this exact reason
  // even though no text was parsed.
  EXPECT_EQ(site.Setup(invalid, message), -1);
  EXPECT_EQ(message, "a receiver distance is not positive");
}

}  // namespace
}  // namespace zv::sim
