/*
 * Edits the mask records in MaskingInfoList that belong to one key and receiver pair. Each command
 * gathers the pair's masks with PairMasks and judges the entry or the picked mask through
 * MaskEntryFault and the flags of CheckMaskingData. Only after these checks does it change the
 * list, so a refusal shown by Warn or Refuse leaves the list as it was. Update and delete find the
 * stored mask by exact equality with the picked copy, using the list's 1-based positions.
 */
#include "analysis/panels/mask_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/pair/mask_check.h"
#include "project/database.h"
#include "project/shell_globals.h"
#include "platform/ui/popups.h"

using zv::project::MaskingInfo;

namespace zv::analysis {

namespace {

// The flags saying the picked mask shares its initial frequency, final frequency or jump count
// with one of the pair's masks; update and delete need at least one of them.
constexpr int kSharedFlags = kMaskSameInit | kMaskSameFinal | kMaskSameJumps;

zv::project::DataBaseRecord* Db() {
  return zv::project::DataBase.get();
}

int KeyOf(const PairSelection& pair) {
  return zv::project::GetKeyFromID(pair.projID, pair.measID);
}

// The line index the editor stores: the frequency cut to whole hertz, divided by the line
// step, truncated; 0 when that is not a finite number within the int range.
int EditorLineIndex(double f, double df) {
  // Example: f 1234.7 Hz and df 2.5 give trunc(1234 / 2.5) = 493. A df of 0 gives an infinite or
  // NaN quotient, so the index falls back to 0.
  const double x = std::trunc(std::trunc(f) / df);
  if (!std::isfinite(x) || std::fabs(x) > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(x);
}

// The flags of the picked mask against the masks of the current key on the picked channels.
int PickedFlags(int key, const MaskingInfo& picked, double bandEnd) {
  const std::vector<MaskingInfo*> masks = PairMasks(key, picked.ChA, picked.ChB);
  const std::vector<const MaskingInfo*> view(masks.begin(), masks.end());
  // The final frequency goes to CheckMaskingData as a local copy, so the picked mask is not
  // changed through it.
  double ff = picked.FreqFinal;
  return CheckMaskingData(view, picked.JumpNo, picked.FreqInit, ff, bandEnd);
}

// Position of the pair's first mask equal to `picked`, or -1.
int EqualMaskPosition(int key, const PairSelection& pair, const MaskingInfo& picked) {
  auto* list = Db()->MaskingInfoList.get();
  // Positions run from 1 to the item count. Frequencies are compared exactly, so the picked mask
  // must hold the very values that are stored.
  for (int p = 1; p <= zv::lists::ListNumItems(list); ++p) {
    const MaskingInfo* m = zv::lists::ListGetItem(list, p);
    if (m->Key == key && m->ChA == pair.chA && m->ChB == pair.chB && m->FreqInit == picked.FreqInit &&
        m->FreqFinal == picked.FreqFinal && m->JumpNo == picked.JumpNo)
      return p;
  }
  return -1;
}

int Warn(const char* message) {
  zv::ui::MessagePopup(kMaskWarningTitle, message);
  return -1;
}

int Refuse(const char* message) {
  zv::ui::MessagePopup(zv::project::ProgramTitle, message);
  return -1;
}

}  // namespace

// Returns pointers into the list, valid only while the list keeps those items; the vector is empty
// when there is no database.
std::vector<MaskingInfo*> PairMasks(int key, int chA, int chB) {
  std::vector<MaskingInfo*> masks;
  if (Db() == nullptr) return masks;
  auto* list = Db()->MaskingInfoList.get();
  for (int p = 1; p <= zv::lists::ListNumItems(list); ++p) {
    MaskingInfo* m = zv::lists::ListGetItem(list, p);
    if (m->Key == key && m->ChA == chA && m->ChB == chB) masks.push_back(m);
  }
  return masks;
}

namespace {

bool HasMasks(int key, const PairSelection& pair) {
  return !PairMasks(key, pair.chA, pair.chB).empty();
}

}  // namespace

int NewMask(const PairSelection& pair, double fi, double& ff, int jumps, double bandEnd) {
  const int key = KeyOf(pair);
  if (key < 0) return 0;
  // Cut first: a final frequency cut below the initial one is an empty range, refused as such.
  ff = std::min(ff, bandEnd);
  if (const char* fault = MaskEntryFault(fi, ff, jumps)) return Warn(fault);
  const std::vector<MaskingInfo*> masks = PairMasks(key, pair.chA, pair.chB);
  const int flags =
      CheckMaskingData(std::vector<const MaskingInfo*>(masks.begin(), masks.end()), jumps, fi, ff, bandEnd);
  if (flags & kMaskSameInit) return Warn("Invalid initial freq.: overlapped !");
  if (flags & kMaskSameFinal) return Warn("Invalid final freq.: overlapped !");
  if (flags & kMaskBadRange) return Warn("Invalid freqeuncy range !");
  zv::project::HWSetup* hw = nullptr;
  // Without a set-up, df stays 0 and both stored line indexes come out as 0.
  zv::project::FindFirstByKey(Db()->HWSetupList.get(), key, hw);
  const double df = hw != nullptr ? hw->deltaF : 0.0;
  zv::lists::ListInsertItem(
      Db()->MaskingInfoList,
      std::make_unique<MaskingInfo>(MaskingInfo{key, pair.chA, pair.chB, fi, ff, jumps,
                                                EditorLineIndex(fi, df), EditorLineIndex(ff, df)}),
      zv::lists::kEndOfList);
  return 0;
}

int UpdateMask(const PairSelection& pair, double fi, double& ff, int jumps, double bandEnd,
               MaskingInfo& picked) {
  ff = std::min(ff, bandEnd);
  if (const char* fault = MaskEntryFault(fi, ff, jumps)) return Warn(fault);
  const int key = KeyOf(pair);
  // Unlike NewMask, the entry is judged before the key, so a faulty entry is refused even when the
  // IDs name no measurement.
  if (key < 0) return 0;
  if (!HasMasks(key, pair)) return Refuse(kNoMaskToUpdateText);
  if ((PickedFlags(key, picked, bandEnd) & kSharedFlags) == 0)
    return Refuse("Selected masking can not be updated.");
  const int position = EqualMaskPosition(key, pair, picked);
  if (position < 0) return Refuse("The selected masking is not in the list.");
  MaskingInfo* m = zv::lists::ListGetItem(Db()->MaskingInfoList, position);
  // The chained assignments keep the stored mask and the caller's picked copy equal, so a later
  // update or delete still finds the mask.
  m->FreqInit = picked.FreqInit = fi;
  m->FreqFinal = picked.FreqFinal = ff;
  m->JumpNo = picked.JumpNo = jumps;
  return 0;
}

int DeleteMask(const PairSelection& pair, const MaskingInfo& picked, double bandEnd) {
  const int key = KeyOf(pair);
  if (key < 0) return 0;
  if (!HasMasks(key, pair)) return Refuse(kNoMaskToDeleteText);
  if ((PickedFlags(key, picked, bandEnd) & kSharedFlags) == 0)
    return Refuse("The selected masking can not be deleted.");
  const int position = EqualMaskPosition(key, pair, picked);
  if (position < 0) return Refuse("The selected masking is not in the list.\n");
  zv::lists::ListRemoveItem(Db()->MaskingInfoList, position);
  return 0;
}

int ResetMasks(const PairSelection& pair, const MaskingInfo& picked, double bandEnd) {
  const int key = KeyOf(pair);
  if (key < 0) return 0;
  if (!HasMasks(key, pair)) return Refuse(kNoMaskToResetText);
  const int flags = PickedFlags(key, picked, bandEnd);
  // Only a flag set equal to the range flag alone refuses; the range flag together with a shared
  // flag, or no flag at all, lets the reset go on.
  if (flags == kMaskBadRange) return Refuse("The selected masking can not be deleted.");
  // Only this pair's masks: pair (0, 0) is a pair like any other here.
  auto* list = Db()->MaskingInfoList.get();
  // Walking from the end keeps the positions not yet visited valid after each removal.
  for (int p = zv::lists::ListNumItems(list); p >= 1; --p) {
    const MaskingInfo* m = zv::lists::ListGetItem(list, p);
    if (m->Key == key && m->ChA == pair.chA && m->ChB == pair.chB) zv::lists::ListRemoveItem(list, p);
  }
  return 0;
}

int MaskMarkerLine(double f, double x0, double df, int count) {
  // The test !(df > 0.0) also rejects a NaN df.
  if (count < 1 || !(df > 0.0) || !std::isfinite(df)) return -1;
  // Example: f 1000, x0 200, df 25 and count 100 give point 32. A frequency below x0 gives a
  // negative quotient that is clamped to point 0, and one beyond the curve gives point 99.
  const double line = std::trunc((f - x0) / df);
  if (std::isnan(line)) return 0;
  return static_cast<int>(std::clamp(line, 0.0, static_cast<double>(count - 1)));
}

}  // namespace zv::analysis
