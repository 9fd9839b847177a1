/*
 * Checks SpacePoints and the sampling that Setup builds. The first test covers linear, logarithmic
 * and geometric spacing. The rest cover composite points from array velocities, the observed data
 * and lookups built on them, entries marked inside each pair's limits when no data is given,
 * generated global points written back into the record, the receiver-location stack, and a 2-D
 * run. The EngineRun fixture's Setup fills the Eng arrays that are read; all of them are 1-based.
 */
#include "modeling/engine/sampling.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/modeling/engine/engine_run_fixture.h"

namespace zv::model {
namespace {

TEST(SpacingRule, LinearLogarithmicAndGeometricPoints) {
  struct Case {
    double ratio, xmin, xmax;
    std::vector<double> points;
  };
  // Ratio 1 is linear (1, 34, 67, 100 in steps of 33), ratio -1 logarithmic (1, 10, 100), and
  // ratio 2 doubles each step (0, 1, 3, 7 after steps of 1, 2 and 4). A single point is xmin under
  // every rule.
  const Case cases[] = {
      {1.0, 1.0, 100.0, {1.0, 34.0, 67.0, 100.0}},
      {-1.0, 1.0, 100.0, {1.0, 10.0, 100.0}},
      {2.0, 0.0, 7.0, {0.0, 1.0, 3.0, 7.0}},
      {1.0, 5.0, 100.0, {5.0}},
      {-1.0, 5.0, 100.0, {5.0}},
      {1.07, 5.0, 100.0, {5.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const int n = static_cast<int>(c.points.size());
    // SpacePoints writes x[1..n]; slot 0 and the -1 fill are not compared.
    std::vector<double> x(static_cast<std::size_t>(n) + 1, -1.0);
    SpacePoints(n, c.xmin, c.xmax, c.ratio, x.data());
    EXPECT_TRUE(zv::test::NearAll(c.points, std::vector<double>(x.begin() + 1, x.end()), 1e-14, 1e-14));
  }
}

using SamplingPoints = EngineRun;

// Array data of 3 points and 2 pairs: pair 1 has a velocity at point 3 only, pair 2 at points
// 2 and 3 (velocityA point-major: point p, pair c at p * 2 + c).
void SetArrayData(FModelRecord& f) {
  f.dispCurvType = 2;
  f.DispCurvInfo = 1;
  f.nDispPoints = 3;
  f.nDispCurves = 2;
  f.nDispPointsG = 0;
  const double x[] = {10.0, 20.0, 30.0};
  // Point 2, pair 2 is index 3 (150), point 3, pair 1 is index 4 (160) and point 3, pair 2 is
  // index 5 (170); zeros mark no data.
  const double v[] = {0, 0, 0, 150.0, 160.0, 170.0};
  for (int p = 0; p < 3; ++p) f.xArray[p] = x[p];
  for (int e = 0; e < 6; ++e) f.velocityA[e] = v[e];
}

TEST_F(SamplingPoints, CompositePointsAreNumberedPointByPointThenPairByPair) {
  SetUniformLayers(3, 2.0, 200.0, 0.3);
  SetArrayData(*FModelParam);
  ASSERT_EQ(Setup(1, 0), 0);
  // Only the three entries with a velocity become composite points.
  EXPECT_EQ(Eng.NCOMP, 3);
  const int nData = Eng.RSNData[1];
  auto number = [&](int pair, int point) {
    // A point's composite number lies at RSOffset plus (pair - 1) * nData plus the point; entries
    // without data hold 0.
    return Eng.CompPointNo[Eng.RSOffset[1] + (pair - 1) * nData + point];
  };
  // Numbering runs point by point, then pair by pair within a point: (point 2, pair 2) is 1, (3,
  // 1) is 2 and (3, 2) is 3, each taking its velocity and its point's x.
  EXPECT_EQ(number(2, 2), 1);
  EXPECT_EQ(number(1, 3), 2);
  EXPECT_EQ(number(2, 3), 3);
  EXPECT_EQ(number(1, 1), 0);
  EXPECT_EQ(number(1, 2), 0);
  EXPECT_EQ(Eng.RSFirst[1], 1);
  EXPECT_EQ(Eng.RSLast[1], 3);
  EXPECT_EQ(Eng.CompVel[1], 150.0);
  EXPECT_EQ(Eng.CompX[1], 20.0);
  EXPECT_EQ(Eng.CompVel[3], 170.0);
  EXPECT_EQ(Eng.CompX[3], 30.0);
  // The observed data are the composite points; their frequencies name them back.
  EXPECT_EQ(Eng.NOBS, 3);
  EXPECT_EQ(Eng.obsvel[2], 160.0);
  int point = -1;
  int ordinal = -1;
  // Composite 3 maps back to point 3 and ordinal 2, the second slot listed at that point.
  FS_GetFreqIDAndRecPairID(1, 3, &point, &ordinal);
  EXPECT_EQ(point, 3);
  EXPECT_EQ(ordinal, 2);
  FS_GetFreqIDAndRecPairID(1, 7, &point, &ordinal);  // not a number of the set-up
  EXPECT_EQ(point, 3);

  // Every kernel context receives the same set-up as the engine's copy.
  CurrentReceivers a, b;
  CurrentReceivers* contexts[] = {&a, &b};
  ASSERT_EQ(FS_SetupReceivers(1, contexts), 0);
  // Slot 5 holds pair 2, which has data at point 2 and is listed second at point 3, matching the
  // layout built from SetArrayData.
  for (const CurrentReceivers* rc : {&Eng.current, &a, &b}) {
    EXPECT_EQ(rc->NPTCUR, 3);
    EXPECT_EQ(rc->NPAIRCUR, 5);
    EXPECT_EQ(CurrentSlot(*rc, 1, 1), 0);
    EXPECT_EQ(CurrentSlot(*rc, 2, 1), 5);
    EXPECT_EQ(CurrentSlot(*rc, 3, 1), 4);
    EXPECT_EQ(CurrentSlot(*rc, 3, 2), 5);
    EXPECT_EQ(rc->R1Cur[5], 1.0);
    EXPECT_EQ(rc->R2Cur[5], 2.0);
  }
}

TEST_F(SamplingPoints, ASetupWithOneCompositePointStartsAndEndsThere) {
  SetArrayData(*FModelParam);
  // Only the 170 at point 3, pair 2 remains, so the range is 1 to 1.
  FModelParam->velocityA[3] = 0.0;
  FModelParam->velocityA[4] = 0.0;
  ASSERT_EQ(Setup(1, 0), 0);
  EXPECT_EQ(Eng.NCOMP, 1);
  EXPECT_EQ(Eng.RSFirst[1], 1);
  EXPECT_EQ(Eng.RSLast[1], 1);

  // None at all: an empty range, so no point is ever evaluated.
  FModelParam->velocityA[5] = 0.0;
  ASSERT_EQ(Setup(1, 0), 0);
  EXPECT_EQ(Eng.NCOMP, 0);
  // First above last makes every loop from RSFirst to RSLast run zero times.
  EXPECT_GT(Eng.RSFirst[1], Eng.RSLast[1]);
}

TEST_F(SamplingPoints, ArrayCurvesWithoutDataMarkTheEntriesInsideEachPairsLimits) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 2;
  f.DispCurvInfo = 0;
  f.incRatio = 1.0;
  f.nDispPoints = 4;
  f.nDispCurves = 2;
  f.pairXMin[0] = 10.0;  // pair 1: 10..20, pair 2: 20..40
  f.pairXMax[0] = 20.0;
  f.pairXMin[1] = 20.0;
  f.pairXMax[1] = 40.0;
  ASSERT_EQ(Setup(1, 0), 0);
  // Points 10, 20, 30, 40 written back into the record; 20 lies on both limits.
  EXPECT_EQ(std::vector<double>(f.xArray.begin(), f.xArray.begin() + 4),
            (std::vector<double>{10, 20, 30, 40}));
  // Point-major marks: point 10 lies only in pair 1 (1, 0), point 20 on both limits (1, 1), and
  // points 30 and 40 only in pair 2 (0, 1). That gives five marked entries, hence NCOMP 5.
  EXPECT_EQ(std::vector<double>(f.velocityA.begin(), f.velocityA.begin() + 8),
            (std::vector<double>{1, 0, 1, 1, 0, 1, 0, 1}));
  EXPECT_EQ(Eng.NCOMP, 5);
  EXPECT_EQ(Eng.NSAMP, 4);
  EXPECT_EQ(Eng.SampFreq[2], 20.0);
  EXPECT_EQ(RunSettings.SamplingQty, 2);
}

TEST_F(SamplingPoints, GeneratedGlobalPointsAreWrittenBackAndLookedUpBySlot) {
  FModelRecord& f = *FModelParam;
  f.dispCurvType = 1;
  f.DispCurvInfo = 0;
  f.xDomainType = 1;  // wavelengths
  f.incRatio = -1.0;
  f.nDispPointsG = 3;
  f.xMinGlobal = 1.0;
  f.xMaxGlobal = 100.0;
  ASSERT_EQ(Setup(1, 0), 0);
  // Log spacing from 1 to 100 over three points gives 1, 10 and 100; with xDomainType 1 only the
  // wavelengths are written and the frequencies stay 0.
  EXPECT_EQ(std::vector<double>(f.wavelengthG.begin(), f.wavelengthG.begin() + 3),
            (std::vector<double>{1, 10, 100}));
  EXPECT_EQ(std::vector<double>(f.frequencyG.begin(), f.frequencyG.begin() + 3),
            (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Eng.CalcWaveL[2], 10.0);
  const double values[] = {0.0, 11.0, 22.0, 33.0};
  // FS_CheckRecNo returns values[slot] when the point uses that slot (slot 3 gives 22.0) and 0
  // otherwise.
  EXPECT_EQ(FS_CheckRecNo(2, 3, values), 22.0);
  EXPECT_EQ(FS_CheckRecNo(2, 4, values), 0.0);  // a slot the point does not use
  EXPECT_EQ(Eng.NRECUSED, 1);
  EXPECT_EQ(Eng.UsedSlot[1], 3);
}

TEST_F(SamplingPoints, AReceiverLocationIsFoundOrStackedInOrderWhileThereIsRoom) {
  SetUniformLayers(3, 2.0, 200.0, 0.3);
  SetArrayData(*FModelParam);
  ASSERT_EQ(Setup(1, 0), 0);
  Eng.NRECLOC = 0;
  // A new location returns 0 and locations are kept ascending, so adding 8, 2, 4 stores 2, 4, 8. A
  // location already held returns its 1-based index.
  for (double x : {8.0, 2.0, 4.0}) EXPECT_EQ(FS_stackRec(x), 0) << x;
  EXPECT_EQ(FS_stackRec(2.0), 1);
  EXPECT_EQ(FS_stackRec(8.0), 3);
  ASSERT_EQ(Eng.NRECLOC, 3);
  EXPECT_EQ((std::vector<double>{Eng.RecLoc[1], Eng.RecLoc[2], Eng.RecLoc[3]}),
            (std::vector<double>{2, 4, 8}));

  while (Eng.NRECLOC < Eng.RecLoc.hi()) ASSERT_EQ(FS_stackRec(100.0 + Eng.NRECLOC), 0);
  const int full = Eng.NRECLOC;
  // When full, a new location returns -1 and leaves the count and contents as they were.
  EXPECT_EQ(FS_stackRec(1.0), -1) << "no room left";
  EXPECT_EQ(Eng.NRECLOC, full);
  EXPECT_EQ(Eng.RecLoc[1], 2.0);
  EXPECT_EQ(FS_stackRec(4.0), 2) << "a location held is still found";
}

TEST_F(SamplingPoints, ATwoDimensionalRunOfArrayCurvesWithDataTakesTheGlobalCurve) {
  SetArrayData(*FModelParam);
  FModelRecord& f = *FModelParam;
  f.analysis = 2;
  f.nDispPointsG = 2;
  f.velocityG[0] = 140.0;
  f.velocityG[1] = 180.0;
  f.frequencyG[0] = 30.0;
  f.frequencyG[1] = 10.0;
  f.wavelengthG[0] = 140.0 / 30.0;
  f.wavelengthG[1] = 18.0;
  ASSERT_EQ(Setup(1, 0), 0);
  // A 2-D run with array data switches to the global curve: its two velocities become the observed
  // data and it uses a single slot.
  EXPECT_EQ(RunSettings.RunDispCurvType, 1);
  EXPECT_EQ(Eng.NOBS, 2);
  EXPECT_EQ(Eng.obsvel[2], 180.0);
  EXPECT_EQ(Eng.NRECUSED, 1);  // the global curve's slot
}

}  // namespace
}  // namespace zv::model
