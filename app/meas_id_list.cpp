#include "app/meas_id_list.h"

#include <algorithm>
#include <vector>

#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/measpanel.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "platform/ui/runtime.h"

using zv::project::DataBase;
using zv::project::PanelHandle;

namespace zv::app {

namespace {

// One list to refill and the entry it showed: its label and value (-1 when it had none).
struct ListControl {
  int panel;
  int control;
  bool hadEntries = false;
  std::string label;
  int value = -1;
};

bool HasEntries(int panel, int control) {
  int count = 0;
  return zv::ui::GetNumListItems(panel, control, count) == zv::ui::kOk && count > 0;
}

void NoteChosen(ListControl& list) {
  list.hadEntries = HasEntries(list.panel, list.control);
  int index = -1;
  if (!list.hadEntries || zv::ui::GetCtrlIndex(list.panel, list.control, index) != zv::ui::kOk || index < 0)
    return;
  zv::ui::GetLabelFromIndex(list.panel, list.control, index, list.label);
  zv::ui::GetValueFromIndex(list.panel, list.control, index, list.value);
}

// The index of the first entry whose label (or, with byValue, value) is the one given; -1 none.
int IndexOf(const ListControl& list, bool byValue) {
  int count = 0;
  zv::ui::GetNumListItems(list.panel, list.control, count);
  for (int i = 0; i < count; ++i) {
    std::string label;
    int value = -1;
    zv::ui::GetLabelFromIndex(list.panel, list.control, i, label);
    zv::ui::GetValueFromIndex(list.panel, list.control, i, value);
    if (byValue ? (list.value >= 0 && value == list.value) : label == list.label) return i;
  }
  return -1;
}

}  // namespace

void FillMeasIDListBox(int page, const std::string& projID) {
  std::vector<ListControl> lists;
  if (page != 0 && page == PanelHandle(project::kSlotSASW)) {
    lists.push_back({page, zv::res::SASW_DISPAID, false, {}, -1});
    lists.push_back({page, zv::res::SASW_DISPBID, false, {}, -1});
  } else if (page != 0 && page == PanelHandle(project::kSlotMEASPANEL)) {
    lists.push_back({page, zv::res::MEASPANEL_DISPAID, false, {}, -1});
    lists.push_back({page, zv::res::MEASPANEL_DISPBID, false, {}, -1});
  }
  const int hmsetup = PanelHandle(project::kSlotHMSETUP);
  lists.push_back({hmsetup, zv::res::HMSETUP_MEASIDLISTBOX, false, {}, -1});
  for (ListControl& list : lists) {
    NoteChosen(list);
    zv::ui::ClearListCtrl(list.panel, list.control);
  }
  // The set-up window's list shows the measurement of its Measurement ID box.
  ListControl& setupList = lists.back();
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, setupList.label);

  const int count = DataBase ? zv::lists::ListNumItems(DataBase->MeasList) : 0;
  for (int position = 1; position <= count; ++position) {
    const project::MeasSetup* ms = zv::lists::ListGetItem(DataBase->MeasList, position);
    std::string project;
    std::string measurement;
    project::KeyRecords records;
    if (ms == nullptr || project::GetInfoFromKey(ms->key, project, measurement, records) < 0 ||
        project != projID)
      continue;
    for (const ListControl& list : lists)
      zv::ui::InsertListItem(list.panel, list.control, -1, measurement, position - 1);
  }

  // Each list keeps the measurement it named: the same ID, else the same position (a renamed
  // measurement); only a list whose measurement is gone takes the entry at (number of MeasSetup
  // records - 1), or its last entry when it holds fewer.
  for (const ListControl& list : lists) {
    int entries = 0;
    zv::ui::GetNumListItems(list.panel, list.control, entries);
    if (entries <= 0) continue;
    int index = IndexOf(list, false);
    if (index < 0 && list.hadEntries) index = IndexOf(list, true);
    if (index < 0 && list.hadEntries) index = std::min(count - 1, entries - 1);
    if (index >= 0) zv::ui::SetCtrlIndex(list.panel, list.control, index);
  }
}

}  // namespace zv::app
