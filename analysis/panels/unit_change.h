#pragma once
// A change of the project's length unit applied to everything stored: set-up geometry, the
// pairs' dispersion points and the representative curves. Lengths and velocities become
// v * old / new, with new = the LengthUnitFactor the caller has already set.

namespace zv::analysis {

/// Converts from `oldFactor` (metres per old unit) to LengthUnitFactor: every MeasSetup's
/// source and receiver locations (its unit factor becomes the new one), the velocities and
/// wavelengths of every pair's dispersion points, velocity, wavelength and standard deviation of
/// velocity of every global and array curve with the global curve's position, and the corner
/// velocities the IRF panel shows; then the records of the layers above through the hook
/// installed with SetUnitChangeHook. ProjID and measID afterwards name the last pair record's
/// measurement. With redraw 1 the dispersion-curve page is redrawn. Times (the pairs' window
/// corners) are never converted.
void UpdateMajorUnitRoutine(double oldFactor, int redraw);

/// What UpdateMajorUnitRoutine converts of the layers above it (the forward model and the
/// inversion): called with the old and the new factor once the database is converted.
using UnitChangeHook = void (*)(double oldFactor, double newFactor);
void SetUnitChangeHook(UnitChangeHook hook);

}  // namespace zv::analysis
