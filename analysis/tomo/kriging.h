#pragma once
// Ordinary kriging of scattered samples (x position, y wavelength, z phase velocity) onto a
// regular grid, node by node: each node takes the samples of a search window round it, an
// exponential variogram (nugget 0, sill = variance of those samples, range = half the diagonal
// of the grid region) and the weights of the ordinary-kriging system; nodes whose windows hold
// the same samples share one factorisation of it. Grid arrays are 0-based: gridX[0..nx],
// gridY[0..ny], node (i, j) of gridZ at j (nx + 1) + i. A node without an estimate holds kNoData
// (NaN); the runtime draws it transparent. Reference: Isaaks and Srivastava, An Introduction to
// Applied Geostatistics, Oxford University Press 1989, ch. 12 (ordinary kriging, also in its
// covariance form) and 16 (variogram models).

#include <limits>
#include <vector>

namespace zv::analysis {

/// The value of a grid node without an estimate.
inline constexpr double kNoData = std::numeric_limits<double>::quiet_NaN();

/// Variogram models: 1 spherical, 2 exponential, 3 gaussian.
enum VariogramModel { kSpherical = 1, kExponential = 2, kGaussian = 3 };

/// Rounds of window growth after which a search gives up. Every round moves each side of the
/// window out by 0.4 of its initial width (0.15 of the region), so even from a corner the window
/// covers the whole region in round 17; the cap only guards against bounds that are not finite.
inline constexpr int kMaxWindowRounds = 64;

/// The grid region (the position and wavelength ranges of the view).
struct KrigBounds {
  double xmin = 0.0;
  double xmax = 0.0;
  double ymin = 0.0;
  double ymax = 0.0;
};

/// Edges of a search window.
struct KrigWindow {
  double left = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  double top = 0.0;
};

/// γ(h) of lag h with nugget c0, sill c and range a. Spherical: c0 + c (1.5 h/a - 0.5 (h/a)^3)
/// below a, c0 + c from a on; exponential: c0 + c (1 - exp(-3 h/a)); gaussian: c0 + c (1 -
/// exp(-3 h^2/a^2)). (The factor 3 makes a the practical range, where γ reaches 95 % of the
/// sill.) An unknown model gives c0 + c.
double Variogram(int model, double h, double c0, double c, double a);

/// Search window of node (x0, y0): starts at 0.15 of the region's width and height centred on
/// the node (clipped to the bounds), takes every sample into the first quadrant round the node
/// that holds it (Q1 x0 < x <= right, y0 < y <= top; Q2 left <= x <= x0, y0 < y <= top; Q3 left
/// <= x <= x0, bottom <= y <= y0; Q4 x0 < x <= right, bottom <= y <= y0), and ends as soon as
/// one quadrant holds a sample. Otherwise each empty quadrant moves its two sides out by 0.2 of
/// the initial width (every side by 0.4, as all four are empty) and the search repeats, until
/// the window reached all four bounds or after kMaxWindowRounds rounds. The samples found are
/// copied, in input order, into bx, by, bz (resized to the count). Returns 0, or -1 when none
/// was found. `window` and `rounds`, when given, receive the last window and the number of
/// rounds made.
int GetSamples(const double* x, const double* y, const double* z, int n, const KrigBounds& bounds, double x0,
               double y0, std::vector<double>& bx, std::vector<double>& by, std::vector<double>& bz,
               int& count, KrigWindow* window = nullptr, int* rounds = nullptr);

/// Weights w[0..s-1] of the ordinary-kriging estimate at (x0, y0) from s samples: the system
/// G [w; mu] = g with Gij = γ(|pi - pj|), a last row and column of 1 (corner 0), gi = γ(|pi -
/// p0|) and a last entry 1, solved with the toolkit's LU decomposition. Returns 0, or -1 when
/// the system cannot be solved (a zero pivot, or weights that are not finite); w is then
/// empty. s < 1 gives -1.
int KrigingWeights(int model, int s, const double* x, const double* y, double c0, double c, double a,
                   double x0, double y0, std::vector<double>& w);

/// The ordinary-kriging estimate sum w_i z_i at (x0, y0) from the s samples (z, x, y); a
/// negative estimate becomes 0. Returns 0, or -1 (estimate kNoData) when the system cannot be
/// solved.
int kriging(int model, int s, const double* z, const double* x, const double* y, double c0, double c,
            double a, double x0, double y0, double& estimate);

/// What one kriging run did.
struct KrigingSummary {
  int samples = 0;     ///< samples used after dropping non-finite ones and merging duplicates
  int computed = 0;    ///< nodes holding an estimate
  int tooFew = 0;      ///< nodes left blank: no sample, or two or fewer in the window
  int unsolvable = 0;  ///< nodes left blank: the system could not be solved
  int systems = 0;     ///< kriging systems factored: one per distinct set of window samples
};

/// Kriges the n samples onto the grid of nx x ny intervals over `bounds`: gridX[i] = xmin + i
/// (xmax - xmin)/nx, gridY[j] = ymin + j (ymax - ymin)/ny, and every node of gridZ receives
/// its estimate or kNoData. Samples with a coordinate or value that is not finite are skipped;
/// samples at one position and wavelength are merged into one with their mean velocity. A
/// node needs more than two samples in its window; when they are all equal (sill 0) it takes
/// their value. The exponential model with nugget 0 is used. Nodes whose windows hold the same
/// samples share one system, factored once: the equivalent covariance form (C = c - γ, positive
/// definite for distinct samples) by Cholesky factorisation, whose two solves K^-1 z and K^-1 1
/// give each such node's estimate by a dot product. A node whose covariance matrix is not
/// positive definite within rounding (samples closer than rounding tells apart) is unsolvable.
/// Returns 0; -1 without touching the grid when nx or ny is below 1 or a range has no positive
/// finite width.
int DoKriging(const double* x, const double* y, const double* z, int n, double* gridX, double* gridY, int nx,
              int ny, double* gridZ, const KrigBounds& bounds, KrigingSummary* summary = nullptr);

}  // namespace zv::analysis
