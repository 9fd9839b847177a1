#pragma once
// The inversion command of the INVERSION panel (RUN_INV) and of the Inversion menu (INVANAL):
// the modeling page in its inversion face, the chosen starting model into the forward-model
// record and its table, the panels read into FModelParam and INV, and one inversion run under
// the run-active guard.

#include <string>

#include "modeling/fmodel/inversion_checks.h"

namespace zv::model {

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

/// RUN_INV on commit: before anything changes (the modeling page and its message boxes too), the
/// settings read from INVERSION are judged (InversionSettingsFault, DataUncertaintyFault), then
/// the forward-modeling panel as typed (GetFModelParam_AS, GetFModelParam_RD, the experimental
/// curve the run fits) and the model chosen in INV_SMP; a refusal leaves the record, its model
/// source and the table as they were. Then the chosen model is taken (UpdateMParm), the page shows
/// its inversion face (OpenInvAnalWincallback) and the run starts. Returns 0; -1 when the command
/// was refused (a run is active), the settings or the panel were refused, or the run failed. A
/// run that fails (not one the user halted) leaves INV's rows, the last row, TheoDispInfo and the
/// model-source lists as they were; INV keeps the settings given.
int PerformInvAnalCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);

/// The first fault of the settings RUN_INV reads from INVERSION (InversionSettingsFault,
/// DataUncertaintyFault), read as the button reads them; "" when they pass. Nothing changes.
std::string InversionButtonFault();

/// The menu form, judging and showing the inversion face as the button does, returning what
/// PerformInvAnalCallback returns; Run_InvAnalCallback runs it.
int RunInvAnalMenu();
void Run_InvAnalCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the two callbacks by name.
int RegisterInversionCommandCallbacks();

}  // namespace zv::model
