/*
 * Copies one row of an inversion history into the layer table of a forward-model record, and can
 * reset density and Poisson's ratio from each copied layer's S-wave velocity. CopyHistoryProfile
 * does the copying and calls DensityInLengthUnit to turn the chosen density from kg/m^3 into the
 * length unit that `unitIndex` selects.
 */
#include "modeling/fmodel/profile_copy.h"

#include <algorithm>

namespace zv::model {

namespace {

// S-wave velocity (m/s) above which a layer counts as stiff.
constexpr double kStiffLayerVs = 420.0;

}  // namespace

double DensityInLengthUnit(double kgPerCubicMetre, int unitIndex) {
  switch (unitIndex) {
    case 0:
      return kgPerCubicMetre / 1.0;
    case 1:
      return kgPerCubicMetre * 0.000001;
    case 2:
      return kgPerCubicMetre / 16.019;
    case 3:
      return kgPerCubicMetre / 27080.0;
    default:
      return kgPerCubicMetre;
  }
}

int CopyHistoryProfile(FModelRecord& r, const InvAnalRecord& history, int row, bool updateRhoNu,
                       double metresPerUnit, int unitIndex) {
  // Nothing is written when there are no layers or when `row` is outside rowH's rows. The other
  // row matrices are read at the same row and columns, so they must have rowH's shape.
  if (history.nLayers <= 0 || row < history.rowH.rlo() || row > history.rowH.rhi()) return 0;
  // This takes the smaller of the layer count and rowH's column count, with columns starting at 0.
  // For example, nLayers 12 and chi() 9 copy 10 layers.
  const int n = static_cast<int>(std::min<long>(history.nLayers, history.rowH.chi() + 1));
  GrowLayerCapacity(r, n);
  r.nLayers = n;
  for (int j = 0; j < n; ++j) {
    const auto i = static_cast<std::size_t>(j);
    r.layerH[i] = history.rowH[row][j];
    r.layerVp[i] = history.rowVp[row][j];
    r.layerVs[i] = history.rowVs[row][j];
    r.layerRho[i] = history.rowRho[row][j];
    r.layerNu[i] = history.rowNu[row][j];
    r.layerDamping[i] = history.rowDamping[row][j];
    if (!updateRhoNu) continue;
    // Vs is turned into m/s before the test, and exactly 420 m/s is not stiff. For example, in cm
    // (metresPerUnit 0.01) a Vs of 45000 gives 450 m/s, so the layer is stiff and its density is
    // DensityInLengthUnit(2400, 1) = 0.0024.
    const bool stiff = r.layerVs[i] * metresPerUnit > kStiffLayerVs;
    r.layerRho[i] = DensityInLengthUnit(stiff ? 2400.0 : 1800.0, unitIndex);
    r.layerNu[i] = stiff ? 0.2 : 0.3333333;
  }
  return 1;
}

}  // namespace zv::model
