#pragma once
// What the forward-model record must hold before the engine may use it: the layer table (at
// least one layer; positive finite thicknesses and densities; two of Vp, Vs and Poisson's ratio;
// a Poisson's ratio in [0, 0.5); Vp >= sqrt(2) Vs when Vp and Vs are given without a Poisson's
// ratio), the 3-D mesh settings, the receivers and pairs, the sampling settings and the presence
// of the experimental curve a run compares with. Each check returns 0 (or an empty text) when
// the record passes, else the message to show.

#include <string>

#include "modeling/engine/run_settings.h"
#include "modeling/records/fmodel_record.h"

namespace zv::model {

inline constexpr char kLayerCountText[] = "The number of layers must lie in 1..10000.";
inline constexpr char kInvalidThicknessText[] = "Invalid value of thickness !";
inline constexpr char kInvalidVelocityText[] = "Invalid value of Vp, Vs or Poisson's Ratio !";
inline constexpr char kInvalidDensityText[] = "Invalid value of mass density !";
inline constexpr char kInvalidSamplingText[] = "Invalid range of the sampling points !";
inline constexpr char kNoGlobalCurveText[] = "Global Rep. Disp. Curve is not available.";
inline constexpr char kNoArrayCurveText[] = "Array Rep. Disp. Curve is not available.";

/// Most receivers, and most receiver pairs, a record may hold.
inline constexpr int kMaxReceivers = 10000;
inline constexpr int kMaxPairs = 10000;
/// Most points a curve may hold, and most values of all array curves together.
inline constexpr int kMaxCurvePoints = 1000000;
inline constexpr long long kMaxArrayValues = 10000000;
/// Most layers a record may hold.
inline constexpr int kMaxLayers = 10000;

/// The choices of the record's rings, which a project file may hold outside them: analysis 2, 3
/// or 4 (AnalysisTypeFault); dispCurvType 1 or 2, and with the global curve GlobalRecType 3 or 4
/// (CurveChoiceFault). "" when they pass, else the message naming the setting and its choices.
std::string AnalysisTypeFault(const FModelRecord& r);
std::string CurveChoiceFault(const FModelRecord& r);

/// The first fault of the layer table over the first nLayers rows: kLayerCountText for a table
/// without a row, then, judged kind by kind, every row's thickness, every row's velocities and
/// every row's density: 0 none, else one of the three layer messages.
const char* LayerTableFault(const FModelRecord& r);

/// The fault of row i (0-based) of the layer table, judged as LayerTableFault judges every row:
/// its thickness, its velocities, its density. 0 none, else one of the three layer messages.
const char* LayerRowFault(const FModelRecord& r, int i);

/// Most sublayers the panel's sublayer setting holds, whatever the analysis.
inline constexpr int kMaxSublayerSetting = 10000;

/// Most sublayers the thin-layer mesh of a 3-D run may hold (the engine's table less the
/// half-space entry).
inline constexpr int kMaxMeshSublayers = 2047;

/// The mesh of a 3-D run (analysis 3: the uniform mesh, 4: the graded mesh): nSubLayers 0 (the
/// engine's 16) or 1..2047, and fDispBulb 0 (the engine's 4) or positive, such that the mesh of
/// the record's layers fits the engine's table at every reference length (MostMeshEntries). ""
/// when it passes or the analysis is 2-D, else the message naming the setting and how far it
/// may go.
std::string MeshSettingsFault(const FModelRecord& r);

/// Receivers and pairs of the array curves (nReceivers, receiverLoc, nDispCurves and the pair
/// receivers) or, for the global curve with GlobalRecType 4, its two distances. 0 or
/// kReceiverSetupText.
const char* ReceiverFault(const FModelRecord& r);

/// The parts of ReceiverFault, for a reader that judges each line as it reads it: the global
/// curve's two distances (a positive first below a finite second); with the array curves the
/// receiver count (1..kMaxReceivers, within capReceivers), receiver i's location (positive,
/// finite, not below the one before it), the pair count (1..kMaxPairs, within capCurves) and
/// pair c (two different receivers among the first nReceivers). Each 0 when it passes or the
/// curve type does not use it, else kReceiverSetupText.
const char* GlobalReceiversFault(const FModelRecord& r);
const char* ReceiverCountFault(const FModelRecord& r);
const char* ReceiverLocationFault(const FModelRecord& r, int i);
const char* PairCountFault(const FModelRecord& r);
const char* PairFault(const FModelRecord& r, int c);

/// The sampling of the chosen curve type: its point count and, without experimental data
/// (DispCurvInfo 0), the generated x range (global) or the pairs' limits (array) and incRatio.
/// 0 or kInvalidSamplingText.
const char* SamplingFault(const FModelRecord& r);

/// True when the record holds an experimental velocity in either kind of curve: a nonzero entry
/// among the first nDispPointsG of velocityG or the nDispPoints x nDispCurves of velocityA.
bool HoldsExperimentalCurve(const FModelRecord& r);

/// The experimental curve the run uses (the global curve for dispCurvType 1 or a 2-D analysis,
/// else the array curves) must be there: DispCurvInfo 1 and a nonzero velocity in it. 0,
/// kNoGlobalCurveText or kNoArrayCurveText. Every inversion needs it; a forward run only when
/// the record holds experimental data (GetFModelParam_RD).
const char* MissingCurveFault(const FModelRecord& r);

/// The dispersion part as a run reads it: a record without a single experimental velocity holds
/// no experimental data, whatever its flag says (DispCurvInfo becomes 0, and a forward run then
/// generates its points); then ReceiverFault, SamplingFault and, for a record that holds curves,
/// MissingCurveFault. 0 or the first fault.
const char* DispersionFault(FModelRecord& r);

}  // namespace zv::model
