#pragma once
// The tomography view TMGRAFPNL: the global curves of several positions along a line, either
// stacked at their positions or as an image of phase velocity over position and wavelength,
// kriged onto the grid of TMGConfig (analysis/tomo/kriging.h). Grid nodes without an estimate
// are drawn transparent. Control callbacks act on the commit event (the lists also on clicks)
// and return 0; the menu callback takes (menu bar, item, callback data, panel).

#include <string>

#include "analysis/tomo/kriging.h"
#include "project/records/display_settings.h"

namespace zv::analysis {

inline constexpr char kTomoRangeText[] = "Please set distance and wavelength ranges of non-zero width.";
inline constexpr char kNoGlobalCurveText[] = "No global dispersion curve is included.";

/// The position and wavelength ranges of TMGConfig as the kriging's grid region.
KrigBounds get_range();

/// Fills both curve lists from GDispList (flagged curves with points: included; unflagged:
/// excluded; curves without points: neither), the position, wavelength and velocity ranges
/// from the included curves, NX 0 → 20 and NY 0 → 10, then SetupTMGConfig.
void SetupTomografPanel();

/// TMGConfig into the panel's controls (SRCPOS 0.0), then the colour scale.
void SetupTMGConfig();

/// Most grid intervals along either axis.
inline constexpr int kMaxTomoIntervals = 200;

/// Why the limits of a configuration cannot give an image, or "": the distance and wavelength
/// limits within -1e9..1e9 ("The distance and wavelength limits must lie between -1e9 and
/// 1e9."), each range of non-zero width (kTomoRangeText), NX and NY in 1..200, and the velocity
/// range of the colours within -1e9..1e9 with its minimum not above its maximum.
std::string TomographyLimitsProblem(const project::TMGConfigSet& config);

/// The panel's ranges, intervals (0 → 20 and 10), colours and velocity range into TMGConfig,
/// then the colour scale; nothing is recomputed or redrawn. Returns 0, or -1 when
/// TomographyLimitsProblem refuses them (its message; TMGConfig then unchanged).
int UpdateTMGConfig();

/// The four entries of the colour map and the two intermediate velocities.
void MakeTMGColorMap();

/// The colour map, the colour bar on COLORSCALE, the velocity read-outs and the colour controls.
void RefreshTMGColorScale();

/// The image: kriged anew when `recompute` is 1 or the grid was not kriged from the curves now
/// flagged (none yet, another project's, or curves since excluded, included or averaged anew:
/// that grid is dropped first), then drawn on TOMOGRAPH. Returns 0 when drawn; -1 when no image
/// could be computed ("No global dispersion curve is included." or TomographyLimitsProblem's
/// message; an explicit recompute leaves the previous grid and the graph). Nodes whose system
/// could not be solved are counted in a message after the image.
int GenerateGridAndPlot(int recompute);

/// Drops the kriged grid and deletes the image from TOMOGRAPH.
void ForgetTomographyGrid();

/// The view of the project now open: no image of the project before, the lists and ranges
/// filled from its curves (SetupTomografPanel). Called whenever a project is shown anew.
void ShowTomographyOfProject();

/// The stacked view of the included curves on TOMOGRAPH; sets PosMin and PosMax.
void PlotStackedGD();

/// The view TOMOGRAFTYPE selects: 1 the image (the last grid while it is of the flagged curves), 0
/// the curves.
void DrawTomoGraf();

/// Dispersion > Tomographic Image: hides the analysis, set-up and dispersion-curve pages, shows
/// TMGRAFPNL, fills it and draws the selected view.
void DrawTomoGrafCallback(int menuBar, int menuItem, void* callbackData, int panel);

int TMGrafSetupUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
/// DRAWTOMOGRAF: kriges and draws the image, and selects the image view.
int TMGrafCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int SetTomografTypeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int TMGAdjustIntenseColor(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// Moves the selected curve of LIST_EXCLUDED to the end of LIST_INCLUDED and flags its GDisp;
/// -1 for an empty list, nothing when no GDisp has that name.
int IncludeTomoGrafCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// The reverse of IncludeTomoGrafCallback.
int ExludeTomoGrafCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
/// LIST_EXCLUDED: a double click includes the selected curve.
int ExcludedTomoGrafListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
/// LIST_INCLUDED: double click excludes the selected curve; a click or a new selection shows its
/// position in SRCPOS.
int IncludedTomoGrafListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterTomographyCallbacks();

}  // namespace zv::analysis
