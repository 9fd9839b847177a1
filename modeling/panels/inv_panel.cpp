/*
 * Moves the INVERSION panel's settings into and out of the SMP and INV records, and saves,
 * restores, clears or prunes the three lists whose item values name history rows. Two tables pair
 * each control with a member pointer and a record flag, so one loop serves every setting in each
 * direction. ReadPanelSettings fills copies of the records; Fault checks the copies, and
 * GetInvParams writes them back only when both checks pass. Every entry point that touches the
 * records returns early while INV or SMP is null.
 */
#include "modeling/panels/inv_panel.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/shell_globals.h"
#include "project/stored_settings.h"
#include "modeling/fmodel/inversion_checks.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/popups.h"
#include "platform/ui/graph.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

int Inversion() {
  return zv::project::PanelHandle(zv::project::kSlotINVERSION);
}

// The settings that go between the records and INVERSION, in transfer order.
struct IntField {
  int control;
  // A member pointer applied to the record that smp chooses (true SMP, false INV), so one table
  // entry serves both reading and writing.
  int InvAnalRecord::*field;
  bool smp;
};
struct DoubleField {
  int control;
  double InvAnalRecord::*field;
  bool smp;
};

// ALPHA_POINT and NITER both map to runCount, but of different records: SMP's candidate count and
// INV's iteration count.
const IntField kIntFields[] = {
    {zv::res::INVERSION_ALPHA_POINT, &InvAnalRecord::runCount, true},
    {zv::res::INVERSION_NITER, &InvAnalRecord::runCount, false},
    {zv::res::INVERSION_MODELPARM, &InvAnalRecord::MODELPARM, false},
};
const DoubleField kDoubleFields[] = {
    {zv::res::INVERSION_ALPHA_FROM, &InvAnalRecord::ratioFrom, true},
    {zv::res::INVERSION_ALPHA_TO, &InvAnalRecord::ratioTo, true},
    {zv::res::INVERSION_UF_H, &InvAnalRecord::UF_H, false},
    {zv::res::INVERSION_UF_VS, &InvAnalRecord::UF_VS, false},
    {zv::res::INVERSION_LB_VS, &InvAnalRecord::LB_VS, false},
    {zv::res::INVERSION_UB_VS, &InvAnalRecord::UB_VS, false},
    {zv::res::INVERSION_LB_H, &InvAnalRecord::LB_H, false},
    {zv::res::INVERSION_UB_H, &InvAnalRecord::UB_H, false},
};

// Dereferences the global without a check; every caller here tests INV and SMP first.
InvAnalRecord& RecordOf(bool smp) {
  return smp ? *SMP : *INV;
}

// Clears the RMS read-out and the profile plots of EXDTHD before the given model becomes row 0.
void ClearProfileDisplay() {
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  zv::ui::SetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, 0.0);
  // Refresh is held off while every plot (-1) is deleted, so the graph redraws once when refresh
  // is turned back on.
  zv::ui::SetCtrlAttribute(exdthd, zv::res::EXDTHD_PROFILE, zv::ui::Attr::RefreshGraph, 0);
  zv::ui::DeleteGraphPlot(exdthd, zv::res::EXDTHD_PROFILE, -1);
  zv::ui::SetCtrlAttribute(exdthd, zv::res::EXDTHD_PROFILE, zv::ui::Attr::RefreshGraph, 1);
}

}  // namespace

namespace {

struct ListControl {
  int panel;
  int control;
};

// The three model-source lists, in the order of ModelSourceListsState.
std::vector<ListControl> ModelSourceLists() {
  return {{zv::project::PanelHandle(zv::project::kSlotEXDTHD), zv::res::EXDTHD_ITERNO},
          {Inversion(), zv::res::INVERSION_INV_SMP},
          {zv::project::PanelHandle(zv::project::kSlotFMODELING), zv::res::FMODELING_COPYPRF}};
}

}  // namespace

ModelSourceListsState SaveModelSourceLists() {
  ModelSourceListsState state;
  // state.lists[k] and lists[k] share the index k in both save and restore, so the order of
  // ModelSourceLists must stay the same.
  const std::vector<ListControl> lists = ModelSourceLists();
  for (std::size_t k = 0; k < lists.size(); ++k) {
    ModelSourceListsState::List& saved = state.lists[k];
    int count = 0;
    // A list whose count cannot be read keeps no items and selected -1; restoring it then only
    // clears the control.
    if (zv::ui::GetNumListItems(lists[k].panel, lists[k].control, count) != zv::ui::kOk) continue;
    for (int i = 0; i < count; ++i) {
      ModelSourceListsState::Item item;
      zv::ui::GetLabelFromIndex(lists[k].panel, lists[k].control, i, item.label);
      zv::ui::GetValueFromIndex(lists[k].panel, lists[k].control, i, item.value);
      saved.items.push_back(item);
    }
    zv::ui::GetCtrlIndex(lists[k].panel, lists[k].control, saved.selected);
  }
  return state;
}

void RestoreModelSourceLists(const ModelSourceListsState& state) {
  const std::vector<ListControl> lists = ModelSourceLists();
  for (std::size_t k = 0; k < lists.size(); ++k) {
    const ModelSourceListsState::List& saved = state.lists[k];
    // Clearing first keeps restored items from being added twice; when selected is -1, no index is
    // set.
    zv::ui::ClearListCtrl(lists[k].panel, lists[k].control);
    for (const ModelSourceListsState::Item& item : saved.items)
      zv::ui::InsertListItem(lists[k].panel, lists[k].control, -1, item.label, item.value);
    if (saved.selected >= 0) zv::ui::SetCtrlIndex(lists[k].panel, lists[k].control, saved.selected);
  }
}

void ClearIterBox(int /*unused*/) {
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  const int fmodeling = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  zv::ui::ClearListCtrl(exdthd, zv::res::EXDTHD_ITERNO);
  zv::ui::ClearListCtrl(Inversion(), zv::res::INVERSION_INV_SMP);
  zv::ui::ClearListCtrl(fmodeling, zv::res::FMODELING_COPYPRF);
  // Only INV_SMP gets the given-model item back; ITERNO and COPYPRF stay empty.
  zv::ui::InsertListItem(Inversion(), zv::res::INVERSION_INV_SMP, -1, kGivenModelLabel, 0);
}

void DropInversionRowItems() {
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  for (const ListControl& list : ModelSourceLists()) {
    int count = 0;
    if (zv::ui::GetNumListItems(list.panel, list.control, count) != zv::ui::kOk) continue;
    // Walks from the end so that deleting item i leaves the lower indices valid; values 0, -1, 2,
    // 3 delete 3 and then 2, keeping 0 and -1.
    for (int i = count - 1; i >= 0; --i) {
      int value = 0;
      zv::ui::GetValueFromIndex(list.panel, list.control, i, value);
      if (value > 0) zv::ui::DeleteListItem(list.panel, list.control, i, 1);
    }
  }
  int count = 0;
  zv::ui::GetNumListItems(exdthd, zv::res::EXDTHD_ITERNO, count);
  // When several ITERNO items have value 0, the last one ends up selected.
  for (int i = 0; i < count; ++i) {
    int value = -1;
    zv::ui::GetValueFromIndex(exdthd, zv::res::EXDTHD_ITERNO, i, value);
    if (value == 0) zv::ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, i);
  }
}

void ShowInvParams() {
  if (!INV || !SMP) return;
  const int panel = Inversion();
  for (const IntField& f : kIntFields)
    zv::project::ShowStoredSetting(panel, f.control, RecordOf(f.smp).*f.field);
  for (const DoubleField& f : kDoubleFields) zv::ui::SetCtrlVal(panel, f.control, RecordOf(f.smp).*f.field);
}

void SetInvParams() {
  if (!INV || !SMP) return;
  // nLayers 0 means INV holds no profile yet; the profile display is cleared before the given
  // model is stored as row 0.
  if (INV->nLayers == 0) {
    ClearProfileDisplay();
    StoreGivenModelAsFirstRow();
  }
  ShowInvParams();
}

namespace {

// The panel's settings in copies of the records' settings (the rows are not copied): SMP's in
// read[0], INV's in read[1].
struct PanelSettings {
  // Only the fields in the two tables are set from the panel; the other members of each copy keep
  // their default-constructed values.
  InvAnalRecord read[2];
  InvAnalRecord& Of(bool smp) { return read[smp ? 0 : 1]; }
};

PanelSettings ReadPanelSettings() {
  PanelSettings p;
  const int panel = Inversion();
  for (const IntField& f : kIntFields) {
    // INV's iteration count is also the number of its history rows: only an inversion, which
    // starts a new history, takes NITER over.
    p.Of(f.smp).*f.field = RecordOf(f.smp).*f.field;
    if (f.control == zv::res::INVERSION_NITER) continue;
    zv::ui::GetCtrlVal(panel, f.control, p.Of(f.smp).*f.field);
  }
  for (const DoubleField& f : kDoubleFields) {
    // Each copy is seeded with the stored value before its control is read over it.
    p.Of(f.smp).*f.field = RecordOf(f.smp).*f.field;
    zv::ui::GetCtrlVal(panel, f.control, p.Of(f.smp).*f.field);
  }
  return p;
}

std::string Fault(const PanelSettings& p) {
  // SMP's check runs first and INV's only when SMP's passes, so at most one fault comes back.
  std::string fault = StartingModelSearchFault(p.read[0]);
  return fault.empty() ? InversionParameterFault(p.read[1]) : fault;
}

}  // namespace

std::string InvParamsFault() {
  // Without the records, "" is returned, the same as when no fault is found.
  if (!INV || !SMP) return {};
  return Fault(ReadPanelSettings());
}

int GetInvParams() {
  if (!INV || !SMP) return -1;
  PanelSettings p = ReadPanelSettings();
  if (const std::string fault = Fault(p); !fault.empty()) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, fault);
    return -1;
  }
  // Written only after Fault returned empty, so a refused panel leaves both records as they were.
  for (const IntField& f : kIntFields) RecordOf(f.smp).*f.field = p.Of(f.smp).*f.field;
  for (const DoubleField& f : kDoubleFields) RecordOf(f.smp).*f.field = p.Of(f.smp).*f.field;
  // Rows 1..runCount of the candidates fit, stored rows kept; a saved project then holds every
  // row it names.
  GrowInvAnalRecord(*SMP, std::max(SMP->runCount, 0) + 1, 0, 0, 0);
  return 0;
}

}  // namespace zv::model
