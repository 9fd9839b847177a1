#pragma once
// How far an inversion update moves the model: the step of DeltaModel is shortened by one
// common factor so that no model parameter leaves the bounds of its kind (LB_H..UB_H for
// thicknesses, LB_VS..UB_VS for S-wave velocities); a parameter pushing outward from its bound
// makes the factor 0, and each parameter is then clipped to its bounds, three clips in a row
// trapping the inversion. The accepted values go into the layer arrays, whose Vp and Poisson's
// ratio are made consistent with the new S-wave velocities again.

namespace zv::model {

/// Number of the iteration being computed: 0 for the starting model, then 1..NITER.
extern int iCurIterNo;
/// Parameters clipped over consecutive updates whose step factor was 0.
extern int TrapCount;

/// Title of the trapped-inversion popup.
inline constexpr char kTrappedTitle[] = "Dezuvov 2";

/// Kind (1 H, 2 Vs, 3 Vp, 4 density) of model parameter p as FS_ModelNoToLayerNo finds it; 0
/// when no ParmTable entry equals p.
int ParameterKind(int p);

/// Common step factor of the trial model rModel - DeltaModel within the bounds: 1.0, or the
/// smallest (rModel - bound) / DeltaModel over the trial values at or beyond a bound; a
/// negative ratio counts as 0, a ratio that is not a number is passed over.
double StepFactor();

/// Applies DeltaModel to rModel within the bounds (resetting TrapCount in iteration 1), then
/// writes the model back into the layer arrays (FS_UpdateLayerArrays). Returns 0; -1 when the
/// inversion is trapped, after the warning lines on standard error and the popup of that bound
/// and kind (the layer arrays are then untouched).
int FS_ApplyModelChange();

/// Writes every model parameter into its layer array and makes each layer consistent: with its
/// Poisson's ratio given Vp follows Vs; otherwise the ratio follows Vp / Vs, a ratio of 0.5 or
/// more (or none) being capped at 0.497 with Vs = Vp sqrt(0.006 / 1.006).
void FS_UpdateLayerArrays();

}  // namespace zv::model
