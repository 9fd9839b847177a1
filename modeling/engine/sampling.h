#pragma once
// Sampling points and receiver set-ups of a run. The global curve is computed at sampling
// points (read from the curve, or generated between two limits); array curves at composite
// points, the entries of the per-pair curves that carry a velocity, numbered point by point
// and pair by pair within a receiver set-up. Pair slots 1-3 are the standard pairs of the 3-D
// simulation, slot j + 3 is receiver pair j. All indexes count from 1.

#include <span>

#include "modeling/engine/receiver_setup.h"

namespace zv::model {

/// n points x[1..n] from xmin to xmax with the ratio r: 1.0 linear, -1.0 logarithmic, any
/// other value geometric gaps growing by r (x[n] = xmax). A single point is xmin.
void SpacePoints(int n, double xmin, double xmax, double r, double* x);

/// Sampling points of the run, their pair slot (the global slot GlobalRecType) and, for array
/// curves, the composite points (FS_ReadCompDispCurve); then the layer model (FS_PrelimAnal).
/// Points generated without data are written back into FModelParam. Returns 0, or -1 when the
/// layer set-up fails.
int FS_GetStartMP();

/// Builds the run's receiver set-up of the array curves and numbers its composite points (with
/// data: the entries of velocityA that are not 0; without: the entries whose frequency lies in
/// the pair's limits, marked 1.0 in velocityA). A set-up without composite points gets the
/// empty range RSFirst = NCOMP + 1, RSLast = NCOMP.
void FS_ReadCompDispCurve();

/// Makes receiver set-up k current in the engine's copy (Eng.current) and in every kernel
/// context given: 0 the sampling slots (NSAMP points, which the observed data of a global
/// curve equal), k > 0 the k-th receiver set-up of the array curves. Returns 0; -1 when the set-up cannot be
/// formed (see receiver_setup.h).
int FS_SetupReceivers(int k, std::span<CurrentReceivers* const> contexts = {});

/// Lists the pair slots used by any sampling point, ascending, into out[1..] and sets NRECUSED.
void FS_SearchReceivers(int* out);

/// The entry of values[1..] that belongs to (point, slot) in the running order of the sampling
/// slots; 0.0 when the point has no such slot.
double FS_CheckRecNo(int point, int slot, const double* values);

/// Point index and pair ordinal of composite point `number` in receiver set-up `setup`; both
/// outputs unchanged when the number is not found.
void FS_GetFreqIDAndRecPairID(int setup, int number, int* point, int* ordinal);

/// Index of `location` in RecLoc[1..NRECLOC] (an equal entry); otherwise adds it, sorts
/// RecLoc[1..NRECLOC] ascending and returns 0. -1, adding nothing, when RecLoc has no room left.
int FS_stackRec(double location);

}  // namespace zv::model
