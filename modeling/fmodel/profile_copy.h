#pragma once
// Copying the layer profile of a history row (INV row k, or SMP row k) into the forward-model
// record, optionally with density and Poisson's ratio set from each layer's S-wave velocity:
// above 420 m/s 2400 kg/m^3 and 0.2, else 1800 kg/m^3 and 0.3333333, the density converted to
// the length unit in force (unit index 0 m, 1 cm, 2 ft, 3 in).

#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::model {

/// Density (kg/m^3) in the length unit of `unitIndex`: divided by 1.0 (m), times 1.0e-6 (cm),
/// divided by 16.019 (ft; 1 lb/ft^3 = 16.019 kg/m^3) or by 27080.0 (in; the value the program
/// has always used, about 1 lb/in^3). Any other index: unchanged.
double DensityInLengthUnit(double kgPerCubicMetre, int unitIndex);

/// Copies row `row` of `history` (its nLayers layers) into r's layer table, growing r. With
/// updateRhoNu the density and Poisson's ratio of every copied layer are set from its S-wave
/// velocity times `metresPerUnit` in r; the history row stays as it was computed. Returns 1 when
/// copied, 0 when the record holds no profile or no such row (nothing changes).
int CopyHistoryProfile(FModelRecord& r, const InvAnalRecord& history, int row, bool updateRhoNu,
                       double metresPerUnit, int unitIndex);

}  // namespace zv::model
