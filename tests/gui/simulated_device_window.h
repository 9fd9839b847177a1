#pragma once
// A started program on the simulated acquisition device with the Qt front end installed, for
// tests that work the measurement page and the other windows as a user would; popups are
// scripted through `popups`.

#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/runtime.h"
#include "tests/gui/gui_fixture.h"
#include "tests/util/popup_script.h"
#include "tests/util/simdaq.h"
#include "tests/util/test_util.h"

#include <memory>

namespace zv::gui::testing {

class SimulatedDeviceWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    {
      zv::test::ScopedEnv noFile(zv::test::kSimDaqConfigSetting, nullptr);
      ASSERT_EQ(zv::daq::LoadDriver(zv::test::kSimDaqDriver), 0);
    }
    frontEnd = std::make_unique<QtFrontEnd>();
    ASSERT_EQ(zv::app::StartUp(), 0);
  }
  void TearDown() override {
    zv::app::ClearAllMemories();
    frontEnd.reset();
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }

  zv::test::PopupScript popups;
  std::unique_ptr<QtFrontEnd> frontEnd;
};

}  // namespace zv::gui::testing
