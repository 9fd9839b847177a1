/*
 * Checks the two history records, INV and SMP: their default settings, their empty matrices and
 * how the given model is written into row 0 of INV. StoreGivenModelAsFirstRow copies the parameter
 * record's layers and stores cumulative layer tops plus one drawing-end depth. It grows the
 * history first when the model has more layers than the history holds. It returns 0 and stores
 * nothing when there is no parameter record, when the model has zero layers, or when INV already
 * holds a profile.
 */
#include "modeling/records/inv_record.h"

#include "modeling/records/fmodel_record.h"
#include "tests/modeling/records/records_fixture.h"

#include <gtest/gtest.h>

namespace zv::model {
namespace {

class HistoryRecords : public WithModelRecords {
 protected:
  // Gives the parameter record the layer thicknesses h (other columns: simple numbers).
  static void SetGivenModel(const std::vector<double>& h) {
    FModelRecord& m = *FModelParam;
    m.nLayers = static_cast<int>(h.size());
    GrowLayerCapacity(m, m.nLayers);
    for (int i = 0; i < m.nLayers; ++i) {
      m.layerH[i] = h[i];
      m.layerVp[i] = 400.0 + i;
      m.layerVs[i] = 200.0 + i;
      m.layerRho[i] = 1.8;
      m.layerNu[i] = 0.3;
      m.layerDamping[i] = 0.02;
    }
  }
};

// Bounds are inclusive, so a shape of (50, 50) holds 51 by 51 entries, and index 50 is valid.
void ExpectMatrixShape(const numerics::DMatrix& m, long rows, long cols) {
  EXPECT_EQ(m.rlo(), 0);
  EXPECT_EQ(m.rhi(), rows);
  EXPECT_EQ(m.clo(), 0);
  EXPECT_EQ(m.chi(), cols);
}

// The two instances differ only in spareCount, runCount and the ratio range; the loop reads index
// 50 and column 4000, the inclusive upper bounds.
TEST_F(HistoryRecords, FreshInstancesHoldTheDefaultsAndEmptyHistories) {
  struct Expected {
    const InvAnalRecord* r;
    int spareCount;
    int runCount;
    double ratioFrom;
    double ratioTo;
  };
  ASSERT_TRUE(INV && SMP);
  for (const Expected& e : {Expected{INV.get(), 0, 5, 0.0, 0.0}, Expected{SMP.get(), 20, 10, 0.35, 0.65}}) {
    const InvAnalRecord& r = *e.r;
    SCOPED_TRACE(e.r == INV.get() ? "INV" : "SMP");
    EXPECT_EQ(r.capLayers, 50);
    EXPECT_EQ(r.capCurves, 20);
    EXPECT_EQ(r.capPoints, 200);
    EXPECT_EQ(r.capArrayData, 4000);
    EXPECT_EQ(r.capRows, 50);
    EXPECT_EQ(r.spareCount, e.spareCount);
    EXPECT_EQ(r.nLayers, 0);
    EXPECT_EQ(r.nCurves, 0);
    EXPECT_EQ(r.runCount, e.runCount);
    EXPECT_EQ(r.nPoints, 0);
    EXPECT_EQ(r.ratioFrom, e.ratioFrom);
    EXPECT_EQ(r.ratioTo, e.ratioTo);
    EXPECT_EQ(r.UF_H, 0.2);
    EXPECT_EQ(r.UF_VS, 0.05);
    EXPECT_EQ(r.LB_H, 0.01);
    EXPECT_EQ(r.UB_H, 50.0);
    EXPECT_EQ(r.LB_VS, 10.0);
    EXPECT_EQ(r.UB_VS, 100000.0);
    EXPECT_EQ(r.MODELPARM, 1);
    EXPECT_EQ(r.ModelSourceIndex, 0);
    for (const numerics::DMatrix* m :
         {&r.rowDepth, &r.rowH, &r.rowVp, &r.rowVs, &r.rowRho, &r.rowNu, &r.rowDamping, &r.rowResolution})
      ExpectMatrixShape(*m, 50, 50);
    ExpectMatrixShape(r.rowFreq, 50, 200);
    ExpectMatrixShape(r.rowVel, 50, 4000);
    ExpectMatrixShape(r.rowWaveL, 50, 4000);
    EXPECT_EQ(r.rowRMS.lo(), 0);
    EXPECT_EQ(r.rowRMS.hi(), 50);
    for (long k = 0; k <= 50; ++k) {
      EXPECT_EQ(r.rowRMS[k], 0.0);
      EXPECT_EQ(r.rowVs[k][50], 0.0);
      EXPECT_EQ(r.rowVel[k][4000], 0.0);
    }
  }
}

// The drawing end depends on the last two thicknesses. If the last layer is more than twice the
// one above it, the upper thickness is added to the last top; otherwise the last layer's own
// thickness is added. For {1, 2, 4}, 4 is not above 2 x 2, so the end is 3 + 4 = 7.
TEST_F(HistoryRecords, TheGivenModelBecomesRowZeroWithItsDrawingEnd) {
  struct Case {
    std::vector<double> h;
    std::vector<double> depths;  // tops of the layers, then the drawing end
  };
  const Case cases[] = {
      {{3.0, 10.0}, {0.0, 3.0, 6.0}},  // 10 > 2 x 3: the upper thickness is added
      {{3.0, 5.0}, {0.0, 3.0, 8.0}},   // 5 <= 2 x 3: the half-space's own entry is added
      {{1.0, 2.0, 4.0}, {0.0, 1.0, 3.0, 7.0}},
      {{4.0}, {0.0, 4.0}},  // one layer: its own thickness ends the drawing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h.size() << " layers, last " << c.h.back());
    FinalizeInvAnal();
    InitializeInvAnal();
    SetGivenModel(c.h);
    ASSERT_EQ(StoreGivenModelAsFirstRow(), 1);
    const int n = static_cast<int>(c.h.size());
    EXPECT_EQ(INV->nLayers, n);
    for (int i = 0; i <= n; ++i) EXPECT_EQ(INV->rowDepth[0][i], c.depths[i]) << "column " << i;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(INV->rowH[0][i], c.h[i]);
      EXPECT_EQ(INV->rowVp[0][i], 400.0 + i);
      EXPECT_EQ(INV->rowVs[0][i], 200.0 + i);
      EXPECT_EQ(INV->rowRho[0][i], 1.8);
      EXPECT_EQ(INV->rowNu[0][i], 0.3);
      EXPECT_EQ(INV->rowDamping[0][i], 0.02);
    }
    // Only INV receives the given model; SMP stays empty.
    EXPECT_EQ(SMP->nLayers, 0);
  }
}

TEST_F(HistoryRecords, RowZeroIsStoredOnlyWhileNoProfileIsHeld) {
  SetGivenModel({3.0, 10.0});
  ASSERT_EQ(StoreGivenModelAsFirstRow(), 1);
  SetGivenModel({7.0, 7.0, 7.0});
  // INV already holds 2 layers, so the second model is refused and row 0 keeps the first model,
  // drawing end 6 included.
  EXPECT_EQ(StoreGivenModelAsFirstRow(), 0);
  EXPECT_EQ(INV->nLayers, 2);
  EXPECT_EQ(INV->rowH[0][0], 3.0);
  EXPECT_EQ(INV->rowDepth[0][2], 6.0);
}

TEST_F(HistoryRecords, AModelWithMoreLayersThanTheHistoryHoldsGrowsItFirst) {
  std::vector<double> h(60, 1.5);
  SetGivenModel(h);
  ASSERT_EQ(StoreGivenModelAsFirstRow(), 1);
  // 60 layers exceed the default 50, so the capacity becomes 61. All thicknesses are equal, so the
  // drawing end is the last top plus the last thickness: 88.5 + 1.5 = 90.
  EXPECT_EQ(INV->capLayers, 61);
  EXPECT_EQ(INV->rowDepth[0][59], 59 * 1.5);
  EXPECT_EQ(INV->rowDepth[0][60], 60 * 1.5);
}

// A missing parameter record and a zero layer count both return 0 and leave INV with no layers.
TEST_F(HistoryRecords, NothingIsStoredWithoutAModel) {
  FinalizeFModel();
  EXPECT_EQ(StoreGivenModelAsFirstRow(), 0);
  InitializeFModel();
  FModelParam->nLayers = 0;
  EXPECT_EQ(StoreGivenModelAsFirstRow(), 0);
  EXPECT_EQ(INV->nLayers, 0);
}

TEST_F(HistoryRecords, FinalizeReleasesBothInstances) {
  FinalizeInvAnal();
  EXPECT_FALSE(INV);
  EXPECT_FALSE(SMP);
}

}  // namespace
}  // namespace zv::model
