#pragma once
// The representative-curve panel CDISPPNL: it shows the averaging settings of CDispParameter
// and the included receiver pairs with their polynomial orders, runs the averaging of the
// database's dispersion points and redraws the dispersion-curve page. The batch command
// calcVel presses REPDISPCURV, CDISP_CALCUPD and CDISPCANCEL through these callbacks. Control
// callbacks act on the event named and return 0 (-1 for an empty pair list).

namespace zv::analysis {

/// Fills CDISPPNL from CDispParameter and lists every included pair (giving a pair whose
/// PolyOrder is 0 the default order); the first item is selected.
void FillRepCurvePanel();

/// Copies CDISPPNL into CDispParameter (the array settings follow the global ones).
void UpdateDispDlgPanel();

/// REPDISPCURV of DISPCURV (commit): shows CDISPPNL as the active panel and fills it.
int SetupCompDispCurveCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
/// Work done after every averaging of CDISP_CALCUPD (the starting model laid out from the new
/// curves); installed by the modeling side. Empty: nothing.
using AfterAveragingHook = void (*)();
void SetAfterAveragingHook(AfterAveragingHook hook);

/// CDISP_CALCUPD (commit): reads the panel; settings that RepCurveSettingsFault refuses are
/// refused (its message, -1) before anything changes; otherwise CDispParameter takes them, the
/// averaging runs with the two take-all switches, the page is redrawn and the after-averaging
/// hook runs.
int CDispCalcUpdateCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// CDISPCANCEL (commit): hides CDISPPNL.
int CDispCancelCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// ARRAY_DISPCURVELIST (value changed): shows the selected pair's PolyOrder.
int IndDispCurvListCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);
/// ARRAY_POLYORDER (value changed): stores it as the selected pair's PolyOrder.
int IndPolyOrderCallback(int panel, int control, int event, void* callbackData, int eventData1,
                         int eventData2);
/// AVG_LINLOG (value changed): 1 enables GLOBAL_INCRATIO, 0 dims it.
int SwitchAvgLinLogCallback(int panel, int control, int event, void* callbackData, int eventData1,
                            int eventData2);

/// Registers the callbacks above. Returns 0 or the first failure.
int RegisterRepCurveCallbacks();

}  // namespace zv::analysis
