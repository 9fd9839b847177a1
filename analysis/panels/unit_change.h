#pragma once
// A change of the project's length unit applied to everything stored: every quantity of length
// or velocity the project holds (one table of them, in the layer that sees every record,
// installed as the hook below) and the corner velocities the IRF panel shows. Lengths and
// velocities become v * old / new, with new = the LengthUnitFactor the caller has already set.

namespace zv::analysis {

/// Converts from `oldFactor` (metres per old unit) to LengthUnitFactor: every MeasSetup takes
/// the new unit factor, then the hook installed with SetUnitChangeHook converts every stored
/// quantity of length or velocity, then the corner velocities the IRF panel shows. ProjID and
/// measID afterwards name the last pair record's measurement. With redraw 1 the
/// dispersion-curve page is redrawn.
void UpdateMajorUnitRoutine(double oldFactor, int redraw);

/// Converts every stored quantity of length or velocity (and shows the records it changed):
/// called with the old and the new factor once every set-up has the new unit.
using UnitChangeHook = void (*)(double oldFactor, double newFactor);
void SetUnitChangeHook(UnitChangeHook hook);

}  // namespace zv::analysis
