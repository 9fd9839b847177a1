/*
 * Checks the forward-model records: the defaults of a fresh parameter record and what the
 * theoretical record copies from it or sets itself. It also checks that finalizing releases both
 * records and that capacities grow by doubling until the count fits. Each growth keeps existing
 * entries, zeroes new slots, never shrinks a capacity and throws NumericalFailure when a capacity
 * would exceed INT_MAX.
 */
#include "modeling/records/fmodel_record.h"

#include <climits>
#include <vector>

#include "numerics/numeric_error.h"

#include <gtest/gtest.h>

namespace zv::model {
namespace {

// Counts calls to the hook installed with SetModelSourceListsReset. It is global, so the test that
// reads it sets it back to 0 first.
int g_listResets = 0;
void CountListReset() {
  ++g_listResets;
}

// Every array has exactly the length of its capacity field.
void ExpectArraysMatchCapacities(const FModelRecord& r) {
  for (const auto* v : {&r.layerH, &r.layerVp, &r.layerVs, &r.layerRho, &r.layerNu, &r.layerDamping})
    EXPECT_EQ(v->size(), static_cast<std::size_t>(r.capLayers));
  for (const auto* v : {&r.velocityG, &r.frequencyG, &r.wavelengthG, &r.xArray})
    EXPECT_EQ(v->size(), static_cast<std::size_t>(r.capPoints));
  EXPECT_EQ(r.receiverLoc.size(), static_cast<std::size_t>(r.capReceivers));
  EXPECT_EQ(r.velocityA.size(), static_cast<std::size_t>(r.capArrayData));
  EXPECT_EQ(r.wavelengthA.size(), static_cast<std::size_t>(r.capArrayData));
  for (const auto* v : {&r.pairRec1, &r.pairRec2})
    EXPECT_EQ(v->size(), static_cast<std::size_t>(r.capCurves));
  for (const auto* v : {&r.pairXMin, &r.pairXMax})
    EXPECT_EQ(v->size(), static_cast<std::size_t>(r.capCurves));
}

class ModelRecords : public testing::Test {
 protected:
  // Removing the hook stops later tests from calling into the counter; the two finalize calls
  // release whatever records a test created.
  void TearDown() override {
    SetModelSourceListsReset(nullptr);
    FinalizeTheoDispInfo();
    FinalizeFModel();
  }
};

TEST_F(ModelRecords, AFreshParameterRecordHoldsTheDefaults) {
  g_listResets = 0;
  SetModelSourceListsReset(&CountListReset);
  InitializeFModel();
  ASSERT_TRUE(FModelParam);
  // Creating the parameter record calls the list-reset hook exactly once.
  EXPECT_EQ(g_listResets, 1);
  const FModelRecord& r = *FModelParam;
  EXPECT_EQ(r.capLayers, 50);
  EXPECT_EQ(r.capCurves, 20);
  EXPECT_EQ(r.capReceivers, 16);
  EXPECT_EQ(r.capPoints, 200);
  EXPECT_EQ(r.capArrayData, 4000);
  EXPECT_EQ(r.analysis, 3);
  EXPECT_EQ(r.nSubLayers, 16);
  EXPECT_EQ(r.fDispBulb, 1.75);
  EXPECT_EQ(r.nLayers, 10);
  EXPECT_EQ(r.dispCurvType, 2);
  EXPECT_EQ(r.DispCurvInfo, 1);
  EXPECT_EQ(r.incRatio, 1.07);
  EXPECT_EQ(r.nDispPointsG, 50);
  EXPECT_EQ(r.GlobalRecType, 3);
  EXPECT_EQ(r.GlobalRec1Loc, 1.0);
  EXPECT_EQ(r.GlobalRec2Loc, 2.0);
  EXPECT_EQ(r.xDomainType, 1);
  EXPECT_EQ(r.xMinGlobal, 1.0);
  EXPECT_EQ(r.xMaxGlobal, 100.0);
  EXPECT_EQ(r.nReceivers, 8);
  EXPECT_EQ(std::vector<double>(r.receiverLoc.begin(), r.receiverLoc.begin() + 8),
            (std::vector<double>{0.5, 1, 2, 4, 8, 16, 32, 64}));
  EXPECT_EQ(r.nDispPoints, 50);
  EXPECT_EQ(r.nDispCurves, 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(r.pairRec1[i], i + 1);
    EXPECT_EQ(r.pairRec2[i], i + 2);
    EXPECT_EQ(r.pairXMin[i], 0.0);
    EXPECT_EQ(r.pairXMax[i], 0.0);
  }
  EXPECT_EQ(r.plotColor, 2);
  EXPECT_EQ(r.plotMarker, 12);
  for (int i = 0; i < r.nLayers; ++i) EXPECT_EQ(r.layerH[i] + r.layerVs[i] + r.layerDamping[i], 0.0);
  ExpectArraysMatchCapacities(r);
}

// Settings copied from the parameter record: analysis, sublayers, bulb factor, layer count and
// layer capacity. Growing 70 layers from 50 doubles the capacity to 100. The curve type, the
// global receiver fields and the plot colour and marker are the theoretical record's own values.
TEST_F(ModelRecords, TheTheoreticalRecordCopiesTheModelSettingsAndDiffersWhereItShould) {
  InitializeFModel();
  FModelParam->analysis = 4;
  FModelParam->nSubLayers = 8;
  FModelParam->fDispBulb = 2.5;
  FModelParam->nLayers = 70;
  GrowLayerCapacity(*FModelParam, 70);
  InitializeTheoDispInfo();
  ASSERT_TRUE(TheoDispInfo);
  const FModelRecord& t = *TheoDispInfo;
  EXPECT_EQ(t.capLayers, 100);
  EXPECT_EQ(t.capCurves, 20);
  EXPECT_EQ(t.capPoints, 200);
  EXPECT_EQ(t.analysis, 4);
  EXPECT_EQ(t.nSubLayers, 8);
  EXPECT_EQ(t.fDispBulb, 2.5);
  EXPECT_EQ(t.nLayers, 70);
  EXPECT_EQ(t.dispCurvType, 1);
  EXPECT_EQ(t.GlobalRecType, 0);
  EXPECT_EQ(t.GlobalRec1Loc, 0.0);
  EXPECT_EQ(t.GlobalRec2Loc, 0.0);
  EXPECT_EQ(t.plotColor, 0);
  EXPECT_EQ(t.plotMarker, 11);
  EXPECT_EQ(t.incRatio, 1.07);
  EXPECT_EQ(t.nReceivers, 8);
  EXPECT_EQ(t.receiverLoc[7], 64.0);
  EXPECT_EQ(t.nDispCurves, 7);
  EXPECT_EQ(t.pairRec2[6], 8);
  ExpectArraysMatchCapacities(t);
}

// Without a parameter record, the theoretical record uses the same defaults as a fresh parameter
// record.
TEST_F(ModelRecords, TheTheoreticalRecordHasDefaultsWithoutAParameterRecord) {
  InitializeTheoDispInfo();
  ASSERT_TRUE(TheoDispInfo);
  EXPECT_EQ(TheoDispInfo->capLayers, 50);
  EXPECT_EQ(TheoDispInfo->nLayers, 10);
  ExpectArraysMatchCapacities(*TheoDispInfo);
}

TEST_F(ModelRecords, FinalizeReleasesBothRecords) {
  InitializeFModel();
  InitializeTheoDispInfo();
  FinalizeFModel();
  FinalizeTheoDispInfo();
  EXPECT_FALSE(FModelParam);
  EXPECT_FALSE(TheoDispInfo);
  FinalizeFModel();  // twice is harmless
}

// Each grow call returns 1 when it resized and 0 otherwise. Doubling gives 20 to 80 for 41 curves,
// 50 to 100 for 51 layers, 16 to 32 for 17 receivers, 200 to 800 for 601 points and 4000 to 8000
// for 4001 entries. Old entries keep their values and new slots read 0.
TEST_F(ModelRecords, CapacitiesDoubleUntilTheCountFitsAndKeepTheEntries) {
  FModelRecord r = MakeDefaultFModelRecord();
  // 41 pairs into 20: 40 is not enough, so 80.
  EXPECT_EQ(GrowCurveCapacity(r, 41), 1);
  EXPECT_EQ(r.capCurves, 80);
  EXPECT_EQ(r.pairRec1[6], 7);
  EXPECT_EQ(r.pairRec2[6], 8);
  EXPECT_EQ(r.pairRec1[79], 0);
  r.layerVs[49] = 300.0;
  EXPECT_EQ(GrowLayerCapacity(r, 51), 1);
  EXPECT_EQ(r.capLayers, 100);
  EXPECT_EQ(r.layerVs[49], 300.0);
  EXPECT_EQ(GrowReceiverCapacity(r, 17), 1);
  EXPECT_EQ(r.capReceivers, 32);
  EXPECT_EQ(r.receiverLoc[7], 64.0);
  EXPECT_EQ(GrowPointCapacity(r, 601), 1);
  EXPECT_EQ(r.capPoints, 800);
  EXPECT_EQ(GrowArrayDataCapacity(r, 4001), 1);
  EXPECT_EQ(r.capArrayData, 8000);
  ExpectArraysMatchCapacities(r);
  // Counts that fit change nothing; capacities never shrink.
  EXPECT_EQ(GrowCurveCapacity(r, 80), 0);
  EXPECT_EQ(GrowLayerCapacity(r, 3), 0);
  EXPECT_EQ(r.capCurves, 80);
  EXPECT_EQ(r.capLayers, 100);
}

// DoubledCapacity(current, needed): a capacity below 1 starts at 1, so (0, 3) doubles 1, 2, 4. A
// need that already fits returns the current value unchanged, a negative need included. A need
// above INT_MAX throws.
TEST_F(ModelRecords, DoublingStartsFromOneAndRefusesAnImpossibleCapacity) {
  EXPECT_EQ(DoubledCapacity(0, 3), 4);
  EXPECT_EQ(DoubledCapacity(-5, 1), 1);
  EXPECT_EQ(DoubledCapacity(7, 7), 7);
  EXPECT_EQ(DoubledCapacity(7, -1), 7);
  EXPECT_THROW(DoubledCapacity(1, static_cast<long long>(INT_MAX) + 1), numerics::NumericalFailure);
  // A default-constructed record has zero capacities and empty arrays, so growing to 5 layers
  // doubles from 1 to 8.
  FModelRecord r;  // all capacities 0, no arrays
  EXPECT_EQ(GrowLayerCapacity(r, 5), 1);
  EXPECT_EQ(r.capLayers, 8);
  EXPECT_EQ(r.layerDamping.size(), 8u);
}

}  // namespace
}  // namespace zv::model
