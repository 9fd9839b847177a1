#include "analysis/panels/calcvel_command.h"

#include <string>

#include "analysis/panels/rep_curve_data.h"
#include "analysis/panels/rep_curve_panel.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::analysis {

namespace {

using namespace zv::res;
using zv::app::CommandResult;

constexpr int kCommit = zv::ui::kEventCommit;
constexpr int kCompositeAndArrays = 4;  // DISPCURVTYPE "Composite+Array R."
constexpr int kDispersionTab = 2;

// Array curves of included pairs that hold points.
int IncludedArrayCurves(const RepCurveData& data) {
  int curves = 0;
  const int count = zv::lists::ListNumItems(data.arrays);
  for (int position = 1; position <= count; ++position) {
    const ADisp* curve = zv::lists::ListGetItem(data.arrays, position);
    PMeasInfo* pair = nullptr;
    if (curve != nullptr && curve->NumPoints > 0 &&
        CheckifIncluded(data.pairs, curve->Key, curve->Chan1, curve->Chan2, pair) == 1)
      ++curves;
  }
  return curves;
}

}  // namespace

CommandResult RunCalcVelCommand(const zv::app::BatchCall&) {
  const int dispcurv = zv::app::PanelHandle(zv::app::kSlotDISPCURV);
  const int cdisp = zv::app::PanelHandle(zv::app::kSlotCDISPPNL);
  SetupCompDispCurveCallback(dispcurv, DISPCURV_REPDISPCURV, kCommit, nullptr, 0, 0);
  const int calculated = CDispCalcUpdateCallback(cdisp, CDISPPNL_CDISP_CALCUPD, kCommit, nullptr, 0, 0);
  CDispCancelCallback(cdisp, CDISPPNL_CDISPCANCEL, kCommit, nullptr, 0, 0);
  // Refused settings change nothing, and nothing is saved.
  if (calculated < 0) return CommandResult::Failure();
  zv::ui::SetCtrlVal(dispcurv, DISPCURV_DISPCURVTYPE, kCompositeAndArrays);
  zv::ui::SetActiveTabPage(zv::app::PanelHandle(zv::app::kSlotPANEL), PANEL_KiroqPANEL, kDispersionTab);

  const RepCurveData data = DatabaseRepCurveData();
  const GDisp* global = zv::lists::ListGetItem(data.global, 1);
  const int points = global != nullptr ? global->NumPoints : 0;
  if (zv::app::SaveProject() < 0) return CommandResult::Failure("the project was not saved");
  if (points < 1) return CommandResult::Failure("no point in the global curve");
  return CommandResult::Success(std::to_string(points) + " global points, " +
                                std::to_string(IncludedArrayCurves(data)) + " array curves");
}

int RegisterCalcVelCommand() {
  return zv::app::RegisterBatchCommand(zv::app::kBatchCalcVel, &RunCalcVelCommand);
}

}  // namespace zv::analysis
