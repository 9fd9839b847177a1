#include "analysis/panels/calcvel_command.h"

#include <memory>
#include <string>

#include "analysis/panels/rep_curve_data.h"
#include "analysis/panels/rep_curve_panel.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/fmodeling.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::analysis {

namespace {

using namespace zv::res;
using zv::project::CommandResult;

constexpr int kCommit = zv::ui::kEventCommit;
constexpr int kCompositeAndArrays = 4;  // DISPCURVTYPE "Composite+Array R."
constexpr int kDispersionTab = 2;

// Array curves of included pairs that hold points.
int IncludedArrayCurves(const RepCurveData& data) {
  int curves = 0;
  const int count = zv::lists::ListNumItems(data.arrays);
  for (int position = 1; position <= count; ++position) {
    const project::ADisp* curve = zv::lists::ListGetItem(data.arrays, position);
    project::PMeasInfo* pair = nullptr;
    if (curve != nullptr && curve->NumPoints > 0 &&
        CheckifIncluded(data.pairs, curve->Key, curve->Chan1, curve->Chan2, pair) == 1)
      ++curves;
  }
  return curves;
}

// Whether the copy list of the forward-model panel offers starting-model candidates ("SMP k",
// negative values): an adopted starting model.
bool CandidatesListed() {
  const int panel = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  int count = 0;
  zv::ui::GetNumListItems(panel, FMODELING_COPYPRF, count);
  for (int i = 0; i < count; ++i) {
    int value = 0;
    if (zv::ui::GetValueFromIndex(panel, FMODELING_COPYPRF, i, value) == zv::ui::kOk && value < 0)
      return true;
  }
  return false;
}

// The averaging lays the starting model out anew from the curves, which drops the candidates and
// the inversion: said when there was an adopted model or an inversion and it is gone, naming the
// inversion's rows.
std::string ReplacedModelNote(bool candidatesBefore, const std::string& heldInversion) {
  const bool modelGone = candidatesBefore && !CandidatesListed();
  const std::string rowsGone = DroppedInversion(heldInversion);
  if (!modelGone && rowsGone.empty()) return {};
  std::string note = "; the starting model was laid out anew from the curves";
  if (!rowsGone.empty()) note += ", " + rowsGone;
  return note;
}

}  // namespace

CommandResult RunCalcVelCommand(const zv::project::BatchCall&) {
  // The save that ends the line is judged before the averaging and its question, its hold of the
  // project file included, which it keeps until that save.
  std::shared_ptr<void> saveHold;
  if (const std::string fault = zv::project::ProjectSaveFault(&saveHold); !fault.empty()) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, fault);
    return CommandResult::Failure("the project was not saved");
  }
  const bool candidatesBefore = CandidatesListed();
  const std::string heldInversion = HeldInversion();
  const int dispcurv = zv::project::PanelHandle(zv::project::kSlotDISPCURV);
  const int cdisp = zv::project::PanelHandle(zv::project::kSlotCDISPPNL);
  SetupCompDispCurveCallback(dispcurv, DISPCURV_REPDISPCURV, kCommit, nullptr, 0, 0);
  const int calculated = CDispCalcUpdateCallback(cdisp, CDISPPNL_CDISP_CALCUPD, kCommit, nullptr, 0, 0);
  CDispCancelCallback(cdisp, CDISPPNL_CDISPCANCEL, kCommit, nullptr, 0, 0);
  // Refused settings change nothing, and nothing is saved.
  if (calculated < 0) return CommandResult::Failure();
  zv::ui::SetCtrlVal(dispcurv, DISPCURV_DISPCURVTYPE, kCompositeAndArrays);
  zv::ui::SetActiveTabPage(zv::project::PanelHandle(zv::project::kSlotPANEL), PANEL_KiroqPANEL,
                           kDispersionTab);

  const RepCurveData data = DatabaseRepCurveData();
  const project::GDisp* global = zv::lists::ListGetItem(data.global, 1);
  const int points = global != nullptr ? global->NumPoints : 0;
  if (points < 1) return CommandResult::Failure("no point in the global curve");
  if (zv::project::SaveProject() < 0) return CommandResult::Failure("the project was not saved");
  return CommandResult::Success(std::to_string(points) + " global points, " +
                                std::to_string(IncludedArrayCurves(data)) + " array curves" +
                                ReplacedModelNote(candidatesBefore, heldInversion));
}

int RegisterCalcVelCommand() {
  return zv::project::RegisterBatchCommand(zv::project::kBatchCalcVel, &RunCalcVelCommand);
}

}  // namespace zv::analysis
