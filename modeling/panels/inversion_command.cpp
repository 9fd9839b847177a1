#include "modeling/panels/inversion_command.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "project/resource/exdthd.h"
#include "project/resource/inversion.h"
#include "project/shell_globals.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/run_guard.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/fmodel/profile_copy.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/fmodel_panel_p.h"
#include "modeling/panels/history_plots.h"
#include "modeling/panels/inversion_window.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/array_growth.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/panels/inv_panel.h"
#include "modeling/records/inv_record.h"
#include "modeling/records/theo_disp_reset.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;
using fmpanel::DoubleVal;
using fmpanel::IntVal;

// EXDTYPE indexes of the global and of the array curves.
constexpr int kExdGlobal = 4;
constexpr int kExdArray = 5;

int Inv() {
  return zv::project::PanelHandle(zv::project::kSlotINVERSION);
}

double Double(int control, double fallback) {
  return DoubleVal(Inv(), control, fallback);
}

// What an inversion command takes from INVERSION, read before anything changes: the settings
// of INV (only those fields of `settings` are used) and, for the button, the data covariance.
struct InversionPanel {
  InvAnalRecord settings;
  double dataFactor = 0.0;
  int dataCov = 1;
  bool relative = false;  ///< CM_COV set: the factors come from UF_H_REL and UF_VS_REL
};

// The button reads INV_SMP, NITER, MODELPARM, UF_VPH, CD_COV, CM_COV, the factors of the chosen
// kind and the bounds; the menu (whose lists are emptied first, so its model source is always 0)
// neither UF_VPH nor the switches, and its factors always from UF_H and UF_VS.
InversionPanel ReadInversionPanel(bool menu) {
  const InvAnalRecord& inv = *INV;
  InversionPanel p;
  InvAnalRecord& s = p.settings;
  s.ModelSourceIndex = menu ? 0 : IntVal(Inv(), INVERSION_INV_SMP);
  s.runCount = IntVal(Inv(), INVERSION_NITER);
  s.MODELPARM = IntVal(Inv(), INVERSION_MODELPARM, 1);
  p.relative = !menu && IntVal(Inv(), INVERSION_CM_COV) != 0;
  s.UF_H = Double(p.relative ? INVERSION_UF_H_REL : INVERSION_UF_H, inv.UF_H);
  s.UF_VS = Double(p.relative ? INVERSION_UF_VS_REL : INVERSION_UF_VS, inv.UF_VS);
  s.LB_H = Double(INVERSION_LB_H, inv.LB_H);
  s.LB_VS = Double(INVERSION_LB_VS, inv.LB_VS);
  s.UB_H = Double(INVERSION_UB_H, inv.UB_H);
  s.UB_VS = Double(INVERSION_UB_VS, inv.UB_VS);
  p.dataFactor = menu ? DataUncertaintyFactor : Double(INVERSION_UF_VPH, 0.05);
  p.dataCov = menu ? DataCovOption : IntVal(Inv(), INVERSION_CD_COV, 1);
  return p;
}

// The first fault of what the command read, or "".
std::string InversionPanelFault(const InversionPanel& p) {
  std::string fault = InversionSettingsFault(p.settings);
  return fault.empty() ? DataUncertaintyFault(p.dataFactor) : fault;
}

// The settings into INV (and the data covariance into the engine's settings for the button).
void ApplySettings(const InversionPanel& p, bool menu) {
  InvAnalRecord& inv = *INV;
  const InvAnalRecord& s = p.settings;
  inv.ModelSourceIndex = s.ModelSourceIndex;
  inv.runCount = s.runCount;
  inv.MODELPARM = s.MODELPARM;
  inv.UF_H = s.UF_H;
  inv.UF_VS = s.UF_VS;
  inv.LB_H = s.LB_H;
  inv.LB_VS = s.LB_VS;
  inv.UB_H = s.UB_H;
  inv.UB_VS = s.UB_VS;
  if (menu) return;
  DataUncertaintyFactor = p.dataFactor;
  DataCovOption = p.dataCov;
  ui::SetCtrlAttribute(Inv(), INVERSION_UF_VPH, ui::Attr::Dimmed, p.relative ? 1 : 0);
}

// The history an inversion replaces: INV with its rows, the last row, the theoretical record
// the page draws and the model-source lists.
struct InversionHistory {
  InvAnalRecord inv;
  int lastIteration = 0;
  FModelRecord theory;
  ModelSourceListsState lists;
};

InversionHistory SaveInversionHistory() {
  return {*INV, LastInvIteration, *TheoDispInfo, SaveModelSourceLists()};
}

// Puts the history back after a run that failed; INV keeps the settings the run was given.
void RestoreInversionHistory(const InversionHistory& before, const InversionPanel& p, bool menu) {
  *INV = before.inv;
  ApplySettings(p, menu);
  GrowInvAnalRecord(*INV, std::max(INV->runCount, 0) + 1, 0, 0, 0);
  LastInvIteration = before.lastIteration;
  *TheoDispInfo = before.theory;
  RestoreModelSourceLists(before.lists);
  ShowLatestHistoryRow();
}

// One inversion with the settings read: the menu empties the model-source lists first; INV
// takes the settings and is resized. A run that fails (not one the user halted) leaves the
// history as it was, with its report; otherwise the report of the history it replaced goes.
int RunWithSettings(const InversionPanel& p, bool menu) {
  // The run's rows replace the inversion's; its own result files replace those of the inversion,
  // and the report of the inversion before it goes.
  const DroppedInversionWatch replaced(true);
  const InversionHistory before = SaveInversionHistory();
  if (menu) ClearIterBox();
  ApplySettings(p, menu);
  FS_UpdateINVarray();
  const int result = RunInvAnal();
  if (result < 0 && LastRunHalted == 0) RestoreInversionHistory(before, p, menu);
  return result;
}

// The model a ModelSourceIndex names into r's layer table: row v of INV for v > 0, row -v of SMP
// for v < 0, nothing for the given model (0).
void CopyModelSource(FModelRecord& r, int v) {
  if (v > 0) CopyHistoryProfile(r, *INV, v, false, 1.0, 0);
  if (v < 0 && SMP) CopyHistoryProfile(r, *SMP, -v, false, 1.0, 0);
}

// The forward-modeling panel read and judged as the user left it, then the model chosen in
// INV_SMP judged, and only then taken into the record and shown on the table (UpdateMParm). False
// after the first refusal's message: the record and its model source are as they were, and the
// table still shows what was typed.
bool TakeStartingModel() {
  const FModelRecord record = *FModelParam;
  const auto refuse = [&record](const char* message) {
    if (message != nullptr) ui::MessagePopup(zv::project::ProgramTitle, message);
    *FModelParam = record;
    return false;
  };
  if (GetFModelParam_AS() != 0 || GetFModelParam_RD() != 0) return refuse(nullptr);
  if (const char* missing = MissingCurveFault(*FModelParam)) return refuse(missing);
  FModelRecord chosen = *FModelParam;
  CopyModelSource(chosen, IntVal(Inv(), INVERSION_INV_SMP));
  if (const char* fault = LayerTableFault(chosen)) return refuse(fault);
  UpdateMParm();
  return true;
}

// Both forms: the settings and the forward-modeling panel judged before anything changes (the
// page and its message boxes too), then the starting model taken, the inversion face shown and
// the run.
int InversionCommand(bool menu) {
  if (RefuseDuringRun()) return -1;
  if (!INV || !FModelParam || !TheoDispInfo) return -1;
  ui::WaitCursor cursor;
  const InversionPanel p = ReadInversionPanel(menu);
  if (const std::string fault = InversionPanelFault(p); !fault.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, fault);
    return -1;
  }
  if (!TakeStartingModel()) return -1;
  // The run's rows are listed, plotted and chosen in the inversion face.
  OpenInvAnalWincallback(0, 0, nullptr, 0);
  return RunWithSettings(p, menu) < 0 ? -1 : 0;
}

}  // namespace

void UpdateMParm() {
  if (!INV || !FModelParam) return;
  const int v = IntVal(Inv(), INVERSION_INV_SMP);
  INV->ModelSourceIndex = v;
  CopyModelSource(*FModelParam, v);
  SetFModelParam_AS();
}

void UpdateTheoDispInfoForInvAnal() {
  if (!TheoDispInfo || !FModelParam || !INV) return;
  FModelRecord& t = *TheoDispInfo;
  const FModelRecord& f = *FModelParam;
  CopyRunSettings(t, f);
  t.dispCurvType = f.dispCurvType;
  const int source = INV->ModelSourceIndex;
  InvAnalRecord* history = source > 0 ? INV.get() : source < 0 ? SMP.get() : nullptr;
  const int row = source >= 0 ? source : -source;
  if (history == nullptr) {
    CopyLayerProfile(t, f);
    return;
  }
  if (row > history->capRows) return;
  t.nLayers = history->nLayers;
  const int n = std::min({history->nLayers, t.capLayers, history->capLayers + 1});
  for (int j = 0; j < n; ++j) {
    const std::size_t at = static_cast<std::size_t>(j);
    t.layerH[at] = history->rowH[row][j];
    t.layerVp[at] = history->rowVp[row][j];
    t.layerVs[at] = history->rowVs[row][j];
    t.layerRho[at] = history->rowRho[row][j];
    t.layerNu[at] = history->rowNu[row][j];
    t.layerDamping[at] = history->rowDamping[row][j];
  }
}

int RunInvAnal() {
  RunActiveGuard guard;
  HaltProcessFlag = 0;
  LastRunHalted = 0;
  UpdateTheoDispInfoForInvAnal();
  ResetTheoDispInfo();
  const int page = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  if (page > 0) {
    ui::SetCtrlIndex(page, EXDTHD_THDTYPE, 1);
    ui::SetCtrlIndex(page, EXDTHD_EXDTYPE, FModelParam->dispCurvType == 1 ? kExdGlobal : kExdArray);
    ui::SetCtrlIndex(page, EXDTHD_ARRAYDISPID, 0);
  }
  ClearIterBox(1);
  if (FS_AllocMemoryBlocks() != 0) return -1;
  return FS_RunIAnal();
}

std::string InversionButtonFault() {
  if (!INV) return {};
  return InversionPanelFault(ReadInversionPanel(false));
}

int PerformInvAnalCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  return InversionCommand(false);
}

int RunInvAnalMenu() {
  return InversionCommand(true);
}

void Run_InvAnalCallback(int, int, void*, int) {
  RunInvAnalMenu();
}

int RegisterInversionCommandCallbacks() {
  int status = ui::RegisterCtrlCallback("PerformInvAnalCallback", &PerformInvAnalCallback);
  if (int s = ui::RegisterMenuCallback("Run_InvAnalCallback", &Run_InvAnalCallback); s < 0 && status == 0)
    status = s;
  return status;
}

}  // namespace zv::model
