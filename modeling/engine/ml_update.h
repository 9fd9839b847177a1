#pragma once
// One maximum-likelihood (Gaussian) model change of an inversion iteration: from the
// sensitivity matrix G of the used observed points, their variances Cd (diagonal), the prior
// covariance Cm and the misfit calculated minus observed, the change DeltaModel of the model
// parameters (the trial model is rModel - DeltaModel) and the matrix Weight that maps a data
// misfit to a model change. With at least as many data as model parameters the model-space
// form (G' Cd^-1 G + Cm^-1)^-1 G' Cd^-1 is used, else the data-space form
// Cm G' (G Cm G' + Cd)^-1 with the pull towards the prior model.

#include <vector>

namespace zv::model {

/// Message and title of a numerical failure of the update.
inline constexpr char kUpdateFailureTitle[] = "Zuzurur 2.0";

enum class UpdateForm { kModelSpace, kDataSpace };

/// The form the update takes for nData used data and np model parameters.
UpdateForm FormFor(int nData, int np);

/// The used observed points of an update: G (flat nData x NP, element (m, p) at (p - 1) nData +
/// m, 1-based), their variances cd[1..nData] and calculated minus observed velocities
/// deltaVel[1..nData]; point[m] is the number of the m-th used point among the NOBS.
struct ReducedData {
  int nData = 0;
  std::vector<int> point;
  std::vector<double> G;
  std::vector<double> cd;
  std::vector<double> deltaVel;
};

/// Reduces the NOBS observed points to the used ones: a point is used when its CalcFailed is 0
/// and its variance is above 0; the others get CalcFailed 1.
ReducedData SelectUsedData(const double* compvel);

/// Computes DeltaModel and Weight (NP x nData) of the engine from `data`, Cm, rModel and
/// PriorModel in `form`, with the inverse data covariance in InvCd and the matrices of that
/// form in the engine (model space: InvCm, Gt_Cdi, Hessian, InvH; data space: InvH the
/// posterior covariance Cm - Weight G Cm). Without a prior (UFModel[1] < 0) the model-space
/// form takes InvCm = 0. Returns 0; -1 after a singular or non-finite inverse or a non-finite
/// DeltaModel, with no message (the caller reports it).
int MaxLikelihoodChange(UpdateForm form, const ReducedData& data);

/// The whole update of an iteration on compvel[1..NOBS] (compamp is not used): selects the used
/// points (none: the no-velocities popup and -1, nothing changed), rebuilds Cm, computes the
/// change in the form of FormFor with NOBS and NDATA at the reduced count, writes its .n and .r
/// blocks (FS_SaveGaussParam) and applies it within the bounds (FS_ApplyModelChange). NOBS and NDATA are
/// restored before every return. Returns 0; -1 when the bounds trapped the inversion or a numerical failure
/// was reported ("Numerical run-time error...\n").
int FS_MaxLiklihood(const double* compvel, const double* compamp);

}  // namespace zv::model
