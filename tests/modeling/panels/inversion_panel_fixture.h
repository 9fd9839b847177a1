/*
 * Sets up an inversion window ready to run: SetUp computes the observed curve by running the 2-D
 * forward kernel on kWindowSite, discards those result files, then replaces the model with a 250
 * m/s start over that curve and points the project path at site7.da in the test folder. Tests
 * press commands afterwards and read lists through Items, comparing them with labels built by
 * Candidates.
 */
#pragma once
// Test fixture of the inversion window: the forward-run fixture with a 2-D global curve observed
// on a three-layer site (computed by the engine's 2-D kernel), shown on the forward-modeling
// panel with a start of 250 m/s in every layer, and helpers that read the model-source lists.

#include <cmath>
#include <string>
#include <vector>

#include "project/resource/inversion.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_setup.h"
#include "modeling/panels/fmodel_panel.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/modeling/panels/forward_run_fixture.h"

namespace zv::model {

// Vs rises through 150, 250 and 400 down the three layers.
inline const std::vector<ModelLayer> kWindowSite = {
    {2.3, 0, 150, 1.8, 0.3333, 0.01}, {4.7, 0, 250, 1.8, 0.3333, 0.01}, {5.0, 0, 400, 1.8, 0.3333, 0.01}};

class InversionPanelTest : public ForwardRunTest {
 protected:
  void SetUp() override {
    ResetInversionState();
    ForwardRunTest::SetUp();
    // Stops on a fatal failure in the base fixture so no panel work runs on a broken setup.
    if (HasFatalFailure()) return;
    inversion = zv::project::PanelHandle(zv::project::kSlotINVERSION);
    fmodeling = zv::project::PanelHandle(zv::project::kSlotFMODELING);
    for (int i = 0; i < 30; ++i) wavelengths.push_back(1.1 * std::pow(36.0, i / 29.0));
    SetModel(kWindowSite);
    SetObserved(2, std::vector<double>(wavelengths.size(), 200.0), wavelengths);
    *TheoDispInfo = *FModelParam;
    ASSERT_EQ(FS_AllocMemoryBlocks(), 0);
    ASSERT_EQ(FS_SetupRun(2, 0, {"site7", "", ""}), 0);
    std::vector<double> v(wavelengths.size() + 1, 0.0), a(v);
    ASSERT_EQ(FS_rWave3D(v.data(), a.data()), 0);
    DiscardResultFiles();
    observed.assign(v.begin() + 1, v.end());
    std::vector<ModelLayer> start = kWindowSite;
    for (ModelLayer& l : start) l.vs = 250.0;
    SetModel(start);
    SetObserved(2, observed, wavelengths);
    SetFModelParam();
    // The path makes saves and result files land as site7 files in the test folder.
    zv::project::CurrentProjectPath = (dir / "site7.da").string();
  }
  void TearDown() override {
    ForwardRunTest::TearDown();
    ResetInversionState();
    // The ratio is zeroed so a value left by one test cannot reach the next.
    DepthToWaveLRatio = 0.0;
  }

  std::vector<std::string> Items(int panel, int control) const {
    int n = 0;
    zv::ui::GetNumListItems(panel, control, n);
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i) {
      std::string label;
      zv::ui::GetLabelFromIndex(panel, control, i, label);
      labels.push_back(label);
    }
    return labels;
  }

  // For example, Candidates(2, true) gives {"Given Model P.", "SMP 1", "SMP 2"}.
  static std::vector<std::string> Candidates(int n, bool withGiven = false) {
    std::vector<std::string> labels;
    if (withGiven) labels.push_back("Given Model P.");
    for (int k = 1; k <= n; ++k) labels.push_back("SMP " + std::to_string(k));
    return labels;
  }

  int inversion = 0;
  int fmodeling = 0;
  std::vector<double> wavelengths;
  std::vector<double> observed;
};

}  // namespace zv::model
