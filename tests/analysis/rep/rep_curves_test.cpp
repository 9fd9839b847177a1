/*
 * Checks the averaging of pair dispersion points into one global curve and one array curve per
 * pair, plus the lookup and label helpers. The fixture builds three pairs whose points lie exactly
 * on SiteVelocity, each with its own band and receiver spacing. It also keeps a sites map that
 * RepCurveData's site lambda reads by key and ChA. PerformAveraging takes the settings, the data
 * and two take-all flags. The tests check the returned point count, the curves written into the
 * global and array lists, and the counts written back into the settings.
 */
#include "analysis/rep/rep_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace zv::analysis {
namespace {

/// V(f) = a + b log10 f: a local polynomial in log10 f reproduces it exactly.
double SiteVelocity(double f) {
  // For example, f = 10 gives 300 and f = 100 gives 420.
  return 180.0 + 120.0 * std::log10(f);
}

// The frequency line spacing. It is also the line step handed to each PairSite and the divisor
// behind the line index in the amplitude check.
constexpr double kLineStep = 0.25;

/// Three pairs with points on SiteVelocity over their own bands, their geometry and lines.
class Averaging : public ::testing::Test {
 protected:
  void SetUp() override {
    // (key, chA, chB, fLow, fHigh, locA, locB): the second pair has the smallest spacing. The
    // band edges are placed so that no fitting window holds just one point (such a window
    // takes that point's velocity, not the value at the bin centre).
    AddPair(1, 0, 1, 5.0, 50.0, 2.0, 6.0);
    // The spacings (locB minus locA) are 4, 2 and 8, which fixes the order of the array curves.
    AddPair(1, 1, 2, 10.0, 100.0, 6.0, 8.0);
    AddPair(2, 0, 1, 21.0, 200.0, 4.0, 12.0);
    data.pairs = pairs.get();
    data.global = global.get();
    data.arrays = arrays.get();
    data.projectID = "site";
    // sites.at throws for a pair whose (Key, ChA) was never added, so every pair needs an entry.
    data.site = [this](const project::PMeasInfo& p) { return sites.at({p.Key, p.ChA}); };
    settings = MakeSettings();
  }

  static project::CDispParameterRecord MakeSettings() {
    // SetupCDispParameter fills the shared CDispParameter. A copy is kept and the shared record is
    // reset, so each test works on its own settings.
    project::SetupCDispParameter();
    project::CDispParameterRecord s = *project::CDispParameter;
    project::CDispParameter.reset();
    s.nA = s.nG;  // as the panel copies them
    s.nSpanA = s.nSpanG;
    s.ratioA = s.ratioG;
    return s;
  }

  /// Points on every frequency line (0.25 Hz) from fLow to fHigh, as a measured pair has them.
  void AddPair(int key, int chA, int chB, double fLow, double fHigh, double locA, double locB) {
    // The first pair has (50 - 5) / 0.25 = 180 steps, plus 1, giving 181 points. lround keeps a
    // quotient just below an integer from losing a point.
    const int n = static_cast<int>(std::lround((fHigh - fLow) / kLineStep)) + 1;
    auto p = std::make_unique<project::PMeasInfo>();
    p->Key = key;
    p->ChA = chA;
    p->ChB = chB;
    p->Included = 1;
    p->PolyOrder = 5;
    p->NumDispPoints = n;
    p->SmMag.assign(1024, 0.0);
    // The amplitude at line i is 1 + 0.001 i, so a point's amplitude shows which line it came
    // from.
    for (std::size_t i = 0; i < p->SmMag.size(); ++i) p->SmMag[i] = 1.0 + 0.001 * static_cast<double>(i);
    for (int j = 0; j < n; ++j) {
      const double f = fLow + kLineStep * j;
      p->DispFreq.push_back(f);
      p->DispVel.push_back(SiteVelocity(f));
      p->DispWavelength.push_back(SiteVelocity(f) / f);
    }
    // Source at 0, 1024 spectrum values, and the pair's own two receiver locations.
    sites[{key, chA}] = PairSite{true, 0.0, locA, locB, kLineStep, 1024};
    zv::lists::ListInsertItem(pairs.get(), std::move(p), zv::lists::kEndOfList);
  }

  project::PMeasInfo& Pair(int position) { return *zv::lists::ListGetItem(pairs.get(), position); }
  project::DispCurveRecord& Global() { return *zv::lists::ListGetItem(global.get(), 1); }
  project::DispCurveRecord& Array(int position) { return *zv::lists::ListGetItem(arrays.get(), position); }

  zv::lists::ListHandle<PairList> pairs = zv::lists::ListCreate<PairList>();
  zv::lists::ListHandle<CurveList> global = zv::lists::ListCreate<CurveList>();
  zv::lists::ListHandle<CurveList> arrays = zv::lists::ListCreate<CurveList>();
  std::map<std::pair<int, int>, PairSite> sites;
  RepCurveData data;
  project::CDispParameterRecord settings;
};

TEST_F(Averaging, PointsOnAKnownCurveComeBackInTheGlobalAndEveryArrayCurve) {
  // Straight lines in log10 f: with two coefficients every fit is exact. (Higher orders fit
  // 1, t, t^2, ... over a narrow t range, where the SVD drops the small singular values.)
  settings.polyG = 2;
  for (int p = 1; p <= 3; ++p) Pair(p).PolyOrder = 2;
  // With the third and fourth arguments both 0, neither curve takes raw points, so both are binned
  // and fitted.
  const int n = PerformAveraging(settings, data, 0, 0);
  ASSERT_GT(n, 30);
  const project::DispCurveRecord& g = Global();
  ASSERT_EQ(g.NumPoints, n);
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(g.Vel[i], SiteVelocity(g.Freq[i]), 1e-4);
    EXPECT_NEAR(g.WaveL[i], g.Vel[i] / g.Freq[i], 1e-12);
    if (i > 1) {
      EXPECT_GT(g.WaveL[i], g.WaveL[i - 1]) << "stored by ascending wavelength";
    }
  }
  std::vector<double> grid;
  for (int i = n; i >= 1; --i) grid.push_back(g.Freq[i]);  // ascending frequency

  ASSERT_EQ(zv::lists::ListNumItems(arrays.get()), 3);
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const project::DispCurveRecord& a = Array(k);
    ASSERT_EQ(a.NumPoints, n) << "one entry per global point";
    int valued = 0, empty = 0;
    for (int i = 1; i <= n; ++i) {
      // Array curves hold the global grid in ascending frequency, the reverse of the global order.
      EXPECT_DOUBLE_EQ(a.Freq[i], grid[static_cast<std::size_t>(i - 1)]);
      if (a.Vel[i] > 0.0) {
        ++valued;
        EXPECT_NEAR(a.Vel[i], SiteVelocity(a.Freq[i]), 1e-4);
        EXPECT_NEAR(a.WaveL[i], a.Vel[i] / a.Freq[i], 1e-12);
        EXPECT_GT(a.Amp[i], 0.0);
      } else {
        // A grid point outside the pair's band is left empty, with every value zero.
        ++empty;
        EXPECT_EQ(a.WaveL[i], 0.0);
        EXPECT_EQ(a.VelSD[i], 0.0);
        EXPECT_EQ(a.Amp[i], 0.0);
      }
    }
    EXPECT_GT(valued, 5);
    EXPECT_GT(empty, 0) << "no pair covers the whole band";
  }
  // New array curves are appended by ascending spacing: 2 (pair 2), 4 (pair 1), 8 (pair 3).
  EXPECT_EQ(Array(1).Chan1, 1);
  EXPECT_EQ(Array(1).Key, 1);
  EXPECT_EQ(Array(2).Chan1, 0);
  EXPECT_EQ(Array(2).Key, 1);
  EXPECT_EQ(Array(3).Key, 2);
}

TEST_F(Averaging, GlobalTakeAllKeepsEveryPositiveRawPointAndTheArraysGrowToTheLongerGrid) {
  Pair(1).DispVel[3] = -5.0;  // left out of the global curve
  settings.nG = 5;            // fewer than the raw points, for both curves
  settings.nA = 5;
  // The third argument 1 makes the global curve take raw points, and the arrays are then sized to
  // it.
  const int n = PerformAveraging(settings, data, 1, 0);
  const int raw = Pair(1).NumDispPoints + Pair(2).NumDispPoints + Pair(3).NumDispPoints;
  // Here that is 181 + 361 + 717 = 1259, with the negative point counted.
  EXPECT_EQ(settings.nG, raw) << "the raw count, which the panel shows next time";
  // This is one less than raw, because the negative velocity is dropped.
  ASSERT_EQ(n, raw - 1);
  const project::DispCurveRecord& g = Global();
  for (int i = 1; i <= n; ++i) {
    // Raw points are not averaged, so they carry no spread.
    EXPECT_EQ(g.VelSD[i], 0.0);
    if (i > 1) {
      // The order is non-decreasing rather than strictly increasing, since raw points from several
      // pairs may repeat a wavelength.
      EXPECT_GE(g.WaveL[i], g.WaveL[i - 1]);
    }
  }
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Array(k).NumPoints, n);
    // The velocity storage has grown to hold n points, far past the nA of 5.
    EXPECT_GE(Array(k).Vel.hi(), n);
  }
}

TEST_F(Averaging, ArrayTakeAllKeepsEachPairsRawPointsInTheirOwnOrder) {
  settings.nG = 5;
  PerformAveraging(settings, data, 0, 1);
  // 717, taken from pair 3, the largest of the three counts.
  EXPECT_EQ(settings.nA, Pair(3).NumDispPoints) << "the largest pair point count";
  // pair 1 (spacing 4) is the second array curve
  const project::DispCurveRecord& a = Array(2);
  const project::PMeasInfo& p = Pair(1);
  ASSERT_EQ(a.NumPoints, p.NumDispPoints);
  // For example, f = 5.0 sits on line trunc(20.5) = 20, which gives amplitude 1.020.
  for (int j = 0; j < p.NumDispPoints; ++j) {
    EXPECT_EQ(a.Freq[j + 1], p.DispFreq[j]);
    EXPECT_EQ(a.Vel[j + 1], p.DispVel[j]);
    EXPECT_EQ(a.VelSD[j + 1], 0.0);
    EXPECT_EQ(a.AmpSD[j + 1], 0.0);
    // SmMag of the point's own line trunc(f / 0.25 + 0.5)
    EXPECT_DOUBLE_EQ(a.Amp[j + 1], 1.0 + 0.001 * std::trunc(p.DispFreq[j] / 0.25 + 0.5));
  }
}

TEST_F(Averaging, TheWavelengthDomainBinsTheGlobalCurveInWavelengthAndTheArraysInFrequency) {
  settings.domain = 0;
  settings.ratioG = settings.ratioA = 1.0;  // equal bins: centres at known wavelengths
  settings.nG = settings.nA = 20;
  double fMin, fMax, wlMin, wlMax;
  GetMinMaxDisp(pairs.get(), fMin, fMax, wlMin, wlMax);
  const int n = PerformAveraging(settings, data, 0, 0);
  ASSERT_GT(n, 5);
  // This is the bin width for 20 equal wavelength bins. Each global point must sit at wlMin + (k +
  // 0.5) step.
  const double step = (wlMax - wlMin) / 20;
  for (int i = 1; i <= Global().NumPoints; ++i) {
    const double bin = (Global().WaveL[i] - wlMin) / step - 0.5;
    EXPECT_NEAR(bin, std::round(bin), 1e-9) << "a wavelength bin centre";
    EXPECT_NEAR(Global().Freq[i], Global().Vel[i] / Global().WaveL[i], 1e-12);
  }
  // Array curves stay in frequency: their grid is the global curve's frequencies reversed.
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= n; ++i) EXPECT_DOUBLE_EQ(Array(k).Freq[i], Global().Freq[n + 1 - i]);
}

TEST_F(Averaging, EqualSpacingsComeOutInHeapsortOrder) {
  // spacings 2, 1, 2 at positions 1, 2, 3 come out as positions 2, 3, 1
  sites[{1, 0}] = PairSite{true, 0.0, 0.0, 2.0, 0.25, 1024};
  sites[{1, 1}] = PairSite{true, 0.0, 0.0, 1.0, 0.25, 1024};
  sites[{2, 0}] = PairSite{true, 0.0, 0.0, 2.0, 0.25, 1024};
  std::vector<double> pos, chA, chB, spacing;
  // The outputs are 1-based, with a 0.0 placeholder at index 0. Heapsort is not stable, so the two
  // spacings of 2 come out as position 3 before position 1.
  ASSERT_EQ(SearchChannels(data, pos, chA, chB, spacing), 3);
  EXPECT_EQ(pos, (std::vector<double>{0.0, 2.0, 3.0, 1.0}));
  EXPECT_EQ(spacing, (std::vector<double>{0.0, 1.0, 2.0, 2.0}));
}

TEST_F(Averaging, PairsWithoutSetUpOrExcludedGetNoNewCurveAndAnExcludedPairKeepsItsOld) {
  PerformAveraging(settings, data, 0, 0);
  // base() + 1 skips index 0 of the 1-based curve storage.
  const std::vector<double> before(Array(2).Vel.base() + 1, Array(2).Vel.base() + 1 + Array(2).NumPoints);
  Pair(1).Included = 0;                         // its curve (second) stays as it was
  sites[{1, 1}].hasSetup = false;               // pair 2 counts as having no set-up
  // Doubling pair 3's frequencies moves its band edges, so the new grid differs from the first
  // run's.
  for (double& f : Pair(3).DispFreq) f *= 2.0;  // pair 3 moves, so the grid changes
  PerformAveraging(settings, data, 0, 0);
  // No curve is added or removed by the second run.
  EXPECT_EQ(zv::lists::ListNumItems(arrays.get()), 3);
  const std::vector<double> after(Array(2).Vel.base() + 1, Array(2).Vel.base() + 1 + Array(2).NumPoints);
  EXPECT_EQ(after, before);
}

TEST_F(Averaging, NoIncludedPointLeavesEveryCurveAsItWas) {
  PerformAveraging(settings, data, 0, 0);
  const int n = Global().NumPoints;
  for (int p = 1; p <= 3; ++p) Pair(p).Included = 0;
  // It returns 0 points and writes nothing, so the global curve keeps the count n from the first
  // run.
  EXPECT_EQ(PerformAveraging(settings, data, 0, 0), 0);
  EXPECT_EQ(Global().NumPoints, n);
  EXPECT_EQ(zv::lists::ListNumItems(arrays.get()), 3);
}

TEST_F(Averaging, PointsThatAreNotFiniteTakeNoPart) {
  Pair(1).DispVel[0] = std::nan("");
  Pair(2).DispFreq[0] = INFINITY;
  double fMin, fMax, wlMin, wlMax;
  GetMinMaxDisp(pairs.get(), fMin, fMax, wlMin, wlMax);
  // The infinite frequency must not become the maximum.
  EXPECT_TRUE(std::isfinite(fMax));
  const int n = PerformAveraging(settings, data, 1, 0);
  // Take-all keeps all raw points except the two that are not finite.
  EXPECT_EQ(n, Pair(1).NumDispPoints + Pair(2).NumDispPoints + Pair(3).NumDispPoints - 2);
  for (int i = 1; i <= n; ++i) EXPECT_TRUE(std::isfinite(Global().Vel[i]));
}

TEST(CurveLookups, IncludedPairsAndArrayCurvesAreFoundByKeyAndChannels) {
  auto pairs = zv::lists::ListCreate<PairList>();
  for (int included : {0, 1}) {
    auto p = std::make_unique<project::PMeasInfo>();
    p->Key = 3;
    p->ChA = 0;
    p->ChB = 1;
    p->Included = included;
    zv::lists::ListInsertItem(pairs.get(), std::move(p), zv::lists::kEndOfList);
  }
  project::PMeasInfo* found = nullptr;
  // The match needs key 3 with the channels in stored order. found points at the second, included
  // record, not at the excluded first one.
  EXPECT_EQ(CheckifIncluded(pairs.get(), 3, 0, 1, found), 1);
  EXPECT_EQ(found, zv::lists::ListGetItem(pairs.get(), 2));
  // Swapped channels do not match.
  EXPECT_EQ(CheckifIncluded(pairs.get(), 3, 1, 0, found), 0);

  auto arrays = zv::lists::ListCreate<CurveList>();
  project::DispCurveRecord* curve = nullptr;
  // An empty list gives -1 and sets curve to null.
  EXPECT_EQ(GetADispFromKey(arrays.get(), 3, 0, 1, curve), -1);
  EXPECT_EQ(curve, nullptr);
  zv::lists::ListInsertItem(arrays.get(), project::AllocateADispArray(3, 0, 2, 1), zv::lists::kEndOfList);
  zv::lists::ListInsertItem(arrays.get(), project::AllocateADispArray(3, 0, 1, 1), zv::lists::kEndOfList);
  // The 1-based position of the match is returned, here the second record.
  EXPECT_EQ(GetADispFromKey(arrays.get(), 3, 0, 1, curve), 2);
  EXPECT_EQ(GetADispFromKey(arrays.get(), 4, 0, 1, curve), -1);
  EXPECT_EQ(curve, zv::lists::ListGetItem(arrays.get(), 2)) << "the last record looked at";
}

TEST(CurveLabels, ALabelSplitsIntoMeasurementIDAndZeroBasedChannels) {
  const struct {
    const char* label;
    int result;
    int chA;
    int chB;
    const char* meas;
  } cases[] = {
      {"meas1[2:3]", 0, 1, 2, "meas1"}, {"m [ 12:7]", 0, 11, 6, "m "}, {"a[b[1:2]", 0, 0, 1, "a[b"},
      {"plain", -1, 99, 99, "plain"},   {"cut[", -1, 99, 99, "cut"},   {"x[4]", 0, 3, -1, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    int a = 99, b = 99;
    std::string meas;
    // Channels in the label are 1-based and come back 0-based. The ID is the text before the last
    // '[', with spaces kept. With no '[', or nothing after it, the result is -1 and the channels
    // are untouched. A single number gives chB -1.
    EXPECT_EQ(RetrieveChnlInfo(c.label, a, b, meas), c.result);
    EXPECT_EQ(a, c.chA);
    EXPECT_EQ(b, c.chB);
    EXPECT_EQ(meas, c.meas);
  }
  const std::string longID(400, 'x');
  int a = 0, b = 0;
  std::string meas;
  EXPECT_EQ(RetrieveChnlInfo(longID + "[10:20]", a, b, meas), 0);
  EXPECT_EQ(meas, longID) << "labels of any length";
  // 20 becomes 19 after the shift from 1-based to 0-based.
  EXPECT_EQ(b, 19);
}

}  // namespace
}  // namespace zv::analysis
