/*
 * Tests for taking experimental dispersion curves into the forward-model record. The fixture
 * builds a measurement with a global curve and pairs with array curves, then commits the panel's
 * load button. The tests check how the global and array curves are stored and how the sampling
 * ratio and per-pair limits are derived. They also check which panel face and tables are shown,
 * and that a refused load changes nothing. The reset of the record and the kernel that reads the
 * receiver and pair text lines are driven directly.
 */
#include "project/resource/cdisppnl.h"
#include "project/resource/dispcurv.h"
#include "project/resource/fmodeling.h"
#include "modeling/fmodel/curve_intake.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/panels/fmodel_fixture.h"
#include "tests/util/ui_readback.h"

namespace zv::model {
namespace {

using namespace zv::res;
using zv::project::DispCurveRecord;

class CurveLoad : public zv::test::FModelPanel {
 protected:
  /// A measurement with receivers at 2, 4, 8 and 16 and `pairs` included pairs (1:2), (2:3),
  /// ..., each with an array curve of n points from 5 Hz in steps of 1 Hz.
  void PairsWithCurves(int pairs, int n) {
    // Four receivers, at 2, 4, 8 and 16.
    key = AddMeasurement("mA", {2.0, 4.0, 8.0, 16.0});
    // A global curve of 30 points.
    AddGlobal(30);
    for (int c = 0; c < pairs; ++c) {
      AddPair(key, c, c + 1);
      DispCurveRecord& a = AddArray(key, c, c + 1, n);
      // Frequencies run 5, 6, 7 and so on, one per point.
      FillCurve(a, n, 5.0, 1.0);
      // Curves are 1-based. Pair 2, point 5 gets 205, which is the value the load tests find in
      // the record.
      for (int i = 1; i <= n; ++i) a.Vel[i] = 100.0 * (c + 1) + i;  // pair c + 1, point i
    }
  }
  int Load() { return Commit(FMODELING_LOADDISPCURV); }
  // Two pairs with curves, both excluded. A load must then refuse with the no-receiver-setup
  // message.
  void AllExcluded() {
    PairsWithCurves(2, 6);
    Pair(1).Included = 0;
    Pair(2).Included = 0;
  }
  // The measurement key from `PairsWithCurves`, reused by tests that add more pairs to it.
  int key = 0;
};

TEST_F(CurveLoad, TheGlobalCurveGivesItsCountAndWavelengthRange) {
  PairsWithCurves(1, 10);
  DispCurveRecord& g = *zv::lists::ListGetItem(Db().GDispList.get(), 1);
  // Wavelengths spread linearly from 0.8 to 25. The last value is set exactly, so the expected
  // maximum does not depend on rounding.
  for (int i = 1; i <= 30; ++i) g.WaveL[i] = 0.8 + (25.0 - 0.8) * (i - 1) / 29.0;
  g.WaveL[30] = 25.0;
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(Record().nDispPointsG, 30);
  EXPECT_EQ(Record().xMinGlobal, 0.8);
  EXPECT_EQ(Record().xMaxGlobal, 25.0);
  EXPECT_EQ(Record().xDomainType, 1);
  // The record is 0-based, so point 30 of the curve lands at index 29.
  EXPECT_EQ(Record().velocityG[29], g.Vel[30]);
}

TEST_F(CurveLoad, ThreePairsShareTheFirstCurvesFrequencies) {
  PairsWithCurves(3, 40);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(Record().nDispPoints, 40);
  EXPECT_EQ(Record().nDispCurves, 3);
  // Array velocities are interleaved point by point, at (i - 1) × curves + pair. Pair 2, point 5
  // is 4 × 3 + 1 = 13; pair 3, point 40 is 39 × 3 + 2 = 119.
  EXPECT_EQ(Record().velocityA[13], 205.0) << "pair 2, point 5";
  EXPECT_EQ(Record().velocityA[119], 340.0) << "pair 3, point 40";
  // Point 5 lies at 9 Hz, so its wavelength is 205 / 9.
  EXPECT_DOUBLE_EQ(Record().wavelengthA[13], 205.0 / 9.0);
  EXPECT_EQ(Record().xArray[4], 9.0);
  EXPECT_EQ(Record().nReceivers, 4);
  EXPECT_EQ(Record().receiverLoc[3], 16.0);
  // The third pair's receivers are stored as 3 and 4.
  EXPECT_EQ(Record().pairRec1[2], 3);
  EXPECT_EQ(Record().pairRec2[2], 4);
  EXPECT_EQ(Record().DispCurvInfo, 1);
  // The ratio of geometric sampling from 5 Hz to 44 Hz over 39 steps, computed from the first
  // curve's frequencies.
  EXPECT_NEAR(Record().incRatio, std::pow(44.0 / 5.0, 1.0 / 39.0), 1e-12);
}

TEST_F(CurveLoad, AGeometricSamplingGivesItsRatioInEitherOrder) {
  PairsWithCurves(1, 5);
  DispCurveRecord& a = *zv::lists::ListGetItem(Db().ADispList.get(), 1);
  const double up[] = {5.0, 10.0, 20.0, 40.0, 80.0};
  for (int i = 1; i <= 5; ++i) a.Freq[i] = up[i - 1];
  ASSERT_EQ(Load(), 0);
  EXPECT_DOUBLE_EQ(Record().incRatio, 2.0);
  // The same frequencies, descending, must give the same ratio of 2 rather than 0.5.
  for (int i = 1; i <= 5; ++i) a.Freq[i] = up[5 - i];
  ASSERT_EQ(Load(), 0);
  EXPECT_DOUBLE_EQ(Record().incRatio, 2.0);
}

TEST_F(CurveLoad, APairsLimitsSpanItsPointsWithAVelocity) {
  PairsWithCurves(2, 12);
  DispCurveRecord& a = *zv::lists::ListGetItem(Db().ADispList.get(), 2);
  // Points without a velocity are left out of the limits. The second pair's frequencies 5 to 16
  // keep 7 to 14.
  for (int i : {1, 2, 11, 12}) a.Vel[i] = 0.0;
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(Record().pairXMin[1], 7.0);
  EXPECT_EQ(Record().pairXMax[1], 14.0);
  EXPECT_EQ(Record().pairXMin[0], 5.0);
  // The pair table shows the same limits: column 3 holds the minimum and column 4 the maximum, in
  // the pair's row.
  EXPECT_EQ(CellOf(FMODELING_DISPCURVINFO, 3, 2), 7.0);
  EXPECT_EQ(CellOf(FMODELING_DISPCURVINFO, 4, 2), 14.0);
}

TEST_F(CurveLoad, ALoadShowsTheArrayFaceWithItsPairsWhateverTheSwitchShowed) {
  PairsWithCurves(3, 8);
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_ARRAY, 1);
  // Applies the switch value 1, which hides the pair table, so that the load must be seen to
  // switch back.
  SetDispCurveType();
  ASSERT_FALSE(Visible(FMODELING_DISPCURVINFO));
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(Record().dispCurvType, 2);
  EXPECT_EQ(Int(FMODELING_GLOBAL_ARRAY), 2);
  EXPECT_TRUE(Visible(FMODELING_DISPCURVINFO));
  EXPECT_TRUE(Visible(FMODELING_RECEIVERLOC));
  EXPECT_EQ(Rows(FMODELING_DISPCURVINFO), 3);
  EXPECT_EQ(Rows(FMODELING_RECEIVERLOC), 4);
  EXPECT_EQ(Int(FMODELING_NDISPPOINTS), 8);
}

TEST_F(CurveLoad, TakingTheCurvesInWithoutTheFaceLeavesThePairTableAsItWas) {
  // Runs the intake callback directly, without a panel event. With nothing loaded it must warn and
  // return -1.
  const auto takeIn = [] { return DispCurveInfoInCallback(Fm(), 0, zv::ui::kEventCommit, nullptr, 0, 0); };
  popups.ExpectMessage(kNoCurvesInMemoryText);
  EXPECT_EQ(takeIn(), -1);
  PairsWithCurves(3, 8);
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_ARRAY, 1);
  SetDispCurveType();
  ASSERT_FALSE(Visible(FMODELING_DISPCURVINFO));
  ASSERT_EQ(takeIn(), 0);
  EXPECT_EQ(Record().nDispCurves, 3);
  EXPECT_EQ(Record().velocityA[13], 205.0) << "pair 2, point 5";
  EXPECT_EQ(Record().DispCurvInfo, 1);
  EXPECT_EQ(Int(FMODELING_GLOBAL_ARRAY), 2);
  EXPECT_TRUE(Visible(FMODELING_RECEIVERLOC)) << "the array face";
  // The intake sets the switch and shows the array face's receiver table, but only the load shows
  // the pair table.
  EXPECT_FALSE(Visible(FMODELING_DISPCURVINFO)) << "the pair table stays hidden";
  EXPECT_EQ(Rows(FMODELING_DISPCURVINFO), 3);
  EXPECT_EQ(Rows(FMODELING_RECEIVERLOC), 4);
}

// A refused load leaves the record, the history records, the model-source lists and the panel
// as they were.
class RefusedCurveLoad : public CurveLoad {
 protected:
  // Marks the record, the history record, the copy list and the point-count control with values a
  // load would overwrite. `ExpectNothingChanged` then proves that a refusal leaves them alone.
  void SetUp() override {
    CurveLoad::SetUp();
    Record().nDispPointsG = 33;
    Record().xMaxGlobal = 44.0;
    Record().layerVs[0] = 555.0;
    INV->nLayers = 3;
    INV->rowRMS[1] = 6.5;
    zv::ui::InsertListItem(Fm(), FMODELING_COPYPRF, -1, "INV 1", 1);
    zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPPOINTS, 77);
  }
  void ExpectNothingChanged() {
    EXPECT_EQ(Record().nDispPointsG, 33);
    EXPECT_EQ(Record().xMaxGlobal, 44.0);
    EXPECT_EQ(Record().layerVs[0], 555.0);
    EXPECT_EQ(INV->nLayers, 3);
    EXPECT_EQ(INV->rowRMS[1], 6.5);
    EXPECT_EQ(zv::test::ListItems(Fm(), FMODELING_COPYPRF), (zv::test::ListItemPairs{{"INV 1", 1}}));
    EXPECT_EQ(Int(FMODELING_NDISPPOINTS), 77);
  }
};

TEST_F(RefusedCurveLoad, WithoutArrayCurvesNothingChangesAndNothingIsShown) {
  // A global curve alone, with no array curve.
  key = AddMeasurement("mA", {2.0, 4.0});
  AddPair(key, 0, 1);
  AddGlobal(10);
  EXPECT_EQ(Load(), -1);  // no message
  ExpectNothingChanged();
}

TEST_F(RefusedCurveLoad, RefusedLoadsSayWhyAndChangeNothing) {
  // With no curves at all the load warns. Once curves exist but every pair is excluded, it gives
  // the receiver-setup message instead.
  popups.ExpectMessage(kNoCurvesInMemoryText);
  EXPECT_EQ(Load(), -1);
  ExpectNothingChanged();
  AllExcluded();
  popups.ExpectMessage(kNoReceiverSetupText);
  EXPECT_EQ(Load(), -1);
  ExpectNothingChanged();
}

TEST_F(CurveLoad, ACurveOfAPairWithoutSetUpIsCollectedButOnlyTheAnnouncedPairsAreStored) {
  PairsWithCurves(1, 6);
  // The extra curve is collected, but the receiver description names only the first pair, so only
  // that pair's six points are stored, at stride 1.
  AddPair(key, 1, 7);  // channel 7 has no receiver: not in the receiver description
  DispCurveRecord& extra = AddArray(key, 1, 7, 9);
  extra.Vel[1] = 999.0;
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(Record().nDispCurves, 1);
  EXPECT_EQ(Record().nDispPoints, 6);
  for (int p = 0; p < 6; ++p) EXPECT_EQ(Record().velocityA[static_cast<std::size_t>(p)], 101.0 + p);
}

TEST_F(CurveLoad, TheLoadStartsFromAFreshRecordAndEmptiesTheModelSourceLists) {
  PairsWithCurves(2, 6);
  // Inflated capacities show that the load rebuilds the record: `capCurves` returns to 20.
  Record().capCurves = 40;
  Record().pairRec1.resize(40);
  Record().pairRec2.resize(40);
  Record().pairXMin.resize(40);
  Record().pairXMax.resize(40);
  INV->nLayers = 3;
  zv::ui::InsertListItem(Fm(), FMODELING_COPYPRF, -1, "INV 1", 1);
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(Record().capCurves, 20);
  // The load also clears `INV` and the copy ring, so no profile from earlier results can be copied
  // afterwards.
  EXPECT_EQ(INV->nLayers, 0);
  EXPECT_TRUE(zv::test::ListItems(Fm(), FMODELING_COPYPRF).empty());
}

TEST_F(CurveLoad, TheResetGivesAFreshRecordWithoutDataOrKeepsTheModelOfARecordMarkedNegative) {
  Record().analysis = 2;
  Record().GlobalRecType = 4;
  // A plain reset gives the default record with no curve data.
  ResetFModel_D();
  const FModelRecord fresh = MakeDefaultFModelRecord();
  EXPECT_EQ(Record().analysis, fresh.analysis);
  EXPECT_EQ(Record().GlobalRecType, fresh.GlobalRecType);
  EXPECT_EQ(Record().DispCurvInfo, 0);
  EXPECT_EQ(Record().receiverLoc, fresh.receiverLoc);
  EXPECT_EQ(Record().pairRec2, fresh.pairRec2);

  GrowLayerCapacity(Record(), 60);
  Record().nLayers = 60;
  Record().GlobalRecType = 4;
  // A negative receiver count marks the record as one whose model is kept. The reset works in
  // place, keeping the same objects, the 60 layers and their capacity of 100 and the record type.
  // It restores the default receivers (8, the last at 64) and clears the curve data.
  Record().nReceivers = -1;
  Record().velocityA[5] = 3.0;
  FModelRecord* same = zv::model::FModelParam.get();
  InvAnalRecord* inv = INV.get();
  ResetFModel_D();
  EXPECT_EQ(zv::model::FModelParam.get(), same);
  EXPECT_EQ(INV.get(), inv);
  EXPECT_EQ(Record().nLayers, 60);
  EXPECT_EQ(Record().capLayers, 100);
  EXPECT_EQ(Record().GlobalRecType, 4);
  EXPECT_EQ(Record().nReceivers, 8);
  EXPECT_EQ(Record().receiverLoc[7], 64.0);
  EXPECT_EQ(Record().velocityA[5], 0.0);
  EXPECT_EQ(Record().DispCurvInfo, 0);
}

TEST_F(CurveLoad, TheRepresentativeCurvesOfTheAveragingGoIntoTheRecordExactly) {
  // The averaging of the representative-curve panel, as its buttons run it.
  key = AddMeasurement("mA", {2.0, 4.0, 8.0, 16.0});
  AddPair(key, 0, 1, 5.0, 50.0);
  AddPair(key, 1, 2, 10.0, 100.0);
  AddPair(key, 2, 3, 21.0, 200.0);
  const int page = zv::project::PanelHandle(zv::project::kSlotDISPCURV);
  const int cdisp = zv::project::PanelHandle(zv::project::kSlotCDISPPNL);
  // Runs the averaging as the buttons do: open the representative-curve panel, calculate and
  // update, then cancel. Three averaged array curves must result.
  zv::ui::CallCtrlCallback(page, DISPCURV_REPDISPCURV, zv::ui::kEventCommit);
  zv::ui::CallCtrlCallback(cdisp, CDISPPNL_CDISP_CALCUPD, zv::ui::kEventCommit);
  zv::ui::CallCtrlCallback(cdisp, CDISPPNL_CDISPCANCEL, zv::ui::kEventCommit);
  ASSERT_EQ(zv::lists::ListNumItems(Db().ADispList.get()), 3);

  ASSERT_EQ(Load(), 0);
  const DispCurveRecord& g = *zv::lists::ListGetItem(Db().GDispList.get(), 1);
  ASSERT_EQ(Record().nDispPointsG, g.NumPoints);
  for (int i = 1; i <= g.NumPoints; ++i) {
    // Compared exactly: the load must copy the averaged values without recomputing them.
    EXPECT_EQ(Record().velocityG[static_cast<std::size_t>(i - 1)], g.Vel[i]);
    EXPECT_EQ(Record().wavelengthG[static_cast<std::size_t>(i - 1)], g.WaveL[i]);
  }
  ASSERT_EQ(Record().nDispCurves, 3);
  for (int c = 1; c <= 3; ++c) {
    const DispCurveRecord& a = *zv::lists::ListGetItem(Db().ADispList.get(), c);
    ASSERT_EQ(Record().nDispPoints, a.NumPoints);
    for (int i = 1; i <= a.NumPoints; ++i)
      EXPECT_EQ(Record().velocityA[static_cast<std::size_t>((i - 1) * 3 + c - 1)], a.Vel[i]);
  }
  EXPECT_EQ(Record().receiverLoc[0], 2.0);
  EXPECT_EQ(Record().nReceivers, 4);
  EXPECT_TRUE(Visible(FMODELING_DISPCURVINFO));
  EXPECT_EQ(Rows(FMODELING_DISPCURVINFO), 3);
  // Pair rows are labelled D1, D2, and so on.
  EXPECT_EQ(RowLabel(FMODELING_DISPCURVINFO, 3), "D3");
}

// The receiver description as the kernel sees it, beyond what a database can produce.
TEST(CurveIntake, ReceiverDistancesMustBeAheadOfTheSourceAndInOrder) {
  struct Case {
    const char* receivers;
    const char* pairs;
    int status;
    const char* message;
  };
  // The receiver line is a count followed by distances; the pair line is a count followed by
  // receiver-number pairs. Refused: distances not ascending (8 before 4), a negative distance, a
  // receiver number past the count or of 0, and values far beyond the int range. An empty line or
  // a count of 0 gives the no-setup message instead.
  const Case cases[] = {
      {"4\t2\t4\t4\t8\t", "1\t1  2\t", 0, ""},
      {"3\t2\t8\t4\t", "1\t1  2\t", -1, kReceiverSetupText},
      {"2\t-2.0\t4.0\t", "1\t1  2\t", -1, kReceiverSetupText},
      {"2\t2.0\t4.0\t", "1\t1  3\t", -1, kReceiverSetupText},
      {"2\t2.0\t4.0\t", "1\t0  2\t", -1, kReceiverSetupText},
      {"", "", -1, kNoReceiverSetupText},
      {"0\t", "0\t", -1, kNoReceiverSetupText},
      // Counts and receiver numbers beyond the integers.
      {"1e300\t2\t", "1\t1  1\t", -1, kReceiverSetupText},
      {"2\t2.0\t4.0\t", "-1e300\t1  2\t", -1, kReceiverSetupText},
      {"2\t2.0\t4.0\t", "1\t1  1e300\t", -1, kReceiverSetupText},
      {"2\t2.0\t4.0\t", "1\t-1e300  2\t", -1, kReceiverSetupText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receivers);
    FModelRecord r = MakeDefaultFModelRecord();
    ExperimentalCurves in;
    // The global curve is one point of frequency, velocity and wavelength. The array curves give
    // frequencies and velocities, with an empty third vector.
    in.global.push_back({{1.0}, {100.0}, {100.0}});
    in.anyArrayCurve = true;
    in.arrays.push_back({{10.0, 20.0}, {150.0, 160.0}, {}});
    in.receiverLine = c.receivers;
    in.pairLine = c.pairs;
    std::string message;
    EXPECT_EQ(TakeExperimentalCurves(r, in, message), c.status);
    EXPECT_EQ(message, c.message);
  }
}

TEST(CurveIntake, ACurveShorterThanTheFirstGivesNoValuesPastItsPoints) {
  FModelRecord r = MakeDefaultFModelRecord();
  std::fill(r.velocityA.begin(), r.velocityA.end(), -1.0);
  ExperimentalCurves in;
  in.global.push_back({{1.0}, {100.0}, {100.0}});
  in.anyArrayCurve = true;
  in.arrays.push_back({{10.0, 20.0, 30.0}, {150.0, 160.0, 170.0}, {}});
  in.arrays.push_back({{10.0}, {250.0}, {}});
  in.receiverLine = "3\t2\t4\t8\t";
  in.pairLine = "2\t1  2\t2  3\t";
  std::string message;
  ASSERT_EQ(TakeExperimentalCurves(r, in, message), 0);
  // The second curve has one point. Its slots for points 2 and 3 are written as 0, replacing the
  // -1 fill.
  EXPECT_EQ(std::vector<double>(r.velocityA.begin(), r.velocityA.begin() + 6),
            (std::vector<double>{150.0, 250.0, 160.0, 0.0, 170.0, 0.0}));
  // That pair's maximum is its single frequency, 10.
  EXPECT_EQ(r.pairXMax[1], 10.0);
}

}  // namespace
}  // namespace zv::model
