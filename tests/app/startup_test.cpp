/*
 * Tests of the program's start-up and shutdown run with no acquisition driver. StartedShell starts
 * the program without a window, and the tests read back the database lists, the hardware record,
 * the work arrays and the panel controls that start-up fills. They also check that popups, the
 * exit menu, the exit button and the close event ask before ending, and that ending releases every
 * global checked by ExpectEverythingReleased. ProgramRun calls ProgramMain itself, with a front
 * end that posts File/Exit once. Two further tests cover the rectangle writer and the address
 * space left after a failed allocation.
 */
#include "app/startup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <latch>
#include <new>
#include <sstream>
#include <string>
#include <thread>

#include "project/records/display_settings.h"
#include "project/records/irf_velocities.h"
#include "project/records/masking_info.h"
#include "project/database.h"
#include "app/device.h"
#include "app/display_setup.h"
#include "app/main_window.h"
#include "app/program.h"
#include "project/resource/vurnpanel.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/records/exdthd_scale.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/records/inv_record.h"
#include "numerics/run_error.h"
#include "platform/ui/events.h"
#include "tests/app/shell_fixture.h"
#include "tests/util/test_util.h"
#include "tests/util/ui_readback.h"

namespace zv::app {
namespace {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;

// Returns the label of the selected list item, or an empty string when the index cannot be read or
// is negative, so a list with no selection compares equal to "".
std::string SelectedLabel(int panel, int control) {
  int index = -1;
  std::string label;
  if (zv::ui::GetCtrlIndex(panel, control, index) == zv::ui::kOk && index >= 0)
    zv::ui::GetLabelFromIndex(panel, control, index, label);
  return label;
}

using zv::test::CtrlText;

// Everything a start-up creates is gone again.
void ExpectEverythingReleased() {
  // Each global that start-up creates is checked for null or empty here, so a global added to
  // start-up must also be added to this list for the exit tests to cover it.
  EXPECT_FALSE(ProgramStarted());
  EXPECT_EQ(project::PanelHandles, nullptr);
  EXPECT_EQ(project::DataBase, nullptr);
  EXPECT_EQ(project::MeasDispInfoA, nullptr);
  EXPECT_EQ(project::MeasDispInfoB, nullptr);
  EXPECT_EQ(project::AcqConfig, nullptr);
  EXPECT_EQ(project::LoadKeyList, nullptr);
  EXPECT_TRUE(project::AcqBuffer.empty());
  EXPECT_FALSE(project::WorkArrays.TraceXA.allocated());
  EXPECT_EQ(zv::project::PickedMask, nullptr);
  EXPECT_EQ(zv::project::DispCurvDisplay, nullptr);
  EXPECT_EQ(zv::model::EXDTHDScale, nullptr);
  EXPECT_EQ(zv::model::FModelParam, nullptr);
  EXPECT_EQ(zv::model::TheoDispInfo, nullptr);
  EXPECT_EQ(zv::model::INV, nullptr);
  EXPECT_EQ(zv::model::SMP, nullptr);
  EXPECT_TRUE(zv::model::MemoryBlocksEmpty());
}

using StartUpWithoutDriver = StartedShell;

// List items are numbered from 1, and the first measurement's records in the ID, hardware,
// measurement and raw data lists all carry key 1.
TEST_F(StartUpWithoutDriver, CreatesTheFirstMeasurementWithItsThreeRecords) {
  ASSERT_NE(project::DataBase, nullptr);
  const project::DataBaseRecord& db = *project::DataBase;
  ASSERT_EQ(ListNumItems(db.IDList), 1);
  const project::IDInfo* id = ListGetItem(db.IDList, 1);
  EXPECT_EQ(id->key, 1);
  EXPECT_EQ(zv::project::FieldText(id->ProjID), "ProjID");
  EXPECT_EQ(zv::project::FieldText(id->measID), "measID");
  ASSERT_EQ(ListNumItems(db.HWSetupList), 1);
  ASSERT_EQ(ListNumItems(db.MeasList), 1);
  ASSERT_EQ(ListNumItems(db.RawDataList), 1);
  EXPECT_EQ(ListGetItem(db.HWSetupList, 1)->key, 1);
  EXPECT_EQ(ListGetItem(db.MeasList, 1)->key, 1);
  EXPECT_EQ(ListGetItem(db.RawDataList, 1)->key, 1);
  // Only the ID, hardware, measurement and raw data lists get a record; the masking,
  // picked-measurement and both display lists stay empty.
  for (int count : {ListNumItems(db.MaskingInfoList), ListNumItems(db.PMeasInfoList),
                    ListNumItems(db.GDispList), ListNumItems(db.ADispList)})
    EXPECT_EQ(count, 0);
  EXPECT_EQ(project::ProjID, "ProjID");
  EXPECT_EQ(project::measID, "measID");

  // No device: four channels, the fixed span and the 10 V range on every channel.
  const project::HWSetup& hw = *ListGetItem(db.HWSetupList, 1);
  EXPECT_EQ(hw.nChannels, 4);
  EXPECT_DOUBLE_EQ(hw.freqSpan, 52100.0);
  EXPECT_EQ(hw.inputRange, (std::vector<double>(4, 10.0)));
  EXPECT_EQ(hw.coupling, (std::vector<int>(4, 0)));
  EXPECT_EQ(hw.groundFloat, (std::vector<int>(4, 1)));
  EXPECT_EQ(ListGetItem(db.RawDataList, 1)->CrossPowerRe.size(), 4u * 1024u);
  // The raw data of four channels grew the work arrays to 4096 points.
  EXPECT_EQ(project::WorkArrayLength, 4096);
  EXPECT_EQ(project::DefaultFreqLines, 3000);
  EXPECT_EQ(project::AcqBuffer.size(), 4u * 1024u);
  EXPECT_TRUE(DeviceName.empty());
  // One input range offered: 10 V.
  const int hwsetup = project::PanelHandle(project::kSlotHWSETUP);
  // Start values that fail the checks if the read calls leave them unchanged.
  int ranges = 0;
  double range = 0.0;
  zv::ui::GetNumListItems(hwsetup, zv::res::HWSETUP_INPUTRANGE, ranges);
  zv::ui::GetValueFromIndex(hwsetup, zv::res::HWSETUP_INPUTRANGE, 0, range);
  EXPECT_EQ(ranges, 1);
  EXPECT_DOUBLE_EQ(range, 10.0);
}

TEST_F(StartUpWithoutDriver, ShowsTheFirstMeasurementOnTheAnalysisPage) {
  const int panel = project::PanelHandle(project::kSlotPANEL);
  std::string title;
  zv::ui::GetPanelAttribute(panel, zv::ui::Attr::Title, title);
  EXPECT_EQ(title, "Roravav 4.1 - ProjID:measID");
  int visible = 0;
  zv::ui::GetPanelAttribute(panel, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  int page = -1;
  zv::ui::GetActiveTabPage(panel, zv::res::PANEL_KiroqPANEL, page);
  // Page 1 is the analysis page; the device panel stays hidden because no device was listed.
  EXPECT_EQ(page, 1);
  zv::ui::GetPanelAttribute(project::PanelHandle(project::kSlotDEVPANEL), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);

  const int hmsetup = project::PanelHandle(project::kSlotHMSETUP);
  EXPECT_EQ(CtrlText(hmsetup, zv::res::HMSETUP_PROJID), "ProjID");
  EXPECT_EQ(CtrlText(hmsetup, zv::res::HMSETUP_MEASID), "measID");
  EXPECT_EQ(SelectedLabel(hmsetup, zv::res::HMSETUP_MEASIDLISTBOX), "measID");
  const int sasw = project::PanelHandle(project::kSlotSASW);
  const int meas = project::PanelHandle(project::kSlotMEASPANEL);
  EXPECT_EQ(SelectedLabel(sasw, zv::res::SASW_DISPAID), "measID");
  EXPECT_EQ(SelectedLabel(sasw, zv::res::SASW_DISPBID), "measID");
  EXPECT_EQ(SelectedLabel(meas, zv::res::MEASPANEL_DISPAID), "measID");
  EXPECT_EQ(SelectedLabel(meas, zv::res::MEASPANEL_DISPBID), "measID");
  // Channel 2 over reference channel 1 in both windows, except window A of the measurement page,
  // whose "Time Trace" shows channel 1.
  int value = -1;
  // Channel controls are zero-based, so 1 is channel 2 and 0 is reference channel 1.
  zv::ui::GetCtrlVal(sasw, zv::res::SASW_DISPACHNL, value);
  EXPECT_EQ(value, 1);
  zv::ui::GetCtrlVal(sasw, zv::res::SASW_DISPB_REFCHNL, value);
  EXPECT_EQ(value, 0);
  zv::ui::GetCtrlVal(meas, zv::res::MEASPANEL_DISPACHNL, value);
  EXPECT_EQ(value, 0);
  zv::ui::GetCtrlVal(meas, zv::res::MEASPANEL_DISPBCHNL, value);
  EXPECT_EQ(value, 1);
  zv::ui::GetCtrlVal(sasw, zv::res::SASW_AUTOSCALE_X, value);
  EXPECT_EQ(value, 1);
  // The hardware page shows the record.
  EXPECT_EQ(CtrlText(project::PanelHandle(project::kSlotHWSETUP), zv::res::HWSETUP_DELTA_F), "101.758");
}

TEST_F(StartUpWithoutDriver, SetsTheStartValuesOfTheAnalysisAndModelingRecords) {
  ASSERT_NE(zv::project::PickedMask, nullptr);
  ASSERT_NE(zv::project::DispCurvDisplay, nullptr);
  ASSERT_NE(zv::model::EXDTHDScale, nullptr);
  // The dispersion-curve display and the modeling scale share one axis-settings type and get the
  // same start values.
  for (const zv::project::DispAxisSettings* axes :
       {zv::project::DispCurvDisplay.get(), zv::model::EXDTHDScale.get()}) {
    EXPECT_EQ(axes->XType, 2);
    EXPECT_EQ(axes->YType, 0);
    EXPECT_EQ(axes->XLinLog, 1);
    EXPECT_EQ(axes->YAutoScale, 1);
  }
  EXPECT_EQ(zv::project::GaborColorScale.INTCOLOR1, 0x0000FF);
  EXPECT_EQ(zv::project::TMGConfig.HICOLOR, 0xFFFF00);
  // SITECAT starts on "Geotechnical Site".
  EXPECT_DOUBLE_EQ(zv::project::IRFVelocities.Sm[0], 2500.0);
  EXPECT_DOUBLE_EQ(zv::project::IRFVelocities.BB[3], 100.0);
  ASSERT_NE(zv::model::FModelParam, nullptr);
  ASSERT_NE(zv::model::INV, nullptr);
  // The new forward-model record emptied the model-source lists: INV_SMP holds the given model.
  const int inversion = project::PanelHandle(project::kSlotINVERSION);
  int count = 0;
  zv::ui::GetNumListItems(inversion, zv::res::INVERSION_INV_SMP, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(SelectedLabel(inversion, zv::res::INVERSION_INV_SMP), "Given Model P.");
  EXPECT_TRUE(zv::model::MemoryBlocksEmpty());
}

TEST_F(StartUpWithoutDriver, NumericalRunTimeMessagesArePopupsTitledWithTheProgramTitle) {
  // The scripted message is consumed by nrerror's popup, and the shown popup records its title as
  // well.
  popups.ExpectMessage("Numerical run-time error");
  zv::numerics::nrerror("singular matrix");
  ASSERT_EQ(popups.Shown().size(), 1u);
  EXPECT_EQ(popups.Shown()[0].title, "Roravav 4.1");
}

TEST_F(StartUpWithoutDriver, FileExitAnsweredYesReleasesEverythingAndEndsTheLoop) {
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(project::PanelHandle(project::kSlotPANEL), bar), zv::ui::kOk);
  // Answer 1 is yes; RunUserInterface then returns 0 once the posted menu event ends the loop.
  popups.ExpectConfirm(1, "Do you want to exit the program ?");
  ASSERT_EQ(zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_EXIT), zv::ui::kOk);
  EXPECT_EQ(zv::ui::RunUserInterface(), 0);
  ExpectEverythingReleased();
}

TEST_F(StartUpWithoutDriver, TheExitButtonAnsweredNoChangesNothing) {
  // Answer 0 is no: after the click is processed the program is still started, no quit is
  // requested, and the database still holds its one measurement.
  popups.ExpectConfirm(0, "Do you want to exit the program ?");
  ASSERT_EQ(zv::ui::PostUserClick(project::PanelHandle(project::kSlotPANEL), zv::res::PANEL_COMMANDBUTTON),
            zv::ui::kOk);
  // Dispatches the posted click without entering the event loop.
  zv::ui::ProcessSystemEvents();
  EXPECT_TRUE(ProgramStarted());
  EXPECT_FALSE(zv::ui::QuitRequested());
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 1);
}

TEST_F(StartUpWithoutDriver, ClosingTheMainWindowAsksTheExitQuestion) {
  // Confirmations are scripted in the order the popups appear: the first close is refused and the
  // second is accepted.
  popups.ExpectConfirm(0, "Do you want to exit the program ?");
  ASSERT_EQ(zv::ui::PostPanelEvent(project::PanelHandle(project::kSlotPANEL), zv::ui::kEventClose),
            zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  EXPECT_TRUE(ProgramStarted());
  popups.ExpectConfirm(1, "Do you want to exit the program ?");
  ASSERT_EQ(zv::ui::PostPanelEvent(project::PanelHandle(project::kSlotPANEL), zv::ui::kEventClose),
            zv::ui::kOk);
  EXPECT_EQ(zv::ui::RunUserInterface(), 0);
  ExpectEverythingReleased();
}

TEST_F(StartUpWithoutDriver, TheModelingPageFacesFollowTheAnalysisRing) {
  const int exdthd = project::PanelHandle(project::kSlotEXDTHD);
  struct Case {
    int face;
    int runFModelDimmed;
    int runInversionDimmed;
    int iterNoVisible;
  };
  // Face 2 dims Run F. Model and shows the iteration number; face 1 dims Run Inversion and hides
  // it.
  for (const Case& c : {Case{2, 1, 0, 1}, Case{1, 0, 1, 0}}) {
    SCOPED_TRACE(c.face);
    zv::ui::SetCtrlVal(exdthd, zv::res::EXDTHD_FMDORINV, c.face);
    // The callback is called explicitly with a commit event so that the face change takes effect
    // as it would after a user's choice.
    zv::ui::CallCtrlCallback(exdthd, zv::res::EXDTHD_FMDORINV, zv::ui::kEventCommit);
    int value = -1;
    zv::ui::GetCtrlAttribute(exdthd, zv::res::EXDTHD_RUN_FMODEL, zv::ui::Attr::Dimmed, value);
    EXPECT_EQ(value, c.runFModelDimmed);
    zv::ui::GetCtrlAttribute(exdthd, zv::res::EXDTHD_RUN_INVERSION, zv::ui::Attr::Dimmed, value);
    EXPECT_EQ(value, c.runInversionDimmed);
    zv::ui::GetCtrlAttribute(exdthd, zv::res::EXDTHD_ITERNO, zv::ui::Attr::Visible, value);
    EXPECT_EQ(value, c.iterNoVisible);
    // The modeling page is shown; the analysis page keeps its tab.
    zv::ui::GetActiveTabPage(project::PanelHandle(project::kSlotPANEL), zv::res::PANEL_KiroqPANEL, value);
    // Tab 3 is active, and the analysis window stays visible with the modeling title.
    EXPECT_EQ(value, 3);
    zv::ui::GetPanelAttribute(project::PanelHandle(project::kSlotSASW), zv::ui::Attr::Visible, value);
    EXPECT_EQ(value, 1);
    std::string title;
    zv::ui::GetPanelAttribute(project::PanelHandle(project::kSlotSASW), zv::ui::Attr::Title, title);
    EXPECT_EQ(title, "Roravav 4.1 - ProjID [F. Modeling and Inversion Analysis]");
  }
}

// A front end without a window that delivers one user action on its first call.
class OneActionFrontEnd : public zv::ui::FrontEnd {
 public:
  // Posts File/Exit only once, and only after start-up has finished, so the exit question comes
  // from the running loop; the early return covers calls made before the program is started.
  void DeliverPendingInput() override {
    if (delivered_ || !ProgramStarted()) return;
    delivered_ = true;
    int bar = 0;
    zv::ui::GetPanelMenuBar(project::PanelHandle(project::kSlotPANEL), bar);
    zv::ui::PostUserMenu(bar, zv::res::MAINMENU_FILE_EXIT);
  }
  // Returning false means the loop never blocks waiting for a window.
  bool WaitForInput() override { return false; }
  int PrintPanel(int, const std::string&, int, int, bool) override { return zv::ui::kErrNotSupported; }
  int PrintCtrl(int, int, const std::string&, int, bool) override { return zv::ui::kErrNotSupported; }

 private:
  bool delivered_ = false;
};

// Nothing is started here: each test runs ProgramMain itself, and teardown clears memories in case
// a run ends early.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::daq::UnloadDriver();
  }
  void TearDown() override {
    ClearAllMemories();
    zv::ui::ResetUserInterface();
  }
};

TEST_F(ProgramRun, EndsThroughFileExitWithEverythingReleased) {
  zv::test::PopupScript popups;
  popups.ExpectConfirm(1, "exit the program");
  OneActionFrontEnd frontEnd;
  zv::ui::SetFrontEnd(&frontEnd);
  // Mutable, null-terminated argument arrays of the kind main receives.
  char name[] = "zelvora4p1";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(ProgramMain(1, argv), 0);
  zv::ui::SetFrontEnd(nullptr);
  ExpectEverythingReleased();
}

TEST_F(ProgramRun, AMissingStartUpFileIsNamedAndAWindowRunTheUserEndsExitsWithZero) {
  zv::test::PopupScript popups;
  // A file name in the temporary directory that the test expects not to exist; the message popup
  // must name it after the fixed text.
  std::string missing = (std::filesystem::temp_directory_path() / "zv-no-such-project.da").string();
  popups.ExpectMessage("File does not exist.\n" + missing);
  popups.ExpectConfirm(1, "exit the program");
  OneActionFrontEnd frontEnd;
  zv::ui::SetFrontEnd(&frontEnd);
  char name[] = "zelvora4p1";
  char* argv[] = {name, missing.data(), nullptr};
  EXPECT_EQ(ProgramMain(2, argv), 0) << "only an unattended run fails for it";
  zv::ui::SetFrontEnd(nullptr);
  ExpectEverythingReleased();
}

// No front end is set, so the run has no window and ends at once; stderr must contain the first
// unknown argument.
TEST_F(ProgramRun, WithoutAWindowEndsAtOnceAndReportsAnUnknownCommandLine) {
  zv::test::PopupScript popups;
  char name[] = "zelvora4p1";
  char arg[] = "--what";
  char other[] = "--else";
  char* argv[] = {name, arg, other, nullptr};
  testing::internal::CaptureStderr();
  EXPECT_EQ(ProgramMain(3, argv), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--what"), std::string::npos);
  ExpectEverythingReleased();
}

TEST(MainWindow, ARectangleIsWrittenAsOneLineOfItsFourFieldsUnderItsName) {
  std::ostringstream out;
  // Rect's fields are top, left, height and width: Rect{10, 20, 300, 400} is written as left=20,
  // top=10, height=300, width=400. The name is written as given, including "%s".
  writeRectInfo(out, "panel%s", Rect{10, 20, 300, 400});
  writeRectInfo(out, "graph", Rect{-1, 0, 5, 6});
  EXPECT_EQ(out.str(),
            "    panel%s.left=20; panel%s.top=10; panel%s.height=300; panel%s.width=400;\n"
            "    graph.left=0; graph.top=-1; graph.height=5; graph.width=6;\n");
}

// An allocation larger than the address space left fails without leaving address space held
// behind it (an arena the C library would set up to try again): what a run short of memory has
// left to read its project back is what it had before the allocation.
TEST(ProgramMemory, AnAllocationThatFailsHoldsNoAddressSpaceAfterIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer allocates through its own allocator";
#endif
  // Called before the threads and the limit, so that the allocation's failure is measured with one
  // arena kept.
  KeepOneMemoryArena();
  // Where another thread runs (a worker of the program's point loops, say) and has allocated, a
  // failed allocation is tried again in an arena of its own.
  std::latch allocated(1);
  std::latch done(1);
  std::thread other([&allocated, &done] {
    ::operator delete(::operator new(64));
    allocated.count_down();
    done.wait();
  });
  allocated.wait();
  const long before = zv::test::AddressSpaceKb();
  ASSERT_GT(before, 0);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  rlimit tight = old;
  // AddressSpaceKb is in kB: adding 102400 kB and multiplying by 1024 gives a limit in bytes 100
  // MiB above the current use.
  tight.rlim_cur = static_cast<rlim_t>(before + 100 * 1024) * 1024;  // 100 MiB of room
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  bool failed = false;
  try {
    // 120 MiB cannot fit in the 100 MiB of room, so this must throw; volatile keeps the allocation
    // from being removed.
    void* volatile block = ::operator new (std::size_t{120} << 20);
    ::operator delete(block);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  // Measured while the other thread still waits and the limit is still tight, so any arena left by
  // the failure is counted.
  const long after = zv::test::AddressSpaceKb();
  done.count_down();
  other.join();
  ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);
  EXPECT_TRUE(failed);
  // Growth must stay under 1024 kB, that is 1 MiB.
  EXPECT_LT(after - before, 1024) << "before: " << before << " kB";
}

}  // namespace
}  // namespace zv::app
