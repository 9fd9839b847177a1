#pragma once
// Test fixture for the engine's run set-up: the modeling records as at start-up, every popup
// scripted, a fresh working directory for the result files, and helpers that fill the
// forward-model record directly (as the panel would) and set a run up on it.

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/run_setup.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "tests/modeling/records/records_fixture.h"
#include "tests/util/popup_script.h"
#include "tests/util/test_util.h"

namespace zv::model {

struct LayerRow {
  double h, vp, vs, rho, nu;
};

class EngineRun : public WithModelRecords {
 protected:
  void SetUp() override {
    WithModelRecords::SetUp();
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    HaltProcessFlag = 0;
    DataCovOption = 0;
    DataUncertaintyFactor = 0.0;
    DepthToWaveLRatio = 0.0;
  }
  void TearDown() override {
    DiscardResultFiles();
    FreeMemoryBlocks();
    std::filesystem::current_path(previousDir);
    WithModelRecords::TearDown();
  }

  /// The layer table of the given model (thickness, Vp, Vs, density, Poisson's ratio).
  void SetLayers(const std::vector<LayerRow>& rows) {
    FModelRecord& f = *FModelParam;
    f.nLayers = static_cast<int>(rows.size());
    GrowLayerCapacity(f, f.nLayers);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      f.layerH[i] = rows[i].h;
      f.layerVp[i] = rows[i].vp;
      f.layerVs[i] = rows[i].vs;
      f.layerRho[i] = rows[i].rho;
      f.layerNu[i] = rows[i].nu;
      f.layerDamping[i] = 0.01;
    }
  }

  /// n layers of thickness h (the last one the half-space), Vs vs, Poisson's ratio nu given.
  void SetUniformLayers(int n, double h, double vs, double nu) {
    SetLayers(std::vector<LayerRow>(static_cast<std::size_t>(n), LayerRow{h, 0.0, vs, 1.8, nu}));
  }

  /// A global representative curve with data (velocity and wavelength per point).
  void SetGlobalCurve(const std::vector<double>& velocity, const std::vector<double>& wavelength) {
    FModelRecord& f = *FModelParam;
    f.dispCurvType = 1;
    f.DispCurvInfo = 1;
    f.nDispPointsG = static_cast<int>(velocity.size());
    GrowPointCapacity(f, f.nDispPointsG);
    for (std::size_t i = 0; i < velocity.size(); ++i) {
      f.velocityG[i] = velocity[i];
      f.wavelengthG[i] = wavelength[i];
      f.frequencyG[i] = wavelength[i] > 0.0 ? velocity[i] / wavelength[i] : 0.0;
    }
  }

  /// Sizes the memory and sets the run up as a run does; TheoDispInfo copies FModelParam.
  int Setup(int runMode, int startProfileMode, const RunSetupInputs& inputs = {"site7", "", ""}) {
    *TheoDispInfo = *FModelParam;
    if (FS_AllocMemoryBlocks() != 0) return -1;
    return FS_SetupRun(runMode, startProfileMode, inputs);
  }

  /// Names of the files in the working directory, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  zv::test::PopupScript popups;
  zv::test::TempDir dir;
  std::filesystem::path previousDir;
};

}  // namespace zv::model
