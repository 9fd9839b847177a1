#pragma once
// Binning of scattered curve points (x = frequency or wavelength, y = phase velocity or
// amplitude) into representative points: each bin gets its centre as x, as y the value at the
// centre of a low-order polynomial fitted in log10 x to the points of a wider window around the
// centre, and the standard deviation of the y inside the bin (at least 5 % of their mean).
// Arrays are 1-based plain pointers (p[1..n] valid). A bin without a value gets 0 and SD 0.

namespace zv::analysis {

/// How the x range [xMin, xMax] is divided into nBins bins, and the fitting-window divisor.
struct BinSpacing {
  double xMin = 0.0;
  double xMax = 0.0;
  int nBins = 0;
  int nSpan = 1;                    ///< the fitting window is 1/nSpan of the range wide (below 1 counts as 1)
  double ratio = 1;                 ///< 1.0 equal bins, -1.0 logarithmic, any other value geometric growth
  const double* centres = nullptr;  ///< given bin centres [1..nBins] (replaces ratio); null none
};

/// Edges [lo, hi), centre and fitting window [windowLo, windowHi) of one bin, in x.
struct BinGeometry {
  double lo = 0.0;
  double hi = 0.0;
  double centre = 0.0;
  double windowLo = 0.0;
  double windowHi = 0.0;
};

/// Geometry of bin i (1..nBins). Equal bins: width (xMax - xMin) / nBins. Logarithmic: equal in
/// log10 x (centre the geometric mean of the edges; the window is formed in log10 too).
/// Geometric: each bin `ratio` times as wide as the one before, the last ending at xMax. Given
/// centres: edges half-way between neighbouring centres, xMin and xMax at the ends. A window
/// that overhangs one end of the range is stretched at its other end by the overhang.
BinGeometry BinAt(const BinSpacing& spacing, int i);

/// Representative points of the frequency-domain curves (and of every array curve): bins from
/// the x range (mode 1, spacing by ratio) or centred on centres[1..nBins] (mode 2, equal-width
/// window). Points with y < 0 are ignored, and points with x <= 0 cannot enter a fit. A bin whose
/// window holds one point takes that point's y with SD 0. binX, binV, binSD receive [1..nBins].
/// Returns the number of bins that got a value, or -1 for nSpan < 1 (nothing written).
int CompactDsp_f(double* binX, double* binV, double* binSD, double xMin, double xMax, int nBins, int nSpan,
                 int polyOrder, int nData, const double* x, const double* y, int mode, double ratio,
                 const double* centres);

/// The wavelength-domain variant: spacing by ratio only; a window with a single point gives no
/// value.
int CompactDsp_w(double* binX, double* binV, double* binSD, double xMin, double xMax, int nBins, int nSpan,
                 int polyOrder, int nData, const double* x, const double* y, double ratio);

}  // namespace zv::analysis
