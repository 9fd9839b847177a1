#pragma once
// History rows: the theoretical curve and the layer model of an evaluation stored in
// TheoDispInfo and in one row of a history record, and recalled from it. A HistoryIndex names
// the row: 0 or k row k of INV, -k row k of SMP. Rows are 0-based matrices (inv_record.h); the
// engine arrays are 1-based. Before a row is written, the record and TheoDispInfo grow to the
// counts about to be written, keeping what they hold.

#include "modeling/records/inv_record.h"

namespace zv::model {

/// The record a history index names (SMP for negative indexes); null when it does not exist.
InvAnalRecord* HistoryRecord(int historyIndex);

/// Grows r so that it holds row `row` with `points` points of `curves` curves and `layers`
/// layers, keeping every stored row; capRows ends above `row`, so that the project file, which
/// keeps capRows RMS errors, keeps that row's. Capacities never shrink.
void GrowHistoryRecord(InvAnalRecord& r, int row, int points, int curves, int layers);

/// The calculated curve compvel[1..] of the run into TheoDispInfo (by RunDispCurvType and
/// AnalType) and into the history row, with the RMS error in rowRMS.
void FS_RefreshDspCurve(int historyIndex, const double* compvel, double rms);

/// The engine's layer model into the history row: depths of the layer tops, the six layer
/// columns and, with two or more layers, the depth at which a drawing of the profile ends.
void FS_RefreshModelPar(int historyIndex);

/// The stored curve of the row back into TheoDispInfo, by its dispCurvType and counts, never
/// more than the row holds (nPoints, nCurves) or any array's room.
void FS_RecallDspCurve(int historyIndex);

/// The stored layer model of the row into TheoDispInfo's layer arrays (no depths); a row of a
/// record without a profile (nLayers 0) recalls nothing.
void FS_RecallModelPar(int historyIndex);

}  // namespace zv::model
