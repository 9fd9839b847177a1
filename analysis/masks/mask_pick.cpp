/*
 * Walks a pair's mask list, positions 1..count, for the first mask whose closed band holds f and
 * copies it out; a NaN f fails both comparisons and ends at 1.
 */
#include "analysis/masks/mask_pick.h"

using zv::project::MaskingInfo;

namespace zv::analysis {

int FindMaskAt(const zv::lists::RecordList<MaskingInfo>* masks, int key, int chA, int chB, double f,
               MaskingInfo& picked) {
  const int count = masks != nullptr ? zv::lists::ListNumItems(masks) : 0;
  if (count <= 0) return -1;
  for (int position = 1; position <= count; ++position) {
    const MaskingInfo* mask = zv::lists::ListGetItem(masks, position);
    // Missing entries and masks of other pairs are skipped.
    if (mask == nullptr || !IsMaskOfPair(*mask, key, chA, chB)) continue;
    if (mask->FreqInit <= f && f <= mask->FreqFinal) {
      picked = *mask;
      return 0;
    }
  }
  return 1;
}

}  // namespace zv::analysis
