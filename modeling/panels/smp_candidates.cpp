#include "modeling/panels/smp_candidates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_guard.h"
#include "modeling/panels/forward_run_panel.h"
#include "modeling/panels/history_plots.h"
#include "modeling/panels/inversion_drop.h"
#include "modeling/panels/results_panel.h"
#include "modeling/panels/starting_model.h"
#include "modeling/records/array_growth.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/panels/inv_panel.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;
using zv::project::Printf;

// The result files of the candidates of the last search, candidate k at k - 1.
std::vector<ResultFileSet>& CandidateFiles() {
  static std::vector<ResultFileSet> files;
  return files;
}

bool HasGlobalCurve(const FModelRecord& f = *FModelParam) {
  const int n = std::min<int>(f.nDispPointsG, static_cast<int>(f.velocityG.size()));
  for (int i = 0; i < n; ++i)
    if (f.velocityG[static_cast<std::size_t>(i)] > 0.0) return true;
  return false;
}

// The button's and the menu's common part, before any evaluation: the settings of INVERSION
// judged, the global curve present, the forward-modeling panel judged and taken, the settings
// taken. False after the first refusal's message; nothing has changed then.
bool ReadSettingsAndModel() {
  if (const std::string fault = CandidateSearchFault(); !fault.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, fault);
    return false;
  }
  return ReadRunModel() == 0 && GetInvParams() == 0;
}

}  // namespace

std::string CandidateSearchFault(const FModelRecord* model) {
  if (std::string fault = InvParamsFault(); !fault.empty()) return fault;
  if (model == nullptr) model = FModelParam.get();
  if (model != nullptr && !HasGlobalCurve(*model)) return kCalculateGlobalCurveText;
  return {};
}

int EvalSMParam() {
  if (!FModelParam || !SMP) return -1;
  if (!HasGlobalCurve()) {
    ui::MessagePopup(zv::project::ProgramTitle, kCalculateGlobalCurveText);
    return -1;
  }
  RunActiveGuard guard;
  // A candidate run that fails (not one the user halted) leaves the candidates and the lists of
  // the previous search as they were.
  const InvAnalRecord before = *SMP;
  const ModelSourceListsState lists = SaveModelSourceLists();
  FS_UpdateSMParray();
  ClearIterBox();
  const int page = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
  const int fmodeling = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  const int n = SMP->runCount;
  const double from = SMP->ratioFrom;
  const double to = SMP->ratioTo;
  // Each candidate's files wait in memory: only the adopted one's are put in place.
  const ResultFileHold hold;
  std::vector<ResultFileSet> files;
  for (int k = 0; k < n; ++k) {
    DepthToWaveLRatio = n == 1 ? from : from + k * (to - from) / (n - 1);
    ui::ResetTextBox(page, EXDTHD_STATUSMSG,
                     Printf("Starting Model P. %d : alpha=%lg", k + 1, DepthToWaveLRatio));
    ui::ResetTextBox(page, EXDTHD_PROCESSMSG,
                     Printf("Calculating %dth profile (Depth/waveL = %lf)", k + 1, DepthToWaveLRatio));
    const int run = RunFModel(2, -(k + 1));
    std::vector<ResultFileSet> held = TakeHeldResultFiles();
    if (run < 0) {
      if (LastRunHalted == 0) {
        *SMP = before;
        RestoreModelSourceLists(lists);
      } else {
        CandidateFiles() = std::move(files);
      }
      return -1;
    }
    files.push_back(held.empty() ? ResultFileSet{} : std::move(held.back()));
    const std::string label = Printf("SMP %d", k + 1);
    ui::InsertListItem(page, EXDTHD_ITERNO, -1, label, -(k + 1));
    ui::InsertListItem(inversion, INVERSION_INV_SMP, -1, label, -(k + 1));
    ui::InsertListItem(fmodeling, FMODELING_COPYPRF, -1, label, -(k + 1));
    ui::SetCtrlIndex(page, EXDTHD_ITERNO, k);
    DrawHistoryView(-(k + 1));
  }
  CandidateFiles() = std::move(files);
  return 0;
}

void ForgetCandidateResultFiles() {
  std::vector<ResultFileSet>().swap(CandidateFiles());
}

void PutCandidateResultFiles(int k) {
  const std::vector<ResultFileSet>& files = CandidateFiles();
  if (k >= 1 && k <= static_cast<int>(files.size())) PutResultFiles(files[static_cast<std::size_t>(k - 1)]);
}

int EvalSMParamCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  if (RefuseDuringRun() || !SMP || !INV || !FModelParam) return -1;
  ui::WaitCursor cursor;
  // A refused or failed search adopts nothing either; a halted one adopts what it evaluated.
  if (!ReadSettingsAndModel()) return -1;
  // The adopted candidate replaces the forward model, and the save after it the project file:
  // that save's own checks come before the question about the inversion the adoption drops.
  std::shared_ptr<void> saveHold;
  if (const std::string fault = zv::project::ProjectSaveFault(&saveHold); !fault.empty()) {
    ui::MessagePopup(zv::project::ProgramTitle, fault);
    return -1;
  }
  const InversionDropConsent consent;
  if (!consent) return -1;
  // The adopted candidate's result files are put in place; the inversion's report goes with it.
  const DroppedInversionWatch dropped(true);
  const int evaluated = EvalSMParam();
  if (evaluated < 0 && LastRunHalted == 0) return -1;
  const int adopted = RunAutoPreInversion();
  return evaluated < 0 || adopted < 0 ? -1 : 0;
}

int DetermineStartingModels() {
  if (RefuseDuringRun() || !SMP || !INV || !FModelParam) return -1;
  ui::WaitCursor cursor;
  if (!ReadSettingsAndModel()) return -1;
  return EvalSMParam();
}

void DetermineSMPCallback(int, int, void*, int) {
  DetermineStartingModels();
}

int PlotSMParamCallback(int, int, int, void*, int, int) {
  return 0;
}

int RegisterSMPCandidateCallbacks() {
  int status = ui::RegisterCtrlCallback("EvalSMParamCallback", &EvalSMParamCallback);
  if (int s = ui::RegisterMenuCallback("DetermineSMPCallback", &DetermineSMPCallback); s < 0 && status == 0)
    status = s;
  return status;
}

}  // namespace zv::model
