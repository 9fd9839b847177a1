#include "modeling/panels/forward_run_panel.h"

#include <string>

#include "project/resource/analresult.h"
#include "project/resource/exdthd.h"
#include "project/shell_globals.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_run.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_guard.h"
#include "modeling/panels/exdthd_graph.h"
#include "modeling/panels/history_plots.h"
#include "modeling/panels/inversion_drop.h"
#include "modeling/panels/inv_panel.h"
#include "modeling/panels/modeling_snapshot.h"
#include "modeling/panels/results_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/theo_disp_reset.h"
#include "numerics/numeric_error.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

using namespace zv::res;
namespace ui = zv::ui;

RunModelReader modelReader = nullptr;

// EXDTYPE indexes chosen after a run.
constexpr int kExdGlobal = 4;
constexpr int kExdArray = 5;

int Page() {
  return zv::project::PanelHandle(zv::project::kSlotEXDTHD);
}

}  // namespace

RunModelReader SetRunModelReader(RunModelReader reader) {
  RunModelReader previous = modelReader;
  modelReader = reader;
  return previous;
}

int ReadRunModel() {
  return modelReader && modelReader() != 0 ? -1 : 0;
}

namespace {

// Every forward run starts with an empty results box, whatever follows.
void EmptyResultsBox() {
  ui::ResetTextBox(zv::project::PanelHandle(zv::project::kSlotANALRESULT), ANALRESULT_RESULTS);
}

// True, after the message, when a result file of the run could not be written under its name.
bool RefuseForwardRunNames() {
  const std::string fault = ForwardRunNamesFault();
  if (!fault.empty()) ui::MessagePopup(zv::project::ProgramTitle, fault);
  return !fault.empty();
}

}  // namespace

int RunFModel(int startProfileMode, int historyIndex) {
  // A run into row 0 drops an inversion the project holds; the run's own files replace those of
  // the inversion, and its report goes.
  const DroppedInversionWatch dropped(true);
  EmptyResultsBox();
  if (ReadRunModel() != 0) return -1;
  if (!FModelParam || !TheoDispInfo) return -1;
  {
    RunActiveGuard guard;
    HaltProcessFlag = 0;
    LastRunHalted = 0;
    // A run that fails leaves the history rows, the last inversion row and the theoretical
    // curves as they were (a run the user halted leaves its curves cleared), and so the
    // inversion it would have dropped, with its files.
    const ModelingSnapshot before = SaveModelingState();
    const auto failed = [&before] {
      const FModelRecord cleared = *TheoDispInfo;
      RestoreModelingState(before);
      if (LastRunHalted != 0) *TheoDispInfo = cleared;
      return -1;
    };
    ResetTheoDispInfo();
    if (FS_AllocMemoryBlocks() != 0) return failed();
    try {
      // The files are put in place as the run ends: a run whose files could not be is a failed
      // one too.
      if (FS_fModel(startProfileMode, historyIndex) < 0 || LastRunFilesFailed) return failed();
    } catch (const numerics::NumericalFailure& failure) {
      ShowEngineMessage(failure.what());
      return failed();
    }
  }
  // Row 0 of INV starts a new history: the lists offer no iteration of the inversion before.
  if (historyIndex >= 0) DropInversionRowItems();
  const int page = Page();
  ui::SetCtrlIndex(page, EXDTHD_THDTYPE, 1);
  ui::SetCtrlIndex(page, EXDTHD_EXDTYPE, TheoDispInfo->dispCurvType == 2 ? kExdArray : kExdGlobal);
  ui::SetCtrlIndex(page, EXDTHD_ARRAYDISPID, 0);
  ui::DisplayPanel(page);
  ui::SetActivePanel(page);
  ExdThdCurvPlot();
  DrawHistoryView(historyIndex);
  return 0;
}

int RunFModelCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  if (RefuseDuringRun()) return 0;
  // The panel and the names of the run's files are judged, and the inversion the run would drop
  // asked about, before the page changes.
  EmptyResultsBox();
  if (ReadRunModel() != 0 || RefuseForwardRunNames()) return 0;
  const InversionDropConsent consent;
  if (!consent) return 0;
  const int page = Page();
  ui::ResetTextBox(page, EXDTHD_STATUSMSG);
  ui::ResetTextBox(page, EXDTHD_PROCESSMSG);
  ui::SetWaitCursor(1);
  const bool global = FModelParam && FModelParam->dispCurvType == 1;
  ui::ResetTextBox(page, EXDTHD_STATUSMSG,
                   global ? "F. Modeling Analysis: Global D." : "F. Modeling Analysis: Array D.");
  RunFModel(0, 0);
  PutTextResultsInBox();
  ui::SetWaitCursor(0);
  return 0;
}

int HaltProcessCallback(int, int, int event, void*, int, int) {
  if (event != ui::kEventCommit) return 0;
  HaltProcessFlag =
      ui::ConfirmPopup(zv::project::ProgramTitle, "Do you want to halt the process ?") == 1 ? 1 : 0;
  return 0;
}

int SetEXDTHDmarkercolorCallback(int, int, int event, void*, int, int) {
  if (event == ui::kEventCommit) SetEXDTHDmarkercolor();
  return 0;
}

void RunFModelingMenuCallback(int, int, void*, int) {
  if (RefuseDuringRun()) return;
  // The panel and the names of the run's files are judged, and the inversion the run would drop
  // asked about, before the list changes; a run that fails puts the lists back.
  EmptyResultsBox();
  if (ReadRunModel() != 0 || RefuseForwardRunNames()) return;
  const InversionDropConsent consent;
  if (!consent) return;
  const ModelSourceListsState lists = SaveModelSourceLists();
  const int page = Page();
  ui::SetWaitCursor(1);
  ui::ClearListCtrl(page, EXDTHD_ITERNO);
  ui::InsertListItem(page, EXDTHD_ITERNO, -1, "0", 0);
  ui::SetCtrlIndex(page, EXDTHD_ITERNO, 0);
  if (RunFModel(0, 0) < 0) RestoreModelSourceLists(lists);
  ui::SetWaitCursor(0);
}

int RegisterForwardRunCallbacks() {
  int status = RegisterExdThdGraphCallbacks();
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(ui::RegisterCtrlCallback("RunFModelCallback", &RunFModelCallback));
  keep(ui::RegisterCtrlCallback("HaltProcessCallback", &HaltProcessCallback));
  keep(ui::RegisterCtrlCallback("SetEXDTHDmarkercolorCallback", &SetEXDTHDmarkercolorCallback));
  keep(ui::RegisterMenuCallback("RunFModelingMenuCallback", &RunFModelingMenuCallback));
  return status;
}

}  // namespace zv::model
