#pragma once
// Re-expressing stored lengths and velocities in another length unit: every converted value v
// becomes v * oldFactor / newFactor (in that order), the factors in metres per unit.
// Frequencies, amplitudes and their deviations stay as they are.

#include "analysis/rep/rep_curves.h"

namespace zv::analysis {

/// v * oldFactor / newFactor.
double ConvertLength(double v, double oldFactor, double newFactor);

/// The velocities and wavelengths of the dispersion points of every pair.
void ConvertPairLengths(PairList* pairs, double oldFactor, double newFactor);

/// Velocity, wavelength and standard deviation of velocity of points 1..count of every curve,
/// and the curve's position when `position` is set (the global curve's place on the line).
void ConvertCurveLengths(CurveList* curves, double oldFactor, double newFactor, bool position);

}  // namespace zv::analysis
