#pragma once
// Picking a phase mask by frequency: the first mask of a receiver pair, in list order, whose
// band holds the frequency (both ends inclusive). Frequencies in Hz, channels 0-based.

#include "project/records/masking_info.h"
#include "platform/lists/lists.h"

namespace zv::analysis {

/// Finds the first mask of (key, chA, chB) with FreqInit <= f <= FreqFinal and copies its key,
/// channels, frequencies and jump count into `picked` (line indexes too). Returns 0 when a mask
/// was picked, 1 when no mask of the pair holds f (also for f not a number), -1 when the list
/// is empty or missing; `picked` is written only on 0.
int FindMaskAt(const zv::lists::RecordList<project::MaskingInfo>* masks, int key, int chA, int chB, double f,
               project::MaskingInfo& picked);

/// True when the mask belongs to the pair (key, chA, chB).
inline bool IsMaskOfPair(const project::MaskingInfo& mask, int key, int chA, int chB) {
  return mask.Key == key && mask.ChA == chA && mask.ChB == chB;
}

}  // namespace zv::analysis
