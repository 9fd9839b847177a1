#pragma once
// The history plots of the modeling page EXDTHD: the PROFILE graph shows, for one history row
// (h >= 0 row h of INV, h < 0 row -h of SMP), its S-wave velocity profile (with the +-2 sigma
// band for inversion iterations), the resolution of its velocities against depth, or the RMS
// errors of all rows of its record; PLOT_INV chooses the view (0, 1, 2), ITERNO the row. A
// drawing whose axis range is empty, or whose points would not be finite, draws no plot and
// leaves the axes as they were.

namespace zv::model {

void DrawProfile(int h);
void DrawResolution(int h);
void DrawRMSerror(int h);

/// Draws the view PLOT_INV selects for history index h (any other value draws nothing).
void DrawHistoryView(int h);

/// PLOT_INV (commit): row of ITERNO recalled into TheoDispInfo, graph redrawn, RMSERROR shown,
/// the chosen view drawn. Refused while a run is active.
int PlotInvResultCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// ITERNO (commit): as PlotInvResultCallback, then the results box refreshed.
int InvAnalIterNoCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);

int RegisterHistoryPlotCallbacks();

}  // namespace zv::model
