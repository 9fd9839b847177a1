#pragma once
// The set-up every engine run goes through before it computes a curve, for the forward run
// (run mode 1) and the inversion (run mode 2): result files named after the project ID, run
// settings and receivers, sampling points and receiver set-ups, the layer model (with its
// first guess and, in an inversion, its model parameters), the run clock and the observed data
// with their covariance. The memory must have been sized first (FS_AllocMemoryBlocks).

#include "modeling/engine/layer_model.h"

namespace zv::model {

/// Sets the run up on FModelParam, TheoDispInfo and INV. Returns 0: the run's result files are
/// open and the caller ends the run with FS_CloseFiles, whatever its outcome. Returns -1 for a
/// run the engine cannot carry out (a refused receiver set-up, a numerical failure of the first
/// guess, no records or no working memory), after a message; no result file is then open and
/// the previous run's files are untouched.
int FS_SetupRun(int runMode, int startProfileMode, const RunSetupInputs& inputs);

}  // namespace zv::model
