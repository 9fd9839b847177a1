/*
 * Reads the current receiver pair from the analysis page's controls and uses it to pick the mask
 * under a frequency. PickUpMasking relies on LookupID writing the globals ProjID and measID first,
 * because the mask key is then formed from those globals.
 */
#include "analysis/panels/current_pair.h"

#include "analysis/masks/mask_pick.h"
#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "platform/ui/runtime.h"

using zv::project::PickedMask;

namespace zv::analysis {

void LookupID(std::string& projID, std::string& measIDText, int& window, int& chA, int& chB) {
  using namespace zv::res;
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  zv::ui::GetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), HMSETUP_PROJID, projID);
  int items = 0;
  zv::ui::GetNumListItems(sasw, SASW_DISPA_REFCHNL, items);
  if (items <= 0) {
    measIDText.clear();
    return;
  }
  if (window != SASW_DISPLAY_A && window != SASW_DISPLAY_B) {
    int trace = 0;
    zv::ui::GetCtrlVal(sasw, SASW_TRACE_ONOFF, trace);
    window = trace == 1 ? SASW_DISPLAY_B : SASW_DISPLAY_A;
  }
  const bool windowA = window == SASW_DISPLAY_A;
  const int idRing = windowA ? SASW_DISPAID : SASW_DISPBID;
  zv::ui::GetCtrlVal(sasw, windowA ? SASW_DISPA_REFCHNL : SASW_DISPB_REFCHNL, chA);
  zv::ui::GetCtrlVal(sasw, windowA ? SASW_DISPACHNL : SASW_DISPBCHNL, chB);
  int index = -1;
  zv::ui::GetCtrlIndex(sasw, idRing, index);
  std::string label;
  // A negative index or a failed label read both clear the ID. By then chA and chB already hold
  // the window's ring values.
  if (index < 0 || zv::ui::GetLabelFromIndex(sasw, idRing, index, label) != zv::ui::kOk) {
    measIDText.clear();
    return;
  }
  measIDText = label;
}

int PickUpMasking(double f) {
  int window = 0;
  int chA = 0;
  int chB = 0;
  // A window of 0 is neither display, so TRACE_ONOFF chooses it. If the page has no items, chA and
  // chB keep their starting 0.
  LookupID(zv::project::ProjID, zv::project::measID, window, chA, chB);
  // This check comes after LookupID, so the current IDs are updated even when there is no database
  // or pick target.
  if (!zv::project::DataBase || !PickedMask) return -1;
  // The key comes from the globals LookupID just wrote, so the mask is searched for in the
  // window's measurement.
  const int key = zv::project::GetKeyFromID(zv::project::ProjID, zv::project::measID);
  return FindMaskAt(zv::project::DataBase->MaskingInfoList.get(), key, chA, chB, f, *PickedMask);
}

}  // namespace zv::analysis
