#pragma once
// Bringing the theoretical-dispersion record TheoDispInfo in step with the forward-model
// parameter record FModelParam before a run: its curve type, point counts and arrays, its
// settings, receivers, receiver pairs and layer profile, and the theoretical-curve and
// array-curve choices (THDTYPE, ARRAYDISPID, EXDTYPE) of the EXDTHD page, which an opened
// project's record fills as it stands.
// Receiver numbers in the list labels are 1-based; list item values are 0-based pair indexes.

namespace zv::model {

struct FModelRecord;

/// Curve type of a run of f: a 2-D run with experimental data runs on the global curve (1),
/// any other run on f's dispCurvType.
int RunCurveType(const FModelRecord& f);

/// SELDISPCURV of EXDTHD 1 (experimental curves): COLOR and MARKER show FModelParam's
/// plotColor and plotMarker; any other value: TheoDispInfo's.
void SetEXDTHDmarkercolor();

/// Copies the run settings of f into t: analysis, nSubLayers, fDispBulb, DispCurvInfo, incRatio,
/// the global receiver type and distances, the x range, nReceivers with that many receiver
/// locations, nDispCurves with that many entries of the four pair arrays (each copy limited to
/// both arrays' sizes). Not the curve type, the layers, capacities, point counts or curves.
void CopyRunSettings(FModelRecord& t, const FModelRecord& f);

/// Copies nLayers and that many entries of the six layer arrays of f into t (each copy limited
/// to both arrays' sizes).
void CopyLayerProfile(FModelRecord& t, const FModelRecord& f);

/// Copies the run settings of FModelParam into TheoDispInfo: analysis, nSubLayers, fDispBulb,
/// dispCurvType, DispCurvInfo, incRatio, the global receiver type and distances, the x range,
/// nReceivers with that many receiver locations, nDispCurves with that many entries of the four
/// pair arrays, nLayers with that many entries of the six layer arrays. Capacities, point
/// counts, curves and plot colour and marker are not copied; TheoDispInfo must already hold the
/// counts (ResetTheoDispInfo grows it first). Nothing while either record is missing.
void UpdateTheoDispInfo();

/// Curve type and counts from FModelParam (array curves: its nDispPoints and nDispCurves, no
/// global points; the global curve: its nDispPointsG, no array points, one curve), arrays grown
/// to them with the curve entries cleared, receiver and pair arrays grown to FModelParam's
/// counts, then UpdateTheoDispInfo, then the lists of EXDTHD refilled: THDTYPE "Not Displayed"
/// (-2), "All" (-1) and, for array curves, "Theoretical [%d:%d]" per pair (value k); ARRAYDISPID
/// "All" (-1) and, for array curves, "Array R. [%d:%d]" per pair; selected: THDTYPE "All",
/// ARRAYDISPID "All", EXDTYPE "Array R." (array curves) or "Composite+Array R." (otherwise);
/// then SetEXDTHDmarkercolor. The curve type is RunCurveType's. Nothing while either record is
/// missing.
void ResetTheoDispInfo();

/// The lists of EXDTHD as ResetTheoDispInfo fills them, for TheoDispInfo as it stands (an opened
/// project's theoretical curves, which stay as the file holds them), then SetEXDTHDmarkercolor.
void ShowTheoDispInfo();

}  // namespace zv::model
