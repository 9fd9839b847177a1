/*
 * Tests FS_AllocMemoryBlocks, which derives the run dimensions (NL, NP, NPAIR, NCOMP, NSAMP) from
 * FModelParam and INV and sizes the arrays in Eng on them, and FS_ReportTime, which turns two
 * clock readings into TimeText. Each case runs in the EngineRun fixture, which changes into a
 * temporary directory and frees the blocks in TearDown. Repeated allocations re-derive every
 * dimension from the current records, shrink the blocks and zero them. An allocation over the
 * memory limit shows a popup, returns -1 and leaves the previous run in place.
 */
#include "modeling/engine/engine_state.h"

#include <gtest/gtest.h>

#include <string>

#include "modeling/engine/memory_blocks.h"
#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

using EngineMemory = EngineRun;

TEST_F(EngineMemory, DimensionsGiveEachArrayTheRoomTheRunReaches) {
  // Vs&H over 10 layers: 9 thicknesses and 10 velocities.
  INV->MODELPARM = 3;
  FModelParam->nLayers = 10;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  EXPECT_EQ(Eng.NL, 10);
  EXPECT_EQ(Eng.NP, 19);
  // The arrays are checked with GE because they may hold more than the count, while Cm is sized
  // exactly NP by NP.
  EXPECT_GE(Eng.UFModel.hi(), 19);
  EXPECT_GE(Eng.rModel.hi(), 19);
  EXPECT_GE(Eng.PriorModel.hi(), 19);
  EXPECT_EQ(Eng.Cm.rows(), 19);
  EXPECT_EQ(Eng.Cm.cols(), 19);
  EXPECT_EQ(Eng.NRS, 1);
  EXPECT_DOUBLE_EQ(Eng.pi, 3.14159265358979323846);

  // A global curve on the explicit pair (slot 4) with no array curves.
  FModelParam->GlobalRecType = 4;
  FModelParam->nDispCurves = 0;
  // MODELPARM 3 and 10 layers from above still hold; only the pair count is re-derived here.
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  EXPECT_EQ(Eng.NPAIR, 4);
  EXPECT_GE(Eng.R1.hi(), 4);
  EXPECT_GE(Eng.R2.hi(), 4);
  EXPECT_GE(Eng.UsedSlot.hi(), 4);

  // No array points: no composite points, data arrays sized by the sampling points.
  FModelParam->nDispPoints = 0;
  FModelParam->nDispPointsG = 37;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  EXPECT_EQ(Eng.NCOMP, 0);
  EXPECT_EQ(Eng.NSAMP, 37);
  EXPECT_EQ(Eng.obsvel.hi(), 37);
  EXPECT_EQ(Eng.compvel.hi(), 37);
  EXPECT_EQ(Eng.G.rows(), 37);
}

// 50 points on each of 7 curves need 350 entries in both the composite and the computed velocity
// arrays.
TEST_F(EngineMemory, ArrayCurvesWithoutDataHaveRoomForEveryEntryInsideThePairLimits) {
  FModelParam->dispCurvType = 2;
  FModelParam->DispCurvInfo = 0;
  FModelParam->nDispPoints = 50;
  FModelParam->nDispCurves = 7;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  EXPECT_GE(Eng.CompVel.hi(), 350);
  EXPECT_GE(Eng.compvel.hi(), 350);
}

TEST_F(EngineMemory, ASmallerSecondRunShrinksTheBlocksAndStartsFromZeros) {
  INV->MODELPARM = 3;
  FModelParam->nLayers = 40;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  // The capacity is kept to show that the smaller run releases memory rather than only reusing the
  // larger block.
  const std::size_t firstSize = MemoryBlocks.doubleBlock[2].capacity();
  Eng.Vs[3] = 250.0;
  Eng.Cm(5, 5) = 9.0;
  Eng.NuGiven[2] = 1;
  Eng.compvel[1] = 120.0;

  FModelParam->nLayers = 4;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  EXPECT_LT(MemoryBlocks.doubleBlock[2].capacity(), firstSize);
  EXPECT_EQ(Eng.Vs[3], 0.0);
  EXPECT_EQ(Eng.Cm(5, 5), 0.0);
  EXPECT_EQ(Eng.NuGiven[2], 0);
  EXPECT_EQ(Eng.compvel[1], 0.0);
  // Every entry of every block must be zero, not only the entries written above.
  for (const std::vector<double>& block : MemoryBlocks.doubleBlock)
    for (const double x : block) ASSERT_EQ(x, 0.0);
  for (const int x : MemoryBlocks.intBlock) ASSERT_EQ(x, 0);
}

TEST_F(EngineMemory, ARunOverTheMemoryLimitIsRefusedAndThePreviousRunStays) {
  FModelParam->nLayers = 6;
  ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
  Eng.Vs[2] = 180.0;
  // The data pointer shows that the refused call neither frees nor moves the previous block.
  const double* block = MemoryBlocks.doubleBlock[0].data();

  FModelParam->nLayers = 5000;
  // The limit is restored before the assertions so that an ASSERT that returns early cannot leave
  // it lowered for later tests.
  const std::size_t previous = SetEngineMemoryLimit(64 * 1024);
  popups.ExpectMessage("MallocOrDie: out of memory");
  EXPECT_EQ(FS_AllocMemoryBlocks(), -1);
  SetEngineMemoryLimit(previous);
  ASSERT_FALSE(popups.Shown().empty());
  EXPECT_EQ(popups.Shown().back().title, "Zuzurur 2.0");
  EXPECT_EQ(popups.Shown().back().message, "MallocOrDie: out of memory");
  EXPECT_EQ(Eng.NL, 6);
  EXPECT_EQ(Eng.Vs[2], 180.0);
  EXPECT_EQ(MemoryBlocks.doubleBlock[0].data(), block);
}

TEST_F(EngineMemory, AnAbsurdRunIsRefusedByTheDefaultLimit) {
  FModelParam->dispCurvType = 2;
  FModelParam->DispCurvInfo = 0;
  // About 4e18 entries in all, refused under the default limit with no SetEngineMemoryLimit call.
  FModelParam->nDispPoints = 2000000000;
  FModelParam->nDispCurves = 2000000000;
  popups.ExpectMessage("MallocOrDie: out of memory");
  EXPECT_EQ(FS_AllocMemoryBlocks(), -1);
}

TEST(EngineClockText, ElapsedTimeOfARun) {
  struct Case {
    int start, end;
    const char* text;
  };
  const Case cases[] = {
      {3600, 3600, "[0hr 0min 0sec]"},                     // same second
      {23 * 3600 + 59 * 60 + 50, 10, "[0hr 0min 20sec]"},  // over midnight
      {0, 3725, "[1hr 2min 5sec]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int now = c.start;
    // The lambda reads now by reference, so changing now between the two reports moves the clock;
    // SetEngineClock returns the clock it replaces, which is put back afterwards.
    const EngineClock previous = SetEngineClock([&now] { return now; });
    FS_ReportTime(0);
    EXPECT_EQ(TimeText, "");
    now = c.end;
    FS_ReportTime(1);
    SetEngineClock(previous);
    EXPECT_EQ(TimeText, c.text);
  }
}

}  // namespace
}  // namespace zv::model
