// The batch commands preInversion and inversion, run in the program: their arguments, the layer
// table they lay out, and their outcome.

#include "app/batch.h"
#include "modeling/panels/inversion_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/meassetup.h"
#include "modeling/panels/smp_candidates.h"
#include "modeling/panels/inversion_command.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/runtime.h"
#include "tests/analysis/panels/dispersion_fixture.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

namespace ui = zv::ui;
using zv::project::CommandStatus;

class InversionBatch : public zv::test::DispersionProject {
 protected:
  void SetUp() override {
    DispersionProject::SetUp();
    ResetPreInversionFactor();
    zv::project::CurrentProjectPath = (temp / "batch.da").string();
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
  }
  void TearDown() override {
    std::filesystem::current_path(previousDir);
    ResetPreInversionFactor();
    DispersionProject::TearDown();
  }
  static zv::project::CommandResult Run(int command, std::vector<std::string> args) {
    return zv::app::RunBatchCommand({command, std::move(args), 1});
  }
  // The preInversion command itself, without the processor, which puts the project of a failed
  // line back: the table it laid out stays on the panel to be looked at.
  static zv::project::CommandResult LayOut(std::vector<std::string> args) {
    return RunPreInversionCommand({zv::project::kBatchPreInversion, std::move(args), 1});
  }
  std::vector<double> Thicknesses() const {
    const int fm = zv::project::PanelHandle(zv::project::kSlotFMODELING);
    int n = 0;
    ui::GetCtrlVal(fm, zv::res::FMODELING_NLAYERS, n);
    std::vector<double> h;
    for (int row = 1; row <= n; ++row) {
      double v = 0.0;
      ui::GetTableCellVal(fm, zv::res::FMODELING_SOILPROFILE, {1, row}, v);
      h.push_back(v);
    }
    return h;
  }
  zv::test::TempDir temp;
  std::filesystem::path previousDir;
};

TEST_F(InversionBatch, BadArgumentsFailTheLineBeforeAnythingChanges) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{}, "missing first thickness"},
      {{"2", "0"}, "missing layering mode"},
      {{"2", "x", "1"}, "maximum depth"},
      {{"2", "-1", "1"}, "the maximum depth must not be negative"},
      {{"0", "10", "1"}, "the first thickness must be above 0"},
      {{"1e-300", "1e300", "1"}, "more than 256 layers"},
      {{"1", "10", "2", "0.5"}, "missing layer count"},
      {{"1", "10", "2", "0.5", "257"}, "the layer count must lie in 1..256"},
      {{"1", "10", "2", "0.5", "2", "3"}, "missing thickness 2"},
      {{"1", "10", "2", "0.5", "2", "3", "-4"}, "thickness 2 must be above 0"},
      // Every layering mode takes the same thicknesses.
      {{"2", "20", "2", "0.5", "2", "1e300", "1"}, "thickness 1 must be at most 1e+09"},
      {{"1e300", "1e301", "1"}, "thickness 1 must be at most 1e+09"},
      {{"1e9", "1e10", "1"}, "thickness 5 must be at most 1e+09"},
  };
  for (const Case& c : cases) {
    const zv::project::CommandResult r = Run(zv::project::kBatchPreInversion, c.args);
    EXPECT_EQ(r.status, CommandStatus::Failed) << c.reason;
    EXPECT_NE(r.text.find(c.reason), std::string::npos) << r.text;
  }
}

TEST_F(InversionBatch, WithoutCurvesTheLayoutIsRefusedAndChangesNothing) {
  const FModelRecord before = *FModelParam;
  const std::vector<double> shown = Thicknesses();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"0.5", "30", "1"}, {"1", "0", "3", "0.5", "3", "1.5", "2.5", "40"}}) {
    popups.ExpectMessage("No dispersion curves");
    const zv::project::CommandResult r = Run(zv::project::kBatchPreInversion, args);
    EXPECT_EQ(r.status, CommandStatus::Failed);
    EXPECT_EQ(r.text, "the layer table: No dispersion curves available in memory.");
    EXPECT_EQ(FModelParam->nLayers, before.nLayers);
    EXPECT_EQ(FModelParam->layerH, before.layerH);
    EXPECT_EQ(Thicknesses(), shown);
    EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath));
  }
}

// With curves the table is laid out and taken; no candidate is searched (the global curve holds
// no velocity), which ends the line.
class LaidOutTable : public InversionBatch {
 protected:
  void SetUp() override {
    InversionBatch::SetUp();
    const int key = AddMeasurement("a", {2.0, 4.0});
    AddPair(key, 0, 1);
    zv::project::DispCurveRecord& global = AddGlobal();
    for (int i = 1; i <= global.NumPoints; ++i) global.Vel[i] = 0.0;
    curve = &AddArray(key, 0, 1);
  }
  void LayOut(std::vector<std::string> args) {
    popups.ExpectMessage(kCalculateGlobalCurveText);
    const zv::project::CommandResult r = InversionBatch::LayOut(std::move(args));
    EXPECT_EQ(r.status, CommandStatus::Failed);
    EXPECT_EQ(r.text, std::string("the starting-model candidates: ") + kCalculateGlobalCurveText);
  }
  // The longest wavelength of the array curve.
  void Longest(double wavelength) {
    for (int i = 1; i <= curve->NumPoints; ++i) curve->WaveL[i] = wavelength * i / curve->NumPoints;
  }
  zv::project::DispCurveRecord* curve = nullptr;
};

TEST_F(LaidOutTable, TheLayerTableIsGeneratedOrGiven) {
  struct Case {
    std::vector<std::string> args;
    std::vector<double> thickness;
  };
  std::vector<double> seventeen;
  for (double h : {0.5, 1.0, 2.0, 4.0}) seventeen.insert(seventeen.end(), 4, h);
  seventeen.push_back(8.0);
  Longest(10.0);
  const Case cases[] = {
      {{"0.5", "30", "1"}, seventeen},     // the sum reaches 30 exactly after sixteen layers
      {{"2", "0", "1"}, {2.0, 2.0, 2.0}},  // half the longest wavelength: 5
      {{"1", "0", "3", "0.5", "3", "1.5", "2.5", "40"}, {1.5, 2.5, 40.0}},
  };
  for (const Case& c : cases) {
    LayOut(c.args);
    EXPECT_EQ(Thicknesses(), c.thickness);
    EXPECT_EQ(FModelParam->layerH[0], c.thickness[0]) << "the table was taken";
  }
}

// Only a line that succeeds leaves its depth factor to the lines after it (the lines here end
// without a candidate), and a factor at or below 0 is refused as such.
TEST_F(LaidOutTable, AFailedLineLeavesTheDepthFactorAsItWas) {
  Longest(10.0);
  LayOut({"1", "0", "1", "0.25"});  // depth 2.5: 1, 1, 1
  EXPECT_EQ(Thicknesses(), (std::vector<double>{1.0, 1.0, 1.0}));
  EXPECT_EQ(PreInversionFactor(), 0.5);
  LayOut({"1", "0", "1"});  // 0.5: depth 5
  EXPECT_EQ(Thicknesses(), (std::vector<double>{1.0, 1.0, 1.0, 1.0, 2.0}));
  for (const char* factor : {"0", "-1", "-0.9"}) {
    const zv::project::CommandResult r = Run(zv::project::kBatchPreInversion, {"1", "0", "1", factor});
    EXPECT_EQ(r.status, CommandStatus::Failed) << factor;
    EXPECT_EQ(r.text, "the depth factor must be above 0") << factor;
  }
  EXPECT_EQ(Run(zv::project::kBatchPreInversion, {"0", "0", "1", "0.9"}).text,
            "the first thickness must be above 0");
  EXPECT_EQ(PreInversionFactor(), 0.5);
}

TEST_F(LaidOutTable, TheLayerTableTakesTheStartingDefaultsOfTheLengthUnitAsTheWindowDoes) {
  struct Case {
    const char* unit;
    int index;
    double vs, density;  // density: 1800 kg/m3 in the unit
  };
  const Case cases[] = {{"metres", 0, 150.0, 1800.0}, {"feet", 2, 450.0, 112.5}};
  const int fm = zv::project::PanelHandle(zv::project::kSlotFMODELING);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    ui::SetCtrlIndex(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), zv::res::MEASSETUP_LENGTHUNIT,
                     c.index);
    LayOut({"1", "3", "1"});
    ASSERT_EQ(Thicknesses().size(), 4u);
    for (int row = 1; row <= 4; ++row) {
      double vs = 0.0, density = 0.0;
      ui::GetTableCellVal(fm, zv::res::FMODELING_SOILPROFILE, {3, row}, vs);
      ui::GetTableCellVal(fm, zv::res::FMODELING_SOILPROFILE, {4, row}, density);
      EXPECT_EQ(vs, c.vs) << row;
      EXPECT_EQ(density, c.density) << row;
    }
  }
}

TEST_F(InversionBatch, ARefusedInversionFailsItsLineAndWritesNothing) {
  zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotINVERSION), zv::res::INVERSION_NITER, 0);
  popups.ExpectMessage(kNoIterationsText);  // judged before the forward-modeling panel
  const zv::project::CommandResult r = Run(zv::project::kBatchInversion, {});
  EXPECT_EQ(r.status, CommandStatus::Failed);
  EXPECT_EQ(r.text, kNoIterationsText);
  EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath));
  EXPECT_FALSE(std::filesystem::exists(temp / "batch_f.results"));
}

}  // namespace
}  // namespace zv::model
