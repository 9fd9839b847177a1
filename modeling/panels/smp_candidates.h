#pragma once
// Starting-model candidates: one forward run per depth-to-wavelength ratio between ALPHA_FROM
// and ALPHA_TO (ALPHA_POINT of them) with the analytical first-guess profile, candidate k stored
// as row k of SMP and offered as "SMP k" (value -k) in ITERNO, INV_SMP and COPYPRF. The whole
// evaluation holds the run-active guard from its first to its last candidate.

namespace zv::model {

inline constexpr char kNoRatiosText[] = "Please enter the number of Depth-to-WaveL Ratios.";
inline constexpr char kCalculateGlobalCurveText[] =
    "Please calculate the global rep. dispersion curve, first.";

/// Evaluates the candidates of SMP's settings. Returns 0 when every candidate was evaluated;
/// -1 when the global curve is missing (after its message; lists and SMP unchanged) or a
/// candidate run failed or was halted (earlier candidates stay).
int EvalSMParam();

/// RUN_SMP (commit): GetInvParams; ALPHA_POINT 0 shows kNoRatiosText and does nothing more;
/// otherwise EvalSMParam, then RunAutoPreInversion whatever the evaluation achieved. Returns 0;
/// -1 when refused (a run is active, no ratio), when the evaluation failed or no candidate was
/// adopted.
int EvalSMParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// The candidate search of RUN_SMP without adopting a candidate: GetInvParams, then EvalSMParam
/// unless ALPHA_POINT is 0 (kNoRatiosText). Returns 0 when every candidate was evaluated; -1
/// when refused (a run is active, no ratio) or the evaluation failed.
int DetermineStartingModels();
/// Inversion > Determine Starting Model Parm.: DetermineStartingModels.
void DetermineSMPCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Does nothing and returns 0 (each candidate's plot is drawn as it is evaluated). No control is
/// bound to it.
int PlotSMParamCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);

int RegisterSMPCandidateCallbacks();

}  // namespace zv::model
