#include "app/meas_id_list.h"

#include <algorithm>
#include <vector>

#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/measpanel.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "platform/ui/runtime.h"

namespace zv::app {

namespace {

struct ListControl {
  int panel;
  int control;
  bool hadEntries;
};

bool HasEntries(int panel, int control) {
  int count = 0;
  return zv::ui::GetNumListItems(panel, control, count) == zv::ui::kOk && count > 0;
}

}  // namespace

void FillMeasIDListBox(int page, const std::string& projID) {
  std::vector<ListControl> lists;
  if (page != 0 && page == PanelHandle(kSlotSASW)) {
    lists.push_back({page, zv::res::SASW_DISPAID, false});
    lists.push_back({page, zv::res::SASW_DISPBID, false});
  } else if (page != 0 && page == PanelHandle(kSlotMEASPANEL)) {
    lists.push_back({page, zv::res::MEASPANEL_DISPAID, false});
    lists.push_back({page, zv::res::MEASPANEL_DISPBID, false});
  }
  lists.push_back({PanelHandle(kSlotHMSETUP), zv::res::HMSETUP_MEASIDLISTBOX, false});
  for (ListControl& list : lists) {
    list.hadEntries = HasEntries(list.panel, list.control);
    zv::ui::ClearListCtrl(list.panel, list.control);
  }

  const int count = DataBase ? zv::lists::ListNumItems(DataBase->MeasList) : 0;
  for (int position = 1; position <= count; ++position) {
    const MeasSetup* ms = zv::lists::ListGetItem(DataBase->MeasList, position);
    std::string project;
    std::string measurement;
    KeyRecords records;
    if (ms == nullptr || GetInfoFromKey(ms->key, project, measurement, records) < 0 || project != projID)
      continue;
    for (const ListControl& list : lists)
      zv::ui::InsertListItem(list.panel, list.control, -1, measurement, position - 1);
  }

  for (const ListControl& list : lists) {
    int entries = 0;
    zv::ui::GetNumListItems(list.panel, list.control, entries);
    if (list.hadEntries && entries > 0)
      zv::ui::SetCtrlIndex(list.panel, list.control, std::min(count - 1, entries - 1));
  }
}

}  // namespace zv::app
