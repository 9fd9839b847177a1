/*
 * Checks how the history records INV and SMP and the theoretical dispersion record resize their
 * arrays. When a count exceeds a capacity, the history update functions raise the capacity to that
 * count plus one and recreate the arrays, which discards the stored rows. Counts that fit keep the
 * data. For the theoretical record, the point capacity doubles for array curves but becomes count
 * plus one for a global curve, while the array-data capacity becomes count plus one. Each update
 * zeroes only the entries in use.
 */
#include "modeling/records/array_growth.h"

#include <functional>
#include <memory>

#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/records/records_fixture.h"

#include <gtest/gtest.h>

namespace zv::model {
namespace {

using RecordGrowth = WithModelRecords;

// Writes into the last row and last column of every history matrix and of rowRMS: any shape
// smaller than the capacities say is an out-of-bounds write under the sanitizers.
void TouchEveryCorner(InvAnalRecord& r) {
  // Each chi check ties a column bound to its capacity field: layer matrices to capLayers, rowFreq
  // to capPoints, and rowVel and rowWaveL to capArrayData.
  for (numerics::DMatrix* m :
       {&r.rowDepth, &r.rowH, &r.rowVp, &r.rowVs, &r.rowRho, &r.rowNu, &r.rowDamping, &r.rowResolution}) {
    EXPECT_EQ(m->chi(), r.capLayers);
    (*m)[r.capRows][r.capLayers] = 1.0;
  }
  EXPECT_EQ(r.rowFreq.chi(), r.capPoints);
  r.rowFreq[r.capRows][r.capPoints] = 1.0;
  for (numerics::DMatrix* m : {&r.rowVel, &r.rowWaveL}) {
    EXPECT_EQ(m->chi(), r.capArrayData);
    (*m)[r.capRows][r.capArrayData] = 1.0;
  }
  EXPECT_EQ(r.rowRMS.hi(), r.capRows);
  r.rowRMS[r.capRows] = 1.0;
}

// Only the count that exceeds its default grows. 60 runs give 61 rows; 250 points give 251; 80
// points on 60 curves make 4800 array entries, hence 4801; 70 layers give 71. The other capacities
// keep the defaults of 50, 50, 200 and 4000.
TEST_F(RecordGrowth, HistoryCapacitiesRiseToTheirCountsPlusOneAndDropTheRows) {
  struct Case {
    const char* name;
    std::function<void(InvAnalRecord&)> counts;
    int capRows, capLayers, capPoints, capArrayData;
  };
  const Case cases[] = {
      {"60 iterations", [](InvAnalRecord& r) { r.runCount = 60; }, 61, 50, 200, 4000},
      {"250 points of one curve",
       [](InvAnalRecord& r) {
         r.nPoints = 250;
         r.nCurves = 1;
       },
       50, 50, 251, 4000},
      {"80 points on 60 curves",
       [](InvAnalRecord& r) {
         r.nPoints = 80;
         r.nCurves = 60;
       },
       50, 50, 200, 4801},
      {"70 layers", [](InvAnalRecord& r) { r.nLayers = 70; }, 50, 71, 200, 4000},
  };
  // Each case runs once for INV with FS_UpdateINVarray and once for SMP with FS_UpdateSMParray.
  const std::pair<std::unique_ptr<InvAnalRecord>*, void (*)()> instances[] = {{&INV, &FS_UpdateINVarray},
                                                                              {&SMP, &FS_UpdateSMParray}};
  for (const auto& [record, update] : instances) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (record == &INV ? "INV, " : "SMP, ") << c.name);
      // Both records are recreated at their default sizes before every case, so one case's growth
      // cannot carry into the next.
      InitializeInvAnal();
      InvAnalRecord& r = **record;
      r.rowVs[1][0] = 250.0;
      r.rowRMS[1] = 0.5;
      c.counts(r);
      update();
      EXPECT_EQ(r.capRows, c.capRows);
      EXPECT_EQ(r.capLayers, c.capLayers);
      EXPECT_EQ(r.capPoints, c.capPoints);
      EXPECT_EQ(r.capArrayData, c.capArrayData);
      // Growth recreates the arrays, so the row-1 values written before the update are gone.
      EXPECT_EQ(r.rowVs[1][0], 0.0);
      EXPECT_EQ(r.rowRMS[1], 0.0);
      TouchEveryCorner(r);
      // The other instance is left alone.
      const InvAnalRecord& other = record == &INV ? *SMP : *INV;
      EXPECT_EQ(other.capRows, 50);
      EXPECT_EQ(other.capLayers, 50);
    }
  }
}

// Every count equals its capacity; for example, 20 curves of 200 points fill exactly 4000 array
// entries. Nothing regrows, and the stored values survive.
TEST_F(RecordGrowth, CountsThatFitKeepTheHistory) {
  INV->runCount = 50;
  INV->nLayers = 50;
  INV->nPoints = 200;
  INV->nCurves = 20;
  INV->rowVs[3][4] = 123.0;
  INV->rowRMS[3] = 0.25;
  FS_UpdateINVarray();
  EXPECT_EQ(INV->capRows, 50);
  EXPECT_EQ(INV->capArrayData, 4000);
  EXPECT_EQ(INV->rowVs[3][4], 123.0);
  EXPECT_EQ(INV->rowRMS[3], 0.25);
}

// After the records are finalized, all three updates return without creating a record.
TEST_F(RecordGrowth, UpdatesWithoutRecordsDoNothing) {
  FinalizeInvAnal();
  FinalizeTheoDispInfo();
  FS_UpdateINVarray();
  FS_UpdateSMParray();
  UpdateTheoDispArray();
  EXPECT_FALSE(INV);
  EXPECT_FALSE(TheoDispInfo);
}

// 600 points exceed 200, so the capacity doubles to 400 and then to 800. The 4200 array entries
// (600 x 7) give 4201, the count plus one rather than a doubling.
TEST_F(RecordGrowth, ArrayCurvesWithThreeTimesThePointCapacityDoubleItTwice) {
  FModelRecord& t = *TheoDispInfo;
  t.dispCurvType = 2;
  t.nDispPoints = 600;
  t.nDispCurves = 7;
  UpdateTheoDispArray();
  EXPECT_EQ(t.capPoints, 800);
  EXPECT_EQ(t.capArrayData, 4201);
  for (const auto* v : {&t.velocityG, &t.frequencyG, &t.wavelengthG, &t.xArray}) EXPECT_EQ(v->size(), 800u);
  EXPECT_EQ(t.velocityA.size(), 4201u);
  EXPECT_EQ(t.wavelengthA.size(), 4201u);
  t.xArray[599] = 5.0;
  t.velocityA[4199] = 5.0;
  t.wavelengthA[4199] = 5.0;
  // A second call with the same counts zeroes the entries in use and changes no capacity.
  UpdateTheoDispArray();
  EXPECT_EQ(t.capPoints, 800);
  EXPECT_EQ(t.xArray[599], 0.0);
  EXPECT_EQ(t.velocityA[4199], 0.0);
  EXPECT_EQ(t.wavelengthA[4199], 0.0);
}

// For a global curve, 250 points give exactly 251 rather than a doubled 400, and only the first
// 250 entries are zeroed afterwards.
TEST_F(RecordGrowth, AGlobalCurveAboveThePointCapacityGrowsToItsCountPlusOne) {
  FModelRecord& t = *TheoDispInfo;
  t.dispCurvType = 1;
  t.nDispPointsG = 250;
  t.velocityA[10] = 3.0;  // array-curve values are not touched for a global curve
  UpdateTheoDispArray();
  EXPECT_EQ(t.capPoints, 251);
  for (const auto* v : {&t.velocityG, &t.frequencyG, &t.wavelengthG, &t.xArray}) EXPECT_EQ(v->size(), 251u);
  EXPECT_EQ(t.capArrayData, 4000);
  EXPECT_EQ(t.velocityA[10], 3.0);
  t.velocityG[249] = 1.0;
  t.velocityG[250] = 1.0;
  UpdateTheoDispArray();
  EXPECT_EQ(t.velocityG[249], 0.0);
  EXPECT_EQ(t.velocityG[250], 1.0);  // beyond the count: left as it was
}

// The theoretical record takes its layer count from FModelParam. A count of 4 fits in 50, so the
// layer arrays are kept. A count of 75 gives 76 and recreates them, which clears layerVs, while
// the receiver and pair arrays stay as they were.
TEST_F(RecordGrowth, TheLayerCountComesFromTheParameterRecordAndGrowsTheLayerArrays) {
  FModelRecord& t = *TheoDispInfo;
  FModelParam->nLayers = 4;
  t.layerVs[2] = 180.0;
  t.receiverLoc[0] = 9.0;
  t.pairRec1[0] = 3;
  UpdateTheoDispArray();
  EXPECT_EQ(t.nLayers, 4);
  EXPECT_EQ(t.capLayers, 50);
  EXPECT_EQ(t.layerVs[2], 180.0);  // fits: not re-created
  GrowLayerCapacity(*FModelParam, 75);
  FModelParam->nLayers = 75;
  UpdateTheoDispArray();
  EXPECT_EQ(t.nLayers, 75);
  EXPECT_EQ(t.capLayers, 76);
  for (const auto* v : {&t.layerH, &t.layerVp, &t.layerVs, &t.layerRho, &t.layerNu, &t.layerDamping})
    EXPECT_EQ(v->size(), 76u);
  EXPECT_EQ(t.layerVs[2], 0.0);
  EXPECT_EQ(t.receiverLoc[0], 9.0);
  EXPECT_EQ(t.pairRec1[0], 3);
}

// Doubling from a zero capacity starts at 1: 1, 2, 4, 8 is the first value that holds 5 points.
TEST_F(RecordGrowth, AZeroPointCapacityDoublesFromOne) {
  FModelRecord& t = *TheoDispInfo;
  t.capPoints = 0;
  t.dispCurvType = 2;
  t.nDispPoints = 5;
  t.nDispCurves = 2;
  UpdateTheoDispArray();
  EXPECT_EQ(t.capPoints, 8);
  EXPECT_EQ(t.xArray.size(), 8u);
}

// Only kind 1 sets NLM; kinds 2 and 0 leave it at 12.
TEST_F(RecordGrowth, OnlyKindOneSetsTheLayerStride) {
  FS_AllocateModelInfo(1, 12);
  EXPECT_EQ(NLM, 12);
  FS_AllocateModelInfo(2, 5);
  FS_AllocateModelInfo(0, 99);
  EXPECT_EQ(NLM, 12);
}

}  // namespace
}  // namespace zv::model
