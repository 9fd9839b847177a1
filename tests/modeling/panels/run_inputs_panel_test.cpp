/*
 * Tests ReadRunSetupInputs against the HMSETUP and INVERSION panels. The fixture starts each test
 * from a reset user interface, with the program callbacks and resources registered and an all-zero
 * panel handle table. A test either loads the two panels into their slots and reads their texts,
 * or leaves them unloaded.
 */
#include "modeling/panels/run_inputs_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/callbacks.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "platform/ui/runtime.h"

namespace zv::model {
namespace {

class RunInputsPanels : public testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    ASSERT_EQ(zv::app::RegisterProgramCallbacks(), 0);
    ASSERT_EQ(zv::res::RegisterResource(), zv::ui::kOk);
    // Each test gets a fresh table, where zero marks a slot whose panel is not loaded.
    zv::project::PanelHandles = std::make_unique<zv::project::PanelHandleTable>();
    zv::project::PanelHandles->fill(0);
  }
  void TearDown() override {
    zv::project::PanelHandles.reset();
    zv::ui::ResetUserInterface();
  }
};

TEST_F(RunInputsPanels, TheProjectIdAndTheConstrainedLayersComeFromTheirControls) {
  auto& slots = *zv::project::PanelHandles;
  slots[zv::project::kSlotHMSETUP] = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::HMSETUP);
  slots[zv::project::kSlotINVERSION] = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::INVERSION);
  zv::ui::SetCtrlVal(slots[zv::project::kSlotHMSETUP], zv::res::HMSETUP_PROJID, std::string("site7"));
  zv::ui::SetCtrlVal(slots[zv::project::kSlotINVERSION], zv::res::INVERSION_CONST_MP_VS, std::string("2, 3"));
  zv::ui::SetCtrlVal(slots[zv::project::kSlotINVERSION], zv::res::INVERSION_CONST_MP_H, std::string("1"));
  // Set beforehand to show that the read overwrites ProjID with the panel's project id.
  zv::project::ProjID = "before";
  const RunSetupInputs in = ReadRunSetupInputs();
  EXPECT_EQ(in.projectId, "site7");
  EXPECT_EQ(zv::project::ProjID, "site7");
  EXPECT_EQ(in.constrainedVs, "2, 3");
  EXPECT_EQ(in.constrainedH, "1");
}

TEST_F(RunInputsPanels, PanelsThatAreNotLoadedGiveEmptyTexts) {
  // With no panels loaded the texts come back empty and ProjID keeps its value.
  zv::project::ProjID = "kept";
  const RunSetupInputs in = ReadRunSetupInputs();
  EXPECT_EQ(in.projectId, "");
  EXPECT_EQ(in.constrainedVs, "");
  EXPECT_EQ(zv::project::ProjID, "kept");
}

}  // namespace
}  // namespace zv::model
