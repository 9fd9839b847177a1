#pragma once
// The inversion window: the two faces of the modeling page EXDTHD opened from the menus, the
// INVERSION panel opened and closed, its covariance switches and the one-click inversion.
// Control callbacks act on the commit event and return 0 (-1 when they refused); menu callbacks
// take (menu bar, item, callback data, panel). Commands that would start or replace a
// computation are refused while one runs.

namespace zv::model {

/// Title of the modeling page in the inversion face ("Vavozed 2.3 - <project> [<face>]").
inline constexpr char kInversionFaceTitle[] = "Vavozed 2.3 - %s [%s]";

/// Inversion > Disp. Curve and Profile: the inversion face with the curve choices of an
/// inversion (THDTYPE "All", EXDTYPE "Global R. " or "Array R.", ARRAYDISPID first).
void OpenInvAnalWincallback(int menuBar, int menuItem, void* callbackData, int panel);
/// F. Modeling > Disp. Curve and Profile: the forward-modeling face.
void OpenFModelingWinCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Shows the EXDTHD page alone with the title of the inversion face and its graph redrawn,
/// leaving its buttons, lists and message boxes as they are. No menu item is bound to it.
void OpenEXDTHDcallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Inversion > Parameters: message boxes emptied, SetInvParams, INVERSION shown and active.
void InvAnalysisParamCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// RUN_INVERSION of EXDTHD: as InvAnalysisParamCallback.
int RunInvAnalCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// CD_COV: DataCovOption := the switch; UF_VPH dimmed while it is -1.
int DataCovMatCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// CM_COV: 0 absolute factors (UF_H, UF_VS, UF_VPH enabled), else relative ones (UF_H_REL,
/// UF_VS_REL enabled, the rest dimmed, CD_COV and DataCovOption -1).
int MParmCovMatCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// INV_SMP and MODELPARM: nothing.
int SelectSMParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int InvModelParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// CLOSE of INVERSION: hides it.
int InvBoxCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// Hides ANALRESULT, as its CLOSE button does (EXDTHDCloseCallback). No control is bound to it.
int AnalResultsCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// ONECLICK_RUN: first every setting its steps use is judged (the candidate search's settings and
/// global curve, the inversion's settings, the forward-modeling panel and the curve the inversion
/// fits); a refusal shows its message and changes nothing. Then the starting-model candidates
/// (RUN_SMP), then PerformInvInvSaveCallback; every step runs whatever the one before achieved.
int OneClickInversionCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
/// The one-click sequence from the inversion on: the modeling page in its inversion face (as the
/// batch's inversion shows it), inversion (RUN_INV), project saved, results box and report file
/// under its default name, both of the last row; every step runs whatever the one before
/// achieved. No control is bound to it. Returns 0; -1 when refused (a run is active).
int PerformInvInvSaveCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);

int RegisterInversionWindowCallbacks();

}  // namespace zv::model
