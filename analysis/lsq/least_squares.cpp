/*
 * Fits polynomials by SVD. svdfit fills the design matrix with the dpoly basis scaled by 1/sig,
 * decomposes it in place through svdcmp, zeroes the small singular values and back-substitutes
 * with svbksb, then rebuilds the basis to sum the residuals. After the call, the caller's u holds
 * U, and v and w hold V and the edited singular values.
 */
#include "analysis/lsq/least_squares.h"

#include "numerics/linalg.h"
#include "numerics/range.h"

namespace zv::analysis {
namespace {

// Relative cut-off of the singular values: below it a direction is treated as undetermined.
constexpr double kSingularValueCutoff = 1.0e-5;

// In a 3-row matrix, element (2, 2) lies at 1 x 3 + 2 = 5.
inline long At(long i, long j, long ld) {
  return (j - 1) * ld + i;
}

}  // namespace

void dpoly(double x, double* p, int np) {
  if (np < 1) return;
  p[1] = 1.0;
  for (int j = 2; j <= np; ++j) p[j] = p[j - 1] * x;
}

void svdcmp(double* a, int m, int n, double* w, double* v) {
  numerics::SvdDecompose(a, m, m, n, w, v, n);
}

void svbksb(const double* u, const double* w, const double* v, int m, int n, const double* b, double* x) {
  if (n < 1) return;
  numerics::DVector tmp = numerics::dvector(1, n);
  for (int j = 1; j <= n; ++j) {
    // Skipping a zero w[j] drops that direction instead of dividing by zero.
    if (w[j] == 0.0) continue;
    double s = 0.0;
    for (int i = 1; i <= m; ++i) s += u[At(i, j, m)] * b[i];
    tmp[j] = s / w[j];
  }
  for (int j = 1; j <= n; ++j) {
    double s = 0.0;
    for (int k = 1; k <= n; ++k) s += v[At(j, k, n)] * tmp[k];
    x[j] = s;
  }
}

double svdfit(const double* x, const double* y, const double* sig, int ndata, double* a, int ma, double* u,
              double* v, double* w) {
  if (ndata < 1 || ma < 1) return 0.0;
  numerics::DVector b = numerics::dvector(1, ndata);
  numerics::DVector p = numerics::dvector(1, ma);
  for (int i = 1; i <= ndata; ++i) {
    dpoly(x[i], p.base(), ma);
    const double weight = 1.0 / sig[i];
    for (int j = 1; j <= ma; ++j) u[At(i, j, ndata)] = p[j] * weight;
    b[i] = y[i] * weight;
  }
  svdcmp(u, ndata, ma, w, v);
  double wmax = 0.0;
  for (int j = 1; j <= ma; ++j)
    if (w[j] > wmax) wmax = w[j];
  // With a largest singular value of 2000 the cut-off is 0.02, and every smaller value is zeroed.
  const double threshold = kSingularValueCutoff * wmax;
  for (int j = 1; j <= ma; ++j)
    if (w[j] < threshold) w[j] = 0.0;
  svbksb(u, w, v, ndata, ma, b.base(), a);
  double chisq = 0.0;
  for (int i = 1; i <= ndata; ++i) {
    dpoly(x[i], p.base(), ma);
    double fit = 0.0;
    for (int j = 1; j <= ma; ++j) fit += a[j] * p[j];
    const double r = (y[i] - fit) / sig[i];
    chisq += r * r;
  }
  return chisq;
}

}  // namespace zv::analysis
