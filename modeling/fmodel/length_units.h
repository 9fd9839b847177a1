#pragma once
// Re-expressing the lengths and velocities of the forward-model and inversion records in another
// length unit: each value v becomes v * oldFactor / newFactor (factors in metres per unit).
// Frequencies, times, densities, Poisson's ratios, damping, resolutions and uncertainty factors
// stay as they are.

#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"

namespace zv::model {

/// The layer thicknesses and P- and S-wave velocities, the global curve's velocities and
/// wavelengths, its two receiver distances, its x range when that is a wavelength range
/// (xDomainType not 2), the receiver locations and the array curves' velocities and wavelengths:
/// every entry of each array, whatever the counts.
void ConvertModelLengths(FModelRecord& r, double oldFactor, double newFactor);

/// Every row's depths, thicknesses, P- and S-wave velocities, curve velocities and wavelengths,
/// the positive RMS errors (a velocity; -1 stays the mark of a row without points), and the
/// bounds of thickness and S-wave velocity.
void ConvertHistoryLengths(InvAnalRecord& r, double oldFactor, double newFactor);

}  // namespace zv::model
