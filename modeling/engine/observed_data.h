#pragma once
// Observed data of a run and their covariance: the points the theoretical curve is compared
// with, taken from the sampling points of the global curve or the composite points of the
// array curves, and the diagonal of the data covariance Cd (engine_state.h).

namespace zv::model {

/// Fills NOBS = ND = NDATA, obsvel, ObsFreq, ObsWaveL and CalcWaveL. Curve type 1, and every
/// 2-D run, takes the global form: the sampling points; in an inversion run each standard
/// deviation SampStd that is 0 (every one with DataCovOption 1) becomes velocity x
/// DataUncertaintyFactor, every one 1.0 with DataCovOption -1, and Cd(i, i) its square; a
/// forward run leaves SampStd and Cd. Curve type 2 takes the composite points in every run mode:
/// a missing standard deviation (every one with option 1) becomes velocity x
/// DataUncertaintyFactor, a given one 1.0 with option -1; Cd(k, k) is its square.
void FS_SetUpObsData(int curveType);

}  // namespace zv::model
