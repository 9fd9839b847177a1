/*
 * Maps a metres-per-unit factor to the nearest unit symbol and builds axis names with it.
 */
#include "project/length_unit.h"

#include <cmath>

#include "project/shell_globals.h"

namespace zv::project {

const char* LengthUnitSymbol(double factor) {
  const LengthUnitEntry* nearest = &LengthUnit.front();
  for (const LengthUnitEntry& unit : LengthUnit)
    if (std::fabs(unit.factor - factor) < std::fabs(nearest->factor - factor)) nearest = &unit;
  return nearest->symbol;
}

std::string LengthAxisName(const std::string& quantity, bool velocity) {
  const std::string unit = LengthUnitSymbol(LengthUnitFactor);
  return quantity + " (" + unit + (velocity ? "/s)" : ")");
}

}  // namespace zv::project
