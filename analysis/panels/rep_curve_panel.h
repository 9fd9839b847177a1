#pragma once
// The representative-curve panel CDISPPNL: it shows the averaging settings of CDispParameter
// and the included receiver pairs with their polynomial orders, runs the averaging of the
// database's dispersion points and redraws the dispersion-curve page. The batch command
// calcVel presses REPDISPCURV, CDISP_CALCUPD and CDISPCANCEL through these callbacks. Control
// callbacks act on the event named and return 0 (-1 for an empty pair list).

#include <string>

namespace zv::analysis {

/// Shown when no included receiver pair has a dispersion point to average.
inline constexpr char kNoIncludedPairText[] = "No included receiver pair has dispersion points to average.";

/// Fills CDISPPNL from CDispParameter and lists every included pair (giving a pair whose
/// PolyOrder is 0 the default order); the first item is selected.
void FillRepCurvePanel();

/// Copies CDISPPNL into CDispParameter (the array settings follow the global ones).
void UpdateDispDlgPanel();

/// REPDISPCURV of DISPCURV (commit): shows CDISPPNL as the active panel and fills it.
int SetupCompDispCurveCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2);
/// The modeling side of an averaging of CDISP_CALCUPD, installed by it: after every averaging the
/// starting model is laid out anew from the new curves, which drops the inversion the project
/// holds. `mayDropInversion` asks before the averaging whether it may (false: nothing changes),
/// `afterAveraging` lays the model out; `heldInversion` names the inversion such a layout drops
/// ("" when none) and `droppedInversion` says that what it named before is gone ("" when it is
/// not). Without a hook nothing is asked, laid out or named.
struct AveragingHooks {
  bool (*mayDropInversion)() = nullptr;
  void (*afterAveraging)() = nullptr;
  std::string (*heldInversion)() = nullptr;
  std::string (*droppedInversion)(const std::string& held) = nullptr;
};
void SetAveragingHooks(const AveragingHooks& hooks);

/// The hooks' names of the inversion: held now, and dropped since `held` was taken ("" without
/// the hooks).
std::string HeldInversion();
std::string DroppedInversion(const std::string& held);

/// CDISP_CALCUPD (commit): reads the panel; settings that RepCurveSettingsFault refuses are
/// refused (its message, -1) before anything changes, and so is an averaging without an included
/// pair that has dispersion points (kNoIncludedPairText: no curve changes and no starting model is
/// laid out); then the question of `mayDropInversion`
/// (No: -1, nothing changes); otherwise CDispParameter takes the settings, the averaging runs
/// with the two take-all switches, the page is redrawn and `afterAveraging` runs.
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
