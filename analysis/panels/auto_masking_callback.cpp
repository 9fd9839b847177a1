/*
 * Drives automatic masking for the current receiver pair. It gathers the pair's set-up into
 * AutoMaskInputs, then hands RunAutoMasking two hooks: one recomputes the IRF windows and Gabor
 * maps before each round, the other asks the user before another round. The pair's record and the
 * database's MaskingInfoList are the shared state. After the run, the old masks of the pair are
 * swapped for the result, and then windows, phases and jump counts are recomputed in that order.
 */
#include "analysis/panels/auto_masking_callback.h"

#include <memory>
#include <vector>

#include "analysis/pair/irf_windows.h"
#include "analysis/panels/gabor_panel.h"
#include "analysis/panels/irf_panel.h"
#include "analysis/panels/pair_selection.h"
#include "project/records/irf_velocities.h"
#include "project/database.h"
#include "project/frequency_band.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"

using zv::project::IRFVelocities;
using zv::project::MaskingInfo;
using zv::project::PMeasInfo;

namespace zv::analysis {

namespace {

constexpr char kRangeQuestion[] = "Need to recalculate Gabor spectrum. Allow to do it ?";

// Replaces the pair's masks in MaskingInfoList by `masks` (appended in order); only this pair's,
// so that pair (0, 0) does not take the other pairs' masks with it. Returns the new records.
std::vector<MaskingInfo*> ReplacePairMasks(int key, int chA, int chB, const std::vector<MaskingInfo>& masks) {
  // Positions run from 1 to ListNumItems, and the walk goes from the last one down so that
  // removing an item never shifts a position still to be visited.
  auto* list = zv::project::DataBase->MaskingInfoList.get();
  for (int p = zv::lists::ListNumItems(list); p >= 1; --p) {
    const MaskingInfo* m = zv::lists::ListGetItem(list, p);
    if (m != nullptr && m->Key == key && m->ChA == chA && m->ChB == chB) zv::lists::ListRemoveItem(list, p);
  }
  std::vector<MaskingInfo*> added;
  for (const MaskingInfo& m : masks) {
    // Each mask is copied into its own record. The raw pointer is taken before the move hands
    // ownership to the list, so `added` can reach the stored copies later.
    auto record = std::make_unique<MaskingInfo>(m);
    added.push_back(record.get());
    zv::lists::ListInsertItem(zv::project::DataBase->MaskingInfoList, std::move(record),
                              zv::lists::kEndOfList);
  }
  return added;
}

}  // namespace

AutoMaskInputs AutoMaskInputsOf(const PairData& data) {
  const zv::project::HWSetup& hw = *data.hw;
  AutoMaskInputs in;
  in.key = data.key;
  in.chA = data.chA;
  in.chB = data.chB;
  in.lines = hw.nLines;
  in.df = hw.deltaF;
  in.dt = hw.deltaT;
  in.recordTime = RecordLength(hw.nLines, hw.deltaT);
  in.spacing = GaborInputsOf(hw, *data.ms, data.chA, data.chB).spacing;
  // Two sets of four corner velocities are taken, each divided by LengthUnitFactor.
  for (std::size_t k = 0; k < 4; ++k) {
    in.smV[k] = IRFVelocities.Sm[k] / zv::project::LengthUnitFactor;
    in.bbV[k] = IRFVelocities.BB[k] / zv::project::LengthUnitFactor;
  }
  const zv::project::FrequencyBand band = zv::project::MeasurementBand(hw);
  in.firstLine = band.firstLine;
  in.dataLines = band.DataLineCount();
  in.upperFrequency = band.end;
  return in;
}

int AutoMasking() {
  PairSelection pair;
  // Any failed lookup returns -1 before any mask in the database is touched.
  if (LookupCurrentPair(0, pair) < 0) return -1;
  PairData data;
  if (FindPairData(pair.projID, pair.measID, pair.chA, pair.chB, data) < 0) return -1;
  PMeasInfo* record = nullptr;
  if (GetOrCreatePairRecord(pair.projID, pair.measID, pair.chA, pair.chB, record) < 0) return -1;

  const AutoMaskInputs inputs = AutoMaskInputsOf(data);
  const GaborPairInputs gabor = GaborInputsOf(*data.hw, *data.ms, data.chA, data.chB);
  AutoMaskHooks hooks;
  // Every round starts from the velocity windows (forcing them on a new record changes nothing)
  // and the three maps over the current time range.
  hooks.prepare = [&](PMeasInfo& r) {
    CalcPairIRF(1, data, r);
    RefreshPairGaborMaps(r, gabor);
  };
  // Only an answer of 1 from the popup counts as consent to another round. Any other value stops
  // the reruns.
  hooks.confirm = [] { return zv::ui::ConfirmPopup(zv::project::ProgramTitle, kRangeQuestion) == 1; };
  std::vector<MaskingInfo> masks;
  // The hooks capture `data` and `gabor` by reference, so they are used only inside this call,
  // which leaves the last round's masks in `masks`.
  RunAutoMasking(*record, inputs, hooks, masks);

  // The pair's old masks leave the list before this round's are appended, so the list ends up
  // holding only the new ones for this pair.
  const std::vector<MaskingInfo*> added = ReplacePairMasks(data.key, data.chA, data.chB, masks);
  // Mode 0 recomputes windows and phases without forcing them, with the replaced masks already in
  // the database.
  CalcPairIRF(0, data, *record);
  UpdateJumpNo(*record, masks);
  // `added[i]` was copied from `masks[i]` before UpdateJumpNo ran. The jump counts it set in
  // `masks` therefore reach the list records only through this index-by-index copy.
  for (std::size_t i = 0; i < added.size(); ++i) added[i]->JumpNo = masks[i].JumpNo;
  RedrawAnalysisPage();
  return 0;
}

int MaskingAutoCallback(int panel, int /*control*/, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  AutoMasking();
  // The refresh runs even when AutoMasking returned -1, and the callback returns 0 either way.
  RefreshIRFwindow(panel);
  return 0;
}

}  // namespace zv::analysis
