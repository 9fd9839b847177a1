// The batch commands preInversion and inversion, run in the program: their arguments, the layer
// table they lay out, and their outcome.

#include "app/batch.h"
#include "modeling/panels/inversion_batch.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
      {{"1", "10", "2", "0.5", "2", "3", "-4"}, "layer 2: thickness -4 m must be above 0"},
      // Every layering mode takes the same thicknesses.
      {{"2", "20", "2", "0.5", "2", "1e300", "1"}, "layer 1: thickness 1e+300 m must be at most 1e+09 m"},
      {{"1e300", "1e301", "1"}, "layer 1: thickness 1e+300 m must be at most 1e+09 m"},
      {{"1e9", "1e10", "1"}, "layer 5: thickness 2e+09 m must be at most 1e+09 m"},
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
    // The refusal is said once, as the line's reason.
    const zv::project::CommandResult r = Run(zv::project::kBatchPreInversion, args);
    EXPECT_EQ(r.status, CommandStatus::Failed);
    EXPECT_EQ(r.text, "the layer table: No dispersion curves available in memory.");
    EXPECT_EQ(FModelParam->nLayers, before.nLayers);
    EXPECT_EQ(FModelParam->layerH, before.layerH);
    EXPECT_EQ(Thicknesses(), shown);
    EXPECT_FALSE(std::filesystem::exists(zv::project::CurrentProjectPath));
  }
}

// With curves the table is laid out and taken as the starting model of the inversion (INV's row
// 0), from which the candidates are searched and the best adopted; a line the candidate search
// would refuse (the global curve holds no velocity) is refused before anything is laid out.
class LaidOutTable : public InversionBatch {
 protected:
  void SetUp() override {
    InversionBatch::SetUp();
    const int key = AddMeasurement("a", {2.0, 4.0});
    AddPair(key, 0, 1);
    global = &AddGlobal();
    curve = &AddArray(key, 0, 1);
  }
  // A line that lays its table out; the number of layers its text names.
  int LayOut(std::vector<std::string> args) {
    const zv::project::CommandResult r = InversionBatch::LayOut(std::move(args));
    EXPECT_EQ(r.status, CommandStatus::Succeeded) << r.text;
    return std::atoi(r.text.c_str());
  }
  // A line the candidate search refuses: nothing is laid out.
  void Refused(std::vector<std::string> args) {
    std::vector<double> velocities;
    for (int i = 1; i <= global->NumPoints; ++i) {
      velocities.push_back(global->Vel[i]);
      global->Vel[i] = 0.0;
    }
    const std::vector<double> before = Thicknesses();
    popups.ExpectMessage(kCalculateGlobalCurveText);
    const zv::project::CommandResult r = InversionBatch::LayOut(std::move(args));
    EXPECT_EQ(r.status, CommandStatus::Failed);
    EXPECT_EQ(r.text, std::string("the starting-model candidates: ") + kCalculateGlobalCurveText);
    EXPECT_EQ(Thicknesses(), before) << "a refused line laid its table out";
    for (int i = 1; i <= global->NumPoints; ++i) global->Vel[i] = velocities[static_cast<std::size_t>(i - 1)];
  }
  // Column `column` of the laid-out table, the inversion's starting model.
  static std::vector<double> Table(numerics::DMatrix InvAnalRecord::*column) {
    std::vector<double> values;
    for (int i = 0; i < INV->nLayers; ++i) values.push_back((*INV.*column)[0][i]);
    return values;
  }
  // The longest wavelength of the array curve.
  void Longest(double wavelength) {
    for (int i = 1; i <= curve->NumPoints; ++i) curve->WaveL[i] = wavelength * i / curve->NumPoints;
  }
  zv::project::DispCurveRecord* global = nullptr;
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
    EXPECT_EQ(LayOut(c.args), static_cast<int>(c.thickness.size()));
    EXPECT_EQ(Table(&InvAnalRecord::rowH), c.thickness);
    EXPECT_EQ(Thicknesses().size(), c.thickness.size()) << "the adopted candidate keeps the layers";
  }
}

// Only a line that succeeds leaves its depth factor to the lines after it, and a factor at or
// below 0 is refused as such.
TEST_F(LaidOutTable, AFailedLineLeavesTheDepthFactorAsItWas) {
  Longest(10.0);
  Refused({"1", "0", "1", "0.25"});
  EXPECT_EQ(PreInversionFactor(), 0.5);
  LayOut({"1", "0", "1"});  // 0.5: depth 5
  EXPECT_EQ(Table(&InvAnalRecord::rowH), (std::vector<double>{1.0, 1.0, 1.0, 1.0, 2.0}));
  for (const char* factor : {"0", "-1", "-0.9"}) {
    const zv::project::CommandResult r = Run(zv::project::kBatchPreInversion, {"1", "0", "1", factor});
    EXPECT_EQ(r.status, CommandStatus::Failed) << factor;
    EXPECT_EQ(r.text, "the depth factor must be above 0") << factor;
  }
  EXPECT_EQ(Run(zv::project::kBatchPreInversion, {"0", "0", "1", "0.9"}).text,
            "the first thickness must be above 0");
  EXPECT_EQ(PreInversionFactor(), 0.5);
  LayOut({"1", "0", "1", "0.25"});  // depth 2.5: 1, 1, 1
  EXPECT_EQ(Table(&InvAnalRecord::rowH), (std::vector<double>{1.0, 1.0, 1.0}));
  EXPECT_EQ(PreInversionFactor(), 0.25);
}

TEST_F(LaidOutTable, TheLayerTableTakesTheStartingDefaultsOfTheLengthUnitAsTheWindowDoes) {
  struct Case {
    const char* unit;
    int index;
    double vs, density;  // density: 1800 kg/m3 in the unit
  };
  const Case cases[] = {{"metres", 0, 150.0, 1800.0}, {"feet", 2, 450.0, 112.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    ui::SetCtrlIndex(zv::project::PanelHandle(zv::project::kSlotMEASSETUP), zv::res::MEASSETUP_LENGTHUNIT,
                     c.index);
    ASSERT_EQ(LayOut({"1", "3", "1"}), 4);
    EXPECT_EQ(Table(&InvAnalRecord::rowVs), std::vector<double>(4, c.vs));
    EXPECT_EQ(Table(&InvAnalRecord::rowRho), std::vector<double>(4, c.density));
  }
}

}  // namespace
}  // namespace zv::model
