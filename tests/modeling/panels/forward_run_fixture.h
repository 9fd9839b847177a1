#pragma once
// Test fixture of the forward run: the program started headless (no acquisition driver), every
// popup scripted, a fresh folder (working and start folder) for the result files, the project ID "site7" and
// helpers that fill FModelParam directly, as the forward-modeling panel would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/resource/exdthd.h"
#include "project/resource/hmsetup.h"
#include "project/resource/mainmenu.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "modeling/engine/engine_state.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"
#include "modeling/panels/forward_run_panel.h"

namespace zv::model {

struct ModelLayer {
  double h, vp, vs, rho, nu, damping;
};

class ForwardRunTest : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // As if started there: without a project path the result files go to the start folder.
    zv::project::StartDir = dir.path().string();
    exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
    zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, "site7");
    HaltProcessFlag = 0;
    // These runs take the record as the tests set it; reading the panel before a run is the
    // panel tests' concern.
    previousReader = SetRunModelReader(nullptr);
  }
  void TearDown() override {
    SetRunModelReader(previousReader);
    std::filesystem::current_path(previousDir);
    StartedProgram::TearDown();
  }

  RunModelReader previousReader = nullptr;

  static void SetModel(const std::vector<ModelLayer>& layers) {
    FModelRecord& f = *FModelParam;
    f.nLayers = static_cast<int>(layers.size());
    GrowLayerCapacity(f, f.nLayers);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      f.layerH[i] = layers[i].h;
      f.layerVp[i] = layers[i].vp;
      f.layerVs[i] = layers[i].vs;
      f.layerRho[i] = layers[i].rho;
      f.layerNu[i] = layers[i].nu;
      f.layerDamping[i] = layers[i].damping;
    }
  }

  /// Generated points of the global curve: x domain 1 wavelength, 2 frequency.
  static void SetGenerated(int analysis, int xDomain, double xmin, double xmax, int n, double ratio) {
    FModelRecord& f = *FModelParam;
    f.analysis = analysis;
    f.dispCurvType = 1;
    f.DispCurvInfo = 0;
    f.xDomainType = xDomain;
    f.xMinGlobal = xmin;
    f.xMaxGlobal = xmax;
    f.nDispPointsG = n;
    f.incRatio = ratio;
    f.GlobalRecType = 3;
    GrowPointCapacity(f, n);
  }

  /// An experimental global curve (velocity and wavelength per point).
  static void SetObserved(int analysis, const std::vector<double>& velocity,
                          const std::vector<double>& wavelength) {
    FModelRecord& f = *FModelParam;
    f.analysis = analysis;
    f.dispCurvType = 1;
    f.DispCurvInfo = 1;
    f.GlobalRecType = 3;
    f.nDispPointsG = static_cast<int>(velocity.size());
    GrowPointCapacity(f, f.nDispPointsG);
    for (std::size_t i = 0; i < velocity.size(); ++i) {
      f.velocityG[i] = velocity[i];
      f.wavelengthG[i] = wavelength[i];
      f.frequencyG[i] = velocity[i] / wavelength[i];
    }
  }

  /// The Run button, as the user presses it.
  void PressRun() {
    ASSERT_EQ(zv::ui::CallCtrlCallback(exdthd, zv::res::EXDTHD_RUN_FMODEL, zv::ui::kEventCommit), 0);
  }

  /// The theoretical global curve of TheoDispInfo.
  static std::vector<double> TheoVelocities() {
    const FModelRecord& t = *TheoDispInfo;
    return {t.velocityG.begin(), t.velocityG.begin() + t.nDispPointsG};
  }

  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  /// Numbers of column `column` (0-based) of the data rows of a result block (after the header
  /// and the column titles).
  static std::vector<double> Column(const std::string& text, int column) {
    std::vector<double> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      if (++lineNo <= 2 || line.empty()) continue;
      std::istringstream fields(line);
      std::vector<double> numbers;
      double x = 0.0;
      while (fields >> x) numbers.push_back(x);
      if (static_cast<int>(numbers.size()) > column) out.push_back(numbers[static_cast<std::size_t>(column)]);
    }
    return out;
  }

  zv::test::TempDir dir;
  std::filesystem::path previousDir;
  int exdthd = 0;
};

}  // namespace zv::model
