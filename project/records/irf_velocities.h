#pragma once
// Corner velocities V1 > V2 > V3 > V4 of the two impulse-response time windows, backbone (BB)
// and smoothed (Sm, shown as "Enhanced"), in metres per second; readers divide them by the
// length-unit factor before they meet distances. The site category chooses a preset.

#include <array>

namespace zv::project {

struct IRFVelocitySet {
  std::array<double, 4> BB{};  ///< BB V1..V4 at indexes 0..3
  std::array<double, 4> Sm{};  ///< Sm V1..V4 at indexes 0..3
};

extern IRFVelocitySet IRFVelocities;

/// Site categories of the presets.
enum SiteCategoryValue { kGeotechnicalSite = 0, kConcreteSite = 1, kPavementSite = 2 };

/// Sets `velocities` to the preset of category 0, 1 or 2 and returns 0; any other category
/// leaves them unchanged and returns -1.
int SiteCategoryPreset(int category, IRFVelocitySet& velocities);

}  // namespace zv::project
