#pragma once
// Test fixture of the pair analysis: the program started headless without an acquisition
// driver, measurements built directly in the database with chosen geometry and cross power
// spectra, and window A of the analysis page pointed at a pair. Every popup must be scripted
// through `popups`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/panels/pair_selection.h"
#include "app/database.h"
#include "app/meas_setup_panel.h"
#include "app/resource/hmsetup.h"
#include "app/resource/sasw.h"
#include "app/shell_globals.h"
#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/util/pair_models.h"
#include "tests/util/popup_script.h"

namespace zv::analysis {

using MeasurementSpec = zv::test::PairMeasurementSpec;

class PairAnalysisProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::app::StartUp(), 0);
  }

  void TearDown() override {
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
  }

  int Sasw() const { return zv::app::PanelHandle(zv::app::kSlotSASW); }

  int AddMeasurement(const MeasurementSpec& spec) { return zv::test::AddPairMeasurement(spec); }
  void SetPureDelay(int key, int a, int b, int m) { zv::test::SetPureDelay(key, a, b, m); }

  /// Makes the measurement current and shows pair (a, b) in window A of the analysis page.
  void ShowPairInWindowA(const std::string& measIDText, int a, int b) {
    zv::app::UpdateMeasSetup("ProjID", measIDText, zv::app::kBothWindows);
    zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPA_REFCHNL, a);
    zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPACHNL, b);
  }

  zv::test::PopupScript popups;
};

}  // namespace zv::analysis
