#pragma once
// Test fixture of the pair analysis: the program started headless without an acquisition
// driver, measurements built directly in the database with chosen geometry and cross power
// spectra, and window A of the analysis page pointed at a pair. Every popup must be scripted
// through `popups`.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/panels/current_pair.h"
#include "app/database.h"
#include "app/meas_setup_panel.h"
#include "app/resource/hmsetup.h"
#include "app/resource/sasw.h"
#include "app/shell_globals.h"
#include "app/startup.h"
#include "platform/analysis/full_time_lines.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"

namespace zv::analysis {

struct MeasurementSpec {
  std::string measID = "pure";
  int channels = 2;
  int lines = 256;
  double dt = 1.0 / 1024.0;       ///< s; the line step is 1 / (2 L dt)
  std::vector<double> receivers;  ///< one per channel
  double source = 0.0;
};

class PairAnalysisProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::app::StartUp(), 0);
    SetPairLookup(&WindowPairFromControls);
  }

  void TearDown() override {
    SetPairLookup(nullptr);
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
  }

  int Sasw() const { return zv::app::PanelHandle(zv::app::kSlotSASW); }

  /// Appends a measurement of project "ProjID" with zero spectra; returns its key.
  int AddMeasurement(const MeasurementSpec& spec) {
    using namespace zv::app;
    const int key = InsertNewIDInfo("ProjID", spec.measID, 0);
    auto hw = std::make_unique<HWSetup>();
    hw->key = key;
    hw->nChannels = spec.channels;
    hw->nLines = spec.lines;
    hw->deltaT = spec.dt;
    hw->deltaF = 1.0 / (2.0 * spec.lines * spec.dt);
    hw->freqSpan = spec.lines * hw->deltaF;
    hw->timeLength = (2.0 * spec.lines - 1.0) * spec.dt;
    hw->coupling.assign(static_cast<std::size_t>(spec.channels), 0);
    hw->groundFloat.assign(static_cast<std::size_t>(spec.channels), 0);
    hw->inputRange.assign(static_cast<std::size_t>(spec.channels), 10.0);
    auto ms = std::make_unique<MeasSetup>();
    ms->key = key;
    ms->recLoc = spec.receivers;
    ms->recLoc.resize(static_cast<std::size_t>(spec.channels), 0.0);
    ms->sourceLoc = spec.source;
    ms->unitFactor = 1.0;
    auto raw = std::make_unique<RawData>();
    raw->key = key;
    const std::size_t size = static_cast<std::size_t>(spec.channels) * 2 *
                             static_cast<std::size_t>(zv::dsp::FullTimeLines(spec.lines));
    for (std::vector<double>* a : {&raw->TimeData, &raw->LinSpecRe, &raw->LinSpecIm, &raw->AutoPower,
                                   &raw->CrossPowerRe, &raw->CrossPowerIm})
      a->assign(size, 0.0);
    zv::lists::ListInsertItem(DataBase->HWSetupList, std::move(hw), zv::lists::kEndOfList);
    zv::lists::ListInsertItem(DataBase->MeasList, std::move(ms), zv::lists::kEndOfList);
    zv::lists::ListInsertItem(DataBase->RawDataList, std::move(raw), zv::lists::kEndOfList);
    return key;
  }

  /// Cross powers of a pure delay of m samples from channel a to channel b: G_a = 1 and
  /// G_b(i) = exp(-j 2 pi i m / N) on all N = 2L bins.
  void SetPureDelay(int key, int a, int b, int m) {
    zv::app::RawData* raw = nullptr;
    zv::app::HWSetup* hw = nullptr;
    zv::app::FindFirstByKey(zv::app::DataBase->RawDataList.get(), key, raw);
    zv::app::FindFirstByKey(zv::app::DataBase->HWSetupList.get(), key, hw);
    const std::size_t stride = 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(hw->nLines));
    const int n = 2 * hw->nLines;
    for (int i = 0; i < n; ++i) {
      const std::size_t ia = static_cast<std::size_t>(a) * stride + static_cast<std::size_t>(i);
      const std::size_t ib = static_cast<std::size_t>(b) * stride + static_cast<std::size_t>(i);
      raw->CrossPowerRe[ia] = 1.0;
      raw->CrossPowerIm[ia] = 0.0;
      const double angle = -2.0 * M_PI * static_cast<double>(i) * m / n;
      raw->CrossPowerRe[ib] = std::cos(angle);
      raw->CrossPowerIm[ib] = std::sin(angle);
    }
  }

  /// Makes the measurement current and shows pair (a, b) in window A of the analysis page.
  void ShowPairInWindowA(const std::string& measIDText, int a, int b) {
    zv::app::UpdateMeasSetup("ProjID", measIDText, zv::app::kBothWindows);
    zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPA_REFCHNL, a);
    zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPACHNL, b);
  }

  // The pair of a window of the analysis page, read from its selection controls.
  static int WindowPairFromControls(int window, PairSelection& pair) {
    using namespace zv::res;
    const int sasw = zv::app::PanelHandle(zv::app::kSlotSASW);
    zv::ui::GetCtrlVal(zv::app::PanelHandle(zv::app::kSlotHMSETUP), HMSETUP_PROJID, pair.projID);
    if (window != SASW_DISPLAY_A && window != SASW_DISPLAY_B) {
      int trace = 0;
      zv::ui::GetCtrlVal(sasw, SASW_TRACE_ONOFF, trace);
      window = trace == 1 ? SASW_DISPLAY_B : SASW_DISPLAY_A;
    }
    const bool a = window == SASW_DISPLAY_A;
    int index = -1;
    zv::ui::GetCtrlIndex(sasw, a ? SASW_DISPAID : SASW_DISPBID, index);
    if (index < 0) return -1;
    zv::ui::GetLabelFromIndex(sasw, a ? SASW_DISPAID : SASW_DISPBID, index, pair.measID);
    zv::ui::GetCtrlVal(sasw, a ? SASW_DISPA_REFCHNL : SASW_DISPB_REFCHNL, pair.chA);
    zv::ui::GetCtrlVal(sasw, a ? SASW_DISPACHNL : SASW_DISPBCHNL, pair.chB);
    pair.window = window;
    zv::app::ProjID = pair.projID;
    zv::app::measID = pair.measID;
    return 0;
  }

  zv::test::PopupScript popups;
};

}  // namespace zv::analysis
