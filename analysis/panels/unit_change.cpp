/*
 * Propagates a change of length unit. With a database loaded, the new LengthUnitFactor is stamped
 * on every measurement set-up in the list and on the set-up that each pair record's key resolves
 * to. Then the installed hook, the IRF panel conversion and an optional redraw run, in that order.
 * ProjID and measID are read from the HMSETUP panel before the key look-ups use them.
 */
#include "analysis/panels/unit_change.h"

#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/irf_panel.h"
#include "analysis/panels/rep_curve_data.h"
#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "platform/ui/runtime.h"

namespace zv::analysis {

using namespace zv::project;

namespace {

// Null until SetUnitChangeHook runs; while it is null, stored quantities are left unconverted.
UnitChangeHook unitChangeHook = nullptr;

}  // namespace

void SetUnitChangeHook(UnitChangeHook hook) {
  unitChangeHook = hook;
}

void UpdateMajorUnitRoutine(double oldFactor, int redraw) {
  if (!DataBase) return;
  const double newFactor = LengthUnitFactor;
  const int hmsetup = PanelHandle(kSlotHMSETUP);
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_PROJID, ProjID);
  zv::ui::GetCtrlVal(hmsetup, zv::res::HMSETUP_MEASID, measID);

  const int setups = zv::lists::ListNumItems(DataBase->MeasList.get());
  for (int position = 1; position <= setups; ++position) {
    MeasSetup* meas = zv::lists::ListGetItem(DataBase->MeasList.get(), position);
    if (meas != nullptr) meas->unitFactor = newFactor;
  }
  const int pairs = zv::lists::ListNumItems(DataBase->PMeasInfoList.get());
  for (int position = 1; position <= pairs; ++position) {
    const project::PMeasInfo* pair = zv::lists::ListGetItem(DataBase->PMeasInfoList.get(), position);
    if (pair == nullptr) continue;
    KeyRecords records;
    // Pairs whose key look-up returns -1 or yields no set-up are skipped.
    if (GetInfoFromKey(pair->Key, ProjID, measID, records) != -1 && records.meas != nullptr)
      records.meas->unitFactor = newFactor;
  }

  if (unitChangeHook != nullptr) unitChangeHook(oldFactor, newFactor);
  ConvertIrfPanelVelocities(oldFactor, newFactor);
  if (redraw == 1) DispCurvPlot(1);
}

}  // namespace zv::analysis
