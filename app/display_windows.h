#pragma once
// Display windows A and B of both pages: DoPlotting, the one redraw every other module calls,
// the selection callbacks of the windows' rings (which put a control back when its drawing
// fails), the callbacks of the shared setting controls, the graph event handler with its marker
// read-outs and mask pick, and the manual axis scale panel MSCALEPNL. Page 0 is the measurement
// page MEASPANEL, page 1 the analysis page SASW, page 2 the waveform panel PULSE, whose windows
// show the current measurement as the measurement page would. Every callback acts on the panel
// that calls it, on the commit event, and returns 0.

#include <string>

namespace zv::app {

/// Redraws window A, then window B of a page. useArgs 0 reads the reference channels, channels
/// and types from the page's rings; otherwise the arguments are used. Each window draws the
/// measurement selected in its own ID ring (the waveform panel's: the current measID) of the
/// project in HMSETUP's PROJID (copied into ProjID). Returns window B's result (0 or -1);
/// window A's goes into *resultA when given.
int DoPlotting(int page, int useArgs = 0, int refA = 0, int refB = 0, int chA = 0, int chB = 0, int typeA = 0,
               int typeB = 0, int* resultA = nullptr);

// Selection callbacks, bound to the rings of both pages.
int DisplayAMeasIDCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int DisplayBMeasIDCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int DisplayAChanlCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int DisplayBChanlCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int UpdateARefChannelCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int UpdateBRefChannelCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int DisplayATypeCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int DisplayBTypeCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);

// Offered for controls the resource does not have. DisplayBChnlCallback redraws the page of its
// panel (window B's graph refresh suspended meanwhile); the others have no action.
int DisplayBChnlCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int TraceAOnOffCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int TraceBOnOffCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int MarkerOnOffCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int AdjustXScaleCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int AdjustYScaleCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);

// Setting callbacks: the window(s) TRACE_ONOFF chooses (0 A, 1 B, 2 both) take the new value,
// then the page is redrawn. TraceOnOffCallback shows the chosen window's settings.
int TraceOnOffCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int VoltUnitCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int LogLinearCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// Marker mode 0 also empties the marker read-outs of the window(s).
int MarkersOnOffCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// AUTOSCALEBTN: stores AUTOSCALE_X and AUTOSCALE_Y, switches the markers off, opens MSCALEPNL
/// (AdjustScale) when either is off, and redraws the analysis page.
int AutoScaleCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// Shows MSCALEPNL with the stored limits of the active window's axis category.
void AdjustScale(int panel);

/// DISPLAY_A and DISPLAY_B of both pages: a committed marker move writes the read-outs (and on
/// the analysis page the masking frequencies); a right click on the analysis page picks the mask
/// under the mouse, fills the masking fields and frames the mask with two markers.
int DisplayCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// OK of MSCALEPNL: stores the four limits under the active window's axis category (both windows
/// under window A's for "A&B"), hides the panel and redraws the analysis page. A limit beyond
/// -1e9..1e9 is refused with a message (-1) and nothing changes.
int ManualScaleCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// CANCEL of MSCALEPNL: hides it.
int ManualScaleCancelCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// Offered for a scale button the resource does not have: AdjustScale for its panel.
int AdjustScaleCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// Offered for a redraw button the resource does not have: DoPlotting for the page of its panel.
int RedrawGraphCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);

/// Switches window 0 (A), 1 (B) or both (any other value) of the analysis page to two markers.
void TurnOnDualMarkers(int window);
/// Gives a graph of the analysis page two snapping markers (magenta, then red).
void SetDualMarkers(int graph);

/// A read-out coordinate: "%.2lf" for |v| >= 1, "%.4lf" for 0.01 <= |v| < 1, else "%.4le".
std::string FormatMarkerValue(double v);
/// A read-out difference, by its signed value: "%.2lf" for d >= 1, "%.4lf" for 0.01 <= d < 1,
/// else "%.4le".
std::string FormatMarkerDifference(double d);

/// Puts the saved selections of the selection rings back to 0 (start-up).
void ResetSavedSelections();

/// Registers the callbacks above by their resource names.
int RegisterDisplayCallbacks();

}  // namespace zv::app
