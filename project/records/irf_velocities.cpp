/*
 * Holds the current corner velocities and fills them from a per-category preset table.
 */
#include "project/records/irf_velocities.h"

namespace zv::project {

IRFVelocitySet IRFVelocities;

int SiteCategoryPreset(int category, IRFVelocitySet& velocities) {
  // Rows: geotechnical, concrete, pavement site; m/s.
  static const IRFVelocitySet kPresets[] = {
      {{1000.0, 950.0, 110.0, 100.0}, {2500.0, 2400.0, 35.0, 30.0}},
      {{3000.0, 2950.0, 1550.0, 1500.0}, {4000.0, 3950.0, 550.0, 500.0}},
      {{2000.0, 1950.0, 1050.0, 1000.0}, {3000.0, 2950.0, 550.0, 500.0}},
  };
  // This bounds check guards the table index. Each preset row keeps V1 > V2 > V3 > V4 for both
  // windows.
  if (category < kGeotechnicalSite || category > kPavementSite) return -1;
  velocities = kPresets[category];
  return 0;
}

}  // namespace zv::project
