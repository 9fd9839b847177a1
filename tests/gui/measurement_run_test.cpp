// A measurement run on the simulated device with the window: the measurement page afterwards,
// saved as a picture (measurement_run_page.png in the build folder).

#include "project/database.h"
#include "app/display_controls.h"
#include "app/display_windows.h"
#include "project/resource/devpanel.h"
#include "project/resource/hwsetup.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/gui/simulated_device_window.h"
#include "tests/util/popup_script.h"
#include "tests/util/simdaq.h"
#include "tests/util/test_util.h"

#include <QImage>

#include <string>

namespace zv::gui::testing {
namespace {

using namespace zv::app;
using namespace zv::res;

class MeasurementRunPage : public SimulatedDeviceWindow {
 protected:
  // A posted user action, then the events it queued.
  static void Post(int result, int line = __builtin_LINE()) {
    // ASSERT inside a helper leaves only Post, so the test goes on after a failed post; the
    // default argument records the caller's source line for the message.
    ASSERT_EQ(result, zv::ui::kOk) << "line " << line;
    // Events the posted action queued run at once, so the next post sees their effect.
    zv::ui::ProcessSystemEvents();
  }
};

TEST_F(MeasurementRunPage, TheMeasurementPageAfterASimulatedRunShowsTheRecordAndTheAverages) {
  const int hw = project::PanelHandle(project::kSlotHWSETUP);
  const int ms = project::PanelHandle(project::kSlotMEASSETUP);
  const int meas = project::PanelHandle(project::kSlotMEASPANEL);
  const int dev = project::PanelHandle(project::kSlotDEVPANEL);
  Post(zv::ui::PostUserIndex(dev, DEVPANEL_DEVICEID, 0));
  Post(zv::ui::PostUserClick(dev, DEVPANEL_COMMANDBUTTON));
  int bar = 0;
  // Menu posts take the menu-bar handle, not a panel, so the bar is looked up from the main panel
  // first.
  zv::ui::GetPanelMenuBar(project::PanelHandle(project::kSlotPANEL), bar);
  Post(zv::ui::PostUserMenu(bar, MAINMENU_MEASUREMENT_HWSETUP));
  // A second pass handles events that the first pass queued in turn.
  zv::ui::ProcessSystemEvents();
  // All hardware values are posted before the configure click, so they are already in the panel
  // when the click's handler runs.
  Post(zv::ui::PostUserIndex(hw, HWSETUP_FREQLINES, 1));
  Post(zv::ui::PostUserValue(hw, HWSETUP_FREQSPAN, 200.0));
  Post(zv::ui::PostUserValue(hw, HWSETUP_NCHANNELS5, 0));
  Post(zv::ui::PostUserValue(hw, HWSETUP_TRIGGERLEVEL, 20.0));
  Post(zv::ui::PostUserValue(hw, HWSETUP_INPUTRANGE, 10.0));
  Post(zv::ui::PostUserClick(hw, HWSETUP_COFIG_SETUP));
  // The same pattern applies to the measurement set-up: the value first, then the button that acts
  // on it.
  Post(zv::ui::PostUserValue(ms, MEASSETUP_EVENSPACING, 2.0));
  Post(zv::ui::PostUserClick(ms, MEASSETUP_SINGLECHNLLOCUPDATE));
  zv::ui::ProcessSystemEvents();
  Post(zv::ui::PostUserValue(meas, MEASPANEL_DISPBTYPE, 6));  // cross power phase of channels 1 and 2
  Post(zv::ui::PostUserValue(meas, MEASPANEL_DISPBCHNL, 1));
  zv::ui::ProcessSystemEvents();
  // The run starts only after both display selections on the measurement panel are in place.
  Post(zv::ui::PostUserClick(meas, MEASPANEL_SASWSTART));
  zv::ui::ProcessSystemEvents();

  std::string count;
  zv::ui::GetCtrlVal(meas, MEASPANEL_DISPA_AVGCOUNT, count);
  EXPECT_EQ(count, "Averages: 5");
  // The panel is displayed and flushed so that the main window shows the measurement page when it
  // is grabbed at a fixed 1400x900.
  zv::ui::DisplayPanel(meas);
  frontEnd->Flush();
  PanelWindow* window = frontEnd->Window(project::PanelHandle(project::kSlotPANEL));
  ASSERT_NE(window, nullptr);
  window->resize(1400, 900);
  QApplication::processEvents();
  const QString path = QString::fromStdString((zv::test::BinaryDir() / "measurement_run_page.png").string());
  EXPECT_TRUE(window->grab().save(path)) << path.toStdString();
  // Each of the two graphs must hold at least one plot after the run.
  for (int graph : {MEASPANEL_DISPLAY_A, MEASPANEL_DISPLAY_B}) {
    const zv::ui::GraphModel& g = zv::ui::InspectCtrl(meas, graph)->graph;
    EXPECT_FALSE(g.plots.empty()) << graph;
  }
}

}  // namespace
}  // namespace zv::gui::testing
