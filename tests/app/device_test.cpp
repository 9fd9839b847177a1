/*
 * Tests device start-up: reading a device name from a list entry, the entry text each category
 * code gives, and how a started shell fills the device panel and the first hardware set-up from a
 * device description. Each fixture overrides Devices() to hand StartedShell its description before
 * start-up. The tests then read back the globals DeviceName, DeviceCount and DeviceCategory, the
 * DEVPANEL list and the first HWSetup record. Choosing a device is simulated by posting a list
 * index and an OK click and then processing events, so the panel callback has run before any
 * check.
 */
#include "app/device.h"

#include <gtest/gtest.h>

#include <string>

#include "project/database.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "platform/ui/events.h"
#include "tests/app/shell_fixture.h"

namespace zv::app {
namespace {

// The name is the text before the colon, kept whole for multi-character suffixes such as Dev10 or
// cDAQ1Mod3. An entry without a colon is all name.
TEST(DeviceEntries, NameTheWholeDeviceBeforeTheColon) {
  struct Case {
    const char* entry;
    const char* name;
  };
  for (const Case& c :
       {Case{"Dev1: Dynamic Signal Acquisition", "Dev1"}, Case{"Dev10: E Series DAQ", "Dev10"},
        Case{"cDAQ1Mod3: USB DAQ", "cDAQ1Mod3"}, Case{"Dev2", "Dev2"}}) {
    EXPECT_EQ(DeviceNameFromEntry(c.entry), c.name);
  }
}

// Codes outside the table fall back to "Unknown category", still joined to the device name with ":
// ".
TEST(DeviceEntries, GiveTheCategoryTextOfTheTable) {
  struct Case {
    int category;
    const char* entry;
  };
  for (const Case& c : {Case{14649, "Dev1: Dynamic Signal Acquisition"}, Case{14642, "Dev1: E Series DAQ"},
                        Case{14643, "Dev1: M Series DAQ"}, Case{14662, "Dev1: B Series DAQ"},
                        Case{14645, "Dev1: SC Series DAQ"}, Case{14644, "Dev1: S Series DAQ"},
                        Case{14646, "Dev1: USB DAQ"}, Case{14658, "Dev1: CompactDAQ chassis"},
                        Case{14660, "Dev1: SCXI modules"}, Case{12345, "Dev1: Unknown category"}}) {
    EXPECT_EQ(DeviceEntryText("Dev1", c.category), c.entry);
  }
  // An empty string counts as zero names, and each comma-separated name counts once.
  EXPECT_EQ(CountListedNames(""), 0);
  EXPECT_EQ(CountListedNames("Dev1, Dev2"), 2);
}

class StartUpWithTwoDevices : public StartedShell {
 protected:
  // kTwoDevices is the description start-up reads. The tests below expect Dev1 as a dynamic-signal
  // device and Dev2 as an E series device from it.
  std::string Devices() const override { return kTwoDevices; }

  const project::HWSetup& FirstHWSetup() const {
    // Reads item 1 of the hardware set-up list, the record that start-up and a device choice
    // initialise.
    return *zv::lists::ListGetItem(project::DataBase->HWSetupList, 1);
  }

  // The user picks entry `index` of DEVICEID and presses OK.
  void ChooseDevice(int index) {
    // Both posts must be accepted before events are processed. ProcessSystemEvents then runs the
    // callback that applies the choice, so checks after ChooseDevice see its effect.
    const int devpanel = project::PanelHandle(project::kSlotDEVPANEL);
    ASSERT_EQ(zv::ui::PostUserIndex(devpanel, zv::res::DEVPANEL_DEVICEID, index), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserClick(devpanel, zv::res::DEVPANEL_COMMANDBUTTON), zv::ui::kOk);
    zv::ui::ProcessSystemEvents();
  }

  int DevPanelVisible() const {
    // -1 shows that the read did not set the value. A visible panel reads 1 and a hidden one reads
    // 0.
    int visible = -1;
    zv::ui::GetPanelAttribute(project::PanelHandle(project::kSlotDEVPANEL), zv::ui::Attr::Visible, visible);
    return visible;
  }
};

// With two devices the choice panel stays up, while start-up has already applied the first entry.
TEST_F(StartUpWithTwoDevices, ListsBothDevicesShowsTheChoiceAndGoesOnWithTheFirst) {
  const int devpanel = project::PanelHandle(project::kSlotDEVPANEL);
  int count = 0;
  zv::ui::GetNumListItems(devpanel, zv::res::DEVPANEL_DEVICEID, count);
  ASSERT_EQ(count, 2);
  std::string label;
  std::string value;
  // Both the label at index 0 and the value at index 1 hold the full entry text.
  zv::ui::GetLabelFromIndex(devpanel, zv::res::DEVPANEL_DEVICEID, 0, label);
  zv::ui::GetValueFromIndex(devpanel, zv::res::DEVPANEL_DEVICEID, 1, value);
  EXPECT_EQ(label, "Dev1: Dynamic Signal Acquisition");
  EXPECT_EQ(value, "Dev2: E Series DAQ");
  EXPECT_EQ(DevPanelVisible(), 1);
  EXPECT_EQ(DeviceCount, 2);
  EXPECT_EQ(DeviceName, "Dev1");
  EXPECT_EQ(DeviceProductType, "PCI-4462");
  int page = -1;
  zv::ui::GetActiveTabPage(project::PanelHandle(project::kSlotPANEL), zv::res::PANEL_KiroqPANEL, page);
  EXPECT_EQ(page, 0);

  // Dynamic-signal defaults: AC, floating, the largest range, half the maximum rate as span.
  const project::HWSetup& hw = FirstHWSetup();
  EXPECT_EQ(hw.nChannels, 4);
  EXPECT_DOUBLE_EQ(hw.freqSpan, 102400.0);
  // deltaT is the reciprocal of twice the span: 1 / (2 x 102400) s.
  EXPECT_DOUBLE_EQ(hw.deltaT, 0.5 / 102400.0);
  // The time length spans 1023 steps of deltaT, not 1024.
  EXPECT_DOUBLE_EQ(hw.timeLength, 1023 * 0.5 / 102400.0);
  EXPECT_DOUBLE_EQ(hw.deltaF, 200.0);
  EXPECT_EQ(hw.coupling, (std::vector<int>(4, 0)));
  EXPECT_EQ(hw.groundFloat, (std::vector<int>(4, 1)));
  EXPECT_EQ(hw.inputRange, (std::vector<double>(4, 10.0)));
  int ranges = 0;
  zv::ui::GetNumListItems(project::PanelHandle(project::kSlotHWSETUP), zv::res::HWSETUP_INPUTRANGE, ranges);
  // This device offers four input ranges. The E series device in the next test offers two.
  EXPECT_EQ(ranges, 4);
}

TEST_F(StartUpWithTwoDevices, ChoosingTheSecondDeviceReinitialisesTheCurrentSetUp) {
  ChooseDevice(1);
  EXPECT_EQ(DeviceName, "Dev2");
  EXPECT_EQ(DevPanelVisible(), 0);
  // E series defaults: DC, grounded, the rate shared by the channels.
  const project::HWSetup& hw = FirstHWSetup();
  EXPECT_EQ(hw.coupling, (std::vector<int>(4, 1)));
  EXPECT_EQ(hw.groundFloat, (std::vector<int>(4, 0)));
  // The maximum rate is shared by four channels: 1.25e6 x 0.5 / 4 = 156250 Hz.
  EXPECT_DOUBLE_EQ(hw.freqSpan, 1.25e6 * 0.5 / 4);
  EXPECT_EQ(hw.inputRange, (std::vector<double>(4, 10.0)));
  int ranges = 0;
  zv::ui::GetNumListItems(project::PanelHandle(project::kSlotHWSETUP), zv::res::HWSETUP_INPUTRANGE, ranges);
  EXPECT_EQ(ranges, 2);
}

TEST_F(StartUpWithTwoDevices, ChoosingADeviceForUnregisteredIDsOnlySetsTheDevice) {
  // Here the measurement ID is one the project does not register. The choice then changes only
  // DeviceName, and the first set-up keeps the dynamic-signal defaults of AC coupling and a 102400
  // Hz span.
  zv::ui::SetCtrlVal(project::PanelHandle(project::kSlotHMSETUP), zv::res::HMSETUP_MEASID, "not registered");
  ChooseDevice(1);
  EXPECT_EQ(DeviceName, "Dev2");
  EXPECT_EQ(DevPanelVisible(), 0);
  EXPECT_EQ(FirstHWSetup().coupling, (std::vector<int>(4, 0)));
  EXPECT_DOUBLE_EQ(FirstHWSetup().freqSpan, 102400.0);
}

class StartUpWithOneLongNamedDevice : public StartedShell {
 protected:
  std::string Devices() const override {
    // A single device with 16 inputs, a 250000 maximum rate and one voltage range from -10 to 10.
    return "[Dev10]\ncategory = 14643\naiCount = 16\nmaxRate = 250000\nvoltageRanges = -10 10\n";
  }
};

TEST_F(StartUpWithOneLongNamedDevice, UsesTheDeviceUnderItsWholeNameWithoutAsking) {
  int visible = -1;
  zv::ui::GetPanelAttribute(project::PanelHandle(project::kSlotDEVPANEL), zv::ui::Attr::Visible, visible);
  // With only one device the choice panel is not shown.
  EXPECT_EQ(visible, 0);
  EXPECT_EQ(DeviceName, "Dev10");
  EXPECT_EQ(DeviceCategory, 14643);
  // Sixteen inputs used differentially in pairs.
  EXPECT_EQ(DeviceChannelCount, 8);
  const project::HWSetup& hw = *zv::lists::ListGetItem(project::DataBase->HWSetupList, 1);
  EXPECT_EQ(hw.nChannels, 8);
  // Eight differential channels share the rate: 250000 x 0.5 / 8 = 15625 Hz.
  EXPECT_DOUBLE_EQ(hw.freqSpan, 250000.0 * 0.5 / 8);
}

}  // namespace
}  // namespace zv::app
