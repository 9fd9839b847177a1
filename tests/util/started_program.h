#pragma once
// The program started headless (no window), as a test fixture: the user interface reset, every
// popup scripted through `popups`, no acquisition driver unless BeforeStartUp loads one, then
// the start-up; everything is released after the test.

#include <gtest/gtest.h>

#include "app/startup.h"
#include "platform/daq/driver.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/util/popup_script.h"

namespace zv::test {

class StartedProgram : public ::testing::Test {
 protected:
  /// Runs after the driver was unloaded and before the start-up (e.g. to load a test driver).
  virtual void BeforeStartUp() {}

  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);  // the reset put back the unattended handler
    zv::daq::UnloadDriver();
    BeforeStartUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(zv::app::StartUp(), 0);
  }

  void TearDown() override {
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }

  PopupScript popups;
};

}  // namespace zv::test
