/*
 * Tests how the forward-modeling panel's values reach FModelRecord and what a refusal leaves
 * behind. GetFModelParam_AS reads the layer table and the 3-D mesh fields, and GetFModelParam_RD
 * reads the receivers, pairs and sampling. On a refusal each shows one popup message and returns
 * -1, and the tests check that the record fields they compare are unchanged. The fixtures fill the
 * panel through SetLayers or SetFModelParam, call a reader or commit one control's callback
 * through Commit, and then compare Record() with the scripted popups. ReceiverChecks starts every
 * test from a usable array record. MeasuredArrayCurves adds measured array curves to test how
 * Update shrinks pairs or points after a confirmation.
 */
#include <cmath>
#include <filesystem>
#include <limits>

#include "project/resource/exdthd.h"
#include "project/resource/inversion.h"
#include "modeling/fmodel/fmodel_checks.h"
#include "modeling/panels/forward_run_panel.h"
#include "tests/modeling/panels/fmodel_fixture.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

using namespace zv::res;
using zv::test::Layer;

// Adds nothing to the panel fixture; it gives these tests their own suite name, and ReceiverChecks
// builds on it.
class PanelTransfer : public zv::test::FModelPanel {};

// Non-finite inputs: the cases below expect an infinite thickness and a NaN Vp to be refused like
// any other out-of-range value.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

TEST_F(PanelTransfer, TheLayerTableIsReadWholeAndItsFirstFaultIsReported) {
  // Columns in the order the checks read them: thickness, Vp, Vs, density, Poisson's ratio,
  // damping. This row passes every check and fills row 1 where a later row holds the fault.
  const Layer good{2.0, 400.0, 200.0, 1.8, 0.0, 0.02};
  struct Case {
    const char* name;
    std::vector<Layer> layers;
    const char* message;  ///< nullptr: accepted
  };
  // Only the first fault is reported. Rows are checked in order, and within a row the velocities
  // come before the density, so the zero thickness in row 2 wins over the velocity fault in row 3,
  // and a velocity fault hides density 0. Vp must reach sqrt(2) Vs inclusive: 280 for Vs 200
  // (below 282.84) is refused, while 4 sqrt(2) for Vs 4 passes. Vs alone is refused, and so is a
  // Poisson's ratio of 0.5 or below 0. Vp with a Poisson's ratio but no Vs is accepted.
  const Case cases[] = {
      {"no row", {}, "The number of layers must lie in 1..10000."},
      {"usable", zv::test::ThreeLayers(), nullptr},
      {"thickness 0 in row 2, only Vs in row 3",
       {good, {0, 400, 200, 1.8, 0, 0}, {1, 0, 300, 1.8, 0, 0}},
       kInvalidThicknessText},
      {"Vp and Poisson's ratio without Vs", {{1, 500, 0, 1.8, 0.3, 0}}, nullptr},
      {"only Vs", {{1, 0, 300, 1.8, 0, 0}}, kInvalidVelocityText},
      {"no velocity at all", {{1, 0, 0, 1.8, 0, 0}}, kInvalidVelocityText},
      {"density 0 after a velocity fault", {{1, 0, 300, 0, 0, 0}}, kInvalidVelocityText},
      {"density 0", {good, {1, 400, 200, 0, 0, 0}}, kInvalidDensityText},
      {"negative thickness", {{-1, 400, 200, 1.8, 0, 0}}, kInvalidThicknessText},
      {"infinite thickness", {{kInf, 400, 200, 1.8, 0, 0}}, kInvalidThicknessText},
      {"negative Vs", {{1, 400, -200, 1.8, 0, 0}}, kInvalidVelocityText},
      {"NaN Vp", {{1, kNotANumber, 200, 1.8, 0.3, 0}}, kInvalidVelocityText},
      {"Poisson's ratio 0.5", {{1, 0, 200, 1.8, 0.5, 0}}, kInvalidVelocityText},
      {"negative Poisson's ratio", {{1, 0, 200, 1.8, -0.1, 0}}, kInvalidVelocityText},
      {"Vp below sqrt(2) Vs", {{1, 280, 200, 1.8, 0, 0}}, kInvalidVelocityText},
      {"Vp exactly sqrt(2) Vs", {{1, 4.0 * std::sqrt(2.0), 4.0, 1.8, 0, 0}}, nullptr},
      {"negative density", {{1, 400, 200, -1.8, 0, 0}}, kInvalidDensityText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record holds a usable table of two layers before each read.
    SetLayers({zv::test::ThreeLayers()[0], zv::test::ThreeLayers()[1]});
    // Each case starts from the same accepted two-layer record, so a refusal shows as no change
    // against this snapshot.
    ASSERT_EQ(GetFModelParam_AS(), 0);
    const FModelRecord before = Record();
    SetLayers(c.layers);
    // The expected message is scripted before the read that shows it; accepted tables script none.
    if (c.message != nullptr) popups.ExpectMessage(c.message);
    EXPECT_EQ(GetFModelParam_AS(), c.message != nullptr ? -1 : 0);
    if (c.message != nullptr) {
      // A refused table leaves the record as it was.
      EXPECT_EQ(Record().nLayers, 2);
      EXPECT_EQ(Record().layerVs, before.layerVs);
      EXPECT_EQ(Record().layerH, before.layerH);
      continue;
    }
    // An accepted table sets nLayers to its row count and stores the last row at index size-1. For
    // the case with Vp exactly sqrt(2) Vs, that is layerVp[0] = 5.657 and layerRho[0] = 1.8.
    ASSERT_EQ(Record().nLayers, static_cast<int>(c.layers.size()));
    const Layer& last = c.layers.back();
    const std::size_t i = c.layers.size() - 1;
    EXPECT_EQ(Record().layerVp[i], last[1]);
    EXPECT_EQ(Record().layerRho[i], last[3]);
  }
  // 17 cases less the 3 accepted ones leave 14.
  EXPECT_EQ(popups.Shown().size(), 14u);  // one message per refused table
}

TEST_F(PanelTransfer, TheMeshOfA3DRunIsJudgedWithTheTableAndARefusedMeshChangesNothing) {
  // The three-layer table stays valid for every case, so only the analysis type and the mesh
  // fields decide the outcome.
  SetLayers(zv::test::ThreeLayers());
  struct Case {
    const char* name;
    int analysis, sublayers;
    double bulb;
    const char* message;  ///< nullptr: accepted
  };
  // E3D_NSUBL holds 0..10000. The most depth follows from the mesh the engine can hold at any
  // wavelength with the table's three layers (MostMeshEntries).
  const char* sublayerText = "No. of Sublayers must be 0 (for 16) or lie in 1..2047.";
  // The depth limit depends on the sublayers and on the analysis. With 16 sublayers the graded
  // mesh (4) allows 123.5 and the uniform one (3) allows 127.718. With 256 graded sublayers it
  // drops to 0.492, so 1.75 is refused, while the uniform mesh and 128 graded sublayers take 1.75.
  // With 1000 sublayers even the default depth 0 is too deep, so the message drops the "0 (for 4)"
  // choice. A 2-D run checks neither field.
  const Case cases[] = {
      {"the engine's defaults", 4, 0, 0.0, nullptr},
      {"mesh depth -1", 4, 16, -1.0,
       "F. of Displ. Bulb must be 0 (for 4) or lie above 0 and at most 123.5 with 16 sublayers: the mesh of "
       "3 "
       "layers must fit the engine's 2048 entries."},
      {"a mesh beyond the engine's table", 3, 16, 200.0,
       "F. of Displ. Bulb must be 0 (for 4) or lie above 0 and at most 127.718 with 16 sublayers: the mesh "
       "of 3 "
       "layers must fit the engine's 2048 entries."},
      {"the default depth too deep for the sublayers", 4, 1000, 0.0,
       "F. of Displ. Bulb must lie above 0 and at most 0.002 with 1000 sublayers: the mesh of 3 layers must "
       "fit "
       "the engine's 2048 entries."},
      {"256 sublayers of the graded mesh", 4, 256, 1.75,
       "F. of Displ. Bulb must lie above 0 and at most 0.492 with 256 sublayers: the mesh of 3 layers must "
       "fit "
       "the engine's 2048 entries."},
      {"256 sublayers of the uniform mesh", 3, 256, 1.75, nullptr},
      {"128 sublayers of the graded mesh", 4, 128, 1.75, nullptr},
      {"too many sublayers", 4, 2048, 0.5, sublayerText},
      {"a 2-D run meshes nothing", 2, 16, -1.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A recognisable record before each read: after a refusal, analysis must still be 2 and the
    // bulb 3.0.
    Record().analysis = 2;
    Record().nSubLayers = 7;
    Record().fDispBulb = 3.0;
    zv::ui::SetCtrlVal(Fm(), FMODELING_ANALYSISTYPE, c.analysis);
    zv::ui::SetCtrlVal(Fm(), FMODELING_E3D_NSUBL, c.sublayers);
    zv::ui::SetCtrlVal(Fm(), FMODELING_E3D_FDB, c.bulb);
    if (c.message != nullptr) popups.ExpectMessage(c.message);
    EXPECT_EQ(GetFModelParam_AS(), c.message != nullptr ? -1 : 0);
    // An accepted read stores the typed values even in the 2-D case, whose bulb of -1 reaches the
    // record unchecked.
    EXPECT_EQ(Record().analysis, c.message != nullptr ? 2 : c.analysis);
    EXPECT_EQ(Record().fDispBulb, c.message != nullptr ? 3.0 : c.bulb);
  }
}

TEST_F(PanelTransfer, TheRunButtonTakesThePanelFirstAndARefusedTableStopsTheRun) {
  SetLayers(zv::test::ThreeLayers());
  ASSERT_EQ(GetFModelParam_AS(), 0);
  // The record still holds the accepted three-layer table; only the panel now holds the refused
  // row.
  SetLayers({{1, 0, 300, 1.8, 0, 0}});  // only Vs: refused
  popups.ExpectMessage(kInvalidVelocityText);
  // RunFModel reads the panel first and stops at the refusal, so one popup and an unchanged
  // three-layer record are all it leaves.
  EXPECT_EQ(RunFModel(0, 0), -1);
  EXPECT_EQ(Record().nLayers, 3) << "the refused table did not reach the record";
  EXPECT_EQ(popups.Shown().size(), 1u);
}

// Sixty rows of Vs 200 with Poisson's ratio 0.3 pass the checks. A capacity of 100 after the read
// shows the layer arrays were grown before row 60 was written, and Vs 777 at index 59 shows the
// last row landed.
TEST_F(PanelTransfer, SixtyRowsGrowTheLayerArraysBeforeTheyAreRead) {
  std::vector<Layer> layers(60, Layer{1.0, 0.0, 200.0, 1.8, 0.3, 0.0});
  layers[59][2] = 777.0;
  SetLayers(layers);
  EXPECT_EQ(GetFModelParam_AS(), 0);
  EXPECT_EQ(Record().capLayers, 100);
  EXPECT_EQ(Record().layerVs[59], 777.0);
}

// The array face of a usable record: four receivers and three pairs, no experimental data.
class ReceiverChecks : public PanelTransfer {
 protected:
  void SetUp() override {
    PanelTransfer::SetUp();
    Usable();
  }
  // Receivers at 2, 4, 6 and 8, pairs (1,2), (2,3) and (3,4) each limited to 5..50, and 50 points
  // at ratio 1.07, with no experimental data. SetFModelParam then writes this record to the panel
  // and SetDispCurveType shows the array face, so GetFModelParam_RD reads it back as accepted.
  void Usable() {
    Record().DispCurvInfo = 0;
    Record().nDispPoints = 50;
    Record().incRatio = 1.07;
    Record().nReceivers = 4;
    Record().nDispCurves = 3;
    for (int i = 0; i < 4; ++i) Record().receiverLoc[At(i)] = 2.0 * (i + 1);
    for (int c = 0; c < 3; ++c) {
      Record().pairRec1[At(c)] = c + 1;
      Record().pairRec2[At(c)] = c + 2;
      Record().pairXMin[At(c)] = 5.0;
      Record().pairXMax[At(c)] = 50.0;
    }
    SetFModelParam();
    SetDispCurveType();
  }
  // Turns a loop index into the size_t the record's vectors take.
  static std::size_t At(int i) { return static_cast<std::size_t>(i); }
};

TEST_F(ReceiverChecks, EveryUnusableReceiverSetupOrSamplingIsRefused) {
  struct Case {
    const char* name;
    void (*edit)(int fm);
    const char* message;
  };
  // Table cells are addressed {column, row}. In the receiver table column 1 is the distance; in
  // the pair table columns 1 and 2 are the receiver numbers and columns 3 and 4 the limits. So
  // {2,3} = 5 names receiver 5 of 4, {3,2} = 80 puts pair 2's minimum above its maximum of 50, and
  // {1,3} = 1.0 places receiver 3 before receiver 2 at 4. Ratio 0 is refused, while -1
  // (logarithmic spacing) is accepted.
  const Case cases[] = {
      {"usable", [](int) {}, nullptr},
      {"no receivers", [](int fm) { zv::ui::SetCtrlVal(fm, FMODELING_NRECEIVERS, 0); }, kReceiverSetupText},
      {"no pairs", [](int fm) { zv::ui::SetCtrlVal(fm, FMODELING_NDISPCURVES, 0); }, kReceiverSetupText},
      {"a receiver at the source",
       [](int fm) {
         zv::ui::SetTableCellVal(fm, FMODELING_RECEIVERLOC, {1, 1}, 0.0);
       },
       kReceiverSetupText},
      {"distances that decrease",
       [](int fm) {
         zv::ui::SetTableCellVal(fm, FMODELING_RECEIVERLOC, {1, 3}, 1.0);
       },
       kReceiverSetupText},
      {"a receiver number past the receivers",
       [](int fm) {
         zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {2, 3}, 5);
       },
       kReceiverSetupText},
      {"a pair of one receiver",
       [](int fm) {
         zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {2, 1}, 1);
       },
       kReceiverSetupText},
      {"no points", [](int fm) { zv::ui::SetCtrlVal(fm, FMODELING_NDISPPOINTS, 0); }, kInvalidSamplingText},
      {"a pair range upside down",
       [](int fm) {
         zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {3, 2}, 80.0);
       },
       kInvalidSamplingText},
      {"a pair range at 0",
       [](int fm) {
         zv::ui::SetTableCellVal(fm, FMODELING_DISPCURVINFO, {3, 2}, 0.0);
       },
       kInvalidSamplingText},
      {"increment ratio 0", [](int fm) { zv::ui::SetCtrlVal(fm, FMODELING_INCRATIO, 0.0); },
       kInvalidSamplingText},
      {"logarithmic spacing", [](int fm) { zv::ui::SetCtrlVal(fm, FMODELING_INCRATIO, -1.0); }, nullptr},
      {"the global face without points",
       [](int fm) {
         zv::ui::SetCtrlVal(fm, FMODELING_GLOBAL_ARRAY, 1);
         zv::ui::SetCtrlVal(fm, FMODELING_NDISPPOINTS, 0);
       },
       kInvalidSamplingText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Usable() restores both the record and the panel, so each case changes one thing on a valid
    // setup.
    Usable();
    const FModelRecord before = Record();
    c.edit(Fm());
    if (c.message != nullptr) popups.ExpectMessage(c.message);
    EXPECT_EQ(GetFModelParam_RD(), c.message != nullptr ? -1 : 0);
    if (c.message == nullptr) continue;
    // A refused panel leaves the record as it was: curve type, receivers, pairs and sampling.
    EXPECT_EQ(Record().dispCurvType, before.dispCurvType);
    EXPECT_EQ(Record().nReceivers, before.nReceivers);
    EXPECT_EQ(Record().receiverLoc, before.receiverLoc);
    EXPECT_EQ(Record().pairRec2, before.pairRec2);
    EXPECT_EQ(Record().pairXMin, before.pairXMin);
    EXPECT_EQ(Record().incRatio, before.incRatio);
    EXPECT_EQ(Record().nDispPoints, before.nDispPoints);
  }
}

TEST_F(ReceiverChecks, ARefusedCountIsNotStoredSoTheArraysStillHoldTheCounts) {
  // The refusal keeps the record's 50 points and 3 pairs and leaves capArrayData at 4000, so no
  // array was grown for the typed counts.
  zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPPOINTS, 1000000);
  zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPCURVES, 10000);
  popups.ExpectMessage(kInvalidSamplingText);
  EXPECT_EQ(GetFModelParam_RD(), -1);
  EXPECT_EQ(Record().nDispPoints, 50);
  EXPECT_EQ(Record().nDispCurves, 3);
  EXPECT_EQ(Record().capArrayData, 4000);
  // The pair count alone is refused as well when the points could not hold it.
  Record().nDispPoints = 2000;
  zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPCURVES, 9000);
  popups.ExpectMessage(kInvalidSamplingText);
  // Committing the pair count alone checks it against the record's 2000 points. 9000 pairs are
  // refused, the callback still returns 0, and the control is reset to the record's 3.
  EXPECT_EQ(Commit(FMODELING_NDISPCURVES), 0);
  EXPECT_EQ(Record().nDispCurves, 3);
  EXPECT_EQ(Int(FMODELING_NDISPCURVES), 3);
}

TEST_F(ReceiverChecks, TheGlobalFaceChecksItsGivenDistancesAndRange) {
  // The global face is shown first. Receiver type 4 makes the read take the two receiver
  // distances, and 3 placed before 2 is refused.
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_ARRAY, 1);
  Commit(FMODELING_GLOBAL_ARRAY);
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_REC_TYPE, 4);
  zv::ui::SetCtrlVal(Fm(), FMODELING_R1_LOC, 3.0);
  zv::ui::SetCtrlVal(Fm(), FMODELING_R2_LOC, 2.0);
  popups.ExpectMessage(kReceiverSetupText);
  EXPECT_EQ(GetFModelParam_RD(), -1);
  zv::ui::SetCtrlVal(Fm(), FMODELING_R2_LOC, 6.0);
  // With the distances in order, a minimum of 200 is refused by the sampling check.
  zv::ui::SetCtrlVal(Fm(), FMODELING_XMIN, 200.0);
  popups.ExpectMessage(kInvalidSamplingText);
  EXPECT_EQ(GetFModelParam_RD(), -1);
  zv::ui::SetCtrlVal(Fm(), FMODELING_XMIN, 2.0);
  zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPPOINTS, 300);
  EXPECT_EQ(GetFModelParam_RD(), 0);
  EXPECT_EQ(Record().GlobalRec2Loc, 6.0);
  EXPECT_EQ(Record().nDispPointsG, 300);
  // 300 points grew the point arrays to a capacity of 400.
  EXPECT_EQ(Record().capPoints, 400);
  // With the standard receivers the two distances are neither read nor changed.
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_REC_TYPE, 3);
  zv::ui::SetCtrlVal(Fm(), FMODELING_R2_LOC, 9.0);
  EXPECT_EQ(GetFModelParam_RD(), 0);
  EXPECT_EQ(Record().GlobalRec2Loc, 6.0);
}

TEST_F(ReceiverChecks, WithExperimentalDataTheCurveTheRunUsesMustHoldAVelocity) {
  // With DispCurvInfo 1 the curve the run uses needs at least one nonzero velocity. One at any
  // index is enough, as velocityA[7] shows; a global value does not count for the array face.
  Record().DispCurvInfo = 1;
  Record().velocityG[3] = 250.0;  // a global curve only
  popups.ExpectMessage(kNoArrayCurveText);
  EXPECT_EQ(GetFModelParam_RD(), -1);
  Record().velocityA[7] = 250.0;
  EXPECT_EQ(GetFModelParam_RD(), 0);
  // A 2-D analysis runs on the global curve, whatever the switch says.
  Record().analysis = 2;
  Record().velocityG[3] = 0.0;
  popups.ExpectMessage(kNoGlobalCurveText);
  EXPECT_EQ(GetFModelParam_RD(), -1);
  Record().velocityG[3] = 250.0;
  EXPECT_EQ(GetFModelParam_RD(), 0);
  // Choosing the analysis does not rewrite the switch: DispCurvInfo stays 1.
  EXPECT_EQ(Record().DispCurvInfo, 1);
}

TEST_F(PanelTransfer, AFreshProgramRunsALayerTableWithoutMeasuredCurvesButInvertsNothing) {
  // Runs in an empty folder with a project path that has no files; the earlier working folder is
  // restored at the end.
  zv::test::TempDir temp;
  const std::filesystem::path previousDir = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  zv::project::CurrentProjectPath = (temp / "fresh.da").string();
  // The fresh record's flag is 1; the successful run below leaves it 0, as for a layer table run
  // without measured curves.
  ASSERT_EQ(Record().DispCurvInfo, 1) << "the fresh record's flag";
  SetLayers(zv::test::ThreeLayers());
  zv::ui::SetCtrlVal(Fm(), FMODELING_ANALYSISTYPE, 2);
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  // The array face: its pairs' frequency limits are still 0, which is what the refusal names.
  popups.ExpectMessage(kInvalidSamplingText);
  // The button callback returns 0 even though the read was refused and nothing ran.
  EXPECT_EQ(Commit(EXDTHD_RUN_FMODEL, exdthd), 0);
  // The global face samples its default range.
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_ARRAY, 1);
  EXPECT_EQ(Commit(EXDTHD_RUN_FMODEL, exdthd), 0);
  EXPECT_EQ(Record().DispCurvInfo, 0);
  // Every generated point of the global face got a positive velocity, and a non-empty ProjID.fdp
  // was written in the temporary folder.
  int computed = 0;
  for (int i = 0; i < TheoDispInfo->nDispPointsG; ++i)
    computed += TheoDispInfo->velocityG[static_cast<std::size_t>(i)] > 0.0 ? 1 : 0;
  EXPECT_EQ(computed, Record().nDispPointsG);
  EXPECT_GT(std::filesystem::file_size(temp / "ProjID.fdp"), 0u);
  // An inversion fits measured curves: without them it is refused.
  const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
  zv::ui::SetCtrlVal(inversion, INVERSION_NITER, 1);
  popups.ExpectMessage(kNoGlobalCurveText);
  // One iteration is asked for, but without a measured global curve the inversion refuses with -1.
  EXPECT_EQ(Commit(INVERSION_RUN_INV, inversion), -1);
  std::filesystem::current_path(previousDir);
}

TEST_F(ReceiverChecks, UpdateGoesOnAfterRefusedDispersionSettingsButNotAfterARefusedTable) {
  // Update reads both the dispersion settings and the table. The first half refuses only the
  // sampling, the second only the table.
  const int inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
  SetLayers(zv::test::ThreeLayers());
  zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPPOINTS, 0);
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_ARRAY, 1);
  popups.ExpectMessage(kInvalidSamplingText);
  // Refused sampling still returns 0 and Update goes on: the inversion panel's UF_VS and UF_H get
  // 0.005 and 0.04, and the record keeps its three layers.
  EXPECT_EQ(Commit(FMODELING_UPDATE), 0);
  EXPECT_EQ(Double(INVERSION_UF_VS, inversion), 0.005);
  EXPECT_EQ(Double(INVERSION_UF_H, inversion), 0.04);
  EXPECT_EQ(Record().nLayers, 3);

  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_ARRAY, 2);
  SetLayers({{0, 400, 200, 1.8, 0, 0}});
  popups.ExpectMessage(kInvalidThicknessText);
  // A zero thickness stops Update with -1, and the inversion panel keeps the value it had.
  EXPECT_EQ(Commit(FMODELING_UPDATE), -1);
  EXPECT_EQ(Double(INVERSION_UF_VS, inversion), 0.005);
}

TEST_F(ReceiverChecks, TheFacesFollowTheCurveTypeAndTheLabelsTheDomain) {
  // The usable record shows the array face. The switch is at 2, the receiver and pair tables are
  // visible and the range fields hidden, rows are labelled D1.. and R1.., receiver 4 sits at 8,
  // and column 4 is headed Max Freq.
  EXPECT_EQ(Int(FMODELING_GLOBAL_ARRAY), 2);
  EXPECT_TRUE(Visible(FMODELING_RECEIVERLOC));
  EXPECT_TRUE(Visible(FMODELING_DISPCURVINFO));
  EXPECT_FALSE(Visible(FMODELING_XMIN));
  EXPECT_EQ(Rows(FMODELING_DISPCURVINFO), 3);
  EXPECT_EQ(RowLabel(FMODELING_DISPCURVINFO, 3), "D3");
  EXPECT_EQ(RowLabel(FMODELING_RECEIVERLOC, 4), "R4");
  EXPECT_EQ(CellOf(FMODELING_RECEIVERLOC, 1, 4), 8.0);
  std::string header;
  zv::ui::GetTableColumnAttribute(Fm(), FMODELING_DISPCURVINFO, 4, zv::ui::ColumnAttr::LabelText, header);
  EXPECT_EQ(header, "Max Freq.");

  // The switch alone keeps the pair table as it was; the curve type shows or hides it.
  zv::ui::SetCtrlVal(Fm(), FMODELING_GLOBAL_ARRAY, 1);
  // Committing the switch sets dispCurvType 1 and swaps the receiver table for the range fields.
  // The pair table stays shown until SetDispCurveType runs, which then also shows nDispPointsG as
  // the point count.
  Commit(FMODELING_GLOBAL_ARRAY);
  EXPECT_EQ(Record().dispCurvType, 1);
  EXPECT_TRUE(Visible(FMODELING_XMIN));
  EXPECT_FALSE(Visible(FMODELING_RECEIVERLOC));
  EXPECT_TRUE(Visible(FMODELING_DISPCURVINFO));
  SetDispCurveType();
  EXPECT_FALSE(Visible(FMODELING_DISPCURVINFO));
  EXPECT_EQ(Int(FMODELING_NDISPPOINTS), Record().nDispPointsG);

  EXPECT_EQ(Text(FMODELING_XMIN_TXT), "Min. WaveL : ");
  zv::ui::SetCtrlVal(Fm(), FMODELING_XDOMAIN_TYPE, 2);
  zv::ui::SetCtrlVal(Fm(), FMODELING_XMIN, 3.0);
  // Committing the domain type also stores the typed minimum and relabels both range fields from
  // wavelength to frequency.
  Commit(FMODELING_XDOMAIN_TYPE);
  EXPECT_EQ(Record().xDomainType, 2);
  EXPECT_EQ(Record().xMinGlobal, 3.0);
  EXPECT_EQ(Text(FMODELING_XMIN_TXT), "Min. Freq. : ");
  EXPECT_EQ(Text(FMODELING_XMAX_TXT), "Max. Freq. : ");
}

// The mesh fields are read back for every analysis type, so they show the record's for every
// type, never what an earlier model left there.
TEST_F(PanelTransfer, TheMeshFieldsShowTheRecordsForEveryAnalysisType) {
  // The panel holds stale values 5 and 2.5 against record values 9 and 1.25, and a status text is
  // set before each write. SetFModelParam_AS must write the record's mesh for analysis 2 too, and
  // it empties the status message.
  for (int analysis : {2, 3, 4}) {
    SCOPED_TRACE(analysis);
    zv::ui::SetCtrlVal(Fm(), FMODELING_E3D_NSUBL, 5);
    zv::ui::SetCtrlVal(Fm(), FMODELING_E3D_FDB, 2.5);
    Record().analysis = analysis;
    Record().nSubLayers = 9;
    Record().fDispBulb = 1.25;
    zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotEXDTHD), EXDTHD_STATUSMSG, "running");
    SetFModelParam_AS();
    EXPECT_EQ(Int(FMODELING_E3D_NSUBL), 9);
    EXPECT_EQ(Double(FMODELING_E3D_FDB), 1.25);
    EXPECT_EQ(Int(FMODELING_ANALYSISTYPE), analysis);
    EXPECT_EQ(Text(EXDTHD_STATUSMSG, zv::project::PanelHandle(zv::project::kSlotEXDTHD)), "");
  }
}

TEST_F(PanelTransfer, NewPairRowsShowTheRecordsPairsWithTheirLimits) {
  // Pair 2's limits are set in the record. Committing a typed count of 41 grows the table to 41
  // rows without storing the count, which stays at the fixture record's 7.
  Record().pairXMin[1] = 4.0;
  Record().pairXMax[1] = 40.0;
  zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPCURVES, 41);
  Commit(FMODELING_NDISPCURVES);
  EXPECT_EQ(Record().nDispCurves, 7) << "the record takes the count when the panel is read";
  EXPECT_EQ(Rows(FMODELING_DISPCURVINFO), 41);
  // The grown table shows the record's pairs: pair 2's limits 4 and 40 in columns 3 and 4, and
  // pair 7's second receiver 8 in column 2.
  EXPECT_EQ(CellOf(FMODELING_DISPCURVINFO, 3, 2), 4.0);
  EXPECT_EQ(CellOf(FMODELING_DISPCURVINFO, 4, 2), 40.0);
  EXPECT_EQ(CellOf(FMODELING_DISPCURVINFO, 2, 7), 8.0);
}

// Measured array curves of three pairs at 50 points: pair c at point p holds 100 + 10 c + p.
class MeasuredArrayCurves : public ReceiverChecks {
 protected:
  void SetUp() override {
    ReceiverChecks::SetUp();
    Record().DispCurvInfo = 1;
    // Values are stored point by point with the pair fastest, at index p*3 + c. Point p has
    // frequency 5 + p, and its wavelength is velocity divided by frequency. For p = 2, c = 1,
    // index 7 holds 112 at frequency 7, wavelength 16.
    for (int p = 0; p < 50; ++p) {
      Record().xArray[At(p)] = 5.0 + p;
      for (int c = 0; c < 3; ++c) {
        Record().velocityA[At(p * 3 + c)] = Velocity(p, c);
        Record().wavelengthA[At(p * 3 + c)] = Velocity(p, c) / (5.0 + p);
      }
    }
    SetLayers(zv::test::ThreeLayers());
  }
  static double Velocity(int p, int c) { return 100.0 + 10.0 * c + p; }
  // The velocities of the record's array curves by pair and point.
  static std::vector<std::vector<double>> Curves() {
    // Reads with the record's current counts, so after a shrink it follows the new stride: with 2
    // pairs, point p of pair c is at p*2 + c.
    std::vector<std::vector<double>> curves(At(Record().nDispCurves));
    for (int c = 0; c < Record().nDispCurves; ++c)
      for (int p = 0; p < Record().nDispPoints; ++p)
        curves[At(c)].push_back(Record().velocityA[At(p * Record().nDispCurves + c)]);
    return curves;
  }
  // Types a pair count and commits only that control; the record's counts and curves are left
  // alone.
  static void TypePairs(int n) {
    zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPCURVES, n);
    Commit(FMODELING_NDISPCURVES);
  }
};

TEST_F(MeasuredArrayCurves, AFewerPairCountTypedChangesNoCurveTillUpdateDropsThemAfterAQuestion) {
  const std::vector<std::vector<double>> measured = Curves();
  // Fewer pairs, even none, only resize the table, and Close applies nothing.
  for (int typed : {2, 0}) {
    SCOPED_TRACE(typed);
    TypePairs(typed);
    EXPECT_EQ(Rows(FMODELING_DISPCURVINFO), typed);
    EXPECT_EQ(Commit(FMODELING_CLOSE), 0);
    EXPECT_EQ(Curves(), measured) << "typed and closed: nothing applied";
  }
  // A run does not apply it either: it refuses, and Update is the way.
  TypePairs(2);
  // The run refuses because the panel's 2 pairs do not match the record's measured curves of 3
  // pairs at 50 points.
  popups.ExpectMessage("holds measured array curves of 3 pairs at 50 points");
  EXPECT_EQ(RunFModel(0, 0), -1);
  EXPECT_EQ(Curves(), measured);

  // Update asks; No keeps the curves and shows the record's pairs again.
  popups.ExpectConfirm(0, "Keep 2 pairs at 50 points and drop the rest?");
  Commit(FMODELING_UPDATE);
  EXPECT_EQ(Curves(), measured);
  EXPECT_EQ(Int(FMODELING_NDISPCURVES), 3);
  EXPECT_EQ(Rows(FMODELING_DISPCURVINFO), 3);

  // Yes keeps pairs 1 and 2, each with its own values.
  TypePairs(2);
  // Answer 1 is Yes: the curves are repacked to 2 pairs, each keeping its own values.
  popups.ExpectConfirm(1, "Keep 2 pairs at 50 points");
  Commit(FMODELING_UPDATE);
  EXPECT_EQ(Curves(), (std::vector<std::vector<double>>{measured[0], measured[1]}));
  // More pairs drop nothing, so they need no question: the new pair has no values yet.
  TypePairs(3);
  Commit(FMODELING_UPDATE);
  EXPECT_EQ(Curves(),
            (std::vector<std::vector<double>>{measured[0], measured[1], std::vector<double>(50, 0.0)}));
}

TEST_F(MeasuredArrayCurves, FewerPointsAreAskedAboutAsFewerPairsAre) {
  const std::vector<std::vector<double>> measured = Curves();
  // Fewer points are confirmed the same way, and Yes keeps the first 20 points of each pair.
  zv::ui::SetCtrlVal(Fm(), FMODELING_NDISPPOINTS, 20);
  popups.ExpectConfirm(1, "Keep 3 pairs at 20 points");
  Commit(FMODELING_UPDATE);
  ASSERT_EQ(Record().nDispPoints, 20);
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(Curves()[At(c)], std::vector<double>(measured[At(c)].begin(), measured[At(c)].begin() + 20));
}

}  // namespace
}  // namespace zv::model
