/*
 * Runs the batch "masking" command by calling the callbacks of the measurement list, the IRF panel
 * and the dispersion button in the order a user would use them. All arguments are parsed and
 * checked before any panel is touched. From then on each step changes panel state, and a later
 * failure returns with the earlier steps kept. The reported count comes from the record of window
 * A's pair after the dispersion step, and the project is saved only when that record holds points.
 */
#include "analysis/panels/masking_command.h"

#include <array>
#include <string>

#include "analysis/panels/dispersion_commands.h"
#include "analysis/panels/irf_panel.h"
#include "analysis/panels/pair_analysis.h"
#include "analysis/panels/pair_selection.h"
#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::analysis {

namespace {

using namespace zv::res;
using zv::project::CommandResult;

constexpr int kCommit = zv::ui::kEventCommit;

// The first item of the measurement-ID list labelled `id`, or -1.
int ListIndexOf(int hmsetup, const std::string& id) {
  int count = 0;
  zv::ui::GetNumListItems(hmsetup, HMSETUP_MEASIDLISTBOX, count);
  for (int i = 0; i < count; ++i) {
    std::string label;
    if (zv::ui::GetLabelFromIndex(hmsetup, HMSETUP_MEASIDLISTBOX, i, label) == zv::ui::kOk && label == id)
      return i;
  }
  return -1;
}

}  // namespace

CommandResult RunMaskingCommand(const zv::project::BatchCall& call) {
  zv::project::CommandArguments args(call.args);
  std::string id;
  int mode = 0;
  std::array<double, 4> values{};
  if (!args.Text("measurement ID", id) || !args.Integer("IRF mode", mode))
    return CommandResult::Failure(args.Error());
  // IRFMODE is a switch: 0 keeps the impulse response between the window's corners, 1 the rest.
  if (mode != 0 && mode != 1)
    return CommandResult::Failure("IRF mode must be 0 or 1, not " + std::to_string(mode));
  for (std::size_t k = 0; k < 4; ++k)
    if (!args.Decimal("value " + std::to_string(k + 1), values[k]))
      return CommandResult::Failure(args.Error());

  const int hmsetup = zv::project::PanelHandle(zv::project::kSlotHMSETUP);
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  const int irf = zv::project::PanelHandle(zv::project::kSlotIRFSETPNL);
  zv::project::measID = id;
  zv::ui::SetCtrlVal(hmsetup, HMSETUP_MEASID, id);
  int count = 0;
  zv::ui::GetNumListItems(hmsetup, HMSETUP_MEASIDLISTBOX, count);
  // An empty list stops the whole batch run, not just this command.
  if (count == 0) return CommandResult::Stop("the project holds no measurement");
  const int index = ListIndexOf(hmsetup, id);
  if (index < 0) return CommandResult::Failure("measurement ID not in the list");
  zv::ui::SetCtrlIndex(hmsetup, HMSETUP_MEASIDLISTBOX, index);
  // Runs the list's own commit handling, as a click on the item would.
  zv::ui::CallCtrlCallback(hmsetup, HMSETUP_MEASIDLISTBOX, kCommit);

  // A zero first value becomes 0.000001, which still selects the time fields below.
  if (values[0] == 0.0) values[0] = 0.000001;
  CalcIRFCallback(sasw, SASW_MASKINGLIST, kCommit, nullptr, 0, 0);
  zv::ui::SetCtrlVal(irf, IRFSETPNL_IRFMODE, mode);
  // A first value up to 10 is a time in seconds, above it a velocity.
  const bool times = values[0] <= 10.0;
  const int fields[2][4] = {{IRFSETPNL_SMIRF_T1, IRFSETPNL_SMIRF_T2, IRFSETPNL_SMIRF_T3, IRFSETPNL_SMIRF_T4},
                            {IRFSETPNL_SMIRF_V1, IRFSETPNL_SMIRF_V2, IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4}};
  for (std::size_t k = 0; k < 4; ++k) zv::ui::SetCtrlVal(irf, fields[times ? 0 : 1][k], values[k]);
  const int windows = times ? UpdateIrfParamCallback(irf, IRFSETPNL_APPLY, kCommit, nullptr, 0, 0)
                            : IRFsetupOkCallback(irf, IRFSETPNL_OK, kCommit, nullptr, 0, 0);
  // Window A is selected and the IRF panel's cancel runs before the window step's result is
  // checked, whatever that result is.
  zv::ui::SetCtrlIndex(sasw, SASW_TRACE_ONOFF, 0);
  IRFsetupCancelCallback(irf, IRFSETPNL_CANCEL, kCommit, nullptr, 0, 0);
  if (windows < 0) return CommandResult::Failure();
  if (MaskingCalcDispCallback(sasw, SASW_MASKINGCALCDISP, kCommit, nullptr, 0, 0) < 0)
    return CommandResult::Failure();

  PairSelection pair;
  const project::PMeasInfo* record = nullptr;
  // The count is read from the record of window A's pair; a missing pair, key or record gives a
  // failure with a reason.
  if (LookupCurrentPair(SASW_DISPLAY_A, pair) == 0) {
    const int key = zv::project::GetKeyFromID(pair.projID, pair.measID);
    if (key >= 0) record = FindPairRecord(key, pair.chA, pair.chB);
  }
  if (record == nullptr) return CommandResult::Failure("no dispersion point: no pair in window A");
  // The button named the pair and why it has no point: that message is the line's reason.
  if (record->NumDispPoints < 1) return CommandResult::Failure();
  const int points = record->NumDispPoints;
  if (zv::project::SaveProject() < 0) return CommandResult::Failure("the project was not saved");
  return CommandResult::Success(std::to_string(points) + " dispersion points");
}

int RegisterMaskingCommand() {
  return zv::project::RegisterBatchCommand(zv::project::kBatchMasking, &RunMaskingCommand);
}

}  // namespace zv::analysis
