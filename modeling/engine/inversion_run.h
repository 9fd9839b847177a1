#pragma once
// One whole inversion from the starting model in TheoDispInfo: iteration 0 evaluates it, then
// each iteration computes the sensitivity matrix, one maximum-likelihood update within the
// bounds and the evaluation of the updated model, until NITER (the runCount of INV) or the RMS
// tolerance. Every evaluated model becomes row k of INV, a block in each result file and the
// item "INV k" of the model-source lists (ITERNO, INV_SMP, COPYPRF).

namespace zv::model {

/// Number of the last row of INV's history: the last iteration the driver completed (0 after
/// iteration 0). A forward run into row 0 of INV starts a new history of that one row (0); a
/// starting-model candidate (a row of SMP) leaves the inversion's rows as they are. A project
/// file keeps it; an opened project takes it from there.
extern int LastInvIteration;

/// Runs the inversion; the memory must have been sized (FS_AllocMemoryBlocks). Returns 0 when
/// NITER iterations ran or the RMS error reached the tolerance; -1 when the set-up was refused,
/// an evaluation was halted or found no velocity at all, the sensitivity matrix was halted, the
/// update failed or was trapped, or a numerical failure was raised (its text in a popup). Rows,
/// file blocks and items of the completed iterations stay; the run's files are closed.
int FS_RunIAnal();

}  // namespace zv::model
