/*
 * Rescales a map in two passes: the first finds the extremes over entries above the missing
 * marker, and the second fills the missing entries and rescales every entry.
 */
#include "analysis/gabor/gabor_scale.h"

namespace zv::analysis {

void ScalezArray(double* z, int nx, int ny, double floor) {
  if (z == nullptr || nx <= 0 || ny <= 0) return;
  constexpr double kMissing = -100000.0;
  const int count = nx * ny;
  double zmin = z[0];
  double zmax = z[0];
  bool any = false;
  for (int i = 0; i < count; ++i) {
    if (z[i] <= kMissing) continue;
    if (!any || z[i] < zmin) zmin = z[i];
    if (!any || z[i] > zmax) zmax = z[i];
    any = true;
  }
  for (int i = 0; i < count; ++i) {
    if (z[i] <= kMissing) z[i] = zmin;
    // With zmin 10 and zmax 30, an entry of 20 becomes 50; with no valid entry, zmin equals zmax
    // and every entry takes floor.
    const double scaled = zmax == zmin ? floor : (z[i] - zmin) * (100.0 / (zmax - zmin));
    z[i] = scaled < floor ? floor : scaled;
  }
}

}  // namespace zv::analysis
