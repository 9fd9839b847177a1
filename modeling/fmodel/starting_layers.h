#pragma once
// Layer thicknesses of an automatic starting model: groups of four layers from a first
// thickness, doubling from group to group, until the running sum first exceeds a depth (the
// layer that crosses it stays). Lengths in the project's length unit.

#include <string>
#include <vector>

namespace zv::model {

struct GeneratedLayers {
  std::vector<double> thickness;  ///< the generated layers, top first
  double total = 0.0;             ///< their sum
};

/// The layering for first thickness h1 > 0 down to `depth`, at most `maxGroups` groups of four.
/// A first thickness that is not positive, or a depth that is not finite, gives no layer.
GeneratedLayers GenerateLayerThicknesses(double h1, double depth, int maxGroups = 100);

/// Most layers a generated starting layering may have.
inline constexpr int kMaxStartingLayers = 256;

/// The generated layering of a starting table (GenerateLayerThicknesses) within
/// kMaxStartingLayers layers: true with `out` set; false with `fault` ("the layering would need
/// more than 256 layers") when they do not reach below `depth`.
bool GenerateStartingLayers(double h1, double depth, GeneratedLayers& out, std::string& fault);

/// Why `thickness` cannot be the layers of a starting table: the first that is not above 0 or
/// is above zv::project::kLargestEntry, named by its layer with its value in the project's length
/// unit ("layer 2: thickness -4 m must be above 0", "layer 125: thickness 1.2e+09 m must be at most
/// 1e+09 m"); empty when every one can.
std::string StartingThicknessFault(const std::vector<double>& thickness);

/// The defaults of a starting model in the length unit of LENGTHUNIT index u (0 m, 1 cm, 2 ft,
/// 3 in; any other index counts as metres).
struct StartingLayerDefaults {
  double firstThickness;
  double vs;
  double density;
};
StartingLayerDefaults StartingDefaultsForUnit(int unitIndex);

}  // namespace zv::model
