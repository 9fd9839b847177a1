#pragma once
// The forward-modeling panel FMODELING, editor of FModelParam: the layer table (SOILPROFILE,
// one row per layer, the half-space last; rows labelled L1, L2, ...), the dispersion section
// with its two faces (global curve: receiver type and generated x range; array curves:
// receivers R1.. and receiver pairs D1..), the loading of the representative curves, the
// transfer between panel and record with its checks, and the panel's commands. Edits change
// the panel only; the record takes them over when the panel is read (GetFModelParam_AS and
// GetFModelParam_RD). Control callbacks act on the commit event and return 0 unless stated;
// refusals show a popup titled with the program title.

#include <string>

namespace zv::model {

struct FModelRecord;

// ---- layer table -------------------------------------------------------------------------------

/// Gives the table exactly n rows (new rows with the column defaults, rows past n deleted) and
/// labels row k prefix + k.
void AdjustTableSize(int panel, int table, int n, const std::string& prefix);

int UpdateFModelNLayersCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);
/// Inserts a row before row EDITLAYERNO (at the end for a number outside the table).
int InsertLayerCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// Deletes row EDITLAYERNO (the last row for a number outside the table; nothing when empty).
int DeleteRowCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
/// UPDATE_PROFILE1..6: copies column 1..6 of SOILPROFILE_DFLT down the same column.
int ApplyDefaultVal2ColCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);
/// Sets every cell of SOILPROFILE of the calling panel to 0.0 (rows and columns stay). No control
/// is bound to it.
int ClearRowCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// ---- panel and record ----------------------------------------------------------------------------

/// Analysis settings and layer table into FModelParam once the analysis-type, layer and mesh
/// checks pass: 0, or -1 after the first fault's message, the record then unchanged.
int GetFModelParam_AS();
/// What GetFModelParam_RD does with pair and point counts of the array curves that leave some of
/// the record's measured values out: a run refuses them (kRefuse), Update asks before it drops
/// those values (kAsk).
enum class CurveDrop { kRefuse, kAsk };

/// Dispersion settings of the chosen curve type, receivers and pairs into FModelParam (the
/// capacities grow to the counts read, the array curves keep each pair's values at the new
/// counts) once the curve-type, receiver, sampling and curve-presence checks pass: 0, or -1 after a message,
/// the record then unchanged. Counts that would drop measured array values are refused, or with
/// kAsk applied when the question is answered Yes (No shows the record's dispersion section
/// again). A record without any experimental velocity gets DispCurvInfo 0 (its runs generate
/// their points, checked as such); the presence of the run's curve is checked only of a record
/// that holds experimental curves.
int GetFModelParam_RD(CurveDrop drop = CurveDrop::kRefuse);
/// Record to panel: analysis settings (with E3D_NSUBL and E3D_FDB, which GetFModelParam_AS reads
/// back, for every analysis type) and layer table; empties STATUSMSG and PROCESSMSG of EXDTHD.
void SetFModelParam_AS();
/// Record to panel: receivers.
void SetFModelParam_R();
/// Record to panel: the dispersion section and its face (the pair table's visibility stays).
void SetFModelParam_D();
/// GLOBAL_ARRAY into dispCurvType, SetFModelParam_D, then the face with the pair table.
void SetDispCurveType();
/// The whole record to the panel: SetFModelParam_AS, SetFModelParam_R, SetFModelParam_D.
void SetFModelParam();
/// XDOMAIN_TYPE, XMIN and XMAX into the record; relabels the range.
int SetFreqWaveLTextCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);

// ---- dispersion section --------------------------------------------------------------------------

/// FModelParam back to its defaults with DispCurvInfo 0; TheoDispInfo created anew, INV and SMP
/// with empty histories but their settings kept (RenewInvAnalHistories), and the model-source
/// lists emptied. A record with a negative nReceivers keeps everything but
/// its dispersion settings.
void ResetFModel_D();
/// The representative curves of the project database into FModelParam: 0, or -1 (after a
/// message, or silently when there is no array curve).
int RetrieveDispCurvInfoFromMemory();
/// Whether the database's curves would load into a fresh record, judged before a command asks to
/// drop an inversion: false after the refusal's message (silently when there is no array curve).
/// Nothing changes; `loaded`, when given, receives the record that took them.
bool CurvesWouldLoad(FModelRecord* loaded = nullptr);

/// Does nothing: the receiver and pair tables reach the record when the panel is read
/// (GetFModelParam_RD).
void RetrieveDispCurvInfoFromTable();

/// LOADDISPCURV: ResetFModel_D and the curves of the database into the record; on success the
/// receivers and the dispersion section are shown and the face follows the curve type
/// (SetDispCurveType). Returns 0, or -1 when the curves were refused (after the message, or
/// silently when there is no array curve): the records, the last inversion row and the
/// model-source lists are then as they were, and so is the panel.
int DispCurveLoadCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// The same chain without SetDispCurveType: the pair table keeps its visibility. No control is
/// bound to it.
int DispCurveInfoInCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int FM_GlobalArrayDispOption(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
int FM_nReceiversUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);
int FM_nDispCurvesCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int GlobalRecTypeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// UPDATE: the panel into the record (-1 when the layer table is refused; counts that drop
/// measured array curves are asked about first), then the uncertainty factors of INVERSION by
/// curve type.
int FM_DispCurvUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);

// ---- commands ------------------------------------------------------------------------------------

/// Menu MODELING > FMODELPARAM: SetFModelParam, then FMODELING shown and made active.
void FModelParamCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// PRF_DISPCV of EXDTHD: the same as FModelParamCallback.
int OpenFModelParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// COPYPRF: the layer profile of the chosen history row (value v: row v of INV for v >= 0, row
/// -v of SMP otherwise) into FModelParam, with density and Poisson's ratio from Vs when
/// UPDATERHONU of INVERSION is set; then SetFModelParam_AS.
int CopyFromGivenPRFCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// Hides the calling panel. No control is bound to it.
int FModelParamCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// CLOSE: hides FMODELING, whichever panel calls it (the batch and the starting-model layout end
/// their scripted edits with it).
int FModelParmCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// The same as FModelParmCloseCallback. No control is bound to it.
int SaveFModelParmCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);

/// Registers the callbacks above and those of the waveform panel. Returns 0 or the first failure.
int RegisterFModelPanelCallbacks();

}  // namespace zv::model
