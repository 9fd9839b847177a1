/*
 * Callbacks of the inversion face of the modeling page and of the INVERSION panel: they switch the
 * page between its forward-modeling and inversion faces, open and title the panel, and dim its
 * factor controls to follow the covariance switches. The one-click sequence first judges every
 * setting its steps use. It then runs the starting-model candidate search and the inversion under
 * one drop consent, and saves the project and the result files. Most entry points return early
 * through RefuseDuringRun while a run is active. DataCovOption and FModelParam are shared with the
 * inversion command.
 */
#include "modeling/panels/inversion_window.h"

#include "modeling/panels/inversion_drop.h"

#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_guard.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/panels/exdthd_graph.h"
#include "modeling/panels/forward_run_panel.h"
#include "modeling/panels/inversion_command.h"
#include "modeling/panels/results_panel.h"
#include "modeling/panels/smp_candidates.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/panels/inv_panel.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;

constexpr int kCommit = ui::kEventCommit;
// Indexes of EXDTYPE: the global curve when FModelParam's dispCurvType is 1, the array curves
// otherwise, as RunInvAnal chooses them too.
constexpr int kExdGlobal = 4;
constexpr int kExdArray = 5;

int Page() {
  return zv::project::PanelHandle(zv::project::kSlotEXDTHD);
}

int Inv() {
  return zv::project::PanelHandle(zv::project::kSlotINVERSION);
}

// Face 1 is forward modeling and face 2 the inversion; EXDTHD_FMDORINV takes the same number, so
// the page's control follows the face shown.
void ShowFace(int face) {
  zv::project::ShowWindowFace(face);
  ui::SetCtrlVal(Page(), EXDTHD_FMDORINV, face);
}

// The page's status and process boxes are emptied and the panel filled by SetInvParams before it
// is displayed and made active.
void OpenInversionPanel() {
  ui::ResetTextBox(Page(), EXDTHD_STATUSMSG);
  ui::ResetTextBox(Page(), EXDTHD_PROCESSMSG);
  SetInvParams();
  ui::DisplayPanel(Inv());
  ui::SetActivePanel(Inv());
}

void Dim(int control, bool dimmed) {
  ui::SetCtrlAttribute(Inv(), control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

// The title of the inversion face on the analysis page, with the project ID of HMSETUP.
void TitleInversionFace() {
  ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), HMSETUP_PROJID, zv::project::ProjID);
  ui::SetPanelAttribute(
      zv::project::PanelHandle(zv::project::kSlotSASW), ui::Attr::Title,
      zv::project::Printf(kInversionFaceTitle, zv::project::ProjID.c_str(), zv::project::FaceLabel.c_str()));
}

// Every setting the one-click steps use, judged before the first step: the candidate search's
// (and its global curve), the inversion's, then the forward-modeling panel and the experimental
// curve the inversion fits. False after the first refusal's message; nothing has changed then.
bool OneClickAccepted() {
  // Without a forward-model record there is nothing to judge, and the sequence stops without a
  // message.
  if (!FModelParam) return false;
  // The faults are taken in order and only the first non-empty one is shown: candidate search,
  // then the inversion button's settings, then the result names.
  std::string fault = CandidateSearchFault();
  if (fault.empty()) fault = InversionButtonFault();
  if (fault.empty()) fault = ResultNamesFault();
  if (!fault.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, fault);
    return false;
  }
  // A copy of the record, so that a missing experimental curve after ReadRunModel leaves
  // FModelParam as it was before reading.
  const FModelRecord record = *FModelParam;
  if (ReadRunModel() != 0) return false;
  if (const char* missing = MissingCurveFault(*FModelParam)) {
    *FModelParam = record;
    ui::MessagePopup(zv::project::ProgramTitle, missing);
    return false;
  }
  return true;
}

}  // namespace

// Shows the inversion face and selects the curve kind, the dispersion type chosen from
// dispCurvType and array entry 0, then replots with those choices.
void OpenInvAnalWincallback(int, int, void*, int) {
  if (RefuseDuringRun()) return;
  ShowFace(2);
  const int page = Page();
  TitleInversionFace();
  ui::SetCtrlIndex(page, EXDTHD_THDTYPE, 1);
  ui::SetCtrlIndex(page, EXDTHD_EXDTYPE,
                   FModelParam && FModelParam->dispCurvType == 1 ? kExdGlobal : kExdArray);
  ui::SetCtrlIndex(page, EXDTHD_ARRAYDISPID, 0);
  ExdThdCurvPlot();
}

void OpenFModelingWinCallback(int, int, void*, int) {
  if (RefuseDuringRun()) return;
  ShowFace(1);
}

void OpenEXDTHDcallback(int, int, void*, int) {
  if (RefuseDuringRun()) return;
  zv::project::OpenModelingPage();
  TitleInversionFace();
  ExdThdCurvPlot();
}

void InvAnalysisParamCallback(int, int, void*, int) {
  if (RefuseDuringRun()) return;
  OpenInversionPanel();
}

// The RUN_INV button's commit only opens the parameter panel and does not start a run; it returns
// -1 when a run is active.
int RunInvAnalCallback(int, int, int event, void*, int, int) {
  if (event != kCommit) return 0;
  if (RefuseDuringRun()) return -1;
  OpenInversionPanel();
  return 0;
}

int DataCovMatCallback(int, int, int event, void*, int, int) {
  if (event != kCommit) return 0;
  int value = 1;
  ui::GetCtrlVal(Inv(), INVERSION_CD_COV, value);
  // Any value of CD_COV is stored; only -1 dims the data uncertainty factor, and every other value
  // undims it.
  DataCovOption = value;
  Dim(INVERSION_UF_VPH, value == -1);
  return 0;
}

int MParmCovMatCallback(int, int, int event, void*, int, int) {
  if (event != kCommit) return 0;
  int value = 0;
  ui::GetCtrlVal(Inv(), INVERSION_CM_COV, value);
  const bool relative = value != 0;
  Dim(INVERSION_UF_H, relative);
  Dim(INVERSION_UF_VS, relative);
  Dim(INVERSION_UF_H_REL, !relative);
  Dim(INVERSION_UF_VS_REL, !relative);
  Dim(INVERSION_UF_VPH, relative);
  // With the relative model covariance the data covariance is forced to -1, both in DataCovOption
  // and on CD_COV. Turning the switch off undims UF_VPH but leaves CD_COV as it stands.
  if (relative) {
    DataCovOption = -1;
    ui::SetCtrlVal(Inv(), INVERSION_CD_COV, -1);
  }
  return 0;
}

int SelectSMParamCallback(int, int, int, void*, int, int) {
  return 0;
}

int InvModelParamCallback(int, int, int, void*, int, int) {
  return 0;
}

int InvBoxCloseCallback(int, int, int event, void*, int, int) {
  if (event == kCommit) ui::HidePanel(Inv());
  return 0;
}

int AnalResultsCloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                             int eventData2) {
  // Closing the results panel does exactly what closing the page does.
  return EXDTHDCloseCallback(panel, control, event, callbackData, eventData1, eventData2);
}

int OneClickInversionCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2) {
  if (event != kCommit) return 0;
  // Everything is judged before any step, so a refusal here changes nothing.
  if (RefuseDuringRun() || !OneClickAccepted()) return -1;
  // The sequence makes a new inversion of the project's, as Run Inversion does: its search
  // asks nothing about the rows the new run replaces.
  const InversionDropConsent consent{InversionDropConsent::Asked{}};
  // The Asked consent counts as given while it lives, so the search and the run driven below take
  // theirs without asking. The search runs as a commit of RUN_SMP.
  EvalSMParamCallback(Inv(), INVERSION_RUN_SMP, kCommit, nullptr, 0, 0);
  return PerformInvInvSaveCallback(panel, control, event, callbackData, eventData1, eventData2);
}

int PerformInvInvSaveCallback(int, int, int event, void*, int, int) {
  if (event != kCommit) return 0;
  if (RefuseDuringRun()) return -1;
  // The names of the report and the result files are judged before the run; a run that could not
  // make or write its result files saves and writes nothing after its message.
  if (const std::string fault = ResultNamesFault(); !fault.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, fault);
    return -1;
  }
  // The inversion face lists the run's rows in ITERNO, so the box and the file report the last.
  OpenInvAnalWincallback(0, 0, nullptr, 0);
  // Only a failed run whose result files failed stops here. Any other nonzero result still goes on
  // to save the project and write the report.
  if (PerformInvAnalCallback(Inv(), INVERSION_RUN_INV, kCommit, nullptr, 0, 0) != 0 && LastRunFilesFailed)
    return -1;
  // Order matters: the project is saved first, then the result box is filled, then the inversion
  // results are written.
  ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotMEASPANEL), MEASPANEL_SAVE, kCommit);
  ResultBoxCallback(Page(), EXDTHD_RESULT_BOX, kCommit, nullptr, 0, 0);
  SaveInvResultCallback(zv::project::PanelHandle(zv::project::kSlotANALRESULT), ANALRESULT_SAVE_RESULT,
                        kCommit, nullptr, 0, -1);
  return 0;
}

int RegisterInversionWindowCallbacks() {
  int status = 0;
  // Every registration is attempted; the first negative status is the one returned.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterMenuCallback("OpenInvAnalWincallback", &OpenInvAnalWincallback));
  keep(ui::RegisterMenuCallback("OpenFModelingWinCallback", &OpenFModelingWinCallback));
  keep(ui::RegisterMenuCallback("InvAnalysisParamCallback", &InvAnalysisParamCallback));
  keep(ui::RegisterCtrlCallback("RunInvAnalCallback", &RunInvAnalCallback));
  keep(ui::RegisterCtrlCallback("DataCovMatCallback", &DataCovMatCallback));
  keep(ui::RegisterCtrlCallback("MParmCovMatCallback", &MParmCovMatCallback));
  keep(ui::RegisterCtrlCallback("SelectSMParamCallback", &SelectSMParamCallback));
  keep(ui::RegisterCtrlCallback("InvModelParamCallback", &InvModelParamCallback));
  keep(ui::RegisterCtrlCallback("InvBoxCloseCallback", &InvBoxCloseCallback));
  keep(ui::RegisterCtrlCallback("OneClickInversionCallback", &OneClickInversionCallback));
  return status;
}

}  // namespace zv::model
