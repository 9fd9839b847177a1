#pragma once
// The masking group of the analysis page: new, update, delete and reset of the masks of window
// A's receiver pair (the fields MASKING_FREQINIT, MASKING_FREQFINAL and MASKING_JUMPNO, the mask
// picked by a right click), and the dual markers that follow the two frequency fields. Masking
// works on window A only: with TRACE_ONOFF on window B the commands are refused with "Masking is
// enabled only on Window A.". Callbacks act on commit and return 0, or -1 after a refusal.

#include "project/display_state.h"

namespace zv::analysis {

int MaskingNewCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int MaskingUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int MaskingDeleteCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int MaskingResetCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// With dual markers, sets marker 1 (initial) or 2 (final, cut to the x-axis maximum) of the
/// active window's graph onto the entered frequency's point (PlaceMaskMarker with the window's
/// DeltaF); the field keeps what was entered.
int MaskFreqInitCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int MaskFreqFinalCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// MASKING_JUMPNO: the jump count is read by the commands that use it; entering it does nothing.
int MaskJumpNoCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

/// Sets marker `cursor` of `graph` (DISPLAY_A or DISPLAY_B of the analysis page, whose record is
/// `info`) onto the point of frequency f: point MaskMarkerLine(f, x0, df) of the curve of the phase
/// chosen in DISPCURV_OPTION (Plot[option]; x0 its first frequency), or of the window's one curve
/// (Plot[0]) when the
/// window does not draw that phase. The masking fields and a right click on a mask both place
/// the markers here. Returns 0, or -1 with the marker left as it was when there is no such curve
/// or df is not positive.
int PlaceMaskMarker(int graph, const zv::project::MeasDispInfo& info, int cursor, double f, double df);

/// Switches the markers of the window(s) TRACE_ONOFF chooses off, empties their read-outs, sets
/// MARKERS_ONOFF to 0 and clears the three masking fields.
void MarkersOff();

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterMaskCallbacks();

}  // namespace zv::analysis
