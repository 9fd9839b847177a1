#pragma once
// Projects measured on the simulated acquisition device through the program's own callbacks,
// for the end-to-end checks of the pair analysis and the representative curves. A project is
// measured once and saved; tests open the saved file. Each measurement gets its receivers (the
// device's site and the measurement set-up alike), the set-up of 1,024 lines over 200 Hz with
// five averages, and phase masks entered with the mask editor of the analysis page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/database.h"
#include "app/display_windows.h"
#include "app/meas_setup_panel.h"
#include "project/resource/devpanel.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/panel.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "fileio/project_commands.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"
#include "tests/util/simdaq.h"
#include "tests/util/test_util.h"

namespace zv::test {

struct SimMask {
  double fi = 0.0;
  double ff = 0.0;  ///< cut to the end of the plotted phase
  int jumps = 0;
};

struct SimPair {
  int chA = 0;
  int chB = 1;
};

struct SimMeasurement {
  std::string id;                 ///< of an added measurement; the first one keeps the start-up ID
  std::vector<double> receivers;  ///< one per channel, source at 0
  std::vector<SimPair> maskedPairs;
  std::vector<SimMask> masks;  ///< entered for every masked pair
};

namespace sim_detail {

// A front end without a window and without anyone to wait for.
class SilentFrontEnd : public zv::ui::FrontEnd {
 public:
  void DeliverPendingInput() override {}
  bool WaitForInput() override { return false; }
  int PrintPanel(int, const std::string&, int, int, bool) override { return zv::ui::kErrNotSupported; }
  int PrintCtrl(int, int, const std::string&, int, bool) override { return zv::ui::kErrNotSupported; }
};

inline int Panel(int slot) {
  return zv::project::PanelHandle(slot);
}
inline void Click(int slot, int control) {
  ASSERT_EQ(zv::ui::PostUserClick(Panel(slot), control), zv::ui::kOk) << control;
  zv::ui::ProcessSystemEvents();
}
template <class T>
void Type(int slot, int control, T value) {
  ASSERT_EQ(zv::ui::PostUserValue(Panel(slot), control, value), zv::ui::kOk) << control;
  zv::ui::ProcessSystemEvents();
}
inline void Pick(int slot, int control, int index) {
  ASSERT_EQ(zv::ui::PostUserIndex(Panel(slot), control, index), zv::ui::kOk) << control;
  zv::ui::ProcessSystemEvents();
}
inline void Menu(int item) {
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(Panel(zv::project::kSlotPANEL), bar), zv::ui::kOk);
  ASSERT_EQ(zv::ui::PostUserMenu(bar, item), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
}

inline std::string ReceiverSettings(const std::string& site, const std::vector<double>& receivers) {
  std::string text = "[site]\n" + site + "receivers =";
  for (double x : receivers) text += " " + std::to_string(x);
  return text + "\n";
}

// One measurement: added to the project when `add`, set up, measured and masked.
inline void Measure(SimMeasurement& m, const std::string& site, bool add, PopupScript& popups) {
  using namespace zv::res;
  using namespace zv::app;
  ASSERT_EQ(zv::daq::ConfigureDriver(ReceiverSettings(site, m.receivers)), 0);
  if (add) {
    popups.ExpectPrompt(m.id);
    Click(project::kSlotHMSETUP, HMSETUP_MEASADD);
  }
  if (add)
    ASSERT_EQ(project::measID, m.id);
  else
    m.id = project::measID;
  const int channels = static_cast<int>(m.receivers.size());
  Menu(MAINMENU_MEASUREMENT_HWSETUP);
  Type(project::kSlotHWSETUP, HWSETUP_NCHANNELS1, channels);
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 1);
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 200.0);
  Type(project::kSlotHWSETUP, HWSETUP_NCHANNELS5, 0);
  Type(project::kSlotHWSETUP, HWSETUP_TRIGGERDELAY, 10.0);
  Type(project::kSlotHWSETUP, HWSETUP_TRIGGERLEVEL, 20.0);
  Type(project::kSlotHWSETUP, HWSETUP_NAVERAGE, 5);
  Type(project::kSlotHWSETUP, HWSETUP_INPUTRANGE, 10.0);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  Menu(MAINMENU_MEASUREMENT_MEASSETUP);
  Type(project::kSlotMEASSETUP, MEASSETUP_RSPACING, 0);
  Type(project::kSlotMEASSETUP, MEASSETUP_SRCLOC, 0.0);
  for (int c = 0; c < channels; ++c) {
    Type(project::kSlotMEASSETUP, MEASSETUP_NCHANNELS3, c);
    Type(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC, m.receivers[static_cast<std::size_t>(c)]);
  }
  project::KeyRecords records;
  ASSERT_GT(project::GetInfoFromKey(project::GetKeyFromID(project::ProjID, project::measID), project::ProjID,
                                    project::measID, records),
            -1);
  ASSERT_EQ(records.meas->recLoc, m.receivers);
  ASSERT_EQ(records.hw->nChannels, channels);

  Click(project::kSlotMEASPANEL, MEASPANEL_SASWSTART);
  std::string averages;
  zv::ui::GetCtrlVal(Panel(project::kSlotMEASPANEL), MEASPANEL_DISPA_AVGCOUNT, averages);
  ASSERT_EQ(averages, "Averages: 5");

  // The masks, entered as the user does: the pair's phase in window A, the fields, New.
  const int sasw = Panel(project::kSlotSASW);
  for (const SimPair& pair : m.maskedPairs) {
    UpdateMeasSetup(project::ProjID, m.id, kBothWindows);
    zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 0);
    zv::ui::SetCtrlVal(sasw, SASW_DISPA_REFCHNL, pair.chA);
    zv::ui::SetCtrlVal(sasw, SASW_DISPACHNL, pair.chB);
    zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, 3);
    ASSERT_EQ(DoPlotting(1), 0);
    for (const SimMask& mask : m.masks) {
      zv::ui::SetCtrlVal(sasw, SASW_MASKING_FREQINIT, mask.fi);
      zv::ui::SetCtrlVal(sasw, SASW_MASKING_FREQFINAL, mask.ff);
      zv::ui::SetCtrlVal(sasw, SASW_MASKING_JUMPNO, mask.jumps);
      Click(project::kSlotSASW, SASW_MASKINGNEW);
    }
  }
}

}  // namespace sim_detail

/// Measures `measurements` on the simulated device with the [site] keys `site` (lines ending in
/// a newline, e.g. "noise = 0\n") and saves the project to `path`. The first measurement is
/// the start-up one (its ID is written back); the others are added through MEASADD.
inline void MeasureSimulatedProject(const std::string& path, std::vector<SimMeasurement>& measurements,
                                    const std::string& site) {
  using namespace zv::res;
  zv::ui::ResetUserInterface();
  PopupScript popups;
  sim_detail::SilentFrontEnd frontEnd;
  zv::daq::UnloadDriver();
  {
    ScopedEnv noFile(kSimDaqConfigSetting, nullptr);
    ASSERT_EQ(zv::daq::LoadDriver(kSimDaqDriver), 0) << zv::daq::DriverLoadError();
  }
  ASSERT_EQ(zv::daq::ConfigureDriver(sim_detail::ReceiverSettings(site, measurements.front().receivers)), 0);
  ASSERT_EQ(zv::app::StartUp(), 0);
  zv::ui::SetFrontEnd(&frontEnd);
  sim_detail::Pick(zv::project::kSlotDEVPANEL, DEVPANEL_DEVICEID, 0);
  sim_detail::Click(zv::project::kSlotDEVPANEL, DEVPANEL_COMMANDBUTTON);
  bool first = true;
  for (SimMeasurement& m : measurements) {
    sim_detail::Measure(m, site, !first, popups);
    first = false;
    if (::testing::Test::HasFatalFailure()) break;
  }
  zv::project::CurrentProjectPath = path;
  EXPECT_EQ(zv::fileio::SaveRawData(), 0);
  zv::ui::SetFrontEnd(nullptr);
  zv::app::ClearAllMemories();
  zv::ui::ResetUserInterface();
  zv::daq::UnloadDriver();
}

}  // namespace zv::test
