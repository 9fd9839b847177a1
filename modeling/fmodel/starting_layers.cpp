/*
 * Produces the layer thicknesses and defaults of an automatic starting model, and checks
 * thicknesses that are entered. GenerateStartingLayers caps GenerateLayerThicknesses at
 * kMaxStartingLayers and turns a depth it cannot reach into a message. StartingThicknessFault
 * reports the first bad entry in the project's current length unit, and StartingDefaultsForUnit
 * gives per-unit defaults.
 */
#include "modeling/fmodel/starting_layers.h"

#include <cmath>

#include "project/entry_limits.h"
#include "project/length_unit.h"
#include "project/shell_globals.h"
#include "project/text_format.h"

namespace zv::model {

GeneratedLayers GenerateLayerThicknesses(double h1, double depth, int maxGroups) {
  GeneratedLayers out;
  // The negated test also rejects a NaN h1. Any of these cases returns no layers with total 0.
  if (!(h1 > 0.0) || !std::isfinite(h1) || !std::isfinite(depth)) return out;
  double h = h1;
  for (int group = 0; group < maxGroups; ++group) {
    // Each group after the first doubles the thickness. For example, h1 0.5 and depth 3 give 0.5
    // four times, then 1.0 and 1.0, stopping at total 4.0; the sum 3.0 alone is not above the
    // depth.
    if (group > 0) h *= 2.0;
    for (int k = 0; k < 4; ++k) {
      out.thickness.push_back(h);
      out.total += h;
      if (out.total > depth) return out;
    }
  }
  return out;
}

bool GenerateStartingLayers(double h1, double depth, GeneratedLayers& out, std::string& fault) {
  // 256 / 4 gives 64 groups, so at most 256 layers. Success means the layers reach below the
  // depth, not that they stopped early.
  out = GenerateLayerThicknesses(h1, depth, kMaxStartingLayers / 4);
  if (out.total > depth) return true;
  fault = zv::project::Printf("the layering would need more than %d layers", kMaxStartingLayers);
  return false;
}

std::string StartingThicknessFault(const std::vector<double>& thickness) {
  const char* unit = zv::project::LengthUnitSymbol(zv::project::LengthUnitFactor);
  for (std::size_t i = 0; i < thickness.size(); ++i) {
    const int layer = static_cast<int>(i) + 1;
    // The test is written in the negative so that NaN is also caught.
    if (!(std::isfinite(thickness[i]) && thickness[i] > 0.0))
      return zv::project::Printf("layer %d: thickness %g %s must be above 0", layer, thickness[i], unit);
    if (thickness[i] > zv::project::kLargestEntry)
      return zv::project::Printf("layer %d: thickness %g %s must be at most %g %s", layer, thickness[i], unit,
                                 zv::project::kLargestEntry, unit);
  }
  return {};
}

// Indices 1, 2 and 3 have their own values; every other index gets the metre defaults.
StartingLayerDefaults StartingDefaultsForUnit(int unitIndex) {
  switch (unitIndex) {
    case 1:
      return {50.0, 15000.0, 0.0018};
    case 2:
      return {2.0, 450.0, 112.5};
    case 3:
      return {24.0, 1143.0, 0.0651};
    default:
      return {0.5, 150.0, 1800.0};
  }
}

}  // namespace zv::model
