/*
 * Checks SetupReceiverSlots and SetupReceiverPairs, which fill a CurrentReceivers record, and
 * CurrentSlot, which reads the slot a point evaluates at a given ordinal. Every array is 1-based
 * with index 0 unused. Slots listed per point end up readable through CurrentSlot, and the
 * distances R1Cur and R2Cur are indexed by slot. Bad input makes either setup return -1:
 * SetupReceiverSlots then leaves the record empty, while SetupReceiverPairs keeps what it filled
 * before the bad pair.
 */
#include "modeling/engine/receiver_setup.h"

#include <gtest/gtest.h>

namespace zv::model {
namespace {

TEST(ReceiverSetup, SamplingSlotsAreCopiedWithTheExplicitPairs) {
  // Two points: point 1 evaluates slot 4, point 2 slots 3 and 4 (ordinal-major layout).
  const int count[3] = {0, 1, 2};
  // Ordinal-major: ordinal o of point p sits at (o - 1) * 2 + p. Ordinal 1 gives index 1 (slot 4)
  // for point 1 and index 2 (slot 3) for point 2; ordinal 2 gives index 3 (unused, as point 1 has
  // one slot) and index 4 (slot 4) for point 2.
  const int slots[5] = {0, 4, 3, 0, 4};
  const double R1[5] = {0, 0, 0, 0, 5.0};
  const double R2[5] = {0, 0, 0, 0, 10.0};
  CurrentReceivers rc;
  ASSERT_EQ(SetupReceiverSlots(rc, 2, count, slots, 4, R1, R2), 0);
  EXPECT_EQ(rc.NPTCUR, 2);
  EXPECT_EQ(rc.NPAIRCUR, 4);
  EXPECT_EQ(CurrentSlot(rc, 1, 1), 4);
  EXPECT_EQ(CurrentSlot(rc, 2, 1), 3);
  EXPECT_EQ(CurrentSlot(rc, 2, 2), 4);
  EXPECT_EQ(CurrentSlot(rc, 1, 2), 0);  // beyond the point's slots
  EXPECT_EQ(CurrentSlot(rc, 3, 1), 0);  // beyond the points
  EXPECT_EQ(rc.R1Cur[4], 5.0);
  EXPECT_EQ(rc.R2Cur[4], 10.0);
  EXPECT_EQ(rc.R1Cur[3], 0.0);
}

TEST(ReceiverSetup, SlotsOutsideTheSetupLeaveItEmpty) {
  const int count[2] = {0, 1};
  const int badSlot[2] = {0, 5};
  const int tooMany[2] = {0, 4};
  const int slots[2] = {0, 3};
  CurrentReceivers rc;
  // Slot 5 exceeds the 4 slots the setup is given, so the call returns -1 with no points recorded.
  EXPECT_EQ(SetupReceiverSlots(rc, 1, count, badSlot, 4, nullptr, nullptr), -1);
  EXPECT_EQ(rc.NPTCUR, 0);
  // The next three calls are refused for a point claiming 4 slots among 3, for slot 3 among 2, and
  // for a negative point count.
  EXPECT_EQ(SetupReceiverSlots(rc, 1, tooMany, slots, 3, nullptr, nullptr), -1);
  EXPECT_EQ(SetupReceiverSlots(rc, 1, count, slots, 2, nullptr, nullptr), -1);
  EXPECT_EQ(SetupReceiverSlots(rc, -1, count, slots, 3, nullptr, nullptr), -1);
  EXPECT_EQ(SetupReceiverSlots(rc, 1, count, slots, 3, nullptr, nullptr), 0);
  EXPECT_EQ(CurrentSlot(rc, 1, 1), 3);
}

TEST(ReceiverSetup, PairsAreListedAtThePointsWhereTheyHaveData) {
  // Three points, two pairs: pair 1 has data at point 3, pair 2 at points 2 and 3.
  const int rec1[3] = {0, 1, 2};
  const int rec2[3] = {0, 2, 3};
  const double positions[4] = {0, 2.0, 4.0, 8.0};
  // Pair-major: pair c at point p sits at (c - 1) * 3 + p, and a nonzero entry marks data. Pair 1
  // has index 3 set (point 3); pair 2 has indices 5 and 6 set (points 2 and 3).
  const int hasData[7] = {0, 0, 0, 2, 0, 1, 3};
  CurrentReceivers rc;
  ASSERT_EQ(SetupReceiverPairs(rc, 3, 2, rec1, rec2, positions, 3, hasData), 0);
  // Pairs take the slots after 3, so pair 1 is slot 4, pair 2 is slot 5 and the count is 5.
  EXPECT_EQ(rc.NPAIRCUR, 5);
  EXPECT_EQ(rc.CurSlotCount[1], 0);
  EXPECT_EQ(rc.CurSlotCount[2], 1);
  EXPECT_EQ(CurrentSlot(rc, 2, 1), 5);
  EXPECT_EQ(rc.CurSlotCount[3], 2);
  EXPECT_EQ(CurrentSlot(rc, 3, 1), 4);
  EXPECT_EQ(CurrentSlot(rc, 3, 2), 5);
  // Distances come from positions by receiver number: pair 1 (receivers 1, 2) gives 2.0 and 4.0,
  // and pair 2 (receivers 2, 3) gives 4.0 and 8.0.
  EXPECT_EQ(rc.R1Cur[4], 2.0);
  EXPECT_EQ(rc.R2Cur[4], 4.0);
  EXPECT_EQ(rc.R1Cur[5], 4.0);
  EXPECT_EQ(rc.R2Cur[5], 8.0);
}

TEST(ReceiverSetup, APairWithAnUnknownReceiverKeepsZeroDistances) {
  const int rec1[3] = {0, 1, 1};
  const int rec2[3] = {0, 2, 9};
  const double positions[3] = {0, 2.0, 4.0};
  const int hasData[3] = {0, 1, 1};
  CurrentReceivers rc;
  // Receiver 9 is outside the 2 known positions, so the call returns -1. Pair 1's distances are
  // still set, pair 2's stay 0, and the point still lists both pairs.
  EXPECT_EQ(SetupReceiverPairs(rc, 1, 2, rec1, rec2, positions, 2, hasData), -1);
  EXPECT_EQ(rc.R2Cur[4], 4.0);
  EXPECT_EQ(rc.R1Cur[5], 0.0);
  EXPECT_EQ(rc.R2Cur[5], 0.0);
  EXPECT_EQ(rc.CurSlotCount[1], 2);
}

}  // namespace
}  // namespace zv::model
