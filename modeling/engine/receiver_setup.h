#pragma once
// The current receiver set-up as the 3-D simulation reads it: for each point of the set-up the
// pair slots evaluated there, and the source-to-receiver distances of every explicit pair
// slot. Slots 1-3 are the standard pairs of the simulation at (lambda/2, lambda), (lambda,
// 2 lambda) and (2 lambda, 4 lambda) of the trial wavelength; slots 4 and up are explicit pairs.
// Points, ordinals, slots and receiver numbers count from 1; distances in the model's unit.

#include "numerics/range.h"

namespace zv::model {

struct CurrentReceivers {
  int NPTCUR = 0;                  // points of the set-up
  int NPAIRCUR = 0;                // pair slots 1..NPAIRCUR (at least the 3 standard ones when set up)
  int ordinalCapacity = 0;         // largest number of slots at one point: columns of CurSlot
  numerics::IVector CurSlotCount;  // 1..NPTCUR: number of slots evaluated at point p
  numerics::IVector CurSlot;       // slot of ordinal o at point p at (o-1) NPTCUR + p
  numerics::DVector R1Cur, R2Cur;  // 1..NPAIRCUR: distances of the first and second receiver (0 for 1-3)
};

/// Slot of ordinal `ordinal` at point `point`; 0 when either lies outside the set-up.
int CurrentSlot(const CurrentReceivers& rc, int point, int ordinal);

/// Set-up from sampling slots (the engine's set-up 0): nPoints points, point p evaluating
/// slotCount[p] slots, its o-th slot at slots[(o-1) nPoints + p]; nSlots pair slots, explicit
/// slot s (4..nSlots) with receivers at R1[s] and R2[s]. Arrays 1-based; R1 and R2 may be null
/// when nSlots is 3. Returns 0; -1 with an empty set-up (every kernel call then gives no
/// velocity) when a count is negative, nSlots is below 3, a point lists more slots than nSlots
/// or a slot outside 1..nSlots, or an array that is needed is null.
int SetupReceiverSlots(CurrentReceivers& rc, int nPoints, const int* slotCount, const int* slots, int nSlots,
                       const double* R1, const double* R2);

/// Set-up from receiver pairs (the engine's set-ups 1 and up): nData points and nPairs pairs;
/// pair j has its receivers numbered pairRec1[j] and pairRec2[j] in positions[1..nPositions]
/// and is slot j + 3; point p evaluates pair j when hasData[(j-1) nData + p] is not 0 (the
/// set-up's composite-point numbers), in pair order. Arrays 1-based. Returns 0; -1 when a
/// count is negative or an array that is needed is null (empty set-up), or when a receiver
/// number lies outside 1..nPositions: that pair keeps distances 0, so it gives no velocity,
/// and the rest of the set-up is filled.
int SetupReceiverPairs(CurrentReceivers& rc, int nData, int nPairs, const int* pairRec1, const int* pairRec2,
                       const double* positions, int nPositions, const int* hasData);

}  // namespace zv::model
