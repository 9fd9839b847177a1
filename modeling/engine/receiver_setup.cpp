/*
 * Builds the receiver set-up in one of two ways, from per-point slot lists or from receiver pairs.
 * Both ways clear it first, check their inputs, size every array through Size and then fill them.
 * CurSlot is stored column by column, with ordinal o of point p at (o-1) NPTCUR + p.
 */
#include "modeling/engine/receiver_setup.h"

using zv::numerics::dvector;
using zv::numerics::ivector;

namespace zv::model {
namespace {

// Number of standard slots ahead of the explicit pairs.
constexpr int kStandardSlots = 3;

// Each set-up call starts here, so a call that fails leaves an empty set-up instead of a mix of
// old and new entries.
void Clear(CurrentReceivers& rc) {
  rc = CurrentReceivers{};
}

// Sizes the set-up for nPoints points, ordinals ordinals per point and nSlots slots, all zero.
void Size(CurrentReceivers& rc, int nPoints, int ordinals, int nSlots) {
  rc.NPTCUR = nPoints;
  rc.NPAIRCUR = nSlots;
  rc.ordinalCapacity = ordinals;
  rc.CurSlotCount = ivector(1, nPoints);
  // The product is formed in long, so a large nPoints times ordinals is not multiplied in int.
  rc.CurSlot = ivector(1, static_cast<long>(nPoints) * ordinals);
  rc.R1Cur = dvector(1, nSlots);
  rc.R2Cur = dvector(1, nSlots);
}

}  // namespace

int CurrentSlot(const CurrentReceivers& rc, int point, int ordinal) {
  // An ordinal beyond the point's own count gives 0, even when it lies within ordinalCapacity.
  if (point < 1 || point > rc.NPTCUR || ordinal < 1 || ordinal > rc.CurSlotCount[point]) return 0;
  // For example, with NPTCUR 5, ordinal 3 of point 2 is at 2*5+2 = 12.
  return rc.CurSlot[static_cast<long>(ordinal - 1) * rc.NPTCUR + point];
}

int SetupReceiverSlots(CurrentReceivers& rc, int nPoints, const int* slotCount, const int* slots, int nSlots,
                       const double* R1, const double* R2) {
  Clear(rc);
  if (nPoints < 0 || nSlots < kStandardSlots || (nPoints > 0 && (!slotCount || !slots)) ||
      (nSlots > kStandardSlots && (!R1 || !R2))) {
    return -1;
  }
  // Every entry is checked before Size runs, so a bad one returns with rc still cleared; ordinals
  // becomes the largest count, which is the column count of CurSlot.
  int ordinals = 0;
  for (int p = 1; p <= nPoints; ++p) {
    if (slotCount[p] < 0 || slotCount[p] > nSlots) return -1;
    if (slotCount[p] > ordinals) ordinals = slotCount[p];
    for (int o = 1; o <= slotCount[p]; ++o) {
      const int s = slots[static_cast<long>(o - 1) * nPoints + p];
      if (s < 1 || s > nSlots) return -1;
    }
  }
  Size(rc, nPoints, ordinals, nSlots);
  for (int p = 1; p <= nPoints; ++p) {
    rc.CurSlotCount[p] = slotCount[p];
    for (int o = 1; o <= slotCount[p]; ++o) {
      const long at = static_cast<long>(o - 1) * nPoints + p;
      rc.CurSlot[at] = slots[at];
    }
  }
  // Slots 1-3 keep the distances 0 that Size gave them.
  for (int s = kStandardSlots + 1; s <= nSlots; ++s) {
    rc.R1Cur[s] = R1[s];
    rc.R2Cur[s] = R2[s];
  }
  return 0;
}

int SetupReceiverPairs(CurrentReceivers& rc, int nData, int nPairs, const int* pairRec1, const int* pairRec2,
                       const double* positions, int nPositions, const int* hasData) {
  Clear(rc);
  if (nData < 0 || nPairs < 0 || nPositions < 0 || (nPairs > 0 && (!pairRec1 || !pairRec2)) ||
      (nPositions > 0 && !positions) || (nData > 0 && nPairs > 0 && !hasData)) {
    return -1;
  }
  // A point evaluates each pair at most once, so nPairs columns suffice.
  Size(rc, nData, nPairs, nPairs + kStandardSlots);
  int result = 0;
  for (int j = 1; j <= nPairs; ++j) {
    const int r1 = pairRec1[j];
    const int r2 = pairRec2[j];
    // A bad receiver number marks the result but does not stop the fill.
    if (r1 < 1 || r1 > nPositions || r2 < 1 || r2 > nPositions) {
      result = -1;
      continue;
    }
    rc.R1Cur[j + kStandardSlots] = positions[r1];
    rc.R2Cur[j + kStandardSlots] = positions[r2];
  }
  for (int p = 1; p <= nData; ++p) {
    int ordinal = 0;
    for (int j = 1; j <= nPairs; ++j) {
      // Ordinals follow pair order; for example, data for pairs 1 and 3 give slots 4 and 6 at
      // ordinals 1 and 2, and a count of 2.
      if (hasData[static_cast<long>(j - 1) * nData + p] == 0) continue;
      ++ordinal;
      rc.CurSlot[static_cast<long>(ordinal - 1) * nData + p] = j + kStandardSlots;
    }
    rc.CurSlotCount[p] = ordinal;
  }
  return result;
}

}  // namespace zv::model
