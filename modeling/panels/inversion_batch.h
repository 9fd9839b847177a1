#pragma once
// The batch commands of the inversion: "preInversion" lays out a starting layer table (generated
// from a first thickness down to a depth, or given; S-wave velocity and density the starting
// values of the length unit, as the window's), loads the array curves, evaluates the
// starting-model candidates, adopts the best and saves the project; "inversion" runs the
// inversion from it, saves the project and writes "<project>_f.results" beside the project file,
// where the engine's result files go too. Both show the modeling page in its inversion face
// first, so the report covers the last iteration.

#include "modeling/fmodel/starting_layers.h"
#include "project/batch_registry.h"

namespace zv::model {

/// Most layers a preInversion line may lay out.
inline constexpr int kMaxBatchLayers = kMaxStartingLayers;

/// "preInversion" h0, depth, mode, factor [, n, t1 .. tn]. Succeeds when a candidate was adopted
/// and the project saved. Every thickness of the table, generated (mode 1) or given, must lie
/// above 0 and at most kLargestEntry ("thickness 2 must be at most 1e+09"). A step that refuses (the
/// thicknesses, the layer table, the candidate search, the adopted candidate's table) fails the line with its
/// reason ("the layer table: Invalid value of thickness !"); no later step runs and the project file is not
/// written. Every step is judged on the forward model the table gives before the question to drop the
/// inversion: a line refused then asks nothing and changes nothing. The candidates are searched as Inversion
/// > Determine Starting Model Parm. does and the best is adopted afterwards, as RUN_SMP does in one step. A
/// table that drops the inversion the project held says so ("; the inversion's 6 rows (INV 0–5) were
/// dropped", after the question the window asks).
zv::project::CommandResult RunPreInversionCommand(const zv::project::BatchCall& call);
/// "inversion". Succeeds when the inversion ran, the project was saved and the report written:
/// "<n> iterations, RMS a to b; written in <folder>: <report>, <ProjID>.fsp, .fdp, ...", with
/// the note of InversionRmsOutcome (which begins with "RMS a to b") in place of "RMS a to b"
/// when the RMS rose. Fails when the run refuses or fails (its message), saving and writing
/// nothing. When the last row's RMS is above the starting model's it fails with the same text
/// and "; the results are kept and saved" (CommandResult::FailureKept): a warning whose rows,
/// project and files stay.
zv::project::CommandResult RunInversionCommand(const zv::project::BatchCall& call);

/// Forgets the depth factor of earlier preInversion lines (0.5 again).
void ResetPreInversionFactor();
/// The depth factor a preInversion line without one takes: that of the last line that
/// succeeded (0.5 before any). The batch's image of the project keeps it, so that a failed line
/// leaves it as it was.
double PreInversionFactor();
void SetPreInversionFactor(double factor);

/// Registers both commands with the batch processor.
int RegisterInversionBatchCommands();

}  // namespace zv::model
