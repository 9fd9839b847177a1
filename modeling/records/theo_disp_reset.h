#pragma once
// Bringing the theoretical-dispersion record TheoDispInfo in step with the forward-model
// parameter record FModelParam before a run, and after a project is opened: its curve type,
// point counts and arrays, its settings, receivers, receiver pairs and layer profile, and the
// theoretical-curve and array-curve choices (THDTYPE, ARRAYDISPID, EXDTYPE) of the EXDTHD page.
// Receiver numbers in the list labels are 1-based; list item values are 0-based pair indexes.

namespace zv::model {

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
/// ARRAYDISPID "All", EXDTYPE "Array R." (array curves) or "Composite+Array R." (otherwise).
/// Nothing while either record is missing.
void ResetTheoDispInfo();

}  // namespace zv::model
