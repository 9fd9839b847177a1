#pragma once
// The graph of the modeling and inversion page EXDTHD: the experimental curves (the included
// pairs' dispersion points, the global and array curves of FModelParam) and the theoretical
// curves of TheoDispInfo, chosen by EXDTYPE, ARRAYDISPID and THDTYPE, on the axes of
// EXDTHDScale; the colour and marker rings and the axis dialog EXD_SCALE. EXDTYPE values:
// 0 none, 1 composite, 2 composite and global, 3 composite and array, 4 global, 5 array.

namespace zv::model {

/// Redraws GRAPH of EXDTHD from scratch. Returns 0; -1 when the page or the records are missing.
int ExdThdCurvPlot();

/// Opens EXD_SCALE with the settings of EXDTHDScale.
void ShowExdThdAxisDialog();

int SetEXDCurveTypeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
int SetTHDCurveTypeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// COLOR and MARKER: the index becomes the colour (marker) of TheoDispInfo when SELDISPCURV is
/// 2, else of FModelParam; then a redraw. On commit and on value change.
int EXDTHDColorCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int EXDTHDMarkerCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// GRAPH: a left double-click opens EXD_SCALE.
int SetupEXDTHDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// OK of EXD_SCALE: quantities, switches, then the four entries as the limits of the chosen
/// quantities (an axis whose range is empty, or not positive on a log axis, keeps its limits);
/// hides the dialog and redraws. A limit beyond -1e9..1e9 is refused with a message (-1):
/// nothing changes.
int EXDTHDManualScaleCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
int EXDTHDManualScaleCancelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                    int eventData2);

/// Registers the callbacks above under their names.
int RegisterExdThdGraphCallbacks();

}  // namespace zv::model
