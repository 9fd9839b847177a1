#pragma once
// The masking group of the analysis page: new, update, delete and reset of the masks of window
// A's receiver pair (the fields MASKING_FREQINIT, MASKING_FREQFINAL and MASKING_JUMPNO, the mask
// picked by a right click), and the dual markers that follow the two frequency fields. Masking
// works on window A only: with TRACE_ONOFF on window B the commands are refused with "Masking is
// enabled only on Window A.". Callbacks act on commit and return 0, or -1 after a refusal.

namespace zv::analysis {

int MaskingNewCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int MaskingUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int MaskingDeleteCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
int MaskingResetCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// With dual markers, moves marker 1 (initial) or 2 (final, cut to the x-axis maximum) to the
/// entered frequency, on the height of the window's plotted curve there.
int MaskFreqInitCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
int MaskFreqFinalCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// MASKING_JUMPNO: the jump count is read by the commands that use it; entering it does nothing.
int MaskJumpNoCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

/// Switches the markers of the window(s) TRACE_ONOFF chooses off, empties their read-outs, sets
/// MARKERS_ONOFF to 0 and clears the three masking fields.
void MarkersOff();

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterMaskCallbacks();

}  // namespace zv::analysis
