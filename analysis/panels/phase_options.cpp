#include "analysis/panels/phase_options.h"

#include <array>

#include "analysis/panels/pair_selection.h"
#include "analysis/panels/pair_analysis.h"
#include "project/database.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::analysis {

namespace {

using namespace zv::res;

// The boxes in the order of the phase options' precedence when one must come back on.
constexpr std::array<int, 3> kBoxes = {SASW_PHASE_ORIGINAL, SASW_PHASE_ENHANCED, SASW_PHASE_BACKBONE};
// The box of each phase option 0, 1, 2.
constexpr std::array<int, 3> kBoxOfOption = {SASW_PHASE_ORIGINAL, SASW_PHASE_ENHANCED, SASW_PHASE_BACKBONE};

// The phase option the ring showed before the user's latest choice, put back when it is refused.
int g_optionBefore = 0;

// Box states when the group last got the focus.
std::array<int, 3> g_focusStates = {1, 0, 0};

void SwitchOnChosenBox(int sasw) {
  int option = 0;
  zv::ui::GetCtrlVal(sasw, SASW_DISPCURV_OPTION, option);
  if (option >= 0 && option <= 2) zv::ui::SetCtrlVal(sasw, kBoxOfOption[static_cast<std::size_t>(option)], 1);
}

}  // namespace

int DispCurveOptionCallback(int /*panel*/, int /*control*/, int event, void*, int, int) {
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  if (event == zv::ui::kEventLeftClick) {
    zv::ui::GetCtrlVal(sasw, SASW_DISPCURV_OPTION, g_optionBefore);
    return 0;
  }
  if (event != zv::ui::kEventCommit) return 0;
  PairSelection pair;
  project::PMeasInfo* record = nullptr;
  if (LookupCurrentPair(0, pair) == 0) {
    const int key = zv::project::GetKeyFromID(pair.projID, pair.measID);
    if (key >= 0) record = FindPairRecord(key, pair.chA, pair.chB);
  }
  if (record == nullptr) {
    // The choice is the pair's; a pair without a record has none to take it, and what its first
    // analysis takes is the value the ring shows, so the ring goes back.
    zv::ui::SetCtrlVal(sasw, SASW_DISPCURV_OPTION, g_optionBefore);
    zv::ui::MessagePopup(zv::project::ProgramTitle, kPhaseOptionNeedsRecordText);
    return -1;
  }
  zv::ui::GetCtrlVal(sasw, SASW_DISPCURV_OPTION, record->PhaseOption);
  g_optionBefore = record->PhaseOption;
  SwitchOnChosenBox(sasw);
  RedrawAnalysisPage();
  return 0;
}

int PhaseOptionCallback(int panel, int /*control*/, int event, void*, int, int) {
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  if (panel != sasw) return 0;
  if (event == zv::ui::kEventGotFocus) {
    for (std::size_t i = 0; i < kBoxes.size(); ++i) zv::ui::GetCtrlVal(sasw, kBoxes[i], g_focusStates[i]);
    return 0;
  }
  if (event != zv::ui::kEventCommit) return 0;
  std::array<int, 3> states{};
  for (std::size_t i = 0; i < kBoxes.size(); ++i) zv::ui::GetCtrlVal(sasw, kBoxes[i], states[i]);
  SwitchOnChosenBox(sasw);
  if (states == std::array<int, 3>{0, 0, 0}) {
    std::size_t back = 2;
    if (g_focusStates[0] != 0) {
      back = 0;
    } else if (g_focusStates[1] != 0) {
      back = 1;
    }
    zv::ui::SetCtrlVal(sasw, kBoxes[back], 1);
  }
  RedrawAnalysisPage();
  return 0;
}

int RegisterPhaseOptionCallbacks() {
  int status = 0;
  if (int s = zv::ui::RegisterCtrlCallback("DispCurveOptionCallback", &DispCurveOptionCallback); s < 0)
    status = s;
  if (int s = zv::ui::RegisterCtrlCallback("PhaseOptionCallback", &PhaseOptionCallback); s < 0 && status == 0)
    status = s;
  return status;
}

}  // namespace zv::analysis
