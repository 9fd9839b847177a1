// The set-up window driven as the user drives it: the started program (headless) on the fake
// driver, every step a click, a typed value or a menu item that reaches the callbacks through the
// resource, every popup scripted.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "project/records/disp_curves.h"
#include "project/records/masking_info.h"
#include "project/records/pmeas_info.h"
#include "app/channel_resize.h"
#include "app/daq_params.h"
#include "project/database.h"
#include "app/hw_setup_panel.h"
#include "app/meas_id_commands.h"
#include "app/meas_setup_panel.h"
#include "app/measurement_defaults.h"
#include "project/resource/aboutpnl.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/mainmenu.h"
#include "project/resource/panel.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/work_arrays.h"
#include "fileio/project_commands.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "tests/app/shell_fixture.h"
#include "tests/util/test_util.h"
#include "tests/util/ui_readback.h"

namespace zv::app {
namespace {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;
using Items = zv::test::ListItemPairs;

// Drives the set-up window of the started program through the fake driver the way a user would,
// then checks the measurement database, the globals and the controls. The SetUpWindow fixture
// starts the program on one scripted device and renames the start-up measurement to M1 of project
// P. Its helpers post a click, an index, a value or a menu item and then run the event loop, so
// each callback has finished before the next check. Popup answers are queued on popups before the
// step that raises them. SetUpOnDevices puts off the start until a test picks its device text, and
// SetUpWithoutDevice starts with none.
constexpr char kSameId[] = "The same measurement ID is in the list.";
// Shown when the device rejects the hardware set-up. One example is a span of 102401 Hz: its clock
// of 2 x 102401 = 204802 Hz is above the device's maximum of 204800.
constexpr char kRefused[] = "Inappropriate Hardware Parameters!";
// Tail of the question asked before measured data are cleared. It is queued alone as a part of the
// question, and in one test after the measurement's name.
constexpr char kDataLoss[] = "will be cleared. Do you want to proceed ?";

// One dynamic-signal device, rates 1000..204800 Hz.
constexpr const char* kOneDSADevice = R"(
[Dev1]
category = 14649
productType = PCI-4462
aiCount = 4
maxRate = 204800
minRate = 1000
voltageRanges = -0.316 0.316, -1 1, -3.16 3.16, -10 10
couplings = 3
)";

// Labels without the blanks of "%3d".
std::vector<std::string> Labels(int slot, int control) {
  // Leading blanks are stripped from each label. A label that is all blanks, where
  // find_first_not_of gives npos, is kept as it is. The item values are ignored.
  std::vector<std::string> labels;
  for (const auto& [label, value] : zv::test::ListItems(project::PanelHandle(slot), control)) {
    const auto first = label.find_first_not_of(' ');
    labels.push_back(first == std::string::npos ? label : label.substr(first));
  }
  return labels;
}

// Collects RecordKey of every record of a database list in list order. The lists are indexed from
// 1 to ListNumItems, so an empty list gives an empty vector.
template <class T>
std::vector<int> KeysOf(const project::OwningList<T>& list) {
  std::vector<int> keys;
  for (int i = 1; i <= ListNumItems(list); ++i) keys.push_back(RecordKey(*ListGetItem(list, i)));
  return keys;
}

class SetUpWindow : public StartedShell {
 protected:
  // Every test of this fixture starts on the single device with four inputs, ranges from ±0.316 to
  // ±10 V and rates from 1000 to 204800 Hz.
  std::string Devices() const override { return kOneDSADevice; }

  void SetUp() override {
    StartedShell::SetUp();
    // Stops a failed start from running the renaming steps on a program that never came up.
    if (HasFatalFailure()) return;
    // The start-up measurement becomes M1 of project P.
    popups.ExpectConfirm(1, "rename the measurement ID of [measID]").ExpectPrompt("M1", "new measurement ID");
    // The confirm is answered yes and the prompt gives M1. The project is then typed as P, so
    // every test begins with P/M1 under key 1.
    Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASUPDATE);
    TypeProjectByKeyboard("P");
    ASSERT_EQ(project::GetKeyFromID("P", "M1"), 1);
  }

  static int Panel(int slot) { return project::PanelHandle(slot); }

  // Processes the queued events, so a callback posted by the helpers below runs before the helper
  // returns.
  static void Run() { zv::ui::ProcessSystemEvents(); }
  // Posts a click on a control of the panel in the given slot and runs it at once. A failed post
  // fails the test through ASSERT, which in gtest returns only from this helper.
  static void Click(int slot, int control) {
    ASSERT_EQ(zv::ui::PostUserClick(Panel(slot), control), zv::ui::kOk);
    Run();
  }
  // Selects the entry at a 0-based ring or list index. How an index maps to a stored value depends
  // on the control: for FREQLINES, index i gives 512 x 2^i lines.
  static void Pick(int slot, int control, int index) {
    ASSERT_EQ(zv::ui::PostUserIndex(Panel(slot), control, index), zv::ui::kOk);
    Run();
  }
  template <class T>
  static void Type(int slot, int control, T value) {
    ASSERT_EQ(zv::ui::PostUserValue(Panel(slot), control, value), zv::ui::kOk);
    Run();
  }
  // The entry is selected first because the posted double click carries no index, so the callback
  // can only read the selected entry.
  static void DoubleClickEntry(int slot, int control, int index) {
    ASSERT_EQ(zv::ui::SetCtrlIndex(Panel(slot), control, index), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserDoubleClick(Panel(slot), control), zv::ui::kOk);
    Run();
  }
  // Menu items belong to the bar of the main panel, so the bar handle is fetched before each item
  // is posted.
  static void Menu(int item) {
    int bar = 0;
    ASSERT_EQ(zv::ui::GetPanelMenuBar(Panel(project::kSlotPANEL), bar), zv::ui::kOk);
    ASSERT_EQ(zv::ui::PostUserMenu(bar, item), zv::ui::kOk);
    Run();
  }
  // Typing into PROJID without clicking it first: the text is changed and committed.
  static void TypeProjectByKeyboard(const std::string& text) {
    zv::ui::SetCtrlVal(Panel(project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, text);
    zv::ui::PostCtrlEvent(Panel(project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, zv::ui::kEventCommit);
    Run();
  }
  // The text starts empty and the return code is not checked.
  static std::string Text(int slot, int control) {
    std::string text;
    zv::ui::GetCtrlVal(Panel(slot), control, text);
    return text;
  }
  // Reads a numeric control as T, which is int unless given. The value starts zero-initialised and
  // the return code is not checked.
  template <class T = int>
  static T Value(int slot, int control) {
    T value{};
    zv::ui::GetCtrlVal(Panel(slot), control, value);
    return value;
  }

  // Finds the key of project/measurement and lets GetInfoFromKey fill the record pointers. The IDs
  // it writes back into p and m are discarded.
  static project::KeyRecords Records(const std::string& project, const std::string& measurement) {
    project::KeyRecords records;
    std::string p;
    std::string m;
    GetInfoFromKey(project::GetKeyFromID(project, measurement), p, m, records);
    return records;
  }
  // These return references into the database records of a measurement of project P, M1 unless
  // another is named. A reference held across later steps sees the record change, which the
  // hardware test relies on.
  static project::HWSetup& Hw(const std::string& m = "M1") { return *Records("P", m).hw; }
  static project::MeasSetup& Ms(const std::string& m = "M1") { return *Records("P", m).meas; }
  static project::RawData& Raw(const std::string& m = "M1") { return *Records("P", m).raw; }

  // F1 with the answer to its prompt.
  void AddMeasurement(const std::string& id) {
    // The answer has to be queued before the click, because the click runs the callback and its
    // prompt at once.
    popups.ExpectPrompt(id, "new measurement ID");
    Click(project::kSlotMEASPANEL, zv::res::MEASPANEL_F1);
  }

  // Measured data in every row of the current measurement: row c holds c + 1.
  static void FillRawData(project::RawData& raw, std::size_t rowLength) {
    // i / rowLength is the row of element i. With rowLength 8192, elements 0..8191 get 1 and
    // elements 8192..16383 get 2. AutoPower is written at the same indices, so it must be at least
    // as long as TimeData.
    for (std::size_t i = 0; i < raw.TimeData.size(); ++i)
      raw.TimeData[i] = raw.AutoPower[i] = static_cast<double>(i / rowLength + 1);
  }
};

// F1 adds M2 under the next key, 2, to the ID, hardware, measurement and raw-data lists, makes M2
// current and opens the hardware page. A repeated ID adds nothing, and neither does a cancelled
// prompt from MEASADD.
TEST_F(SetUpWindow, F1AddsAMeasurementWithItsRecordsAndRefusesARepeatedId) {
  AddMeasurement("M2");
  EXPECT_EQ(project::GetKeyFromID("P", "M2"), 2);
  EXPECT_EQ(KeysOf(project::DataBase->IDList), (std::vector<int>{1, 2}));
  EXPECT_EQ(KeysOf(project::DataBase->HWSetupList), (std::vector<int>{1, 2}));
  EXPECT_EQ(KeysOf(project::DataBase->MeasList), (std::vector<int>{1, 2}));
  EXPECT_EQ(KeysOf(project::DataBase->RawDataList), (std::vector<int>{1, 2}));
  // The list box values are 0-based positions, while record keys start at 1.
  EXPECT_EQ(zv::test::ListItems(Panel(project::kSlotHMSETUP), zv::res::HMSETUP_MEASIDLISTBOX),
            (Items{{"M1", 0}, {"M2", 1}}));
  // The new measurement becomes current both in the global measID and in the MEASID field.
  EXPECT_EQ(project::measID, "M2");
  EXPECT_EQ(Text(project::kSlotHMSETUP, zv::res::HMSETUP_MEASID), "M2");
  int page = -1;
  zv::ui::GetActiveTabPage(Panel(project::kSlotHMSETUP), zv::res::HMSETUP_TAB, page);
  EXPECT_EQ(page, 0) << "F1 opens the hardware page";
  int visible = 0;
  zv::ui::GetPanelAttribute(Panel(project::kSlotHMSETUP), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);

  // The answer M2 repeats an existing ID, so the same-ID message follows and no list grows.
  popups.ExpectPrompt("M2").ExpectMessage(kSameId);
  Click(project::kSlotMEASPANEL, zv::res::MEASPANEL_F1);
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 2);
  EXPECT_EQ(ListNumItems(project::DataBase->HWSetupList), 2);

  popups.ExpectPromptCancel();
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASADD);
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 2) << "a cancelled prompt adds nothing";
}

// An 83-character answer yields an 80-character ID, so the prompt keeps only the first 80
// characters. A project ID of kMaxProjIDLength characters is taken, while one character more is
// refused and PROJID is restored.
TEST_F(SetUpWindow, IdsAtTheirLengthLimits) {
  const std::string longest(80, 'm');
  AddMeasurement(longest + "xyz");
  EXPECT_GT(project::GetKeyFromID("P", longest), 0) << "the prompt takes 80 characters";

  const std::string project(project::kMaxProjIDLength, 'p');
  TypeProjectByKeyboard(project);
  EXPECT_EQ(project::ProjID, project) << "a project ID of 247 characters is taken";
  popups.ExpectMessage("The project ID is too long");
  TypeProjectByKeyboard(project + "q");
  EXPECT_EQ(Text(project::kSlotHMSETUP, zv::res::HMSETUP_PROJID), project) << "PROJID restored";
  EXPECT_GT(project::GetKeyFromID(project, "M1"), 0);

  // The too-long ID is only set in the field, with no commit, so the project stays as it was.
  // MEASADD reads the field and refuses after its prompt. The count is 2 because of the
  // 80-character measurement added above.
  zv::ui::SetCtrlVal(Panel(project::kSlotHMSETUP), zv::res::HMSETUP_PROJID, project + "q");
  popups.ExpectPrompt("M9").ExpectMessage("The project ID is too long");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASADD);
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 2)
      << "nothing added under a project ID that is too long";
}

// A rename keeps the key, 2, and relabels both the set-up list box and the DISPAID list of the
// measurement panel. A rename onto the existing M1 is refused, and answering No leaves the current
// ID.
TEST_F(SetUpWindow, RenamesFollowTheCurrentMeasurementAndKeepIdsUnique) {
  AddMeasurement("M2");
  popups.ExpectConfirm(1, "[M2]").ExpectPrompt("M3");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASUPDATE);
  EXPECT_EQ(project::GetKeyFromID("P", "M3"), 2);
  EXPECT_EQ(project::GetKeyFromID("P", "M2"), -1);
  EXPECT_EQ(project::measID, "M3");
  EXPECT_EQ(Labels(project::kSlotHMSETUP, zv::res::HMSETUP_MEASIDLISTBOX),
            (std::vector<std::string>{"M1", "M3"}));
  EXPECT_EQ(Labels(project::kSlotMEASPANEL, zv::res::MEASPANEL_DISPAID),
            (std::vector<std::string>{"M1", "M3"}));

  // Answered yes and given M1, which exists, so the same-ID message appears and both keys stay.
  popups.ExpectConfirm(1, "[M3]").ExpectPrompt("M1").ExpectMessage(kSameId);
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASUPDATE);
  EXPECT_EQ(project::GetKeyFromID("P", "M3"), 2);
  EXPECT_EQ(project::GetKeyFromID("P", "M1"), 1);

  popups.ExpectConfirm(0, "[M3]");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASUPDATE);
  EXPECT_EQ(project::measID, "M3");
}

// The questions name the measurement by the rule of every message: a backslash in its ID doubled.
TEST_F(SetUpWindow, TheRenameAndRemoveQuestionsShowTheIdByTheQuotingRule) {
  popups.ExpectConfirm(1, "[M1]").ExpectPrompt("site\\x1b");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASUPDATE);
  ASSERT_EQ(project::measID, "site\\x1b");
  // A no answer ends each step at its question.
  popups.ExpectConfirm(0, "Are you sure to rename the measurement ID of [site\\\\x1b] ?");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASUPDATE);
  popups.ExpectConfirm(0, "Are you sure to remove the measurement setting for [site\\\\x1b] ?");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASREMOVE_4);
  EXPECT_EQ(project::GetKeyFromID("P", "site\\x1b"), 1) << "nothing renamed or removed";
}

// Committing a new project ID renames every measurement of the current project, with keys 1 and 2
// kept, and leaves other projects alone. It is refused when the target project already holds one
// of the measurement IDs, here R/M2, and when the ID is empty.
TEST_F(SetUpWindow, AProjectIsRenamedByKeyboardAloneAndNeverMergedIntoEqualIds) {
  AddMeasurement("M2");
  // A second project R gets its own measurement named M2 with its own records. The globals then
  // name P/M2 again and both windows are refreshed to show it.
  const int other = project::InsertNewIDInfo("R", "M2", 0);
  CreateMeasurementRecords(other, 4);
  project::ProjID = "P";
  project::measID = "M2";
  UpdateMeasSetup("P", "M2", kBothWindows);

  TypeProjectByKeyboard("Q");
  // Keys are unchanged by a project rename; only the project part of each ID changes.
  EXPECT_EQ(project::GetKeyFromID("Q", "M1"), 1);
  EXPECT_EQ(project::GetKeyFromID("Q", "M2"), 2);
  EXPECT_EQ(project::GetKeyFromID("R", "M2"), other) << "other projects keep their IDs";
  EXPECT_EQ(project::ProjID, "Q");

  popups.ExpectMessage(kSameId);
  TypeProjectByKeyboard("R");
  EXPECT_EQ(Text(project::kSlotHMSETUP, zv::res::HMSETUP_PROJID), "Q");
  EXPECT_EQ(project::GetKeyFromID("Q", "M1"), 1) << "nothing renamed";

  TypeProjectByKeyboard("");
  EXPECT_EQ(Text(project::kSlotHMSETUP, zv::res::HMSETUP_PROJID), "Q") << "an empty project ID is refused";
  EXPECT_EQ(project::GetKeyFromID("Q", "M2"), 2);

  // A left click remembers the project shown, and the commit renames it.
  Type(project::kSlotHMSETUP, zv::res::HMSETUP_PROJID, std::string("Site 7"));
  EXPECT_EQ(project::GetKeyFromID("Site 7", "M1"), 1);
}

// Removal asks first. Yes removes the ID, hardware, measurement and raw-data records of key 2,
// together with the masking, dispersion-curve and pair records inserted under that key. M1, the
// entry above, becomes current, and the last measurement cannot be removed.
TEST_F(SetUpWindow, RemovalTakesEveryRecordOfTheMeasurementAndShowsTheOneAbove) {
  AddMeasurement("M2");
  // Each extra record carries key 2, the key of M2, so the removal has to find it by key.
  auto mask = std::make_unique<zv::project::MaskingInfo>();
  mask->Key = 2;
  mask->ChB = 1;
  zv::lists::ListInsertItem(project::DataBase->MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
  auto curve = std::make_unique<zv::project::ADisp>();
  curve->Key = 2;
  zv::lists::ListInsertItem(project::DataBase->ADispList, std::move(curve), zv::lists::kEndOfList);
  auto pair = std::make_unique<zv::project::PMeasInfo>();
  pair->Key = 2;
  zv::lists::ListInsertItem(project::DataBase->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);

  popups.ExpectConfirm(0, "remove the measurement setting for [M2]");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASREMOVE_4);
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 2) << "No keeps everything";

  popups.ExpectConfirm(1, "[M2]");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASREMOVE_4);
  EXPECT_EQ(KeysOf(project::DataBase->IDList), (std::vector<int>{1}));
  EXPECT_EQ(KeysOf(project::DataBase->HWSetupList), (std::vector<int>{1}));
  EXPECT_EQ(KeysOf(project::DataBase->MeasList), (std::vector<int>{1}));
  EXPECT_EQ(KeysOf(project::DataBase->RawDataList), (std::vector<int>{1}));
  EXPECT_EQ(ListNumItems(project::DataBase->MaskingInfoList), 0);
  EXPECT_EQ(ListNumItems(project::DataBase->PMeasInfoList), 0);
  EXPECT_EQ(ListNumItems(project::DataBase->ADispList), 0);
  EXPECT_EQ(project::measID, "M1");
  EXPECT_EQ(Text(project::kSlotHMSETUP, zv::res::HMSETUP_MEASID), "M1");

  // Even after a yes, the last remaining measurement is refused.
  popups.ExpectConfirm(1).ExpectMessage("You can not delete the last item.");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASREMOVE_4);
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 1);
}

// X is the only measurement of project R, so its removal leaves nothing of R. The window falls
// back to the first of the database, P/M1 with key 1.
TEST_F(SetUpWindow, RemovingTheLastMeasurementOfAProjectShowsTheFirstOfTheDatabase) {
  const int other = project::InsertNewIDInfo("R", "X", 0);
  CreateMeasurementRecords(other, 4);
  UpdateMeasSetup("R", "X", kBothWindows);
  popups.ExpectConfirm(1, "[X]");
  Click(project::kSlotHMSETUP, zv::res::HMSETUP_MEASREMOVE_4);
  EXPECT_EQ(KeysOf(project::DataBase->IDList), (std::vector<int>{1}));
  EXPECT_EQ(Text(project::kSlotHMSETUP, zv::res::HMSETUP_PROJID), "P");
  EXPECT_EQ(Text(project::kSlotHMSETUP, zv::res::HMSETUP_MEASID), "M1");
  EXPECT_EQ(project::ProjID, "P");
}

// With the source at 0 and an even spacing of 2.5, Update places receiver k at 2.5 x k for the
// four channels. In individual mode the receiver ring is 0-based, so index 2 shows R3 at 7.5. A
// double click on list entry n, where entry 0 is the source, selects receiver n with ring value n
// - 1.
TEST_F(SetUpWindow, GeometryEditsLandInTheMeasurementSetUp) {
  using namespace zv::res;
  Menu(MAINMENU_MEASUREMENT_MEASSETUP);
  int page = -1;
  zv::ui::GetActiveTabPage(Panel(project::kSlotHMSETUP), HMSETUP_TAB, page);
  EXPECT_EQ(page, 1);

  Type(project::kSlotMEASSETUP, MEASSETUP_SRCLOC, 0.0);
  Type(project::kSlotMEASSETUP, MEASSETUP_EVENSPACING, 2.5);
  Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{2.5, 5.0, 7.5, 10.0}));
  // The list starts with the source entry, followed by one entry per receiver with trailing zeros
  // dropped.
  EXPECT_EQ(Labels(project::kSlotMEASSETUP, MEASSETUP_RECLOCLIST),
            (std::vector<std::string>{"S : 0", "R1: 2.5", "R2: 5", "R3: 7.5", "R4: 10"}));

  Type(project::kSlotMEASSETUP, MEASSETUP_RSPACING, 0);
  int visible = 0;
  zv::ui::GetCtrlAttribute(Panel(project::kSlotMEASSETUP), MEASSETUP_CHNLLOC, zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1) << "individual receivers show the channel and its location";
  Pick(project::kSlotMEASSETUP, MEASSETUP_NCHANNELS3, 2);
  EXPECT_EQ(Value<double>(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC), 7.5);
  Type(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC, 8.0);
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{2.5, 5.0, 8.0, 10.0}));

  DoubleClickEntry(project::kSlotMEASSETUP, MEASSETUP_RECLOCLIST, 0);
  EXPECT_EQ(Value(project::kSlotMEASSETUP, MEASSETUP_NCHANNELS3), 2) << "the source entry changes nothing";
  DoubleClickEntry(project::kSlotMEASSETUP, MEASSETUP_RECLOCLIST, 2);
  EXPECT_EQ(Value(project::kSlotMEASSETUP, MEASSETUP_NCHANNELS3), 1);
  EXPECT_EQ(Value<double>(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC), 5.0);

  // LENGTHUNIT index 2 stores a factor of 0.3048 in the measurement only. Stored lengths and the
  // global factor stay as they were.
  Pick(project::kSlotMEASSETUP, MEASSETUP_LENGTHUNIT, 2);
  EXPECT_EQ(Ms().unitFactor, 0.3048);
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{2.5, 5.0, 8.0, 10.0})) << "lengths are not converted";
  EXPECT_EQ(project::LengthUnitFactor, 1.0);

  // The wavelength filter is a global, and the field on the load page mirrors it at once.
  Type(project::kSlotMEASSETUP, MEASSETUP_HYX_WLENFILTER, 0.5);
  EXPECT_EQ(project::WavelengthFilter, 0.5);
  EXPECT_EQ(Value<double>(project::kSlotLOADTXDATA, LOADTXDATA_WLENGTHFILTER), 0.5);
}

// With a span of 10000 Hz and 4096 lines, Setup Hardware derives deltaT = 1 / (2 x 10000) =
// 0.00005 s, timeLength = 2 x 4096 x 0.00005 = 0.4096 s, deltaF = 10000 / 4096 = 2.44140625 Hz, 2
// x 4096 samples per channel and no oversampling. A span the device cannot clock, or one not above
// 0, leaves every derived value unchanged.
TEST_F(SetUpWindow, SetupHardwareDerivesTheAcquisitionValuesOrRefusesAndChangesNothing) {
  using namespace zv::res;
  Menu(MAINMENU_MEASUREMENT_HWSETUP);
  // Index 3 gives 512 x 2^3 = 4096 lines, and the raw data are resized to 4 channels x 2 x 4096
  // samples without waiting for Setup Hardware.
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 3);
  EXPECT_EQ(Hw().nLines, 4096);
  EXPECT_EQ(Raw().TimeData.size(), 4u * 8192u) << "the raw data follow the line count at once";
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 10000.0);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  const project::HWSetup& hw = Hw();
  EXPECT_EQ(hw.freqSpan, 10000.0);
  EXPECT_EQ(hw.nLines, 4096);
  EXPECT_DOUBLE_EQ(hw.deltaT, 0.00005);
  EXPECT_DOUBLE_EQ(hw.timeLength, 0.4096);
  EXPECT_DOUBLE_EQ(hw.deltaF, 2.44140625);
  EXPECT_EQ(hw.overSampling, 1);
  EXPECT_EQ(project::SampsPerChan, 2 * 4096);
  // The time length is shown in ms and deltaF with six significant digits.
  EXPECT_EQ(Text(project::kSlotHWSETUP, HWSETUP_TIMELENGTH), "409.6 msec");
  EXPECT_EQ(Text(project::kSlotHWSETUP, HWSETUP_DELTA_F), "2.44141");

  // A copy is needed because hw is a reference into the record and keeps changing.
  const project::HWSetup before = hw;
  // The first pass stores 102401 Hz, which the device cannot clock. The two later spans are
  // refused when typed, so 102401 stays in the record.
  for (double span : {102401.0, 0.0, -100.0}) {
    SCOPED_TRACE(span);
    // A span not above 0 is refused where it is typed; the page keeps the last span (102401 Hz),
    // which the device refuses in turn.
    if (span <= 0.0) popups.ExpectMessage("frequency span must lie above 0");
    popups.ExpectMessage(kRefused);
    Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, span);
    EXPECT_EQ(hw.freqSpan, 102401.0);
    Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
    EXPECT_EQ(hw.deltaT, before.deltaT);
    EXPECT_EQ(hw.timeLength, before.timeLength);
    EXPECT_EQ(hw.deltaF, before.deltaF);
    EXPECT_EQ(hw.overSampling, before.overSampling);
  }

  // MeasRunning is a global. It is cleared right after the guarded steps so the running state does
  // not outlast them.
  project::MeasRunning = 1;
  popups.ExpectMessage("Measurement is running...");
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 5000.0);
  EXPECT_EQ(hw.freqSpan, 102401.0) << "no field changes while a measurement runs";
  popups.ExpectMessage("Measurement is running...");
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  project::MeasRunning = 0;
  EXPECT_EQ(hw.deltaT, before.deltaT) << "no configuration while a measurement runs";
}

// Ring index 1 of NCHANNELS5 sets trigChannel 0, the first channel, whose 10 V range allows levels
// from -10000 to 10000 mV. Levels beyond that, up to ±1e308, are refused, the stored 9000 stays,
// and the field shows it again.
TEST_F(SetUpWindow, ATriggerLevelBeyondTheTriggerChannelsRangeIsRefusedWhereTypedAndBySetupHardware) {
  using namespace zv::res;
  Menu(MAINMENU_MEASUREMENT_HWSETUP);
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS5, 1);  // channel 1 triggers
  ASSERT_EQ(Hw().trigChannel, 0);
  const double range = Hw().inputRange[0];
  ASSERT_EQ(range, 10.0);
  Type(project::kSlotHWSETUP, HWSETUP_TRIGGERLEVEL, 9000.0);
  EXPECT_EQ(Hw().trigLevel, 9000.0);
  const std::string refusal =
      "The trigger level must lie between -10000 and 10000 mV, the input range of the trigger channel.";
  for (double level : {20000.0, -20000.0, 1e308, -1e308}) {
    SCOPED_TRACE(level);
    popups.ExpectMessage(refusal);
    Type(project::kSlotHWSETUP, HWSETUP_TRIGGERLEVEL, level);
    EXPECT_EQ(Hw().trigLevel, 9000.0);
    EXPECT_EQ(Value<double>(project::kSlotHWSETUP, HWSETUP_TRIGGERLEVEL), 9000.0)
        << "the field shows the stored level";
  }
  // Setup Hardware judges what the page shows, before anything changes.
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 10000.0);
  // Set without an event, so only Setup Hardware sees the out-of-range level. It has to refuse
  // before it applies the 10000 Hz span typed just above.
  zv::ui::SetCtrlVal(Panel(project::kSlotHWSETUP), HWSETUP_TRIGGERLEVEL, 20000.0);
  const project::HWSetup before = Hw();
  popups.ExpectMessage(refusal);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().trigLevel, 9000.0);
  EXPECT_EQ(Hw().deltaT, before.deltaT);
  EXPECT_EQ(Hw().overSampling, before.overSampling);
}

// Per-channel edits land only on channel 2. Cutting four channels to two asks first; on yes it
// shortens every per-channel vector, the receiver list and the raw rows, keeping the leading ones.
// Growing again appends defaults and zero rows without asking.
TEST_F(SetUpWindow, FewerChannelsKeepTheRemainingValuesAndAskBeforeMeasuredDataGo) {
  using namespace zv::res;
  Type(project::kSlotMEASSETUP, MEASSETUP_EVENSPACING, 2.5);
  Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
  // Index 2 of NCHANNELS4 is channel 2, because index 0 is All Channels. The coupling and the 1 V
  // range are checked after INPUTCHNLUPD.
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS4, 2);  // channel 2
  Click(project::kSlotHWSETUP, HWSETUP_ACDC);
  Pick(project::kSlotHWSETUP, HWSETUP_INPUTRANGE, 1);  // 1 V
  Click(project::kSlotHWSETUP, HWSETUP_INPUTCHNLUPD);
  EXPECT_EQ(Hw().coupling, (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(Hw().inputRange, (std::vector<double>{10.0, 1.0, 10.0, 10.0}));
  // There is one row per channel. FillRawData writes c + 1 into channel c's row, so the kept rows
  // can be recognised after the cut.
  const std::size_t row = Raw().TimeData.size() / 4;
  FillRawData(Raw(), row);

  popups.ExpectConfirm(0, std::string("The measured data of [M1] ") + kDataLoss);
  // Index 1 asks for 2 channels. The answer No keeps 4 and puts the ring back.
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS1, 1);
  EXPECT_EQ(Hw().nChannels, 4) << "No changes nothing";
  EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_NCHANNELS1), 4) << "and restores the ring";
  EXPECT_EQ(Raw().TimeData.size(), 4 * row);

  popups.ExpectConfirm(1, kDataLoss);
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS1, 1);
  EXPECT_EQ(Hw().nChannels, 2);
  EXPECT_EQ(Labels(project::kSlotHWSETUP, HWSETUP_NCHANNELS4),
            (std::vector<std::string>{"All Channels", "1", "2"}));
  EXPECT_EQ(Labels(project::kSlotHWSETUP, HWSETUP_NCHANNELS5),
            (std::vector<std::string>{"Free Run", "1", "2"}));
  EXPECT_EQ(Labels(project::kSlotHWSETUP, HWSETUP_NCHANNELS2), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Hw().coupling, (std::vector<int>{0, 1}));
  EXPECT_EQ(Hw().groundFloat.size(), 2u);
  EXPECT_EQ(Hw().inputRange, (std::vector<double>{10.0, 1.0}));
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{2.5, 5.0}));
  ASSERT_EQ(Raw().TimeData.size(), 2 * row);
  EXPECT_EQ(Raw().TimeData[0], 1.0);
  // The last element of the shortened data lies in channel 2's row, which held 2.
  EXPECT_EQ(Raw().AutoPower[2 * row - 1], 2.0) << "rows of the remaining channels kept";
  EXPECT_EQ(Labels(project::kSlotHWSETUP, HWSETUP_INPUTCHNLLIST),
            (std::vector<std::string>{"Ch  1: AC, F, 10.00 Volts", "Ch  2: DC, F, 1.00 Volts"}));

  // More channels again: rows of zeros and a new channel's defaults, and no question.
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS1, 2);
  EXPECT_EQ(Hw().coupling, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(Hw().groundFloat[2], 1);
  EXPECT_EQ(Hw().inputRange[2], 10.0);
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{2.5, 5.0, 0.0}));
  EXPECT_EQ(Raw().TimeData.size(), 3 * row);
  EXPECT_EQ(Raw().TimeData[3 * row - 1], 0.0);
}

// With no measured data, line changes and Setup Hardware go ahead without a question. Once data
// exist each of them asks: No keeps the settings, the data and the ring index, and yes applies the
// change and clears the data.
TEST_F(SetUpWindow, TheDataLossQuestionGuardsLineCountsAndSetupHardware) {
  using namespace zv::res;
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 1);
  EXPECT_EQ(Hw().nLines, 1024) << "an empty measurement changes without a question";
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().overSampling, 1) << "and is configured without one";

  // Every row is filled so that measurement 1 holds data and the question is asked.
  FillRawData(Raw(), Raw().TimeData.size() / 4);
  popups.ExpectConfirm(0, kDataLoss);
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 0);
  EXPECT_EQ(Hw().nLines, 1024);
  EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_FREQLINES), 1);
  EXPECT_TRUE(RawDataHasValues(1));

  const project::HWSetup before = Hw();
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 20000.0);
  popups.ExpectConfirm(0, kDataLoss);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().deltaT, before.deltaT);
  EXPECT_TRUE(RawDataHasValues(1));

  popups.ExpectConfirm(1, kDataLoss);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().freqSpan, 20000.0);
  EXPECT_FALSE(RawDataHasValues(1));

  FillRawData(Raw(), Raw().TimeData.size() / 4);
  popups.ExpectConfirm(1, kDataLoss);
  // Yes applies index 0, which is 512 lines, so the raw data become 4 x 2 x 512 = 4096 samples,
  // all cleared.
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 0);
  EXPECT_EQ(Hw().nLines, 512);
  EXPECT_EQ(Raw().TimeData.size(), 4u * 1024u);
  EXPECT_FALSE(RawDataHasValues(1));
}

// A double click on entry 0 selects channel 1 in the ring (value 0, label "1") and shows its
// coupling. Since 0.5 V is not among the device ranges 0.316, 1, 3.16 and 10, the ring shows 1 V
// instead, and the record is not rewritten.
TEST_F(SetUpWindow, ADoubleClickOnTheChannelListShowsThatChannel) {
  using namespace zv::res;
  Hw().coupling[0] = 1;
  Hw().inputRange[0] = 0.5;  // not offered: the ring shows the next range above
  DoubleClickEntry(project::kSlotHWSETUP, HWSETUP_INPUTCHNLLIST, 0);
  EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_NCHANNELS4), 0);
  int index = -1;
  zv::ui::GetCtrlIndex(Panel(project::kSlotHWSETUP), HWSETUP_NCHANNELS4, index);
  EXPECT_EQ(Labels(project::kSlotHWSETUP, HWSETUP_NCHANNELS4)[static_cast<std::size_t>(index)], "1");
  EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_ACDC), 1);
  EXPECT_EQ(Value<double>(project::kSlotHWSETUP, HWSETUP_INPUTRANGE), 1.0);
  EXPECT_EQ(Hw().inputRange[0], 0.5) << "the record keeps its own value";

  // "All Channels" asks for a range between two device ranges: the next one above is taken.
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS4, 0);
  // Set without an event. With All Channels selected, Setup Hardware writes the range shown into
  // every channel.
  zv::ui::SetCtrlVal(Panel(project::kSlotHWSETUP), HWSETUP_INPUTRANGE, 3.16);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().inputRange, (std::vector<double>(4, 3.16)));
}

// The ID callbacks are called directly with the events a user would cause. A left click stores the
// shown ID in PrevMeasID. A commit then renames that measurement to the field's text and returns
// 0, or refuses with -1 and puts the remembered ID back. The remove callback reads MEASID and
// returns -1 on a No.
TEST_F(SetUpWindow, TheUnboundIdCommandsRenameFromTheMeasIdBoxAndRemoveAsTheButtonDoes) {
  using namespace zv::res;
  using zv::ui::kEventCommit;
  using zv::ui::kEventLeftClick;
  AddMeasurement("M2");
  // The project path lets the main panel's title be checked after the rename.
  project::CurrentProjectPath = "site.da";
  const int hm = Panel(project::kSlotHMSETUP);
  auto typeAndCommit = [&](const char* text) {
    zv::ui::SetCtrlVal(hm, HMSETUP_MEASID, std::string(text));
    return UpdateMeasIDCallback(hm, HMSETUP_MEASID, kEventCommit, nullptr, 0, 0);
  };

  EXPECT_EQ(UpdateMeasIDCallback(hm, HMSETUP_MEASID, kEventLeftClick, nullptr, 0, 0), 0);
  EXPECT_EQ(PrevMeasID, "M2");
  EXPECT_EQ(typeAndCommit("M5"), 0);
  EXPECT_EQ(project::GetKeyFromID("P", "M5"), 2);
  EXPECT_EQ(project::GetKeyFromID("P", "M2"), -1);
  EXPECT_EQ(project::measID, "M5");
  EXPECT_EQ(Labels(project::kSlotHMSETUP, HMSETUP_MEASIDLISTBOX), (std::vector<std::string>{"M1", "M5"}));
  // The rename also relabels the DISPBID list of the SASW panel.
  EXPECT_EQ(Labels(project::kSlotSASW, SASW_DISPBID), (std::vector<std::string>{"M1", "M5"}));
  std::string title;
  zv::ui::GetPanelAttribute(Panel(project::kSlotPANEL), zv::ui::Attr::Title, title);
  EXPECT_EQ(title, "Roravav 4.1 - site.da");

  popups.ExpectMessage(kSameId);
  EXPECT_EQ(typeAndCommit("M1"), -1);
  EXPECT_EQ(Text(project::kSlotHMSETUP, HMSETUP_MEASID), "M5") << "the remembered ID is put back";
  EXPECT_EQ(project::GetKeyFromID("P", "M1"), 1);
  EXPECT_EQ(project::GetKeyFromID("P", "M5"), 2);
  EXPECT_EQ(typeAndCommit(""), -1);
  EXPECT_EQ(project::GetKeyFromID("P", "M5"), 2) << "an empty ID is refused";

  // A click on an ID of no measurement remembers nothing, and the commit renames nothing.
  zv::ui::SetCtrlVal(hm, HMSETUP_MEASID, std::string("M9"));
  UpdateMeasIDCallback(hm, HMSETUP_MEASID, kEventLeftClick, nullptr, 0, 0);
  EXPECT_EQ(PrevMeasID, "");
  EXPECT_EQ(typeAndCommit("M7"), 0);
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 2);
  EXPECT_EQ(project::GetKeyFromID("P", "M7"), -1);

  zv::ui::SetCtrlVal(hm, HMSETUP_MEASID, std::string("M5"));
  popups.ExpectConfirm(0, "remove the measurement setting for [M5]");
  EXPECT_EQ(UpdateRemoveMeasIDCallback(hm, 0, kEventCommit, nullptr, 0, 0), -1);
  EXPECT_EQ(ListNumItems(project::DataBase->IDList), 2);
  popups.ExpectConfirm(1, "[M5]");
  EXPECT_EQ(UpdateRemoveMeasIDCallback(hm, 0, kEventCommit, nullptr, 0, 0), 0);
  EXPECT_EQ(KeysOf(project::DataBase->IDList), (std::vector<int>{1}));
  EXPECT_EQ(KeysOf(project::DataBase->RawDataList), (std::vector<int>{1}));
}

// UpdateInputChnlCallback loads the shown channel's stored coupling, ground setting and range into
// the fields, and leaves the fields alone for All Channels. UpdateInputRangeCallback stores the
// field's range into that channel. UpdateHWSetupCallback clears both measurement graphs and
// rescales them, or returns -1 when MEASID names no measurement.
TEST_F(SetUpWindow, TheUnboundHardwareCallbacksShowAChannelSetItsRangeAndScaleTheMeasurementGraphs) {
  using namespace zv::res;
  const int hw = Panel(project::kSlotHWSETUP);
  Hw().coupling = {0, 1, 0, 0};
  Hw().groundFloat = {1, 0, 1, 1};
  Hw().inputRange = {10.0, 1.0, 10.0, 10.0};
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS4, 2);  // channel "2"
  zv::ui::SetCtrlVal(hw, HWSETUP_ACDC, 0);
  zv::ui::SetCtrlVal(hw, HWSETUP_GROUNDFLOAT, 1);
  EXPECT_EQ(UpdateInputChnlCallback(hw, HWSETUP_NCHANNELS4, zv::ui::kEventCommit, nullptr, 0, 0), 0);
  EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_ACDC), 1);
  EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_GROUNDFLOAT), 0);
  EXPECT_EQ(Value<double>(project::kSlotHWSETUP, HWSETUP_INPUTRANGE), 1.0);

  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS4, 0);  // "All Channels" shows no channel
  zv::ui::SetCtrlVal(hw, HWSETUP_ACDC, 0);
  UpdateInputChnlCallback(hw, HWSETUP_NCHANNELS4, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_ACDC), 0);

  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS4, 3);  // channel "3"
  // 0.316 is stored exactly, but the list entry shows it with two decimals as 0.32.
  zv::ui::SetCtrlVal(hw, HWSETUP_INPUTRANGE, 0.316);
  EXPECT_EQ(UpdateInputRangeCallback(hw, HWSETUP_INPUTRANGE, zv::ui::kEventCommit, nullptr, 0, 0), 0);
  EXPECT_EQ(Hw().inputRange, (std::vector<double>{10.0, 1.0, 0.316, 10.0}));
  EXPECT_EQ(zv::test::ListItems(hw, HWSETUP_INPUTCHNLLIST)[2].first, "Ch  3: AC, F, 0.32 Volts")
      << "the one form that Setup Hardware reads";

  const int measpanel = Panel(project::kSlotMEASPANEL);
  // Plots are drawn first so that the callback can be seen removing them.
  const double y[] = {1.0, 2.0};
  for (int graph : {MEASPANEL_DISPLAY_A, MEASPANEL_DISPLAY_B})
    zv::ui::PlotY(measpanel, graph, y, 2, zv::ui::PlotStyle::ConnectedPoints, zv::ui::PointStyle::SolidCircle,
                  zv::ui::LineStyle::Solid, 1, 0xFF0000);
  // With 512 lines the X axis ends at 2 x 512 x deltaT, converted to ms, and the Y axis spans the
  // ±10 V of channel 1.
  EXPECT_EQ(UpdateHWSetupCallback(hw, 0, zv::ui::kEventCommit, nullptr, 0, 0), 0);
  for (int graph : {MEASPANEL_DISPLAY_A, MEASPANEL_DISPLAY_B}) {
    SCOPED_TRACE(graph);
    int plots = -1;
    zv::ui::GetNumGraphPlots(measpanel, graph, plots);
    EXPECT_EQ(plots, 0);
    zv::ui::ScaleMode mode{};
    double lo = 0.0;
    double hi = 0.0;
    zv::ui::GetAxisScalingMode(measpanel, graph, zv::ui::Axis::X, mode, lo, hi);
    EXPECT_EQ(mode, zv::ui::ScaleMode::Manual);
    EXPECT_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 2.0 * 512 * Hw().deltaT * 1000.0) << "2 x 512 sample intervals, in ms";
    zv::ui::GetAxisScalingMode(measpanel, graph, zv::ui::Axis::Y, mode, lo, hi);
    EXPECT_EQ(lo, -10.0);
    EXPECT_EQ(hi, 10.0) << "the range of the first channel";
  }

  zv::ui::SetCtrlVal(Panel(project::kSlotHMSETUP), HMSETUP_MEASID, std::string("none"));
  EXPECT_EQ(UpdateHWSetupCallback(hw, 0, zv::ui::kEventCommit, nullptr, 0, 0), -1) << "no such measurement";
}

// UpdateEvenSpacingCallback places receiver k at sourceLoc + k x spacing from the stored source,
// here 1 + 2k = 3, 5, 7, 9, and ignores the 50 in SRCLOC. When MEASID names no measurement, it
// moves nothing.
TEST_F(SetUpWindow, EvenSpacingWithoutTheButtonPlacesTheReceiversFromTheStoredSource) {
  using namespace zv::res;
  const int page = Panel(project::kSlotMEASSETUP);
  Ms().sourceLoc = 1.0;
  zv::ui::SetCtrlVal(page, MEASSETUP_SRCLOC, 50.0);
  zv::ui::SetCtrlVal(page, MEASSETUP_EVENSPACING, 2.0);
  EXPECT_EQ(UpdateEvenSpacingCallback(page, MEASSETUP_EVENSPACING, zv::ui::kEventCommit, nullptr, 0, 0), 0);
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{3.0, 5.0, 7.0, 9.0}));
  EXPECT_EQ(Ms().sourceLoc, 1.0) << "SRCLOC is not read";
  EXPECT_EQ(Labels(project::kSlotMEASSETUP, MEASSETUP_RECLOCLIST),
            (std::vector<std::string>{"S : 1", "R1: 3", "R2: 5", "R3: 7", "R4: 9"}));

  zv::ui::SetCtrlVal(Panel(project::kSlotHMSETUP), HMSETUP_MEASID, std::string("none"));
  zv::ui::SetCtrlVal(page, MEASSETUP_EVENSPACING, 4.0);
  UpdateEvenSpacingCallback(page, MEASSETUP_EVENSPACING, zv::ui::kEventCommit, nullptr, 0, 0);
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{3.0, 5.0, 7.0, 9.0})) << "no such measurement: nothing moves";
}

// Each case saves a layout, reopens the file and reads RSPACING back. Receivers at 2, 4, 6, 8 from
// a source at 0 share a spacing of 2, while moving R2 to 5 breaks it. Update afterwards leaves the
// receivers and the source as stored.
TEST_F(SetUpWindow, AnOpenedProjectShowsItsOwnReceiversSoUpdateWithNothingChangedMovesNone) {
  using namespace zv::res;
  struct Case {
    const char* name;
    std::vector<double> receivers;
    int mode;  ///< what RSPACING shows after the open
  };
  // At an even spacing from the source (the demo's pairs: 2 and 4 m), the page keeps its even
  // mode with that spacing; any other layout shows the receivers one by one.
  const Case cases[] = {{"even", {2.0, 4.0, 6.0, 8.0}, 1}, {"uneven", {2.0, 5.0, 6.0, 8.0}, 0}};
  zv::test::TempDir temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RSPACING and SRCLOC are set through the page first, and recLoc is then written into the
    // record directly, so the file holds exactly the case's receivers.
    Type(project::kSlotMEASSETUP, MEASSETUP_RSPACING, 1);
    Type(project::kSlotMEASSETUP, MEASSETUP_SRCLOC, 0.0);
    Ms().recLoc = c.receivers;
    const std::string path = (temp / (std::string(c.name) + ".da")).string();
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, path);
    // The scripted file select answers the Save As dialog with the case's path inside the
    // temporary directory.
    zv::fileio::SaveAs_RawDataCallback(0, 0, nullptr, 0);
    ASSERT_EQ(zv::fileio::OpenFileProc(path), 0);
    Menu(MAINMENU_MEASUREMENT_MEASSETUP);
    EXPECT_EQ(Value(project::kSlotMEASSETUP, MEASSETUP_RSPACING), c.mode);
    if (c.mode == 1) {
      EXPECT_EQ(Value<double>(project::kSlotMEASSETUP, MEASSETUP_EVENSPACING), 2.0);
    }
    Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
    EXPECT_EQ(Ms().recLoc, c.receivers);
    EXPECT_EQ(Ms().sourceLoc, 0.0);
  }
}

// Each case tries by a different path to put two receivers at one place. Each must be refused with
// a message that names both receivers, leaving the four locations and the source at 0 untouched.
TEST_F(SetUpWindow, ASpacingOrLocationThatPutsTwoReceiversAtOnePlaceIsRefusedAndChangesNothing) {
  using namespace zv::res;
  const int page = Panel(project::kSlotMEASSETUP);
  Type(project::kSlotMEASSETUP, MEASSETUP_SRCLOC, 0.0);
  Type(project::kSlotMEASSETUP, MEASSETUP_EVENSPACING, 2.5);
  Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
  const std::vector<double> placed = {2.5, 5.0, 7.5, 10.0};
  ASSERT_EQ(Ms().recLoc, placed);
  struct Case {
    const char* name;
    // A plain function pointer works because the lambdas capture nothing and only call the static
    // helpers.
    void (*edit)(int page);
    const char* message;
  };
  const Case cases[] = {
      {"an even spacing of 0",
       [](int page) {
         Type(project::kSlotMEASSETUP, MEASSETUP_RSPACING, 1);
         // A spacing of 0 puts every receiver on the source at 0, and the message names the first
         // pair, R1 and R2.
         zv::ui::SetCtrlVal(page, MEASSETUP_EVENSPACING, 0.0);
         Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
       },
       "Receivers R1 and R2 would both lie at 0"},
      {"receiver 3 typed onto receiver 1",
       [](int) {
         Type(project::kSlotMEASSETUP, MEASSETUP_RSPACING, 0);
         Pick(project::kSlotMEASSETUP, MEASSETUP_NCHANNELS3, 2);
         Type(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC, 2.5);
       },
       "Receivers R1 and R3 would both lie at 2.5"},
      {"Update with receiver 4 onto receiver 2 and a new source",
       [](int page) {
         Type(project::kSlotMEASSETUP, MEASSETUP_RSPACING, 0);
         Pick(project::kSlotMEASSETUP, MEASSETUP_NCHANNELS3, 3);
         // CHNLLOC and SRCLOC are set without events, so only Update sees them. The clash refuses
         // the new source as well.
         zv::ui::SetCtrlVal(page, MEASSETUP_CHNLLOC, 5.0);
         zv::ui::SetCtrlVal(page, MEASSETUP_SRCLOC, 1.0);
         Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
       },
       "Receivers R2 and R4 would both lie at 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    popups.ExpectMessage(c.message);
    c.edit(page);
    EXPECT_EQ(Ms().recLoc, placed);
    EXPECT_EQ(Ms().sourceLoc, 0.0);
  }
  // The refused location is not left in the field: it shows the receiver where it stays.
  EXPECT_EQ(Value<double>(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC), 10.0);
  // A receiver may still take a place of its own, or stay where it is.
  Type(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC, 12.0);
  // Typing 12 again has to be taken, because a receiver staying in place does not clash with
  // itself.
  Type(project::kSlotMEASSETUP, MEASSETUP_CHNLLOC, 12.0);
  EXPECT_EQ(Ms().recLoc, (std::vector<double>{2.5, 5.0, 7.5, 12.0}));
}

// The set-up menu items switch the set-up window's tab page, with hardware as page 0. Testing
// titles the SASW panel with project P and selects page 0 of the main panel's tab. CLOSE on the
// hardware page hides the whole set-up panel.
TEST_F(SetUpWindow, TheMenuShowsEachPageAndPerformTestingTheMeasurementPage) {
  using namespace zv::res;
  Menu(MAINMENU_MEASUREMENT_MEASSETUP);
  Menu(MAINMENU_MEASUREMENT_HWSETUP);
  int page = -1;
  zv::ui::GetActiveTabPage(Panel(project::kSlotHMSETUP), HMSETUP_TAB, page);
  EXPECT_EQ(page, 0);
  Menu(MAINMENU_MEASUREMENT_TESTING);
  std::string title;
  zv::ui::GetPanelAttribute(Panel(project::kSlotSASW), zv::ui::Attr::Title, title);
  EXPECT_EQ(title, "Roravav 4.1 - P [Testing]");
  zv::ui::GetActiveTabPage(Panel(project::kSlotPANEL), PANEL_KiroqPANEL, page);
  EXPECT_EQ(page, 0);
  Click(project::kSlotHWSETUP, HWSETUP_CLOSE);
  int visible = 1;
  zv::ui::GetPanelAttribute(Panel(project::kSlotHMSETUP), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
}

// The about box opens from the Help menu with the program title and a description, and its OK
// button hides it again.
TEST_F(SetUpWindow, TheAboutBoxShowsTheProgramTitleAndWhatTheProgramDoes) {
  Menu(zv::res::MAINMENU_HELP_ABOUT);
  int visible = 0;
  zv::ui::GetPanelAttribute(Panel(project::kSlotABOUTPNL), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(Text(project::kSlotABOUTPNL, zv::res::ABOUTPNL_TITLE), "Roravav 4.1");
  // rfind with position 0 can match only at the start, so this checks a prefix.
  EXPECT_EQ(Text(project::kSlotABOUTPNL, zv::res::ABOUTPNL_TEXT).rfind("Zelvora: surface-wave testing", 0),
            0u);
  Click(project::kSlotABOUTPNL, zv::res::ABOUTPNL_OK);
  zv::ui::GetPanelAttribute(Panel(project::kSlotABOUTPNL), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 0);
}

// The three trigger controls are dimmed exactly when NCHANNELS5 holds -1. The check is repeated
// after typing, adding a measurement, picking in the list box and reopening a saved file.
TEST_F(SetUpWindow, TheTriggerSettingsAreDimmedExactlyWhileTheTriggerChannelShownIsFreeRun) {
  using namespace zv::res;
  // Whatever shows a measurement, TRIGGERDELAY, TRIGGERLEVEL and TRIGGERSLOPE follow NCHANNELS5.
  const auto expectShown = [](int channel, const char* when) {
    EXPECT_EQ(Value(project::kSlotHWSETUP, HWSETUP_NCHANNELS5), channel) << when;
    for (int control : {HWSETUP_TRIGGERDELAY, HWSETUP_TRIGGERLEVEL, HWSETUP_TRIGGERSLOPE}) {
      int dimmed = -1;
      zv::ui::GetCtrlAttribute(Panel(project::kSlotHWSETUP), control, zv::ui::Attr::Dimmed, dimmed);
      EXPECT_EQ(dimmed, channel == -1 ? 1 : 0) << when << ", control " << control;
    }
  };
  // Value 0 makes channel 1 the trigger of M1, while M2 is created with -1.
  Type(project::kSlotHWSETUP, HWSETUP_NCHANNELS5, 0);
  expectShown(0, "M1 on channel 1");
  AddMeasurement("M2");
  ASSERT_EQ(Hw("M2").trigChannel, -1);
  expectShown(-1, "the new M2, free run");
  Pick(project::kSlotHMSETUP, HMSETUP_MEASIDLISTBOX, 0);
  ASSERT_EQ(project::measID, "M1");
  expectShown(0, "M1 picked again");

  zv::test::TempDir temp;
  const std::string path = (temp / "trigger.da").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path);
  zv::fileio::SaveAs_RawDataCallback(0, 0, nullptr, 0);
  Pick(project::kSlotHMSETUP, HMSETUP_MEASIDLISTBOX, 1);
  expectShown(-1, "M2 picked");
  ASSERT_EQ(zv::fileio::OpenFileProc(path), 0);
  Menu(MAINMENU_MEASUREMENT_HWSETUP);
  // The expected value is read from the record of whichever measurement the reopened project made
  // current.
  expectShown(Hw(project::measID).trigChannel, "the reopened project's measurement");
  Pick(project::kSlotHMSETUP, HMSETUP_MEASIDLISTBOX, 0);
  expectShown(0, "M1 of the reopened project");
}

// Hardware and geometry values of M2 are changed through the pages and applied, the project is
// saved under a new path and reopened, and each value read back must equal the copy taken before
// the save.
TEST_F(SetUpWindow, EveryValueSurvivesSaveAndReopen) {
  using namespace zv::res;
  AddMeasurement("M2");
  // Ring index 2 gives 3 channels and FREQLINES index 2 gives 2048 lines, so the raw data hold 3 x
  // 2 x 2048 samples. With the source at 1.5 and a spacing of 3, the receivers lie at 4.5, 7.5 and
  // 10.5.
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS1, 2);
  Pick(project::kSlotHWSETUP, HWSETUP_FREQLINES, 2);
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 5000.0);
  Type(project::kSlotHWSETUP, HWSETUP_NCHANNELS5, 1);
  Type(project::kSlotHWSETUP, HWSETUP_TRIGGERLEVEL, 25.0);
  Type(project::kSlotHWSETUP, HWSETUP_TRIGGERDELAY, 20.0);
  Type(project::kSlotHWSETUP, HWSETUP_NAVERAGE, 12);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  Type(project::kSlotMEASSETUP, MEASSETUP_SRCLOC, 1.5);
  Type(project::kSlotMEASSETUP, MEASSETUP_EVENSPACING, 3.0);
  Click(project::kSlotMEASSETUP, MEASSETUP_SINGLECHNLLOCUPDATE);
  Pick(project::kSlotMEASSETUP, MEASSETUP_LENGTHUNIT, 2);
  // Taken by value so that the comparison after the reopen is with values from before the save.
  const project::HWSetup hw = Hw("M2");
  const project::MeasSetup ms = Ms("M2");
  ASSERT_EQ(hw.nChannels, 3);
  ASSERT_EQ(hw.trigChannel, 1);
  ASSERT_EQ(ms.recLoc, (std::vector<double>{4.5, 7.5, 10.5}));

  zv::test::TempDir temp;
  const std::string path = (temp / "setup.da").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path);
  zv::fileio::SaveAs_RawDataCallback(0, 0, nullptr, 0);
  ASSERT_EQ(zv::fileio::OpenFileProc(path), 0);

  const project::HWSetup& read = Hw("M2");
  EXPECT_EQ(read.nChannels, hw.nChannels);
  EXPECT_EQ(read.refChannel, hw.refChannel);
  EXPECT_EQ(read.nLines, hw.nLines);
  EXPECT_EQ(read.freqSpan, hw.freqSpan);
  EXPECT_EQ(read.timeLength, hw.timeLength);
  EXPECT_EQ(read.deltaF, hw.deltaF);
  EXPECT_EQ(read.deltaT, hw.deltaT);
  EXPECT_EQ(read.overSampling, hw.overSampling);
  EXPECT_EQ(read.coupling, hw.coupling);
  EXPECT_EQ(read.groundFloat, hw.groundFloat);
  EXPECT_EQ(read.inputRange, hw.inputRange);
  EXPECT_EQ(read.trigChannel, hw.trigChannel);
  EXPECT_EQ(read.trigSlope, hw.trigSlope);
  EXPECT_EQ(read.trigDelay, hw.trigDelay);
  EXPECT_EQ(read.trigLevel, hw.trigLevel);
  EXPECT_EQ(read.averageOnOff, hw.averageOnOff);
  EXPECT_EQ(read.nAverages, hw.nAverages);
  EXPECT_EQ(read.sensorType, hw.sensorType);
  EXPECT_EQ(Ms("M2").sourceLoc, ms.sourceLoc);
  EXPECT_EQ(Ms("M2").recLoc, ms.recLoc);
  EXPECT_EQ(Ms("M2").unitFactor, ms.unitFactor);
  EXPECT_EQ(Raw("M2").TimeData.size(), 3u * 2u * 2048u);
  EXPECT_EQ(project::GetKeyFromID("P", "M1"), 1);
}

// Devices other than the one DSA device of the scripted run.
class SetUpOnDevices : public SetUpWindow {
 protected:
  // Returns the text given to Start, so each test chooses its own device list.
  std::string Devices() const override { return devices; }
  // Left empty so that gtest's set-up does not start the program. Start then sets the device text
  // and runs the whole SetUpWindow set-up, including the M1 renaming.
  void SetUp() override {}
  void Start(const std::string& text) {
    devices = text;
    SetUpWindow::SetUp();
  }
  std::string devices;
};

// With a minimum rate of 51200 Hz, a 1000 Hz span that needs only 2 x 1000 = 2000 Hz is
// oversampled. 51200 / 2000 = 25.6 rounds up to 26, so the clock runs at 52000 Hz and each channel
// takes 2 x 512 x 26 samples, while the stored span stays 1000 Hz.
TEST_F(SetUpOnDevices, AHighMinimumRateOversamplesTheSpan) {
  Start(R"(
[Dev1]
category = 14649
aiCount = 4
maxRate = 204800
minRate = 51200
voltageRanges = -10 10
couplings = 3
)");
  using namespace zv::res;
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 1000.0);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().overSampling, 26);
  EXPECT_EQ(Hw().freqSpan, 1000.0);
  EXPECT_EQ(project::SampsPerChan, 2 * 512 * 26);

  TrialResult trial;
  const std::vector<double> ranges(4, 10.0);
  const std::vector<int> couplings(4, 0);
  // DetermineDAQParam is called directly with 4 channels, the 1000 Hz span and 512 lines, and it
  // fills the trial result; 0 means the trial succeeded.
  ASSERT_EQ(DetermineDAQParam(4, 1000.0, 512, 0, ranges, couplings, trial), 0);
  EXPECT_EQ(trial.rate, 52000.0) << "the trial clock runs at 2 x 1000 x 26 Hz";
  EXPECT_EQ(trial.overSampling, 26);
}

// The device text lists five inputs, yet four are counted. An imported five-channel measurement
// still offers five in the ring, and Setup Hardware cuts it to four channels with four ranges.
TEST_F(SetUpOnDevices, AUSB4432IsConfiguredWithFourChannels) {
  Start(R"(
[Dev1]
category = 14649
productType = USB-4432
aiCount = 5
maxRate = 102400
minRate = 1000
voltageRanges = -40 40
couplings = 3
)");
  using namespace zv::res;
  EXPECT_EQ(DeviceChannelCount, 4);
  // Measurement 1 is resized to five channels and both windows are refreshed so that the ring
  // follows.
  ResizeMeasurementChannels(1, 5);  // an imported five-channel measurement
  UpdateMeasSetup("P", "M1", kBothWindows);
  EXPECT_EQ(Labels(project::kSlotHWSETUP, HWSETUP_NCHANNELS1).size(), 5u)
      << "the ring offers the measurement's count";
  Type(project::kSlotHWSETUP, HWSETUP_FREQSPAN, 10000.0);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().nChannels, 4);
  EXPECT_EQ(Hw().inputRange.size(), 4u);
}

// Ring index 7 asks for eight channels, more than the device's four inputs, so Setup Hardware
// refuses and the derived values stay.
TEST_F(SetUpOnDevices, MoreChannelsThanTheDeviceHasAreRefused) {
  Start(kOneDSADevice);
  using namespace zv::res;
  ResizeMeasurementChannels(1, 8);
  UpdateMeasSetup("P", "M1", kBothWindows);
  Pick(project::kSlotHWSETUP, HWSETUP_NCHANNELS1, 7);
  const project::HWSetup before = Hw();
  popups.ExpectMessage(kRefused);
  Click(project::kSlotHWSETUP, HWSETUP_COFIG_SETUP);
  EXPECT_EQ(Hw().nChannels, 8);
  EXPECT_EQ(Hw().overSampling, before.overSampling);
  EXPECT_EQ(Hw().deltaT, before.deltaT);
}

// F2 leaves the coupling control undimmed for the dynamic-signal category. It dims the control
// once DeviceCategory is set to the E-series value and F2 is pressed again.
TEST_F(SetUpOnDevices, F2DimsCouplingOnlyForEAndMSeries) {
  Start(kTwoDevices);
  using namespace zv::res;
  int dimmed = -1;
  Click(project::kSlotMEASPANEL, MEASPANEL_F2);
  zv::ui::GetCtrlAttribute(Panel(project::kSlotHWSETUP), HWSETUP_ACDC, zv::ui::Attr::Dimmed, dimmed);
  EXPECT_EQ(dimmed, 0) << "dynamic-signal device";
  DeviceCategory = zv::daq::DAQmx_Val_ESeriesDAQ;
  Click(project::kSlotMEASPANEL, MEASPANEL_F2);
  zv::ui::GetCtrlAttribute(Panel(project::kSlotHWSETUP), HWSETUP_ACDC, zv::ui::Attr::Dimmed, dimmed);
  EXPECT_EQ(dimmed, 1);
}

// Without a driver, or with a driver that lists no device, the trial is refused.
class SetUpWithoutDevice : public StartedShell {
 protected:
  std::string Devices() const override { return devices; }
  // Empty by default, so the start sees no device text.
  std::string devices;
};

// Each pass restarts the program on its device text by calling TearDown and SetUp by hand. The
// click goes through the platform calls directly, because the helpers belong to SetUpWindow. The
// first hardware record must keep its derived values.
TEST_F(SetUpWithoutDevice, SetupHardwareIsRefused) {
  for (const char* text : {"", "[driver]\nreadStatus = 0\n"}) {
    SCOPED_TRACE(text);
    TearDown();
    devices = text;
    SetUp();
    const project::HWSetup before = *ListGetItem(project::DataBase->HWSetupList, 1);
    popups.ExpectMessage(kRefused);
    zv::ui::PostUserClick(project::PanelHandle(project::kSlotHWSETUP), zv::res::HWSETUP_COFIG_SETUP);
    zv::ui::ProcessSystemEvents();
    const project::HWSetup& after = *ListGetItem(project::DataBase->HWSetupList, 1);
    EXPECT_EQ(after.overSampling, before.overSampling);
    EXPECT_EQ(after.deltaT, before.deltaT);
  }
}

}  // namespace
}  // namespace zv::app
