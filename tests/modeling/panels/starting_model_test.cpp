// The starting layer table laid out from the representative curves, SETLAYERING, and the
// adoption of the best starting-model candidate.

#include "modeling/panels/starting_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "project/resource/cdisppnl.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/meassetup.h"
#include "modeling/engine/run_guard.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/events.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

namespace ui = zv::ui;
using namespace zv::res;

// Fixture for the starting-model tests on top of the dispersion project. It keeps the modeling
// panel handle in fm and sets the current project path inside this test's temporary directory, so
// a project saved by the code under test lands in the file that the adoption tests check with
// std::filesystem::exists.
class StartingModel : public zv::test::DispersionProject {
 protected:
  void SetUp() override {
    DispersionProject::SetUp();
    fm = zv::project::PanelHandle(zv::project::kSlotFMODELING);
    zv::project::CurrentProjectPath = (temp / "start.da").string();
  }
  // One included pair with an array curve (made on the first call) whose longest wavelength is
  // `longest`.
  void CurvesWithLongestWavelength(double longest) {
    // Only the first call adds the measurement, the global curve, the pair and the array curve.
    // Later calls reuse list item 1 and only rewrite its wavelengths, so the first test can change
    // the longest wavelength for each case without adding curves.
    if (zv::lists::ListNumItems(Db().ADispList.get()) == 0) {
      const int key = AddMeasurement("a", {2.0, 4.0});
      AddGlobal(30);
      AddPair(key, 0, 1);
      AddArray(key, 0, 1);
    }
    zv::project::DispCurveRecord& curve = *zv::lists::ListGetItem(Db().ADispList.get(), 1);
    // Point i of N gets longest * i / N, so the last point always equals `longest` and every other
    // point lies below it.
    for (int i = 1; i <= curve.NumPoints; ++i) curve.WaveL[i] = longest * i / curve.NumPoints;
  }
  void Unit(int index) {
    // Sets the length-unit ring on the measurement set-up panel; the first test's case names pair
    // index 0 with metres, 2 with feet and 3 with inches.
    ui::SetCtrlIndex(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), MEASSETUP_LENGTHUNIT, index);
  }
  // Column uses this count as the bound of its row loop, so each column has one value per table
  // row, the half-space row included.
  int Layers() const {
    int n = 0;
    ui::GetCtrlVal(fm, FMODELING_NLAYERS, n);
    return n;
  }
  // `column` is the 1-based table column: 1 thickness, 3 Vs and 4 density, as the tests below use
  // them.
  std::vector<double> Column(int column) const {
    std::vector<double> values;
    for (int row = 1; row <= Layers(); ++row) {
      double v = 0.0;
      ui::GetTableCellVal(fm, FMODELING_SOILPROFILE, {column, row}, v);
      values.push_back(v);
    }
    return values;
  }
  double Double(int control) const {
    double v = 0.0;
    ui::GetCtrlVal(fm, control, v);
    return v;
  }
  int fm = 0;
  zv::test::TempDir temp;
};

// Takes v by value and returns it with n copies of x appended. Nesting builds runs in order, so
// Repeat(Repeat({}, 0.5, 4), 1.0, 4) is four 0.5s followed by four 1.0s.
std::vector<double> Repeat(std::vector<double> v, double x, int n) {
  v.insert(v.end(), static_cast<std::size_t>(n), x);
  return v;
}

// D is half the longest wavelength. Layers are added in runs of four, each run twice as thick as
// the one before, until the total first exceeds D. For "metres, D 10" the totals are 2 (0.5 x 4),
// 6 (1 x 4), then 8, 10 and 12 with 2-thick layers; 10 is not above 10, so a third 2 is added. The
// first thickness and the Vs and density columns depend on the case.
TEST_F(StartingModel, LayersDoubleEveryFourDownToHalfTheLongestWavelengthInEachUnit) {
  struct Case {
    const char* name;
    int unit;
    double longest;
    std::vector<double> thickness;  // the generated layers and the half-space
    double vs, density;
  };
  const Case cases[] = {
      {"metres, D 10", 0, 20.0, Repeat(Repeat(Repeat({}, 0.5, 4), 1.0, 4), 2.0, 3), 150.0, 1800.0},
      {"feet, D 20", 2, 40.0, Repeat(Repeat({}, 2.0, 4), 4.0, 4), 450.0, 112.5},
      {"metres, D 1", 0, 2.0, Repeat({}, 0.3, 4), 150.0, 1800.0},
      {"inches, D 100", 3, 200.0, Repeat(Repeat({}, 24.0, 4), 48.0, 1), 1143.0, 0.0651},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurvesWithLongestWavelength(c.longest);
    Unit(c.unit);
    // The returned depth is the one the table was laid out to: a longest wavelength of 20 gives
    // 10.
    const double depth = AutoSetupStartingModelParameters(1);
    EXPECT_DOUBLE_EQ(depth, c.longest / 2.0);
    EXPECT_DOUBLE_EQ(Double(FMODELING_MAXDEPTH), depth);
    double total = 0.0;
    for (double h : c.thickness) total += h;
    EXPECT_NEAR(Double(FMODELING_TOTALDEPTH), total, 1e-12);
    std::vector<double> expected = c.thickness;
    // The half-space row's thickness is 1000 times the generated total: 12 becomes 12000 in the
    // first case.
    expected.push_back(total * 1000.0);
    const std::vector<double> h = Column(1);
    ASSERT_EQ(h.size(), expected.size());
    // The tolerance is relative to each expected value, because the half-space entry is thousands
    // of times larger than the thin layers.
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], expected[i], 1e-9 * expected[i]) << i;
    EXPECT_EQ(Column(2), std::vector<double>(h.size(), 0.0));
    EXPECT_EQ(Column(3), std::vector<double>(h.size(), c.vs));
    EXPECT_EQ(Column(4), std::vector<double>(h.size(), c.density));
    EXPECT_EQ(Column(5), std::vector<double>(h.size(), 0.3333));
    EXPECT_EQ(Column(6), std::vector<double>(h.size(), 0.02));
    // The curves and the table went into the record, and the panel is closed.
    EXPECT_EQ(FModelParam->nLayers, static_cast<int>(h.size()));
    EXPECT_EQ(FModelParam->dispCurvType, 2);
    EXPECT_EQ(FModelParam->nDispCurves, 1);
    // Starts at 1, so the check fails if the attribute call writes nothing.
    int visible = 1;
    ui::GetPanelAttribute(fm, ui::Attr::Visible, visible);
    EXPECT_EQ(visible, 0);
  }
  // The unit factor of the current measurement's set-up is the ring's (the last case: inches).
  const int key = zv::project::GetKeyFromID(zv::project::ProjID, zv::project::measID);
  zv::project::KeyRecords records;
  std::string p, m;
  // GetInfoFromKey returns the key it resolved. Both this check and the non-null meas pointer must
  // hold before unitFactor is read.
  ASSERT_EQ(zv::project::GetInfoFromKey(key, p, m, records), key);
  ASSERT_NE(records.meas, nullptr);
  // The loop left the unit ring at index 3, the inches case.
  EXPECT_EQ(records.meas->unitFactor, 0.0254);
}

TEST_F(StartingModel, NoPositiveDepthShowsTheMessageAndLeavesTheTable) {
  // Committing NLAYERS through its callback gives the table 3 rows, so the test can show that
  // neither call below changes the row count.
  ui::SetCtrlVal(fm, FMODELING_NLAYERS, 3);
  ui::CallCtrlCallback(fm, FMODELING_NLAYERS, ui::kEventCommit);
  // The layout after an averaging without an array curve has no depth and lays nothing out; it
  // asks for no depth the user was never asked to fill in (the script fails on any popup).
  EXPECT_EQ(AutoSetupStartingModelParameters(1), 0.0);
  EXPECT_TRUE(popups.Shown().empty());
  EXPECT_EQ(Layers(), 3);
  // SETLAYERING: "Default" with MAXDEPTH 0 ("Given" keeps the table's thicknesses, below).
  popups.ExpectMessage(kNoMaxDepthText);
  // The callback returns -1 and the row count stays at 3.
  EXPECT_EQ(ui::CallCtrlCallback(fm, FMODELING_SETLAYERING, ui::kEventCommit), -1);
  EXPECT_EQ(Layers(), 3);
}

TEST_F(StartingModel, SetLayersLaysTheTableOutToMaxDepthOrKeepsTheGivenThicknesses) {
  CurvesWithLongestWavelength(20.0);
  ui::SetCtrlVal(fm, FMODELING_MAXDEPTH, 30.0);
  // AUTOLAYERTYPE is not set here, so the default layering lays the table out to the typed
  // MAXDEPTH of 30 rather than to half the longest wavelength.
  ASSERT_EQ(ui::CallCtrlCallback(fm, FMODELING_SETLAYERING, ui::kEventCommit), 0);
  // 0.5 x 4, 1 x 4, 2 x 4, 4 x 4 = 30 (not above 30), then 8: 17 layers and the half-space.
  EXPECT_EQ(Layers(), 18);
  EXPECT_EQ(Double(FMODELING_MAXDEPTH), 30.0);
  // Index 16 is row 17: the first 8-thick layer after sixteen layers that total 30.
  EXPECT_EQ(Column(1)[16], 8.0);

  ui::SetCtrlVal(fm, FMODELING_NLAYERS, 5);
  ui::CallCtrlCallback(fm, FMODELING_NLAYERS, ui::kEventCommit);
  for (int row = 1; row <= 5; ++row) {
    ui::SetTableCellVal(fm, FMODELING_SOILPROFILE, {1, row}, 1.5 * row);
    // Vs is typed as 999 so the next checks can show that "Given" keeps the thicknesses but not
    // this column.
    ui::SetTableCellVal(fm, FMODELING_SOILPROFILE, {3, row}, 999.0);
  }
  ASSERT_EQ(ui::CallCtrlCallback(fm, FMODELING_UPDATE, ui::kEventCommit), 0);  // the edits into the record
  // "Given" needs no depth: a MAXDEPTH of 0 is accepted and kept.
  ui::SetCtrlVal(fm, FMODELING_AUTOLAYERTYPE, 2);
  ui::SetCtrlVal(fm, FMODELING_MAXDEPTH, 0.0);
  ASSERT_EQ(ui::CallCtrlCallback(fm, FMODELING_SETLAYERING, ui::kEventCommit), 0);
  EXPECT_EQ(Column(1), (std::vector<double>{1.5, 3.0, 4.5, 6.0, 7.5}));
  // Vs is reset to 150 on every row, the metres value from the first test, even though 999 was
  // committed.
  EXPECT_EQ(Column(3), std::vector<double>(5, 150.0));
  EXPECT_EQ(Double(FMODELING_MAXDEPTH), 0.0);
  EXPECT_EQ(FModelParam->nLayers, 5);
  EXPECT_EQ(FModelParam->layerVs[4], 150.0);

  // A thickness typed into the table and not yet taken by Update is the one kept.
  ui::SetTableCellVal(fm, FMODELING_SOILPROFILE, {1, 1}, 2.5);
  ASSERT_EQ(ui::CallCtrlCallback(fm, FMODELING_SETLAYERING, ui::kEventCommit), 0);
  EXPECT_EQ(Column(1), (std::vector<double>{2.5, 3.0, 4.5, 6.0, 7.5}));
  // The record's layer arrays are 0-based, while table rows start at 1.
  EXPECT_EQ(FModelParam->layerH[0], 2.5);
}

// No curves are ever added here, so SETLAYERING has nothing to load for either layering type.
TEST_F(StartingModel, SetLayersWithoutCurvesToLoadIsRefusedAndChangesNothing) {
  ui::SetCtrlVal(fm, FMODELING_NLAYERS, 3);
  ui::CallCtrlCallback(fm, FMODELING_NLAYERS, ui::kEventCommit);
  for (int row = 1; row <= 3; ++row) {
    const double values[6] = {2.0 * row, 0.0, 100.0 * row, 1800.0, 0.3, 0.02};
    for (int column = 1; column <= 6; ++column)
      ui::SetTableCellVal(fm, FMODELING_SOILPROFILE, {column, row}, values[column - 1]);
  }
  // The table into the record (the dispersion settings without curves are refused, which UPDATE
  // passes over).
  popups.ExpectMessage("Invalid range of the sampling points !");
  // The callback returns 0 even though the message shows, so the typed table still reaches the
  // record.
  ASSERT_EQ(ui::CallCtrlCallback(fm, FMODELING_UPDATE, ui::kEventCommit), 0);
  // The inversion record is set directly so the loop can show that a refused SETLAYERING leaves it
  // untouched.
  INV->nLayers = 3;
  INV->rowVs[0][0] = 100.0;
  // An arbitrary value, so the last check in the loop can show that TOTALDEPTH is not rewritten.
  ui::SetCtrlVal(fm, FMODELING_TOTALDEPTH, 6.0);
  for (int layering : {0, 2}) {
    SCOPED_TRACE(layering == 0 ? "generated" : "given");
    ui::SetCtrlVal(fm, FMODELING_AUTOLAYERTYPE, layering);
    ui::SetCtrlVal(fm, FMODELING_MAXDEPTH, 30.0);
    popups.ExpectMessage("No dispersion curves available in memory.");
    EXPECT_EQ(ui::CallCtrlCallback(fm, FMODELING_SETLAYERING, ui::kEventCommit), -1);
    EXPECT_EQ(FModelParam->nLayers, 3);
    // The third row's Vs was typed as 100 * 3.
    EXPECT_EQ(FModelParam->layerVs[2], 300.0);
    EXPECT_EQ(INV->nLayers, 3);
    EXPECT_EQ(INV->rowVs[0][0], 100.0);
    EXPECT_EQ(Column(1), (std::vector<double>{2.0, 4.0, 6.0})) << "the table shows the record";
    EXPECT_EQ(Double(FMODELING_MAXDEPTH), 30.0);
    EXPECT_EQ(Double(FMODELING_TOTALDEPTH), 6.0);
  }
}

// While `running` is in scope a run counts as active: the averaging callback shows the halt-first
// message and lays nothing out, so the row count and a MAXDEPTH of 0 both stay as they were.
TEST_F(StartingModel, TheCurvesAveragedDuringARunLeaveTheTableAlone) {
  CurvesWithLongestWavelength(20.0);
  const int before = Layers();
  RunActiveGuard running;
  popups.ExpectMessage(kHaltFirstText);
  ui::CallCtrlCallback(zv::project::PanelHandle(zv::project::kSlotCDISPPNL), CDISPPNL_CDISP_CALCUPD,
                       ui::kEventCommit);
  EXPECT_EQ(Layers(), before);
  EXPECT_EQ(Double(FMODELING_MAXDEPTH), 0.0);
}

// Fixture for adopting a candidate. It lays the table out from a longest wavelength of 20, then
// replaces SMP with a default record sized to 4 rows and 4 layers. Rows 1 to 3 each hold a 3-layer
// candidate with thicknesses 1, 2, 3 and Vs of 100k, 100k+10, 100k+20 for candidate k.
class AutoPreInversion : public StartingModel {
 protected:
  void SetUp() override {
    StartingModel::SetUp();
    CurvesWithLongestWavelength(20.0);
    AutoSetupStartingModelParameters(1);
    *SMP = MakeDefaultInvAnalRecord(true);
    SMP->capLayers = 4;
    SMP->capRows = 4;
    AllocateInvAnalArrays(*SMP);
    SMP->nLayers = 3;
    for (int k = 1; k <= 3; ++k)
      for (int i = 0; i < 3; ++i) {
        SMP->rowH[k][i] = 1.0 + i;
        SMP->rowVs[k][i] = 100.0 * k + 10.0 * i;
        SMP->rowRho[k][i] = 1800.0;
        SMP->rowNu[k][i] = 0.3333;
        SMP->rowDamping[k][i] = 0.02;
      }
    ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotINVERSION), INVERSION_ALPHA_POINT, 3);
  }
  // Replaces the COPYPRF list with one item per candidate, labelled "SMP k" and carrying the value
  // -k.
  void Offer(std::vector<int> candidates) {
    ui::ClearListCtrl(fm, FMODELING_COPYPRF);
    for (int k : candidates) ui::InsertListItem(fm, FMODELING_COPYPRF, -1, "SMP " + std::to_string(k), -k);
  }
};

// Candidates 2 and 3 tie at the least error of 3. Candidate 2 is adopted because it comes first,
// which gives Vs values of 200 and 220 on its first and last layers.
TEST_F(AutoPreInversion, TheFirstOfEqualLeastErrorsIsAdoptedAndTheProjectSaved) {
  Offer({1, 2, 3});
  SMP->rowRMS[1] = 5.0;
  SMP->rowRMS[2] = 3.0;
  SMP->rowRMS[3] = 3.0;
  ASSERT_EQ(RunAutoPreInversion(), 0);
  EXPECT_EQ(FModelParam->nLayers, 3);
  EXPECT_EQ(FModelParam->layerVs[0], 200.0);
  EXPECT_EQ(FModelParam->layerVs[2], 220.0);
  EXPECT_TRUE(std::filesystem::exists(zv::project::CurrentProjectPath));
}

// The candidate with the least error is not offered, and a zero error counts as not evaluated, so
// 3 is the only candidate that can be adopted. When only 2 is offered, nothing is eligible: the
// run returns -1, leaves the layer count as it was and saves no project.
TEST_F(AutoPreInversion, OnlyOfferedCandidatesWithAnErrorAreEligible) {
  SMP->rowRMS[1] = 1.0;  // evaluated but not offered
  SMP->rowRMS[2] = 0.0;  // offered but never evaluated
  SMP->rowRMS[3] = 4.0;
  Offer({2, 3});
  EXPECT_EQ(AdoptBestCandidate(), 3);
  Offer({2});
  const int layers = FModelParam->nLayers;
  EXPECT_EQ(RunAutoPreInversion(), -1);
  EXPECT_EQ(FModelParam->nLayers, layers);
  EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath));
}

}  // namespace
}  // namespace zv::model
