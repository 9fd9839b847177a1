// The commands of FMODELING: opening and closing the panel, copying a history profile, and the
// registration of the panel's callbacks.

#include "analysis/panels/unit_change.h"
#include "project/database.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/meassetup.h"
#include "project/shell_hooks.h"
#include "modeling/fmodel/length_units.h"
#include "modeling/fmodel/profile_copy.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/panels/fmodel_panel_p.h"
#include "modeling/panels/inv_panel.h"
#include "modeling/panels/pulse_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "platform/ui/ui_types.h"
#include "modeling/engine/run_guard.h"
#include "modeling/panels/forward_run_panel.h"

namespace zv::model {

using namespace fmpanel;
using namespace zv::res;

namespace {

// The record is copied into the panel before it is shown, so the panel opens with FModelParam's
// current values.
void ShowFModeling() {
  SetFModelParam();
  zv::ui::DisplayPanel(Fm());
  zv::ui::SetActivePanel(Fm());
}

// A new length unit of the project: every stored length and velocity follows into it, and the
// forward-model and inversion panels and the modeling page show them.
void ConvertProjectLengths(double oldFactor, double newFactor) {
  ConvertStoredLengths(
      {zv::project::DataBase.get(), FModelParam.get(), TheoDispInfo.get(), SMP.get(), INV.get()}, oldFactor,
      newFactor);
  // The panels are refreshed only after every record has been converted, so they display the
  // values in the new unit.
  SetFModelParam();
  ShowInvParams();
  zv::project::ShowProjectState(zv::project::kModelingView);
}

}  // namespace

void FModelParamCallback(int /*menuBar*/, int /*menuItem*/, void*, int /*panel*/) {
  ShowFModeling();
}

int OpenFModelParamCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) ShowFModeling();
  return 0;
}

// Refused silently during a run or without FModelParam. For example, COPYPRF -3 copies row 3 of
// SMP, and COPYPRF 2 copies row 2 of INV.
int CopyFromGivenPRFCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit || !FModelParam || RefuseDuringRun()) return 0;
  int value = 0;
  if (zv::ui::GetCtrlVal(Fm(), FMODELING_COPYPRF, value) != zv::ui::kOk) return 0;
  const int setup = zv::project::PanelHandle(zv::project::kSlotMEASSETUP);
  // MEASSETUP's length-unit factor, read as a number with a default of 1.0, and its ring index are
  // both handed to the copy for unit handling.
  const double metresPerUnit = DoubleVal(setup, MEASSETUP_LENGTHUNIT, 1.0);
  int unitIndex = 0;
  zv::ui::GetCtrlIndex(setup, MEASSETUP_LENGTHUNIT, unitIndex);
  const bool update =
      IntVal(zv::project::PanelHandle(zv::project::kSlotINVERSION), INVERSION_UPDATERHONU) == 1;
  InvAnalRecord* history = value >= 0 ? INV.get() : SMP.get();
  if (history == nullptr) return 0;
  // A result of 0 skips the panel refresh; the callback returns 0 either way.
  if (CopyHistoryProfile(*FModelParam, *history, value >= 0 ? value : -value, update, metresPerUnit,
                         unitIndex) == 0)
    return 0;
  SetFModelParam_AS();
  return 0;
}

int FModelParamCloseCallback(int panel, int /*control*/, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) zv::ui::HidePanel(panel);
  return 0;
}

// Fm() replaces the caller's panel, so FMODELING is hidden whichever panel invokes this.
int FModelParmCloseCallback(int /*panel*/, int control, int event, void* callbackData, int eventData1,
                            int eventData2) {
  return FModelParamCloseCallback(Fm(), control, event, callbackData, eventData1, eventData2);
}

int SaveFModelParmCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2) {
  return FModelParmCloseCallback(panel, control, event, callbackData, eventData1, eventData2);
}

int RegisterFModelPanelCallbacks() {
  // A forward run starts by taking this panel into FModelParam, checked.
  SetRunModelReader([]() { return GetFModelParam_AS() == -1 || GetFModelParam_RD() == -1 ? -1 : 0; });
  // A project length-unit change reaches ConvertProjectLengths through this hook.
  zv::analysis::SetUnitChangeHook(&ConvertProjectLengths);
  int status = 0;
  // Only the first failing registration's status is kept, and every later registration is still
  // attempted.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("UpdateFModelNLayersCallback", &UpdateFModelNLayersCallback));
  keep(zv::ui::RegisterCtrlCallback("InsertLayerCallback", &InsertLayerCallback));
  keep(zv::ui::RegisterCtrlCallback("DeleteRowCallback", &DeleteRowCallback));
  keep(zv::ui::RegisterCtrlCallback("ApplyDefaultVal2ColCallback", &ApplyDefaultVal2ColCallback));
  keep(zv::ui::RegisterCtrlCallback("SetFreqWaveLTextCallback", &SetFreqWaveLTextCallback));
  keep(zv::ui::RegisterCtrlCallback("DispCurveLoadCallback", &DispCurveLoadCallback));
  keep(zv::ui::RegisterCtrlCallback("FM_GlobalArrayDispOption", &FM_GlobalArrayDispOption));
  keep(zv::ui::RegisterCtrlCallback("FM_nReceiversUpdateCallback", &FM_nReceiversUpdateCallback));
  keep(zv::ui::RegisterCtrlCallback("FM_nDispCurvesCallback", &FM_nDispCurvesCallback));
  keep(zv::ui::RegisterCtrlCallback("GlobalRecTypeCallback", &GlobalRecTypeCallback));
  keep(zv::ui::RegisterCtrlCallback("FM_DispCurvUpdateCallback", &FM_DispCurvUpdateCallback));
  keep(zv::ui::RegisterCtrlCallback("OpenFModelParamCallback", &OpenFModelParamCallback));
  keep(zv::ui::RegisterCtrlCallback("CopyFromGivenPRFCallback", &CopyFromGivenPRFCallback));
  keep(zv::ui::RegisterCtrlCallback("FModelParmCloseCallback", &FModelParmCloseCallback));
  keep(zv::ui::RegisterMenuCallback("FModelParamCallback", &FModelParamCallback));
  // The waveform panel's registration result counts toward the returned status like the others.
  keep(RegisterPulseCallbacks());
  return status;
}

}  // namespace zv::model
