#include "numerics/interpolation.h"

#include <cmath>

#include "numerics/range.h"
#include "numerics/run_error.h"

namespace zv::numerics {

PolintResult FS_polint(const double* xa, const double* ya, int n, double x) {
  PolintResult r;
  if (n < 1) return r;
  // Start from the nearest abscissa (the first of equally near ones).
  int ns = 1;
  double dif = std::fabs(x - xa[1]);
  DVector c = dvector(1, n);
  DVector d = dvector(1, n);
  for (int i = 1; i <= n; ++i) {
    const double dift = std::fabs(x - xa[i]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
    c[i] = ya[i];
    d[i] = ya[i];
  }
  r.y = ya[ns--];
  // c and d hold the differences between the tableau's parents and children; each column m
  // adds the correction on the path that stays closest to x.
  for (int m = 1; m < n; ++m) {
    for (int i = 1; i <= n - m; ++i) {
      const double ho = xa[i] - x;
      const double hp = xa[i + m] - x;
      const double w = c[i + 1] - d[i];
      double den = ho - hp;
      if (den == 0.0) {
        nrerror("Error in routine FS_polint");
        continue;
      }
      den = w / den;
      d[i] = hp * den;
      c[i] = ho * den;
    }
    r.dy = (2 * ns < n - m) ? c[ns + 1] : d[ns--];
    r.y += r.dy;
  }
  return r;
}

}  // namespace zv::numerics
