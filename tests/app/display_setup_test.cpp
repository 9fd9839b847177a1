/*
 * Tests the display set-up routines of the started shell: filling the measurement ID lists,
 * updating the measurement page's channel choices and the set-up panels, choosing which window's
 * settings the trace selector shows, and applying a site category's velocity preset. Each test
 * sets controls or globals, calls the routine directly and reads controls or globals back, with no
 * event processing between.
 */
#include "app/display_setup.h"

#include "tests/util/ui_readback.h"

#include <gtest/gtest.h>

#include <string>

#include "project/records/irf_velocities.h"
#include "project/database.h"
#include "app/meas_id_list.h"
#include "app/meas_setup_panel.h"
#include "app/measurement_defaults.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "tests/app/shell_fixture.h"

namespace zv::app {
namespace {

using Item = std::pair<std::string, int>;
using zv::test::ListItems;

using zv::test::CtrlInt;

using DisplaySetup = StartedShell;

TEST_F(DisplaySetup, IDListsHoldTheProjectsMeasurementsWithTheirListPositions) {
  // The IDs are registered in order: "other" under project R, then "second" under ProjID.
  CreateMeasurementRecords(project::InsertNewIDInfo("R", "other", 0), 4);
  CreateMeasurementRecords(project::InsertNewIDInfo("ProjID", "second", 0), 2);
  FillMeasIDListBox(project::PanelHandle(project::kSlotSASW), "ProjID");
  // Only the named project's IDs are listed. Each value is the ID's position among all registered
  // IDs, so "second" keeps 2 even though "other" is left out.
  const zv::test::ListItemPairs expected = {{"measID", 0}, {"second", 2}};
  EXPECT_EQ(ListItems(project::PanelHandle(project::kSlotSASW), zv::res::SASW_DISPAID), expected);
  EXPECT_EQ(ListItems(project::PanelHandle(project::kSlotSASW), zv::res::SASW_DISPBID), expected);
  // One call fills both SASW lists and the HMSETUP list.
  EXPECT_EQ(ListItems(project::PanelHandle(project::kSlotHMSETUP), zv::res::HMSETUP_MEASIDLISTBOX), expected);
  // The measurement page's lists are left for their own call.
  EXPECT_EQ(ListItems(project::PanelHandle(project::kSlotMEASPANEL), zv::res::MEASPANEL_DISPAID),
            (zv::test::ListItemPairs{{"measID", 0}}));
}

TEST_F(DisplaySetup, TheMeasurementPageShowsChannelOneForSingleChannelTypesInWindowA) {
  const int meas = project::PanelHandle(project::kSlotMEASPANEL);
  struct Case {
    int type;
    int channelA;
  };
  // Power spectrum and time trace put channel 0 in window A, while coherence and
  // frequency-response amplitude put channel 1 there. Window B shows channel 1 in every case.
  for (const Case& c : {Case{project::kPowerSpectrum, 0}, Case{project::kCoherence, 1},
                        Case{project::kTimeTrace, 0}, Case{project::kFreqRespAmp, 1}}) {
    SCOPED_TRACE(c.type);
    zv::ui::SetCtrlVal(meas, zv::res::MEASPANEL_DISPATYPE, c.type);
    zv::ui::SetCtrlVal(meas, zv::res::MEASPANEL_DISPBTYPE, c.type);
    UpdateMeasSetup(project::ProjID, project::measID, kBothWindows);
    EXPECT_EQ(CtrlInt(meas, zv::res::MEASPANEL_DISPACHNL), c.channelA);
    EXPECT_EQ(CtrlInt(meas, zv::res::MEASPANEL_DISPBCHNL), 1);
  }
  // The set-up pages follow the measurement: four channels, the source first in the list.
  EXPECT_EQ(ListItems(project::PanelHandle(project::kSlotHWSETUP), zv::res::HWSETUP_NCHANNELS5).front(),
            (Item{"Free Run", -1}));
  // NCHANNELS4 lists five entries for the four-channel measurement.
  EXPECT_EQ(ListItems(project::PanelHandle(project::kSlotHWSETUP), zv::res::HWSETUP_NCHANNELS4).size(), 5u);
  const zv::test::ListItemPairs locations =
      ListItems(project::PanelHandle(project::kSlotMEASSETUP), zv::res::MEASSETUP_RECLOCLIST);
  ASSERT_EQ(locations.size(), 5u);
  // Values run from 0 for the source to 4 for the last receiver location.
  EXPECT_EQ(locations[0], (Item{"S : 0", 0}));
  EXPECT_EQ(locations[4], (Item{"R4: 0", 4}));
}

TEST_F(DisplaySetup, TraceSelectionChoosesTheSettingsShownAndTheActiveWindow) {
  const int sasw = project::PanelHandle(project::kSlotSASW);
  // Different units in the two windows reveal which window's settings the SASW controls show.
  project::MeasDispInfoA->VoltUnit = 2;
  project::MeasDispInfoB->VoltUnit = 5;
  project::MeasDispInfoB->AutoScaleY = 0;
  struct Case {
    int trace;
    int unitShown;
    int activeA;
    int activeB;
  };
  project::MeasDispInfoA->Active = 1;
  project::MeasDispInfoB->Active = 1;
  // "A&B" shows window B's settings and leaves both flags as they were.
  for (const Case& c :
       {Case{project::kTraceAB, 5, 1, 1}, Case{project::kTraceA, 2, 1, 0}, Case{project::kTraceB, 5, 0, 1}}) {
    SCOPED_TRACE(c.trace);
    zv::ui::SetCtrlVal(sasw, zv::res::SASW_TRACE_ONOFF, c.trace);
    TraceIDSetup(sasw);
    EXPECT_EQ(CtrlInt(sasw, zv::res::SASW_VOLT_UNIT), c.unitShown);
    EXPECT_EQ(project::MeasDispInfoA->Active, c.activeA);
    EXPECT_EQ(project::MeasDispInfoB->Active, c.activeB);
  }
  // Window B was shown last, so its manual y scaling reads 0 on the autoscale control.
  EXPECT_EQ(CtrlInt(sasw, zv::res::SASW_AUTOSCALE_Y), 0);
}

TEST_F(DisplaySetup, SiteCategoryChoosesTheVelocityPreset) {
  const int irf = project::PanelHandle(project::kSlotIRFSETPNL);
  zv::ui::SetCtrlVal(irf, zv::res::IRFSETPNL_SITECAT, 1);
  // Category 1 sets the Sm and BB velocity arrays, and category 2 replaces them, for example BB[0]
  // becomes 2000.
  SetupSiteCategory();
  EXPECT_EQ(project::SiteCategory, 1);
  EXPECT_DOUBLE_EQ(zv::project::IRFVelocities.Sm[0], 4000.0);
  EXPECT_DOUBLE_EQ(zv::project::IRFVelocities.BB[3], 1500.0);
  zv::ui::SetCtrlVal(irf, zv::res::IRFSETPNL_SITECAT, 2);
  SetupSiteCategory();
  EXPECT_DOUBLE_EQ(zv::project::IRFVelocities.BB[0], 2000.0);
  // Any other category leaves the velocities.
  zv::project::IRFVelocitySet before = zv::project::IRFVelocities;
  // SiteCategoryPreset returns -1 for an unknown category and leaves the set it was given
  // unchanged.
  EXPECT_EQ(zv::project::SiteCategoryPreset(3, zv::project::IRFVelocities), -1);
  EXPECT_EQ(zv::project::IRFVelocities.Sm, before.Sm);
}

}  // namespace
}  // namespace zv::app
