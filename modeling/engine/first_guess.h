#pragma once
// First-guess profiles and layer completion. A run can replace the S-wave velocities of the
// given layer model by a profile derived from the observed global curve: the empirical guess
// (1.1 times the mean velocity of the points whose depth, a third of their wavelength, falls in
// a layer) or the analytical guess (layer stripping: each point's Rayleigh dispersion function
// is solved for the Vs of a half-space under the layers found so far, down to a depth of the
// depth-to-wavelength ratio times its wavelength, then the generated profile is averaged in
// travel time onto the given layers). Both keep the given layering; FS_PropLayer completes
// each layer from the given model. Layers count from 1; layer NL is the half-space.

namespace zv::model {

/// 1-based layer arrays a profile is written to.
struct LayerArrays {
  double* H = nullptr;
  double* Vs = nullptr;
  double* Vp = nullptr;
  double* ShearMod = nullptr;
  double* YoungMod = nullptr;
  double* Rho = nullptr;
  double* Nu = nullptr;
  double* damping = nullptr;
};

/// The engine's own layer arrays.
LayerArrays EngineLayerArrays();

/// Highest Poisson's ratio a completed layer keeps; above it (or below 0) Vs is lowered to
/// Vp sqrt(kPoissonCapFactor).
inline constexpr double kPoissonCap = 0.497;
inline constexpr double kPoissonCapFactor = 0.005964214711729627;  // (1 - 2 0.497) / (2 (1 - 0.497))

/// The layer of the given model holding depth: the first layer i < NL with top <= depth <
/// top + H[i], otherwise NL.
int FS_GetLayerID(double depth);

/// The stratum holding depth, by the same rule over the table of strata boundaries. The engine
/// keeps no such table (no run fills one), so every depth gives 0.
int FS_GetStrataID(double depth);

/// Completes layer i of out with the S-wave velocity vs from the given model's layer s (in an
/// analytical-guess run the layer holding the top depth, else layer i): density by the
/// unit-weight correlation or that of s; Vp from s's Poisson's ratio, or Poisson's ratio from
/// s's Vp (a ratio outside [0, 0.5) becomes 0.497 with Vs lowered); damping of s; shear and
/// Young's moduli. mid is not used. Returns 0.
int FS_PropLayer(double top, double mid, int i, double vs, const LayerArrays& out);

/// Empirical first guess over the observed global points into the engine's layer arrays (a
/// layer that receives no point takes the Vs of the layer above; the first keeps its own).
/// Returns 0.
int FS_EmpPrePrf();

/// Analytical first guess with the depth-to-wavelength ratio alpha into the engine's layer
/// arrays. Points whose velocity, frequency or wavelength is not positive and finite are left
/// out; with fewer than two points left, or when no layer is found, the given model stays (its
/// layers completed). Returns 0. The kernels' NumericalFailure passes through.
int FS_AnalPrePrf(double alpha);

/// The generated profile gH/gVs[1..nGen] (the last entry its half-space) averaged onto the
/// given layering of the engine: each finite layer gets the travel-time mean of the generated
/// parts inside it (one that collects nothing the Vs of the layer above, the first layer the
/// first generated Vs), the half-space the generated half-space's Vs and a thickness of 100
/// times its depth; every layer completed by FS_PropLayer, then written back.
void MapOntoGivenLayers(int nGen, const double* gH, const double* gVs);
/// The thickness MapOntoGivenLayers gives the half-space under layers reaching `depth`.
double MappedHalfSpaceThickness(double depth);

}  // namespace zv::model
