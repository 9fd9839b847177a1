/*
 * Averages the pair records' dispersion points into representative curves. PerformAveraging takes
 * the frequency and wavelength ranges from GetMinMaxDisp. AverageDispG then bins every included
 * point into the single global curve and returns its ascending frequencies as a grid, and
 * AverageDisp bins each pair with a set-up on that grid into its own array curve. Pairs are
 * selected through ForEachCountedPair and measurement data comes through the data.site lookup.
 * Gathering vectors keep a dummy entry at index 0 to match the 1-based binning and sort routines.
 * The global list is rebuilt on each run, while array curves are found again by key and channels
 * and overwritten.
 */
#include "analysis/rep/rep_curves.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "analysis/lsq/binning.h"
#include "analysis/lsq/index_sort.h"
#include "project/text_format.h"

using zv::project::ADisp;
using zv::project::CDispParameterRecord;
using zv::project::DispCurveRecord;
using zv::project::GDisp;
using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

bool Finite(double a, double b) {
  return std::isfinite(a) && std::isfinite(b);
}

/// atoi: leading blanks, an optional sign, then digits; 0 when there are none.
int ReadInt(std::string_view text) {
  // Only spaces and tabs are skipped, and a '+' is stepped over by hand because from_chars accepts
  // '-' but not '+'. Trailing text ends the read, and an out-of-range number gives 0. Example: "
  // +3]" reads 3.
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  int value = 0;
  const char* first = text.data() + i;
  const auto result = std::from_chars(first, text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

/// The included pairs with usable points, in list order.
template <class F>
void ForEachCountedPair(const PairList* pairs, F&& f) {
  const int count = zv::lists::ListNumItems(pairs);
  for (int position = 1; position <= count; ++position) {
    PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair != nullptr && pair->Included == 1 && UsablePointCount(*pair) > 0) f(*pair, position);
  }
}

/// Every curve array grown to at least `capacity` entries (contents dropped when grown).
void EnsureCapacity(DispCurveRecord& curve, int capacity) {
  if (curve.Freq.hi() >= capacity && curve.Vel.hi() >= capacity && curve.WaveL.hi() >= capacity &&
      curve.Amp.hi() >= capacity && curve.VelSD.hi() >= capacity && curve.AmpSD.hi() >= capacity)
    return;
  const int points = curve.NumPoints;
  AllocateDispArrays(curve, capacity);
  // The point count is carried across the reallocation; callers set it again after filling.
  curve.NumPoints = points;
}

/// The amplitude of a point: SmMag of the point's own frequency line, -1 (ignored by the
/// binning) when the line lies outside the measurement's band or the record's array.
double PointAmplitude(const PMeasInfo& pair, const PairSite& site, double f) {
  if (!(site.df > 0.0) || !std::isfinite(f)) return -1.0;
  const double line = std::trunc(f / site.df + 0.5);
  if (!(line >= site.firstLine) || line >= site.lines || line >= static_cast<double>(pair.SmMag.size()))
    return -1.0;
  return pair.SmMag[static_cast<std::size_t>(line)];
}

PairSite SiteOf(const RepCurveData& data, const PMeasInfo& pair) {
  return data.site ? data.site(pair) : PairSite{};
}

}  // namespace

int UsablePointCount(const PMeasInfo& pair) {
  // Each point needs all three arrays, so the shortest one bounds the count; a negative
  // NumDispPoints gives 0.
  const std::size_t held = std::min({pair.DispVel.size(), pair.DispFreq.size(), pair.DispWavelength.size()});
  return std::clamp(pair.NumDispPoints, 0, static_cast<int>(held));
}

int CheckifIncluded(const PairList* pairs, int key, int chA, int chB, PMeasInfo*& record) {
  const int count = zv::lists::ListNumItems(pairs);
  for (int position = 1; position <= count; ++position) {
    PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    // Only an exact match on key and both channels with Included equal to 1 counts, and later
    // duplicates are never reached.
    if (pair != nullptr && pair->Key == key && pair->ChA == chA && pair->ChB == chB && pair->Included == 1) {
      record = pair;
      return 1;
    }
  }
  return 0;
}

int GetADispFromKey(const CurveList* arrays, int key, int chA, int chB, DispCurveRecord*& record) {
  const int count = zv::lists::ListNumItems(arrays);
  for (int position = 1; position <= count; ++position) {
    DispCurveRecord* curve = zv::lists::ListGetItem(arrays, position);
    if (curve == nullptr) continue;
    // Assigned before the match test, which is why a miss leaves the last non-null record behind.
    record = curve;
    if (curve->Key == key && curve->Chan1 == chA && curve->Chan2 == chB) return position;
  }
  return -1;
}

int RetrieveChnlInfo(const std::string& label, int& chA, int& chB, std::string& measIDText) {
  // The channels are the label's last bracket: a measurement ID may hold brackets itself.
  const std::size_t open = label.rfind('[');
  // With no '[' present, substr(0, npos) makes the whole label the ID before -1 is returned.
  measIDText = label.substr(0, open);
  if (open == std::string::npos || open + 1 >= label.size()) return -1;
  const std::string_view rest = std::string_view(label).substr(open + 1);
  const std::size_t colon = rest.find(':');
  const std::string_view first = rest.substr(0, colon);
  std::string_view second;
  if (colon != std::string_view::npos) {
    second = rest.substr(colon + 1);
    second = second.substr(0, second.find(']'));
  }
  chA = ReadInt(first) - 1;
  chB = ReadInt(second) - 1;
  return 0;
}

void GetMinMaxDisp(const PairList* pairs, double& fMin, double& fMax, double& wlMin, double& wlMax) {
  fMin = 1e10;
  wlMin = 1e10;
  fMax = -1.0;
  wlMax = -1.0;
  ForEachCountedPair(pairs, [&](const PMeasInfo& pair, int) {
    const int n = UsablePointCount(pair);
    for (int j = 0; j < n; ++j) {
      const double v = pair.DispVel[j], f = pair.DispFreq[j], wl = pair.DispWavelength[j];
      if (!(v > 0.0) || !std::isfinite(v) || !Finite(f, wl)) continue;
      fMin = std::min(fMin, f);
      fMax = std::max(fMax, f);
      wlMin = std::min(wlMin, wl);
      wlMax = std::max(wlMax, wl);
    }
  });
}

int SearchChannels(const RepCurveData& data, std::vector<double>& pos, std::vector<double>& chA,
                   std::vector<double>& chB, std::vector<double>& spacing) {
  // Each vector starts with one placeholder at index 0, so the pairs occupy 1..n.
  pos.assign(1, 0.0);
  chA.assign(1, 0.0);
  chB.assign(1, 0.0);
  spacing.assign(1, 0.0);
  ForEachCountedPair(data.pairs, [&](const PMeasInfo& pair, int position) {
    const PairSite site = SiteOf(data, pair);
    if (!site.hasSetup) return;
    pos.push_back(position);
    chA.push_back(pair.ChA);
    chB.push_back(pair.ChB);
    spacing.push_back(site.locB - site.locA);
  });
  const int n = static_cast<int>(pos.size()) - 1;
  // spacing is the sort key; pos, chA and chB are permuted with it, so each index still describes
  // one pair.
  sort3(n, spacing.data(), pos.data(), chA.data(), chB.data(), 1);
  return n;
}

GDisp& InitGlobalCDisp(RepCurveData& data, int nG) {
  // Clearing first leaves the new curve as the only global curve.
  if (data.global != nullptr) data.global->Clear();
  auto record = project::MakeGlobalDisp(data.projectID, nG);
  GDisp& curve = *record;
  zv::lists::ListInsertItem(data.global, std::move(record), zv::lists::kEndOfList);
  return curve;
}

ADisp& InitArrayCDisp(RepCurveData& data, int chA, int chB, int key, int nA) {
  DispCurveRecord* found = nullptr;
  // Positions are 1-based, so > 0 means found. A found curve keeps its old size, which
  // EnsureCapacity grows later when needed.
  if (GetADispFromKey(data.arrays, key, chA, chB, found) > 0) return *found;
  auto record = project::AllocateADispArray(key, chA, chB, nA);
  ADisp& curve = *record;
  zv::lists::ListInsertItem(data.arrays, std::move(record), zv::lists::kEndOfList);
  return curve;
}

int AverageDispG(CDispParameterRecord& settings, RepCurveData& data, double xMin, double xMax, int takeAll,
                 std::vector<double>& gridOut) {
  const bool byFrequency = settings.domain == 1;
  std::vector<double> x(1, 0.0), y(1, 0.0);
  ForEachCountedPair(data.pairs, [&](const PMeasInfo& pair, int) {
    const int n = UsablePointCount(pair);
    for (int j = 0; j < n; ++j) {
      const double xv = byFrequency ? pair.DispFreq[j] : pair.DispWavelength[j];
      if (!Finite(xv, pair.DispVel[j])) continue;
      x.push_back(xv);
      y.push_back(pair.DispVel[j]);
    }
  });
  const int nPts = static_cast<int>(x.size()) - 1;
  if (nPts <= 0) return 0;
  // takeAll writes the raw point count back into settings.nG, and that value stays with the
  // caller.
  if (takeAll == 1) settings.nG = nPts;
  const int nBins = takeAll == 1 ? nPts : std::max(settings.nG, 0);

  std::vector<double> binX(static_cast<std::size_t>(nBins) + 1, 0.0), binV(binX.size(), 0.0),
      binSD(binX.size(), 0.0);
  if (takeAll == 1) {
    // The copy includes the placeholder at index 0, so raw point j lands in bin j; binSD stays 0.
    std::copy(x.begin(), x.end(), binX.begin());
    std::copy(y.begin(), y.end(), binV.begin());
  } else if (byFrequency) {
    CompactDsp_f(binX.data(), binV.data(), binSD.data(), xMin, xMax, nBins, settings.nSpanG, settings.polyG,
                 nPts, x.data(), y.data(), 1, settings.ratioG, nullptr);
  } else {
    CompactDsp_w(binX.data(), binV.data(), binSD.data(), xMin, xMax, nBins, settings.nSpanG, settings.polyG,
                 nPts, x.data(), y.data(), settings.ratioG);
  }

  // Sized to hold every bin, so each kept bin fits.
  GDisp& curve = InitGlobalCDisp(data, std::max(settings.nG, nBins));
  int n = 0;
  for (int i = 1; i <= nBins; ++i) {
    const double v = binV[i];
    // Bins without a positive finite velocity, or with a non-positive x, are dropped, so n can be
    // below nBins.
    if (!(v > 0.0) || !std::isfinite(v) || !(binX[i] > 0.0)) continue;
    ++n;
    curve.Vel[n] = v;
    curve.VelSD[n] = binSD[i];
    // In the wavelength domain, frequency is velocity over wavelength: v = 300 with a wavelength
    // of 30 gives 10 Hz.
    curve.Freq[n] = byFrequency ? binX[i] : v / binX[i];
    curve.WaveL[n] = byFrequency ? v / binX[i] : binX[i];
  }
  curve.NumPoints = n;
  // Sorting by frequency first fills the grid in ascending frequency. The second sort leaves the
  // stored curve ordered by wavelength, which need not be the reverse of the frequency order
  // because velocity varies from point to point.
  sort3(n, curve.Freq.base(), curve.Vel.base(), curve.WaveL.base(), curve.VelSD.base(), 1);
  gridOut.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) gridOut[i] = curve.Freq[i];
  sort3(n, curve.WaveL.base(), curve.Vel.base(), curve.Freq.base(), curve.VelSD.base(), 1);
  return n;
}

void AverageDisp(CDispParameterRecord& settings, RepCurveData& data, int nBins, double fMin, double fMax,
                 int takeAll, const std::vector<double>& grid) {
  int maxN = 0;
  ForEachCountedPair(data.pairs,
                     [&](const PMeasInfo& pair, int) { maxN = std::max(maxN, UsablePointCount(pair)); });
  // When no included pair has points, existing array curves stay untouched.
  if (maxN == 0) return;
  std::vector<double> pos, chA, chB, spacing;
  const int count = SearchChannels(data, pos, chA, chB, spacing);
  if (takeAll == 1) settings.nA = maxN;
  // Clamping keeps every grid[i] read inside the grid that AverageDispG produced.
  nBins = std::clamp(nBins, 0, static_cast<int>(grid.size()) - 1);

  for (int k = 1; k <= count; ++k) {
    PMeasInfo* pair = zv::lists::ListGetItem(data.pairs, static_cast<int>(pos[k]));
    if (pair == nullptr) continue;
    const PairSite site = SiteOf(data, *pair);
    ADisp& curve = InitArrayCDisp(data, pair->ChA, pair->ChB, pair->Key, settings.nA);
    const int nData = UsablePointCount(*pair);
    std::vector<double> x(1, 0.0), v(1, 0.0), amp(1, 0.0);
    for (int j = 0; j < nData; ++j) {
      if (!Finite(pair->DispFreq[j], pair->DispVel[j])) continue;
      x.push_back(pair->DispFreq[j]);
      v.push_back(pair->DispVel[j]);
      // -1 marks a point outside the band; the takeAll branch stores it as 0.
      amp.push_back(PointAmplitude(*pair, site, pair->DispFreq[j]));
    }
    const int nPts = static_cast<int>(x.size()) - 1;

    if (takeAll == 1) {
      EnsureCapacity(curve, nPts);
      int n = 0;
      for (int j = 1; j <= nPts; ++j) {
        // Negative velocities are left out, so n can fall below nPts.
        if (!(v[j] >= 0.0)) continue;
        ++n;
        curve.Freq[n] = x[j];
        curve.Vel[n] = v[j];
        curve.Amp[n] = std::max(amp[j], 0.0);
        curve.VelSD[n] = 0.0;
        curve.AmpSD[n] = 0.0;
        curve.WaveL[n] = x[j] != 0.0 ? v[j] / x[j] : 0.0;
      }
      curve.NumPoints = n;
    } else {
      std::vector<double> binX(static_cast<std::size_t>(nBins) + 1, 0.0), binV(binX.size(), 0.0),
          binSD(binX.size(), 0.0), binA(binX.size(), 0.0), binASD(binX.size(), 0.0);
      // Velocity and amplitude are binned by identical calls on the same grid, so their bins line
      // up.
      CompactDsp_f(binX.data(), binV.data(), binSD.data(), fMin, fMax, nBins, settings.nSpanA,
                   pair->PolyOrder, nPts, x.data(), v.data(), 2, settings.ratioA, grid.data());
      CompactDsp_f(binX.data(), binA.data(), binASD.data(), fMin, fMax, nBins, settings.nSpanA,
                   pair->PolyOrder, nPts, x.data(), amp.data(), 2, settings.ratioA, grid.data());
      EnsureCapacity(curve, nBins);
      for (int i = 1; i <= nBins; ++i) {
        const double f = grid[i];
        // An empty bin keeps its grid frequency but zeros every other field, so each array curve
        // has exactly nBins entries aligned with the global grid.
        const bool valued = binV[i] > 0.0 && std::isfinite(binV[i]);
        curve.Freq[i] = f;
        curve.Vel[i] = valued ? binV[i] : 0.0;
        curve.VelSD[i] = valued ? binSD[i] : 0.0;
        curve.Amp[i] = valued ? binA[i] : 0.0;
        curve.AmpSD[i] = valued ? binASD[i] : 0.0;
        curve.WaveL[i] = valued && f != 0.0 ? binV[i] / f : 0.0;
      }
      curve.NumPoints = nBins;
    }
    curve.Chan1 = pair->ChA;
    curve.Chan2 = pair->ChB;
  }
}

std::string RepCurveSettingsFault(const CDispParameterRecord& c) {
  using zv::project::Printf;
  if (c.nG < 2 || c.nG > kMaxRepCurvePoints)
    return Printf("The number of points must lie in 2..%d.", kMaxRepCurvePoints);
  if (c.nSpanG < 1 || c.nSpanG > 1000) return "The span divisor must lie in 1..1000.";
  if (c.polyG < 1 || c.polyG > 10 || c.pairPolyOrder < 1 || c.pairPolyOrder > 10)
    return "The polynomial orders must lie in 1..10.";
  // An exact -1 selects logarithmic bins and skips the ratio range check.
  if (c.ratioG == -1.0) return {};
  // The geometric bins need r^nG: both it and its inverse stay well within the doubles.
  constexpr double kLeast = 0.5, kMost = 2.0, kLargestPower = 300.0;
  // Example: nG = 1000 gives bounds from 10^-0.3 ≈ 0.501 to 10^0.3 ≈ 1.995; for nG = 100 the
  // bounds 0.5 and 2 apply.
  const double lo = std::max(kLeast, std::pow(10.0, -kLargestPower / c.nG));
  const double hi = std::min(kMost, std::pow(10.0, kLargestPower / c.nG));
  if (std::isfinite(c.ratioG) && c.ratioG >= lo && c.ratioG <= hi) return {};
  return Printf(
      "The increment ratio must be -1 (logarithmic steps) or lie between %.4g and %.4g with %d points.", lo,
      hi, c.nG);
}

int PerformAveraging(CDispParameterRecord& settings, RepCurveData& data, int takeAllGlobal,
                     int takeAllArray) {
  double fMin = 0.0, fMax = 0.0, wlMin = 0.0, wlMax = 0.0;
  GetMinMaxDisp(data.pairs, fMin, fMax, wlMin, wlMax);
  std::vector<double> grid;
  // The global pass uses the frequency range for domain 1 and the wavelength range otherwise; the
  // array pass always bins in frequency.
  const int n = settings.domain == 1 ? AverageDispG(settings, data, fMin, fMax, takeAllGlobal, grid)
                                     : AverageDispG(settings, data, wlMin, wlMax, takeAllGlobal, grid);
  if (n <= 0) return 0;
  // The global point count becomes the array bin count, matching grid[1..n].
  AverageDisp(settings, data, n, fMin, fMax, takeAllArray, grid);
  return n;
}

}  // namespace zv::analysis
