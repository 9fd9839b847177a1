// The program started on the simulated acquisition device, as ZELVORA_DAQ_DRIVER names it.

#include <string>

#include <gtest/gtest.h>

#include "app/device.h"
#include "project/resource/devpanel.h"
#include "project/resource/panel.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"
#include "tests/util/simdaq.h"
#include "tests/util/test_util.h"
#include "tests/util/ui_readback.h"

namespace zv::app {
namespace {

// Each test starts with a reset user interface, the scripted popup handler and no driver loaded.
// Teardown releases the program's memories and unloads the driver, so the next test sees no
// device.
class StartUpOnTheSimulatedDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    // A driver left loaded by an earlier test would otherwise supply its devices here.
    zv::daq::UnloadDriver();
  }
  void TearDown() override {
    ClearAllMemories();
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }
  zv::test::PopupScript popups;
};

TEST_F(StartUpOnTheSimulatedDevice, TheSettingNamesTheLibraryWhichListsItsDeviceAndOpensTheMeasurementPage) {
  // Both settings hold only for this test's scope. The configuration setting is given null, so the
  // simulated library lists its own single device.
  zv::test::ScopedEnv driver(zv::daq::kDriverSetting, zv::test::kSimDaqDriver);
  zv::test::ScopedEnv noFile(zv::test::kSimDaqConfigSetting, nullptr);
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(zv::daq::LoadDriverFromSetting(), 0);  // what the program's first driver call does
  ASSERT_EQ(StartUp(), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, std::string("Acquisition driver: ") + zv::test::kSimDaqDriver + "\n");

  const auto items =
      zv::test::ListItems(project::PanelHandle(project::kSlotDEVPANEL), zv::res::DEVPANEL_DEVICEID);
  // The device list holds exactly one item, labelled with the device name, a colon and its
  // category.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].first, "Sim1: Dynamic Signal Acquisition");
  EXPECT_EQ(DeviceName, "Sim1");
  EXPECT_EQ(DeviceProductType, "Simulated DSA");
  // Starts at -1 so that a failed read cannot pass; page 0 is the measurement page.
  int page = -1;
  zv::ui::GetActiveTabPage(project::PanelHandle(project::kSlotPANEL), zv::res::PANEL_KiroqPANEL, page);
  EXPECT_EQ(page, 0);
}

TEST_F(StartUpOnTheSimulatedDevice, ASimulatedDriverWithoutDevicesOpensTheAnalysisPage) {
  zv::test::TempDir dir;
  // A configuration that lists zero devices, so start-up falls back to the analysis page, page 1,
  // with no device name.
  zv::test::WriteFileBytes(dir / "none.ini", "[driver]\ndevices = 0\n");
  zv::test::ScopedEnv driver(zv::daq::kDriverSetting, zv::test::kSimDaqDriver);
  zv::test::ScopedEnv file(zv::test::kSimDaqConfigSetting, (dir / "none.ini").c_str());
  ASSERT_EQ(zv::daq::LoadDriverFromSetting(), 0);
  ASSERT_EQ(StartUp(), 0);
  EXPECT_TRUE(DeviceName.empty());
  EXPECT_TRUE(
      zv::test::ListItems(project::PanelHandle(project::kSlotDEVPANEL), zv::res::DEVPANEL_DEVICEID).empty());
  int page = -1;
  zv::ui::GetActiveTabPage(project::PanelHandle(project::kSlotPANEL), zv::res::PANEL_KiroqPANEL, page);
  EXPECT_EQ(page, 1);
}

}  // namespace
}  // namespace zv::app
