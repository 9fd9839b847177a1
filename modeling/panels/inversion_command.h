#pragma once
// The inversion command of the INVERSION panel (RUN_INV) and of the Inversion menu (INVANAL):
// the modeling page in its inversion face, the chosen starting model into the forward-model
// record and its table, the panels read into FModelParam and INV, and one inversion run under
// the run-active guard.

namespace zv::model {

/// Text shown when NITER is 0.
inline constexpr char kNoIterationsText[] = "Please enter the number of iterations.";

/// INV_SMP into INV.ModelSourceIndex; a positive value v copies row v of INV, a negative -k row
/// k of SMP into FModelParam's layer table; then the table is shown (SetFModelParam_AS).
void UpdateMParm();

/// The run settings of FModelParam and the layer model named by INV.ModelSourceIndex into
/// TheoDispInfo, within TheoDispInfo's capacities.
void UpdateTheoDispInfoForInvAnal();

/// Prepares and runs one inversion (TheoDispInfo reset, curve choices of an inversion, the
/// model-source lists emptied, memory sized, FS_RunIAnal) holding the run-active guard.
/// Returns FS_RunIAnal's result, -1 when the memory cannot be had.
int RunInvAnal();

/// RUN_INV on commit: first the modeling page in its inversion face (OpenInvAnalWincallback),
/// then the run. Returns 0; -1 when the command was refused (a run is active), the panel
/// was refused, the record holds no experimental curve for the run (MissingCurveFault's
/// message), NITER is 0 or the run failed.
int PerformInvAnalCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);

/// The menu form, also showing the inversion face first, returning what PerformInvAnalCallback
/// returns; Run_InvAnalCallback runs it.
int RunInvAnalMenu();
void Run_InvAnalCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the two callbacks by name.
int RegisterInversionCommandCallbacks();

}  // namespace zv::model
