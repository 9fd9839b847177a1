#pragma once
// The theoretical dispersion curve of the engine's current layer model: over the sampling
// points of a run without experimental data (FS_rWave3D_F), at the observed points of a run
// with data (FS_rWave3D), and its RMS error against the observed velocities (FS_RMSerror).
// Arrays are the engine's 1-based arrays (engine_state.h); a calculated velocity of 0 means
// that no velocity was found there. Such a point is marked (CalcFailed 1) for the rest of the
// run: the evaluations only ever set marks, the run's set-up clears them. The independent
// points of a loop (3-D points, 2-D points, the trial table) are solved on PointThreads()
// worker threads (parallel_points.h), the 3-D ones with one kernel context per worker and the
// pairs of one frequency together; each point is then taken up in point order on the calling
// thread, which writes the records and the progress line and runs ProcessSystemEvents and the
// test of HaltProcessFlag, as after each kernel call of a serial run: a halt ends the function
// with -1 and the flag back at 0, and the results never depend on the number of threads.

#include <functional>

namespace zv::model {

/// Message and title of a frequency road that finds no usable velocities.
inline constexpr char kNoVelocitiesText[] =
    "Warning: No velocities are calculated at all the given frequencies.";
inline constexpr char kNoVelocitiesTitle[] = "Roravav 4";
/// Most trials of each bracket loop of the frequency road.
inline constexpr int kMaxBracketTrials = 200;
/// Points of the frequency road's trial table.
inline constexpr int kTrialTablePoints = 100;

/// First point s of the ten-point interpolation window around frequency ft in the trial table
/// Ft[1..100]: k is the first table point of 1..99 whose interval [Ft[k], Ft[k+1]] holds ft
/// (100 when none does), s = k - 4 kept within 1..91.
int TrialWindowStart(const double* Ft, double ft);

/// Test seam: called on the calling thread as an evaluation takes up the calculated velocity of
/// each point that CalcFailed marks (the 2-D points of FS_rWave3D, every 3-D point), with the
/// point's index in compvel and CalcFailed; it may change the velocity (0: none found).
using PointVelocitySeam = std::function<void(long index, double& velocity)>;
/// Installs the seam (empty removes it) and returns the previous one. Not while a run is active.
PointVelocitySeam SetPointVelocitySeam(PointVelocitySeam seam);

/// Layer preparation before an evaluation, for layers 1..NL: the density of RhoEstimated
/// layers from the unit-weight correlation at depth 20, ShearMod = Rho Vs^2, Vp from a given
/// Poisson's ratio or Poisson's ratio from Vp / Vs, YoungMod = 2 ShearMod (1 + Nu). With
/// capPoisson, a derived ratio outside [0, 0.5) becomes 0.497 and Vs = Vp sqrt(0.006 / 1.006)
/// (ShearMod keeps its value from before).
void FS_PrepareLayers(bool capPoisson);

/// Theoretical curve over the run's sampling points (a forward run without data). Wavelength
/// road (SamplingQty 1): the 2-D velocity at each wavelength; frequency road: a bracket of
/// trial wavelengths, a table of 100 2-D solutions and Neville interpolation at each
/// frequency. The 3-D types then run the 3-D kernel per point (per-pair curves always on the
/// frequency road), seeded with the 2-D wavelength. Returns 0; -1 after a halt, or after
/// kNoVelocitiesText when the frequency road finds a velocity of 0 or a limit that is not
/// positive and finite, or a bracket loop runs out of trials.
int FS_rWave3D_F(double* compvel, double* compamp);

/// Theoretical curve at the observed points: the 2-D velocity at the observed wavelength
/// (analysis type 2), else the 3-D kernel at the observed frequency seeded with the observed
/// wavelength, per slot of the global curve or per composite point. The Poisson cap of
/// FS_PrepareLayers applies. Returns 0; -1 after a halt.
int FS_rWave3D(double* compvel, double* compamp);

/// RMS error of compvel[1..NOBS] against obsvel over the points with a non-zero calculated
/// velocity; rmsAmp is then 0. Both -1.0 when no point counts.
void FS_RMSerror(const double* compvel, const double* compamp, double* rmsVel, double* rmsAmp);

}  // namespace zv::model
