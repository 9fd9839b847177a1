#pragma once
// The length units of a project: the table of the LENGTHUNIT ring and the names of axes in the
// project's unit (LengthUnitFactor).

#include <array>
#include <string>

namespace zv::project {

struct LengthUnitEntry {
  const char* label;
  double factor;       ///< metres per unit
  const char* symbol;  ///< the unit in axis names: "m", "cm", "ft", "in"
};

/// The items of LENGTHUNIT in ring order.
inline constexpr std::array<LengthUnitEntry, 4> LengthUnit = {
    {{"meter", 1.0, "m"}, {"cm", 0.01, "cm"}, {"ft", 0.3048, "ft"}, {"in", 0.0254, "in"}}};

/// The symbol of the length unit whose factor (metres per unit) lies nearest to `factor`.
const char* LengthUnitSymbol(double factor);

/// An axis name with the length unit of LengthUnitFactor (the project's): "Depth (m)", or for a
/// velocity "Phase Velocity (m/s)".
std::string LengthAxisName(const std::string& quantity, bool velocity);

}  // namespace zv::project
