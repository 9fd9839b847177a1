#pragma once
// Starting-model candidates: one forward run per depth-to-wavelength ratio between ALPHA_FROM
// and ALPHA_TO (ALPHA_POINT of them) with the analytical first-guess profile, candidate k stored
// as row k of SMP and offered as "SMP k" (value -k) in ITERNO, INV_SMP and COPYPRF. The whole
// evaluation holds the run-active guard from its first to its last candidate.

#include "modeling/fmodel/inversion_checks.h"

namespace zv::model {

struct FModelRecord;

inline constexpr char kCalculateGlobalCurveText[] =
    "Please calculate the global rep. dispersion curve, first.";

/// Evaluates the candidates of SMP's settings. Returns 0 when every candidate was evaluated;
/// -1 when the global curve is missing (after its message; lists and SMP unchanged), when a
/// candidate run was halted (earlier candidates stay) or failed (SMP and the model-source lists
/// are then as before the search).
/// The candidates' result files are kept in memory (ResultFileHold), one set per candidate
/// evaluated, until the next search (or ForgetCandidateResultFiles); nothing beside the project
/// changes.
int EvalSMParam();

/// Lets go of the result files the last search kept: a command that failed puts back candidates
/// that are not that search's, and reads its project back without them.
void ForgetCandidateResultFiles();

/// Puts the result files of candidate k of the last search in place (PutResultFiles), so that
/// the files beside the project are the adopted candidate's. Nothing when the search kept none.
void PutCandidateResultFiles(int k);

/// The first refusal the candidate search would give before it changes anything: the settings of
/// INVERSION (InvParamsFault), then a missing global curve (kCalculateGlobalCurveText) in the
/// forward model `model` (FModelParam when null); "" when there is none. Nothing changes.
std::string CandidateSearchFault(const FModelRecord* model = nullptr);

/// RUN_SMP (commit): before anything changes, the settings of INVERSION are judged (InvParamsFault:
/// ALPHA_POINT 0 shows kNoRatiosText), the global curve must be there
/// (kCalculateGlobalCurveText) and the forward-modeling panel is judged (ReadRunModel); a
/// refusal changes nothing and adopts nothing. Then GetInvParams, EvalSMParam and, unless a
/// candidate run failed, RunAutoPreInversion (after a halt among the candidates evaluated), whose
/// adopted candidate drops the inversion, its report too (DroppedInversionWatch).
/// Returns 0; -1 when refused (a run is active too), when the evaluation failed or was halted,
/// or no candidate was adopted.
int EvalSMParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// The candidate search of RUN_SMP without adopting a candidate: the same checks, then
/// GetInvParams and EvalSMParam. Returns 0 when every candidate was evaluated; -1 when refused
/// or the evaluation failed.
int DetermineStartingModels();
/// Inversion > Determine Starting Model Parm.: DetermineStartingModels.
void DetermineSMPCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Does nothing and returns 0 (each candidate's plot is drawn as it is evaluated). No control is
/// bound to it.
int PlotSMParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);

int RegisterSMPCandidateCallbacks();

}  // namespace zv::model
