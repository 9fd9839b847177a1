/*
 * Tests the helpers that build impulse-response windows. BuildIrfWindow fills n samples with a
 * taper that rises between the first two corner times and falls between the last two, or with its
 * mirror in mode 1. CornerIndex rounds a time to a sample index held within -1..n. SetCornerTimes
 * turns the corner velocities into travel times stored on a pair record. WindowAndUnwrapPair
 * applies the windows to a pair's spectra and unwraps the phase inside a line band, where masks
 * act only.
 */
#include "analysis/pair/irf_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zv::analysis {
namespace {

std::vector<double> Window(const std::array<double, 4>& times, double dt, int n, int mode) {
  // The samples are prefilled with -1, so any sample left unwritten fails the 0..1 checks.
  std::vector<double> w(static_cast<std::size_t>(n), -1.0);
  BuildIrfWindow(times, dt, n, mode, w.data());
  return w;
}

TEST(IrfWindow, PassAndComplementShapesFollowTheCornerSamples) {
  // dt 1 ms, corners at samples 4, 8, 20, 28 of 32; ramps of 4 and 8 samples.
  const std::array<double, 4> times = {0.004, 0.008, 0.020, 0.028};
  const std::vector<double> pass = Window(times, 0.001, 32, 0);
  const std::vector<double> complement = Window(times, 0.001, 32, 1);
  struct Case {
    int k;
    double pass;
  };
  // The rise from sample 4 to 8 is a raised cosine, 0.5 * (1 - cos(pi * (k - 4) / 4)): at k 6 this
  // is 0.5, and at k 7 it is 0.5 * (1 + cos(pi / 4)). The fall from 20 to 28 mirrors it, with 0.5
  // at 24.
  for (const Case& c :
       {Case{0, 0.0}, Case{3, 0.0}, Case{4, 0.0}, Case{6, 0.5}, Case{7, 0.5 * (1 + std::cos(M_PI / 4))},
        Case{8, 1.0}, Case{14, 1.0}, Case{20, 1.0}, Case{24, 0.5}, Case{28, 0.0}, Case{31, 0.0}}) {
    SCOPED_TRACE(c.k);
    EXPECT_NEAR(pass[static_cast<std::size_t>(c.k)], c.pass, 1e-15);
  }
  // The complement mode mirrors each ramp, so its window is 1 minus the pass window.
  for (int k = 0; k < 32; ++k)
    EXPECT_NEAR(complement[static_cast<std::size_t>(k)], 1.0 - pass[static_cast<std::size_t>(k)], 1e-15) << k;
}

TEST(IrfWindow, CornersOnOneSampleGiveAOneSampleRamp) {
  // T1 and T2 round to sample 5, T3 and T4 to sample 9: divisors 1, not 0.
  const std::vector<double> w = Window({0.0051, 0.0049, 0.0091, 0.0089}, 0.001, 16, 0);
  // With one-sample ramps, samples 5 through 9 pass and sample 10 onward is 0.
  const std::vector<double> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_DOUBLE_EQ(w[k], expected[k]) << k;
}

TEST(IrfWindow, CornerIndexesStayWithinTheRecordForAnyTime) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double t, dt;
    int index;
  };
  // Times round to the nearest sample, so 0.0104 gives 10 and 0.0105 gives 11. Late, huge or
  // infinite times clamp to n = 64, and negative or NaN times give -1. With dt 0, a positive time
  // gives 64, 0 gives 0, and a negative time gives -1.
  for (const Case& c :
       {Case{0.010, 0.001, 10}, Case{0.0104, 0.001, 10}, Case{0.0105, 0.001, 11}, Case{10.0, 0.001, 64},
        Case{1e300, 1e-300, 64}, Case{-0.5, 0.001, -1}, Case{-1e300, 0.001, -1}, Case{inf, 0.001, 64},
        Case{nan, 0.001, -1}, Case{0.01, 0.0, 64}, Case{0.0, 0.0, 0}, Case{-0.01, 0.0, -1}}) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(CornerIndex(c.t, c.dt, 64), c.index);
  }
  // Whole windows from such corners: every value lies in 0..1.
  for (const std::array<double, 4>& times : std::vector<std::array<double, 4>>{{0.01, 0.02, 5.0, 10.0},
                                                                               {-1.0, -0.5, 0.01, 0.02},
                                                                               {nan, inf, -inf, 1e308},
                                                                               {0.0, 0.0, 0.0, 0.0}}) {
    for (double dt : {0.001, 0.0}) {
      for (int mode : {0, 1}) {
        const std::vector<double> w = Window(times, dt, 64, mode);
        // Since the prefill is -1, this also proves every sample was written.
        for (double v : w) EXPECT_TRUE(v >= 0.0 && v <= 1.0) << v;
      }
    }
  }
  // A band that runs past the last sample ends at it: the fall never starts.
  const std::vector<double> tail = Window({0.01, 0.02, 5.0, 10.0}, 0.001, 64, 0);
  EXPECT_DOUBLE_EQ(tail[63], 1.0);
}

TEST(CornerTimes, VelocitiesBecomeRoundedTravelTimesInTheCurrentUnit) {
  project::IRFVelocitySet v;
  v.BB = {1000.0, 950.0, 110.0, 100.0};
  v.Sm = {2500.0, 2400.0, 35.0, 30.0};
  project::PMeasInfo r;
  r.IrfParam.IRFMODE = 1;
  // A spacing of 10 over 1000 gives BBT1 0.01. Times keep four significant digits: 10 / 950 gives
  // 0.01053, 10 / 110 gives 0.09091, and 10 / 30 gives 0.3333. The record's mode 1 is reset to 0.
  SetCornerTimes(r, 10.0, 0.5, v, 1.0, 0);
  const project::IrfParamSet& p = r.IrfParam;
  EXPECT_EQ(p.IRFMODE, 0);
  EXPECT_DOUBLE_EQ(p.BBT1, 0.01);
  EXPECT_DOUBLE_EQ(p.BBT2, 0.01053);
  EXPECT_DOUBLE_EQ(p.BBT3, 0.09091);
  EXPECT_DOUBLE_EQ(p.BBT4, 0.1);
  EXPECT_DOUBLE_EQ(p.SmT4, 0.3333);
  // Feet: the velocities are divided by 0.3048 before they meet the spacing.
  project::PMeasInfo feet;
  SetCornerTimes(feet, 10.0, 0.5, v, 0.3048, 0);
  // 1000 / 0.3048 is about 3281, and 10 / 3281 gives 0.003048.
  EXPECT_DOUBLE_EQ(feet.IrfParam.BBT1, 0.003048);
  EXPECT_DOUBLE_EQ(feet.IrfParam.BBT4, 0.03048);
}

TEST(CornerTimes, SetTimesStayUnlessForcedAndCoincidingReceiversTakeFractionsOfTheRecord) {
  project::IRFVelocitySet v;
  v.BB = {1000.0, 950.0, 110.0, 100.0};
  v.Sm = {2500.0, 2400.0, 35.0, 30.0};
  project::PMeasInfo r;
  // With mode 1 and times already set, a last argument of 0 keeps them. A last argument of 1
  // recomputes them, for example SmT1 = 10 / 2500 = 0.004, and sets the mode to 0.
  r.IrfParam = {1, 0.0, 0.0, 0.02, 0.03, 0.2, 0.3, 0.01, 0.02, 0.3, 0.4};
  SetCornerTimes(r, 10.0, 0.5, v, 1.0, 0);
  EXPECT_DOUBLE_EQ(r.IrfParam.BBT4, 0.3);
  EXPECT_DOUBLE_EQ(r.IrfParam.SmT1, 0.01);
  EXPECT_EQ(r.IrfParam.IRFMODE, 1);
  SetCornerTimes(r, 10.0, 0.5, v, 1.0, 1);
  EXPECT_DOUBLE_EQ(r.IrfParam.BBT4, 0.1);
  EXPECT_DOUBLE_EQ(r.IrfParam.SmT1, 0.004);
  EXPECT_EQ(r.IrfParam.IRFMODE, 0);

  // A spacing of 0 sets the mode to 1 and puts both sets at 0.4, 0.45, 1 and 1 times the 0.5
  // record.
  SetCornerTimes(r, 0.0, 0.5, v, 1.0, 0);
  const project::IrfParamSet& p = r.IrfParam;
  EXPECT_EQ(p.IRFMODE, 1);
  for (const auto& t :
       {std::array<double, 4>{p.BBT1, p.BBT2, p.BBT3, p.BBT4}, {p.SmT1, p.SmT2, p.SmT3, p.SmT4}}) {
    EXPECT_DOUBLE_EQ(t[0], 0.2);
    EXPECT_DOUBLE_EQ(t[1], 0.225);
    EXPECT_DOUBLE_EQ(t[2], 0.5);
    EXPECT_DOUBLE_EQ(t[3], 0.5);
  }
}

TEST(PairWindows, LinesOutsideTheBandHoldNoDataAndMasksActOnTheBandAlone) {
  // 16 lines of 1 Hz whose band is lines 4..12: a pulse at sample 3 spreads the windowed spectra
  // over every line, and a mask below the band would carry its cycles into it.
  project::PMeasInfo r;
  // Sixteen lines at dt 1/32 give 32 samples; the pulse sits in the impulse response, and the
  // transfer phase falls by 0.5 rad per line inside the band only.
  project::SetupPairMeasArrays(r, 16);
  r.IrRe[3] = 1.0;
  for (int i = 4; i <= 12; ++i) {
    r.TransRe[static_cast<std::size_t>(i)] = std::cos(-0.5 * i);
    r.TransIm[static_cast<std::size_t>(i)] = std::sin(-0.5 * i);
  }
  PairWindowInput in;
  in.lines = 16;
  in.dt = 1.0 / 32.0;
  in.df = 1.0;
  in.spacing = 1.0;
  in.velocities.BB = {1000.0, 950.0, 2.0, 1.0};
  in.velocities.Sm = {1000.0, 950.0, 2.0, 1.0};
  in.firstLine = 4;
  in.lastLine = 12;
  WindowAndUnwrapPair(r, in);
  const std::vector<double> unmasked = r.PhaseOriginal;
  for (int j = 0; j < 32; ++j) {
    // Samples above 16 mirror the lines below, as 32 - j, so both halves of each spectrum are
    // checked against the band.
    const int line = j <= 16 ? j : 32 - j;
    const bool band = line >= 4 && line <= 12;
    SCOPED_TRACE(j);
    EXPECT_EQ(r.SmMag[static_cast<std::size_t>(j)] != 0.0, band);
    EXPECT_EQ(
        r.BBSpecRe[static_cast<std::size_t>(j)] != 0.0 || r.BBSpecIm[static_cast<std::size_t>(j)] != 0.0,
        band);
  }
  // A 3-jump mask over 0..2 Hz lies wholly below the band, so the phase and the flags must stay as
  // they were unmasked.
  const MaskBand below{0.0, 2.0, 3};
  in.masks = std::span<const MaskBand>(&below, 1);
  WindowAndUnwrapPair(r, in);
  EXPECT_EQ(r.PhaseOriginal, unmasked);
  EXPECT_EQ(r.MaskFlag, std::vector<int>(16, 0));
}

}  // namespace
}  // namespace zv::analysis
