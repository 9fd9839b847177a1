#pragma once
// Test fixture of the pair analysis: the program started headless without an acquisition
// driver, measurements built directly in the database with chosen geometry and cross power
// spectra, and window A of the analysis page pointed at a pair. Every popup must be scripted
// through `popups`.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/panels/pair_selection.h"
#include "project/database.h"
#include "app/meas_setup_panel.h"
#include "project/resource/hmsetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/util/pair_models.h"
#include "tests/util/popup_script.h"
#include "tests/util/started_program.h"

namespace zv::analysis {

using MeasurementSpec = zv::test::PairMeasurementSpec;

class PairAnalysisProgram : public zv::test::StartedProgram {
 protected:
  int Sasw() const { return zv::project::PanelHandle(zv::project::kSlotSASW); }

  int AddMeasurement(const MeasurementSpec& model) { return zv::test::AddPairMeasurement(model); }
  void SetPureDelay(int key, int a, int b, int m) { zv::test::SetPureDelay(key, a, b, m); }

  /// Makes the measurement current and shows pair (a, b) in window A of the analysis page.
  void ShowPairInWindowA(const std::string& measIDText, int a, int b) {
    zv::app::UpdateMeasSetup("ProjID", measIDText, zv::app::kBothWindows);
    zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPA_REFCHNL, a);
    zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPACHNL, b);
  }
};

}  // namespace zv::analysis
