#pragma once
// The engine's forward entry point: one evaluation of the layer model of FModelParam, its
// theoretical curve stored in TheoDispInfo and a history row and appended to the result files.

namespace zv::model {

/// Forward run with start-profile mode `startProfileMode` (0 given, 1 empirical, 2 analytical)
/// into history row `historyIndex` (0 or k: INV, -k: SMP). The working memory must have been
/// sized (FS_AllocMemoryBlocks). Set-up (FS_SetupRun), the curve (over the sampling points
/// without data, at the observed points with data), then its RMS error into RMSERROR of
/// EXDTHD, the history row, the .fdp, .fmp and .pfl blocks and the timing text in PROCESSMSG.
/// A run into row 0 of INV starts a new history there: LastInvIteration becomes 0.
/// The run's files are closed whatever happens. Returns 0; -1 when the set-up refused the run,
/// the curve was halted, or no point of the curve got a velocity (after kNoVelocitiesText):
/// nothing is then refreshed or appended. A NumericalFailure of a kernel
/// passes to the caller, the files closed.
int FS_fModel(int startProfileMode, int historyIndex);

}  // namespace zv::model
