/*
 * Reduces scattered points to one value per bin. BinAt gives each bin's edges, centre and wider
 * fitting window for equal, logarithmic, geometric or given-centre spacing. CompactDsp walks the
 * bins: the nonnegative points inside a bin give its mean and SD, and the window's points with
 * positive x, taken in log10 x, feed a polynomial that FitAt fits through svdfit and evaluates at
 * the log of the centre. The two exported functions differ only in the spacings they allow and in
 * whether a lone window point counts as a value.
 */
#include "analysis/lsq/binning.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/lsq/least_squares.h"
#include "numerics/range.h"

namespace zv::analysis {
namespace {

// Floor of a bin's standard deviation, as a fraction of the mean of its values.
constexpr double kMinRelativeSd = 0.05;

// A window [lo, hi) that overhangs [rangeLo, rangeHi) at one end is lengthened at the other.
void StretchWindow(double& lo, double& hi, double rangeLo, double rangeHi) {
  // With range 0..10 and window -2..3, hi moves to 5 and lo stays -2, so the window keeps its
  // overhang but covers 5 units of the range.
  if (lo < rangeLo) hi += rangeLo - lo;
  if (hi > rangeHi) lo -= hi - rangeHi;
}

// Value at tc of the polynomial with ma = min(t.size(), polyOrder) coefficients fitted to (t, v).
double FitAt(const std::vector<double>& t, const std::vector<double>& v, int polyOrder, double tc) {
  const int n = static_cast<int>(t.size());
  // polyOrder counts coefficients, so 3 fits a quadratic; with fewer points than that, the fit
  // uses one coefficient per point.
  const int ma = std::min(n, polyOrder);
  if (ma < 1) return 0.0;
  numerics::DVector xs = numerics::dvector(1, n);
  numerics::DVector ys = numerics::dvector(1, n);
  numerics::DVector sig = numerics::dvector(1, n);
  // Unit sigmas make the fit unweighted; the copies move the 0-based points into 1-based slots.
  for (int i = 1; i <= n; ++i) {
    xs[i] = t[i - 1];
    ys[i] = v[i - 1];
    sig[i] = 1.0;
  }
  numerics::DVector a = numerics::dvector(1, ma);
  numerics::DVector u = numerics::dvector(1, static_cast<long>(n) * ma);
  numerics::DVector vm = numerics::dvector(1, static_cast<long>(ma) * ma);
  numerics::DVector w = numerics::dvector(1, ma);
  svdfit(xs.base(), ys.base(), sig.base(), n, a.base(), ma, u.base(), vm.base(), w.base());
  double value = 0.0;
  double power = 1.0;
  for (int j = 1; j <= ma; ++j, power *= tc) value += a[j] * power;
  return value;
}

int CompactDsp(double* binX, double* binV, double* binSD, const BinSpacing& spacing, int polyOrder, int nData,
               const double* x, const double* y, bool singlePointCounts) {
  if (spacing.nSpan < 1) return -1;
  int valued = 0;
  std::vector<double> t;
  std::vector<double> v;
  for (int i = 1; i <= spacing.nBins; ++i) {
    const BinGeometry bin = BinAt(spacing, i);
    int nBin = 0;
    double sum = 0.0;
    double sumSq = 0.0;
    t.clear();
    v.clear();
    for (int j = 1; j <= nData; ++j) {
      // A negative y excludes the point from both the bin statistics and the fit.
      if (y[j] < 0.0) continue;
      // Bins are half-open, so with equal spacing a point at exactly xMax falls in no bin.
      if (bin.lo <= x[j] && x[j] < bin.hi) {
        ++nBin;
        sum += y[j];
        sumSq += y[j] * y[j];
      }
      // The positive-x test keeps log10 defined; the window can reach past the bin, so one point
      // may feed several fits.
      if (bin.windowLo <= x[j] && x[j] < bin.windowHi && x[j] > 0.0) {
        t.push_back(std::log10(x[j]));
        v.push_back(y[j]);
      }
    }
    // The outputs are reset for each bin, so a bin that gets no value reads 0 with SD 0.
    binX[i] = bin.centre;
    binV[i] = 0.0;
    binSD[i] = 0.0;
    if (t.empty()) continue;
    if (t.size() == 1) {
      if (singlePointCounts) {
        binV[i] = v[0];
        ++valued;
      }
      continue;
    }
    const double tMin = *std::min_element(t.begin(), t.end());
    const double tMax = *std::max_element(t.begin(), t.end());
    const double tc = std::log10(bin.centre);
    // Fit only where the bin holds a point and the window's points surround the centre.
    if (nBin < 1 || !(tMin <= tc && tc < tMax) || polyOrder < 1) continue;
    binV[i] = FitAt(t, v, polyOrder, tc);
    const double mean = sum / nBin;
    double sd = std::sqrt(std::fabs(sumSq / nBin - mean * mean));
    // A mean of 200 with an SD of 4 has its SD raised to 10.
    if (sd < kMinRelativeSd * mean) sd = kMinRelativeSd * mean;
    binSD[i] = sd;
    ++valued;
  }
  return valued;
}

}  // namespace

BinGeometry BinAt(const BinSpacing& s, int i) {
  BinGeometry g;
  const int n = s.nBins;
  const int span = std::max(s.nSpan, 1);
  if (s.centres != nullptr) {
    g.centre = s.centres[i];
    g.lo = i == 1 ? s.xMin : (s.centres[i - 1] + s.centres[i]) / 2.0;
    g.hi = i == n ? s.xMax : (s.centres[i] + s.centres[i + 1]) / 2.0;
  } else if (s.ratio == -1.0) {
    // Everything in log10 x, turned back at the end.
    const double l0 = std::log10(s.xMin);
    const double l1 = std::log10(s.xMax);
    const double step = n > 0 ? (l1 - l0) / n : 0.0;
    const double lo = l0 + (i - 1) * step;
    const double hi = l0 + i * step;
    const double c = (lo + hi) / 2.0;
    const double width = (l1 - l0) / span;
    double wlo = c - width / 2.0;
    double whi = c + width / 2.0;
    StretchWindow(wlo, whi, l0, l1);
    return BinGeometry{std::pow(10.0, lo), std::pow(10.0, hi), std::pow(10.0, c), std::pow(10.0, wlo),
                       std::pow(10.0, whi)};
  } else if (s.ratio == 1.0) {
    const double step = n > 0 ? (s.xMax - s.xMin) / n : 0.0;
    g.lo = s.xMin + (i - 1) * step;
    g.hi = s.xMin + i * step;
    g.centre = (g.lo + g.hi) / 2.0;
  } else {
    const double r = s.ratio;
    // d is the first bin's width: xMin 0, xMax 7, ratio 2 and three bins give d 1 and bins 0..1,
    // 1..3 and 3..7.
    const double d = n > 0 ? (s.xMax - s.xMin) * (r - 1.0) / (std::pow(r, n) - 1.0) : 0.0;
    g.lo = s.xMin + d * (std::pow(r, i - 1) - 1.0) / (r - 1.0);
    g.hi = s.xMin + d * (std::pow(r, i) - 1.0) / (r - 1.0);
    g.centre = (g.lo + g.hi) / 2.0;
  }
  const double width = (s.xMax - s.xMin) / span;
  g.windowLo = g.centre - width / 2.0;
  g.windowHi = g.centre + width / 2.0;
  StretchWindow(g.windowLo, g.windowHi, s.xMin, s.xMax);
  return g;
}

int CompactDsp_f(double* binX, double* binV, double* binSD, double xMin, double xMax, int nBins, int nSpan,
                 int polyOrder, int nData, const double* x, const double* y, int mode, double ratio,
                 const double* centres) {
  // Any mode other than 2 drops centres and spaces the bins by ratio.
  const BinSpacing spacing{xMin, xMax, nBins, nSpan, ratio, mode == 2 ? centres : nullptr};
  return CompactDsp(binX, binV, binSD, spacing, polyOrder, nData, x, y, true);
}

int CompactDsp_w(double* binX, double* binV, double* binSD, double xMin, double xMax, int nBins, int nSpan,
                 int polyOrder, int nData, const double* x, const double* y, double ratio) {
  const BinSpacing spacing{xMin, xMax, nBins, nSpan, ratio, nullptr};
  return CompactDsp(binX, binV, binSD, spacing, polyOrder, nData, x, y, false);
}

}  // namespace zv::analysis
