#pragma once
// The dispersion-curve page DISPCURV, its axis dialog DSP_MSCALE and the Dispersion menu items
// that show them. DispCurvPlot redraws the page from the database: every pair curve, the
// global curve and the array curves of included pairs, with the include/exclude lists, in the
// axis settings of DispCurvDisplay. Everything that changes dispersion data ends with it.
// Control callbacks act on the events named and return 0 (-1 where a list is empty); menu
// callbacks take (menu bar, menu item, callback data, panel).

namespace zv::analysis {

/// Redraws the page (every caller passes 1). Returns 0, or -1 when the pair list holds records
/// but no included record has a dispersion point (the page is then left as it was). With an
/// empty pair list it clears the graph and both lists and draws what curves there are.
int DispCurvPlot(int redraw);

/// Fills DSP_MSCALE from DispCurvDisplay and shows it as the active panel.
void ShowDispAxisDialog();

int SetDispCurveTypeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
/// MARKER and COLOR (commit): the ring's value becomes the marker or colour of the pair whose
/// style the rings show (the pair last clicked in either list, or after a move between the lists
/// the pair the list moved from highlights, else the last curve of a redraw), included or
/// excluded; -1 when they show none. Takes effect at the next redraw.
int DispCurveMarkerCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int DispCurveColorCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int ExludeDispCurveCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int IncludeDispCurveCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2);
int ExcludedDispCurveListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                  int eventData2);
int IncludedDispCurveListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                  int eventData2);
int RedrawDispCurvCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// GRAPH: commit shows the cursor read-out in COORD, a double click opens the axis dialog.
int SetupDispCurveCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// OK of DSP_MSCALE: stores the dialog in DispCurvDisplay, hides it and redraws. Limits beyond
/// -1e9..1e9, or on a manually scaled axis a minimum not below the maximum or not above 0 on a
/// logarithmic axis, are refused with a message (-1): nothing is stored, the dialog stays open.
int DSPManualScaleCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// Cancel of DSP_MSCALE: hides it.
int DSPManualScaleCancelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);

/// Dispersion > Dispersion Curve: shows the page alone, titles it and redraws.
void DispersionModeCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Dispersion > Redraw.
void RedrawMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Dispersion > Axis Attributes: ShowDispAxisDialog.
void DispCVAxisAttrMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
/// Dispersion > Representative Disp: shows CDISPPNL just right of the main window and, when
/// the current measurement is known, fills it as REPDISPCURV does.
void CalcRepDispMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterDispCurvCallbacks();

}  // namespace zv::analysis
