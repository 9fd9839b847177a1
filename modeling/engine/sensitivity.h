#pragma once
// The sensitivity matrix of an inversion iteration: the derivative of every calculated
// velocity at the observed points with respect to every model parameter, by central
// differences of the theoretical curve (FS_rWave3D).

namespace zv::model {

/// Progress text of the sensitivity matrix, and the label of a layer's derivatives.
inline constexpr char kGmatrixText[] = "Calculating G matrix";
inline constexpr char kGmatrixLayerLabel[] = "Calculating G matrix: Layer %d * Deriv. of ";

/// Density (in the length unit of `unitIndex`) and Poisson's ratio of a layer whose S-wave
/// velocity is `vsMetresPerSecond`: above 420 m/s 2400 kg/m^3 and 0.2, else 1800 kg/m^3 and
/// 0.3333333.
void DensityAndPoissonFromVs(double vsMetresPerSecond, int unitIndex, double* rho, double* nu);

/// Fills G(n, k), n = 1..NOBS, k = 1..NP, layer by layer and within a layer in the kind order
/// H, Vs, Vp, density (ParmTable), each column from two evaluations with the property raised
/// and lowered by GStepFactor[kind] times its value at the start of the layer's turn. With
/// UPDATERHONU of INVERSION set, density and Poisson's ratio of every layer are first reset
/// from its Vs in the length unit of LENGTHUNIT. Returns 0; -1 at once after a halted
/// evaluation (G is then incomplete).
int FS_Gmatrix();

}  // namespace zv::model
