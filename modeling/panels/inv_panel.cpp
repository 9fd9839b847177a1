#include "modeling/panels/inv_panel.h"

#include <algorithm>

#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/shell_globals.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/graph.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

int Inversion() {
  return zv::app::PanelHandle(zv::app::kSlotINVERSION);
}

// The settings that go between the records and INVERSION, in transfer order.
struct IntField {
  int control;
  int InvAnalRecord::*field;
  bool smp;
};
struct DoubleField {
  int control;
  double InvAnalRecord::*field;
  bool smp;
};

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

InvAnalRecord& RecordOf(bool smp) {
  return smp ? *SMP : *INV;
}

// Clears the RMS read-out and the profile plots of EXDTHD before the given model becomes row 0.
void ClearProfileDisplay() {
  const int exdthd = zv::app::PanelHandle(zv::app::kSlotEXDTHD);
  zv::ui::SetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, 0.0);
  zv::ui::SetCtrlAttribute(exdthd, zv::res::EXDTHD_PROFILE, zv::ui::Attr::RefreshGraph, 0);
  zv::ui::DeleteGraphPlot(exdthd, zv::res::EXDTHD_PROFILE, -1);
  zv::ui::SetCtrlAttribute(exdthd, zv::res::EXDTHD_PROFILE, zv::ui::Attr::RefreshGraph, 1);
}

}  // namespace

void ClearIterBox(int /*unused*/) {
  const int exdthd = zv::app::PanelHandle(zv::app::kSlotEXDTHD);
  const int fmodeling = zv::app::PanelHandle(zv::app::kSlotFMODELING);
  zv::ui::ClearListCtrl(exdthd, zv::res::EXDTHD_ITERNO);
  zv::ui::ClearListCtrl(Inversion(), zv::res::INVERSION_INV_SMP);
  zv::ui::ClearListCtrl(fmodeling, zv::res::FMODELING_COPYPRF);
  zv::ui::InsertListItem(Inversion(), zv::res::INVERSION_INV_SMP, -1, kGivenModelLabel, 0);
}

void DropInversionRowItems() {
  const int exdthd = zv::app::PanelHandle(zv::app::kSlotEXDTHD);
  const struct {
    int panel;
    int control;
  } lists[] = {{exdthd, zv::res::EXDTHD_ITERNO},
               {Inversion(), zv::res::INVERSION_INV_SMP},
               {zv::app::PanelHandle(zv::app::kSlotFMODELING), zv::res::FMODELING_COPYPRF}};
  for (const auto& list : lists) {
    int count = 0;
    if (zv::ui::GetNumListItems(list.panel, list.control, count) != zv::ui::kOk) continue;
    for (int i = count - 1; i >= 0; --i) {
      int value = 0;
      zv::ui::GetValueFromIndex(list.panel, list.control, i, value);
      if (value > 0) zv::ui::DeleteListItem(list.panel, list.control, i, 1);
    }
  }
  int count = 0;
  zv::ui::GetNumListItems(exdthd, zv::res::EXDTHD_ITERNO, count);
  for (int i = 0; i < count; ++i) {
    int value = -1;
    zv::ui::GetValueFromIndex(exdthd, zv::res::EXDTHD_ITERNO, i, value);
    if (value == 0) zv::ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, i);
  }
}

void ShowInvParams() {
  if (!INV || !SMP) return;
  const int panel = Inversion();
  for (const IntField& f : kIntFields) zv::ui::SetCtrlVal(panel, f.control, RecordOf(f.smp).*f.field);
  for (const DoubleField& f : kDoubleFields) zv::ui::SetCtrlVal(panel, f.control, RecordOf(f.smp).*f.field);
}

void SetInvParams() {
  if (!INV || !SMP) return;
  if (INV->nLayers == 0) {
    ClearProfileDisplay();
    StoreGivenModelAsFirstRow();
  }
  ShowInvParams();
}

void GetInvParams() {
  if (!INV || !SMP) return;
  const int panel = Inversion();
  for (const IntField& f : kIntFields) {
    // INV's iteration count is also the number of its history rows: only an inversion, which
    // starts a new history, takes NITER over.
    if (f.control == zv::res::INVERSION_NITER) continue;
    zv::ui::GetCtrlVal(panel, f.control, RecordOf(f.smp).*f.field);
  }
  for (const DoubleField& f : kDoubleFields) zv::ui::GetCtrlVal(panel, f.control, RecordOf(f.smp).*f.field);
  // Rows 1..runCount of the candidates fit, stored rows kept; a saved project then holds every
  // row it names.
  GrowInvAnalRecord(*SMP, std::max(SMP->runCount, 0) + 1, 0, 0, 0);
}

}  // namespace zv::model
