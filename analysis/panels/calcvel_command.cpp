#include "analysis/panels/calcvel_command.h"

#include <string>
#include <vector>

#include "analysis/panels/rep_curve_data.h"
#include "analysis/panels/rep_curve_panel.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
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

// What the model-source lists name: starting-model candidates ("SMP k", negative values, in
// the copy list of the forward-model panel) and inversion rows ("INV k", in the iteration list).
struct ListedModels {
  bool candidates = false;
  bool rows = false;
};

ListedModels ListedModelSources() {
  const auto values = [](int slot, int control) {
    const int panel = zv::project::PanelHandle(slot);
    std::vector<int> found;
    int count = 0;
    zv::ui::GetNumListItems(panel, control, count);
    for (int i = 0; i < count; ++i) {
      int value = 0;
      if (zv::ui::GetValueFromIndex(panel, control, i, value) == zv::ui::kOk) found.push_back(value);
    }
    return found;
  };
  ListedModels listed;
  for (int v : values(zv::project::kSlotFMODELING, FMODELING_COPYPRF))
    listed.candidates = listed.candidates || v < 0;
  for (int v : values(zv::project::kSlotEXDTHD, EXDTHD_ITERNO)) listed.rows = listed.rows || v >= 0;
  return listed;
}

// The averaging lays the starting model out anew from the curves, which drops the candidates and
// the inversion history: said when there was an adopted model or an inversion and it is gone.
std::string ReplacedModelNote(const ListedModels& before, const ListedModels& after) {
  const bool modelGone = before.candidates && !after.candidates;
  const bool rowsGone = before.rows && !after.rows;
  if (!modelGone && !rowsGone) return {};
  std::string note = "; the starting model was laid out anew from the curves";
  if (rowsGone) note += ", the inversion's rows were dropped";
  return note;
}

}  // namespace

CommandResult RunCalcVelCommand(const zv::project::BatchCall&) {
  const ListedModels before = ListedModelSources();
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
                                ReplacedModelNote(before, ListedModelSources()));
}

int RegisterCalcVelCommand() {
  return zv::project::RegisterBatchCommand(zv::project::kBatchCalcVel, &RunCalcVelCommand);
}

}  // namespace zv::analysis
