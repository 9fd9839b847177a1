#pragma once
// The history plots of the modeling page EXDTHD: the PROFILE graph shows, for one history row
// (h >= 0 row h of INV, h < 0 row -h of SMP), its S-wave velocity profile (with the +-2 sigma
// band for inversion iterations), the resolution of its velocities against depth, or the RMS
// errors of the rows of its record (INV: 0..LastInvIteration, the history the project holds;
// SMP: every candidate); PLOT_INV chooses the view (0, 1, 2), ITERNO the row. A
// drawing whose axis range is empty, or whose points would not be finite, draws no plot and
// leaves the axes as they were.

namespace zv::model {

void DrawProfile(int h);
void DrawResolution(int h);
void DrawRMSerror(int h);

/// Draws the view PLOT_INV selects for history index h (any other value draws nothing); h is
/// remembered as the row the page shows.
void DrawHistoryView(int h);

/// Gives both graphs of the modeling page a light plot area with a light grid, as their
/// print-outs have (the profile is drawn in black), and the profile graph a depth axis growing
/// downwards. Called once the page is loaded.
void StyleModelingGraphs();

/// Shows the modeling page of a project just opened, or as a command left it: the row ITERNO
/// highlights (when it has no item, the last inversion row, LastInvIteration, or row 0 of INV)
/// in the inversion face with its curve choices when it is an inversion row or a candidate, else
/// (row 0, the forward model) in the forward-modeling face with the curve choices of a forward
/// run; the row is recalled into TheoDispInfo, its RMS error shown, and both graphs are drawn.
void ShowLatestHistoryRow();

/// Draws both graphs of the modeling page as the page shows them, also when it has not been
/// shown since the program started: the dispersion graph from the records, and the PLOT_INV view
/// of the row last drawn (row 0 of INV before any). Used before the page or a graph is printed.
void RedrawModelingGraphs();

/// PLOT_INV (commit): row of ITERNO recalled into TheoDispInfo, graph redrawn, RMSERROR shown,
/// the chosen view drawn. Refused while a run is active.
int PlotInvResultCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// ITERNO (commit): as PlotInvResultCallback, then the results box refreshed.
int InvAnalIterNoCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);

int RegisterHistoryPlotCallbacks();

}  // namespace zv::model
