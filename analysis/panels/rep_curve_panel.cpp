/*
 * Runs the representative-curve panel CDISPPNL. FillRepCurvePanel writes the shared CDispParameter
 * settings and the labels of the included pairs onto it, and ReadRepCurvePanel reads them back.
 * CDispCalcUpdateCallback validates those settings, stores them, runs PerformAveraging over the
 * database lists and redraws the dispersion-curve plot. The list and polynomial-order callbacks
 * tie ARRAY_POLYORDER to the selected pair's own PolyOrder. Hooks set through SetAveragingHooks
 * let other code veto the averaging, report held or dropped inversions and act afterwards; any
 * hook left unset is skipped.
 */
#include "analysis/panels/rep_curve_panel.h"

#include "analysis/panels/calcvel_command.h"
#include "analysis/panels/current_pair.h"
#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/rep_curve_data.h"
#include "analysis/rep/rep_curves.h"
#include "project/database.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::CDispParameter;
using zv::project::CDispParameterRecord;
using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

using namespace zv::res;
namespace ui = zv::ui;

// Its members stay null until SetAveragingHooks copies a set in.
AveragingHooks modelingHooks;

int Panel() {
  return zv::project::PanelHandle(zv::project::kSlotCDISPPNL);
}

/// The pair selected in ARRAY_DISPCURVELIST; null for an empty list or an unknown label.
PMeasInfo* SelectedPair(bool& empty) {
  int count = 0;
  ui::GetNumListItems(Panel(), CDISPPNL_ARRAY_DISPCURVELIST, count);
  // The empty flag makes the callbacks reject the event, while a nullptr with a non-empty list
  // means the label matched no pair and nothing changes.
  empty = count <= 0;
  if (empty) return nullptr;
  int index = -1;
  std::string label;
  ui::GetCtrlIndex(Panel(), CDISPPNL_ARRAY_DISPCURVELIST, index);
  if (ui::GetLabelFromIndex(Panel(), CDISPPNL_ARRAY_DISPCURVELIST, index, label) != ui::kOk) return nullptr;
  return FindPairByLabel(label);
}

}  // namespace

void FillRepCurvePanel() {
  const int p = Panel();
  if (p <= 0 || !CDispParameter) return;
  const CDispParameterRecord& c = *CDispParameter;
  // Any domain other than 1 is shown as 0.
  ui::SetCtrlVal(p, CDISPPNL_AVGDOMAIN, c.domain == 1 ? 1 : 0);
  ui::SetCtrlVal(p, CDISPPNL_GLOBAL_NSPAN, c.nSpanG);
  ui::SetCtrlVal(p, CDISPPNL_GLOBAL_NPOINTS, c.nG);
  ui::SetCtrlVal(p, CDISPPNL_GLOBAL_POLYORDER, c.polyG);
  ui::SetCtrlVal(p, CDISPPNL_GLOBAL_INCRATIO, c.ratioG);
  ui::SetCtrlVal(p, CDISPPNL_ARRAY_POLYORDER, c.pairPolyOrder);

  ui::ClearListCtrl(p, CDISPPNL_ARRAY_DISPCURVELIST);
  const PairList* pairs = DatabaseRepCurveData().pairs;
  const int count = zv::lists::ListNumItems(pairs);
  const PMeasInfo* firstListed = nullptr;
  int items = 0;
  for (int position = 1; position <= count; ++position) {
    PMeasInfo* pair = zv::lists::ListGetItem(pairs, position);
    if (pair == nullptr || pair->Included != 1 || pair->NumDispPoints < 0) continue;
    // A listed pair whose PolyOrder is 0 takes the panel's default order and aux value here, so
    // filling the panel also writes into the records.
    if (pair->PolyOrder == 0) {
      pair->PolyOrder = c.pairPolyOrder;
      pair->PolyAux = c.pairPolyAux;
    }
    std::string proj = zv::project::ProjID, meas = zv::project::measID;
    // The label uses the measurement ID of the pair's own key, not the current measurement.
    zv::project::GetIDfromKey(pair->Key, proj, meas);
    ui::InsertListItem(p, CDISPPNL_ARRAY_DISPCURVELIST, -1, CurveLabel(meas, *pair), items++);
    if (firstListed == nullptr) firstListed = pair;
  }
  if (firstListed != nullptr) {
    // The first item is selected and its order shown, replacing the default order written to the
    // field above.
    ui::SetCtrlIndex(p, CDISPPNL_ARRAY_DISPCURVELIST, 0);
    ui::SetCtrlVal(p, CDISPPNL_ARRAY_POLYORDER, firstListed->PolyOrder);
  }
}

namespace {

// CDISPPNL's settings on top of the current ones (the array settings follow the global ones).
CDispParameterRecord ReadRepCurvePanel() {
  const int p = Panel();
  CDispParameterRecord c = *CDispParameter;
  ui::GetCtrlVal(p, CDISPPNL_AVGDOMAIN, c.domain);
  ui::GetCtrlVal(p, CDISPPNL_GLOBAL_NSPAN, c.nSpanG);
  ui::GetCtrlVal(p, CDISPPNL_GLOBAL_NPOINTS, c.nG);
  ui::GetCtrlVal(p, CDISPPNL_GLOBAL_POLYORDER, c.polyG);
  int linear = 1;
  ui::GetCtrlVal(p, CDISPPNL_AVG_LINLOG, linear);
  // In log averaging the ratio field is ignored and -1 is stored instead.
  if (linear == 1)
    ui::GetCtrlVal(p, CDISPPNL_GLOBAL_INCRATIO, c.ratioG);
  else
    c.ratioG = -1.0;
  // The array averaging takes the global span, point count and ratio; only its polynomial order is
  // read separately.
  c.nSpanA = c.nSpanG;
  c.nA = c.nG;
  c.ratioA = c.ratioG;
  ui::GetCtrlVal(p, CDISPPNL_ARRAY_POLYORDER, c.pairPolyOrder);
  return c;
}

}  // namespace

// Without the panel or the parameter record nothing happens; otherwise the panel's values replace
// the stored ones with no validity check.
void UpdateDispDlgPanel() {
  if (Panel() <= 0 || !CDispParameter) return;
  *CDispParameter = ReadRepCurvePanel();
}

int SetupCompDispCurveCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  ui::DisplayPanel(Panel());
  ui::SetActivePanel(Panel());
  int window = 0, chA = 0, chB = 0;
  // The returned window and channels are not used here; the call refreshes the current ProjID and
  // measID before the panel is filled.
  LookupID(zv::project::ProjID, zv::project::measID, window, chA, chB);
  FillRepCurvePanel();
  return 0;
}

void SetAveragingHooks(const AveragingHooks& hooks) {
  modelingHooks = hooks;
}

std::string HeldInversion() {
  return modelingHooks.heldInversion != nullptr ? modelingHooks.heldInversion() : std::string();
}

std::string DroppedInversion(const std::string& held) {
  return modelingHooks.droppedInversion != nullptr ? modelingHooks.droppedInversion(held) : std::string();
}

int CDispCalcUpdateCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit || !CDispParameter || Panel() <= 0) return 0;
  // Settings the averaging cannot run with are refused before anything changes.
  const CDispParameterRecord settings = ReadRepCurvePanel();
  if (const std::string fault = RepCurveSettingsFault(settings); !fault.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, fault);
    return -1;
  }
  // Nothing to average is a command that cannot act: said, before the question.
  double fMin = 0.0, fMax = 0.0, wlMin = 0.0, wlMax = 0.0;
  GetMinMaxDisp(DatabaseRepCurveData().pairs, fMin, fMax, wlMin, wlMax);
  // A negative or NaN fMax is taken to mean that no included pair has points to average.
  if (!(fMax >= 0.0)) {
    ui::MessagePopup(zv::project::ProgramTitle, kNoIncludedPairText);
    return -1;
  }
  // A refusing hook stops the command before any setting is stored.
  if (modelingHooks.mayDropInversion != nullptr && !modelingHooks.mayDropInversion()) return -1;
  *CDispParameter = settings;
  int takeAllGlobal = 0, takeAllArray = 0;
  ui::GetCtrlVal(Panel(), CDISPPNL_GDISP_TAKEALL, takeAllGlobal);
  ui::GetCtrlVal(Panel(), CDISPPNL_ADISP_TAKEALL, takeAllArray);
  const int hmsetup = zv::project::PanelHandle(zv::project::kSlotHMSETUP);
  // The current IDs are read from HMSETUP, and its project ID names any global curve the averaging
  // creates.
  ui::GetCtrlVal(hmsetup, HMSETUP_PROJID, zv::project::ProjID);
  ui::GetCtrlVal(hmsetup, HMSETUP_MEASID, zv::project::measID);
  RepCurveData data = DatabaseRepCurveData(zv::project::ProjID);
  ui::SetWaitCursor(1);
  PerformAveraging(*CDispParameter, data, takeAllGlobal, takeAllArray);
  ui::SetWaitCursor(0);
  // The plot is redrawn before the afterAveraging hook runs.
  DispCurvPlot(1);
  if (modelingHooks.afterAveraging != nullptr) modelingHooks.afterAveraging();
  return 0;
}

int CDispCancelCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) ui::HidePanel(Panel());
  return 0;
}

int IndDispCurvListCallback(int panel, int, int event, void*, int, int) {
  if (event != ui::kEventValueChanged) return 0;
  bool empty = false;
  const PMeasInfo* pair = SelectedPair(empty);
  // An empty list rejects the event, and an unknown label leaves the field as it is.
  if (empty) return -1;
  if (pair != nullptr) ui::SetCtrlVal(panel, CDISPPNL_ARRAY_POLYORDER, pair->PolyOrder);
  return 0;
}

int IndPolyOrderCallback(int panel, int, int event, void*, int, int) {
  if (event != ui::kEventValueChanged) return 0;
  bool empty = false;
  PMeasInfo* pair = SelectedPair(empty);
  if (empty) return -1;
  // The field's new value goes into the selected pair's record, so each pair keeps its own order.
  if (pair != nullptr) ui::GetCtrlVal(panel, CDISPPNL_ARRAY_POLYORDER, pair->PolyOrder);
  return 0;
}

int SwitchAvgLinLogCallback(int panel, int control, int event, void*, int, int) {
  if (event != ui::kEventValueChanged) return 0;
  int linear = 1;
  ui::GetCtrlVal(panel, control, linear);
  // The ratio field is dimmed in log mode, where ReadRepCurvePanel ignores it.
  ui::SetCtrlAttribute(panel, CDISPPNL_GLOBAL_INCRATIO, ui::Attr::Dimmed, linear == 1 ? 0 : 1);
  return 0;
}

int RegisterRepCurveCallbacks() {
  int status = 0;
  // Every registration is attempted, but only the first failing status is kept; later failures do
  // not overwrite it.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterCtrlCallback("SetupCompDispCurveCallback", &SetupCompDispCurveCallback));
  keep(ui::RegisterCtrlCallback("CDispCalcUpdateCallback", &CDispCalcUpdateCallback));
  keep(ui::RegisterCtrlCallback("CDispCancelCallback", &CDispCancelCallback));
  keep(ui::RegisterCtrlCallback("IndDispCurvListCallback", &IndDispCurvListCallback));
  keep(ui::RegisterCtrlCallback("IndPolyOrderCallback", &IndPolyOrderCallback));
  keep(ui::RegisterCtrlCallback("SwitchAvgLinLogCallback", &SwitchAvgLinLogCallback));
  keep(RegisterCalcVelCommand());
  return status;
}

}  // namespace zv::analysis
