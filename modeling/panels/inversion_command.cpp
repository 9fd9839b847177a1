#include "modeling/panels/inversion_command.h"

#include <algorithm>
#include <cstddef>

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
#include "modeling/panels/inversion_window.h"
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
  return zv::app::PanelHandle(zv::app::kSlotINVERSION);
}

double Double(int control, double fallback) {
  return DoubleVal(Inv(), control, fallback);
}

// Reads the model to start from, the settings, the factors and the bounds into INV and
// resizes it (the command's form).
void ReadInversionPanel() {
  InvAnalRecord& inv = *INV;
  inv.ModelSourceIndex = IntVal(Inv(), INVERSION_INV_SMP);
  inv.runCount = IntVal(Inv(), INVERSION_NITER);
  inv.MODELPARM = IntVal(Inv(), INVERSION_MODELPARM, 1);
  DataUncertaintyFactor = Double(INVERSION_UF_VPH, 0.05);
  DataCovOption = IntVal(Inv(), INVERSION_CD_COV, 1);
  if (IntVal(Inv(), INVERSION_CM_COV) == 0) {
    ui::SetCtrlAttribute(Inv(), INVERSION_UF_VPH, ui::Attr::Dimmed, 0);
    inv.UF_H = Double(INVERSION_UF_H, inv.UF_H);
    inv.UF_VS = Double(INVERSION_UF_VS, inv.UF_VS);
  } else {
    ui::SetCtrlAttribute(Inv(), INVERSION_UF_VPH, ui::Attr::Dimmed, 1);
    inv.UF_H = Double(INVERSION_UF_H_REL, inv.UF_H);
    inv.UF_VS = Double(INVERSION_UF_VS_REL, inv.UF_VS);
  }
  inv.LB_H = Double(INVERSION_LB_H, inv.LB_H);
  inv.LB_VS = Double(INVERSION_LB_VS, inv.LB_VS);
  inv.UB_H = Double(INVERSION_UB_H, inv.UB_H);
  inv.UB_VS = Double(INVERSION_UB_VS, inv.UB_VS);
  FS_UpdateINVarray();
}

// The menu's reading: the lists emptied first, so the model source is always 0.
void ReadInversionPanelForMenu() {
  ClearIterBox();
  InvAnalRecord& inv = *INV;
  inv.ModelSourceIndex = IntVal(Inv(), INVERSION_INV_SMP);
  inv.runCount = IntVal(Inv(), INVERSION_NITER);
  inv.MODELPARM = IntVal(Inv(), INVERSION_MODELPARM, 1);
  inv.UF_H = Double(INVERSION_UF_H, inv.UF_H);
  inv.UF_VS = Double(INVERSION_UF_VS, inv.UF_VS);
  inv.LB_H = Double(INVERSION_LB_H, inv.LB_H);
  inv.LB_VS = Double(INVERSION_LB_VS, inv.LB_VS);
  inv.UB_H = Double(INVERSION_UB_H, inv.UB_H);
  inv.UB_VS = Double(INVERSION_UB_VS, inv.UB_VS);
  FS_UpdateINVarray();
}

// Steps shared by both forms once INV holds the settings.
int RunIfIterations() {
  if (INV->runCount == 0) {
    ui::MessagePopup(zv::app::ProgramTitle, kNoIterationsText);
    return -1;
  }
  return RunInvAnal();
}

// Chosen model into the record and the panel read back; false when the panel is refused or
// the record holds no experimental curve for the run to fit (after its message).
bool TakeStartingModel() {
  UpdateMParm();
  if (GetFModelParam_AS() != 0 || GetFModelParam_RD() != 0) return false;
  if (const char* missing = MissingCurveFault(*FModelParam)) {
    ui::MessagePopup(zv::app::ProgramTitle, missing);
    return false;
  }
  return true;
}

struct WaitCursor {
  WaitCursor() { ui::SetWaitCursor(1); }
  ~WaitCursor() { ui::SetWaitCursor(0); }
};

}  // namespace

void UpdateMParm() {
  if (!INV || !FModelParam) return;
  const int v = IntVal(Inv(), INVERSION_INV_SMP);
  INV->ModelSourceIndex = v;
  if (v > 0) CopyHistoryProfile(*FModelParam, *INV, v, false, 1.0, 0);
  if (v < 0 && SMP) CopyHistoryProfile(*FModelParam, *SMP, -v, false, 1.0, 0);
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
  UpdateTheoDispInfoForInvAnal();
  ResetTheoDispInfo();
  const int page = zv::app::PanelHandle(zv::app::kSlotEXDTHD);
  if (page > 0) {
    ui::SetCtrlIndex(page, EXDTHD_THDTYPE, 1);
    ui::SetCtrlIndex(page, EXDTHD_EXDTYPE, FModelParam->dispCurvType == 1 ? kExdGlobal : kExdArray);
    ui::SetCtrlIndex(page, EXDTHD_ARRAYDISPID, 0);
  }
  ClearIterBox(1);
  if (FS_AllocMemoryBlocks() != 0) return -1;
  return FS_RunIAnal();
}

int PerformInvAnalCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  if (RefuseDuringRun()) return -1;
  if (!INV || !FModelParam || !TheoDispInfo) return -1;
  // The run's rows are listed, plotted and chosen in the inversion face.
  OpenInvAnalWincallback(0, 0, nullptr, 0);
  WaitCursor cursor;
  if (!TakeStartingModel()) return -1;
  ReadInversionPanel();
  return RunIfIterations() < 0 ? -1 : 0;
}

int RunInvAnalMenu() {
  if (RefuseDuringRun()) return -1;
  if (!INV || !FModelParam || !TheoDispInfo) return -1;
  OpenInvAnalWincallback(0, 0, nullptr, 0);
  WaitCursor cursor;
  if (!TakeStartingModel()) return -1;
  ReadInversionPanelForMenu();
  return RunIfIterations() < 0 ? -1 : 0;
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
