#pragma once
// Layer thicknesses of an automatic starting model: groups of four layers from a first
// thickness, doubling from group to group, until the running sum first exceeds a depth (the
// layer that crosses it stays). Lengths in the project's length unit.

#include <vector>

namespace zv::model {

struct GeneratedLayers {
  std::vector<double> thickness;  ///< the generated layers, top first
  double total = 0.0;             ///< their sum
};

/// The layering for first thickness h1 > 0 down to `depth`, at most `maxGroups` groups of four.
/// A first thickness that is not positive, or a depth that is not finite, gives no layer.
GeneratedLayers GenerateLayerThicknesses(double h1, double depth, int maxGroups = 100);

/// The defaults of a starting model in the length unit of LENGTHUNIT index u (0 m, 1 cm, 2 ft,
/// 3 in; any other index counts as metres).
struct StartingLayerDefaults {
  double firstThickness;
  double vs;
  double density;
};
StartingLayerDefaults StartingDefaultsForUnit(int unitIndex);

}  // namespace zv::model
