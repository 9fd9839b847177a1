#pragma once
// Test fixtures of the application shell: a database without panels, or the program started
// headless (no window) without an acquisition driver or with the fake driver listing the
// devices a test gives; everything is released after the test. Every popup must be scripted
// through `popups`.

#include <gtest/gtest.h>

#include <string>

#include "project/database.h"
#include "app/device.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "project/work_arrays.h"
#include "platform/daq/driver.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/fakes/fake_daq.h"
#include "tests/util/popup_script.h"
#include "tests/util/started_program.h"

namespace zv::app {

/// The database with its eight empty lists, the work arrays at their start-up length and four
/// channels for new measurements; no panels and no device list, so the hardware defaults come
/// from the device globals (the no-device values unless a test sets others).
class ShellDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);  // the reset put back the unattended handler
    project::ProgramTitle = project::kProgramTitleText;
    project::CreateDataBase();
    project::WorkArrayLength = 1024;
    project::DefaultFreqLines = 512;
    project::AllocateWorkArrays();
    project::AcqConfig = std::make_unique<project::AcqConfigRecord>();
    project::AcqConfig->nChannels = 4;
  }

  void TearDown() override {
    project::MeasInfo_ListDispose();
    project::FreeWorkArrays();
    project::AcqConfig.reset();
    DeviceCategory = 0;
    DeviceMaxRate = 102400.0;
    DeviceRanges.fill(0.0);
  }

  zv::test::PopupScript popups;
};

class StartedShell : public zv::test::StartedProgram {
 protected:
  /// The fake driver's device settings; empty: no driver at all.
  virtual std::string Devices() const { return {}; }

  void BeforeStartUp() override {
    const std::string devices = Devices();
    if (devices.empty()) return;
    ASSERT_EQ(zv::daq::LoadDriver(zv::test::kFakeDaqDriver), 0) << zv::daq::DriverLoadError();
    ASSERT_EQ(zv::daq::ConfigureDriver(devices), 0);
  }
};

/// Two devices: a dynamic-signal device with four channels and an E series device with sixteen
/// single-ended inputs (eight differential channels).
inline constexpr const char* kTwoDevices = R"(
[Dev1]
category = 14649
productType = PCI-4462
aiCount = 4
maxRate = 204800
minRate = 1000
voltageRanges = -0.316 0.316, -1 1, -3.16 3.16, -10 10
couplings = 3
[Dev2]
category = 14642
productType = PCI-6251
aiCount = 16
maxRate = 1.25e6
minRate = 0.1
voltageRanges = -0.1 0.1, -10 10
couplings = 2
)";

}  // namespace zv::app
