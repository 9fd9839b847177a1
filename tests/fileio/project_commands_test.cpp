// The project-file commands in the started program (headless, no acquisition driver): New,
// Open, Save, Save As, the measurement page's buttons and the command line.

#include "fileio/project_commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "project/database.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "app/program.h"
#include "app/startup.h"
#include "project/work_arrays.h"
#include "fileio/analysis_section.h"
#include "fileio/file_store.h"
#include "fileio/modeling_section.h"
#include "fileio/setup_section.h"
#include "fileio/unsaved_changes.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/panels/inv_panel.h"
#include "modeling/records/inv_record.h"
#include "modeling/records/theo_disp_reset.h"
#include "platform/daq/driver.h"
#include "platform/files/own_temporaries.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/fileio/fixture_project.h"
#include "tests/util/file_size_limit.h"
#include "tests/util/pair_models.h"
#include "tests/util/popup_script.h"
#include "platform/files/replace_file.h"
#include "tests/util/exfat_stick.h"
#include "tests/util/test_util.h"
#include "tests/util/ui_readback.h"

namespace zv::fileio {
namespace {

namespace fs = std::filesystem;
using zv::lists::ListGetItem;
using zv::lists::ListNumItems;
using zv::project::PanelHandle;
using Items = zv::test::ListItemPairs;

using test::D;
using test::I;
using test::T;

ByteBuffer FileBytes(const fs::path& path) {
  const std::string bytes = zv::test::ReadFileBytes(path);
  return ByteBuffer(bytes.begin(), bytes.end());
}

void WriteBytes(const fs::path& path, const ByteBuffer& bytes) {
  zv::test::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

std::string MainTitle() {
  std::string title;
  zv::ui::GetPanelAttribute(PanelHandle(zv::project::kSlotPANEL), zv::ui::Attr::Title, title);
  return title;
}

Items ListItems(int slot, int control) {
  return zv::test::ListItems(PanelHandle(slot), control);
}

std::vector<int> LoadKeys() {
  std::vector<int> keys;
  for (int i = 1; i <= ListNumItems(zv::project::LoadKeyList); ++i) {
    int key = 0;
    zv::lists::ListGetItem(zv::project::LoadKeyList, i, key);
    keys.push_back(key);
  }
  return keys;
}

// The program started without a driver; every popup scripted; files in a fresh folder.
class ProjectCommands : public testing::Test {
 protected:
  void SetUp() override {
    zv::ui::ResetUserInterface();
    zv::ui::SetPopupHandler(&popups);
    zv::daq::UnloadDriver();
    ASSERT_EQ(zv::app::StartUp(), 0);
  }

  void TearDown() override {
    zv::app::ClearAllMemories();
    zv::ui::ResetUserInterface();
    zv::model::LastInvIteration = 0;
    WatchUnsavedChanges(true);
  }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  // The save button of the measurement page, as the user or an automated chain presses it.
  void PressSave() {
    SaveRawDataCallback(PanelHandle(zv::project::kSlotMEASPANEL), zv::res::MEASPANEL_SAVE,
                        zv::ui::kEventCommit, nullptr, 0, 0);
  }
  void PressSaveAs() {
    SaveAsRawDataCallback(PanelHandle(zv::project::kSlotMEASPANEL), zv::res::MEASPANEL_SAVEAS,
                          zv::ui::kEventCommit, nullptr, 0, 0);
  }
  void PressRecall() {
    RecallCallback(PanelHandle(zv::project::kSlotMEASPANEL), zv::res::MEASPANEL_RECALL, zv::ui::kEventCommit,
                   nullptr, 0, 0);
  }
  void SaveAsNewFile(const std::string& path) {
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, "File Save As");
    PressSaveAs();
  }

  // Puts the fixture project in use as if it had been built in this session: its database,
  // its modeling records and list items labelled as the modeling side labels them.
  void UseFixtureProject() {
    test::FixtureProject p = test::MakeFixtureProject();
    zv::project::DataBase = std::move(p.db);
    zv::model::FModelParam = std::make_unique<zv::model::FModelRecord>(std::move(p.fmodel));
    zv::model::TheoDispInfo = std::make_unique<zv::model::FModelRecord>(std::move(p.theo));
    zv::model::SMP = std::make_unique<zv::model::InvAnalRecord>(std::move(p.smp));
    zv::model::INV = std::make_unique<zv::model::InvAnalRecord>(std::move(p.inv));
    zv::model::ClearIterBox();
    const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
    const int fmodeling = PanelHandle(zv::project::kSlotFMODELING);
    const int inversion = PanelHandle(zv::project::kSlotINVERSION);
    // A forward run from the menu leaves the single item "0"; an inversion adds "INV %d".
    zv::ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "0", 0);
    for (int k : {1, 2, 3})
      zv::ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "INV " + std::to_string(k), k);
    for (int v : {-1, -2, 1})
      zv::ui::InsertListItem(fmodeling, zv::res::FMODELING_COPYPRF, -1,
                             (v < 0 ? "SMP " : "INV ") + std::to_string(v < 0 ? -v : v), v);
    for (int v : {-1, -2, 1, 2, 3})
      zv::ui::InsertListItem(inversion, zv::res::INVERSION_INV_SMP, -1,
                             (v < 0 ? "SMP " : "INV ") + std::to_string(v < 0 ? -v : v), v);
    zv::model::LastInvIteration = 3;  // the inversion whose rows the items name
  }

  zv::test::PopupScript popups;
  zv::test::TempDir temp;
  fs::path folder = temp.path();
};

// Sizes of the start-up project's sections from the layout: one measurement of 4 channels and
// 512 lines (no device), no analysis records.
constexpr std::size_t kChannels = 4;
constexpr std::size_t kLines = 512;
constexpr std::size_t kStartUpSetUpSection =
    I + (I + 2 * T + (3 * I + D + 3 * D + kChannels * (2 * I + D) + D + 2 * I + 2 * D + 3 * I)) + I +
    (I + D + kChannels * D + I + D);
constexpr std::size_t kStartUpRawDataSection = I + (I + 6 * 2 * kLines * kChannels * D);
constexpr std::size_t kEmptyAnalysisSection = 4 * I;
constexpr std::size_t kStartUpModelingSection = 29848;

TEST_F(ProjectCommands, TheStartUpProjectSavesToTheSizeItsLayoutImplies) {
  const std::string path = PathOf("start.da");
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, "File Save");
  PressSave();
  const ByteBuffer bytes = FileBytes(path);
  EXPECT_EQ(bytes.size(),
            kStartUpSetUpSection + kStartUpRawDataSection + kEmptyAnalysisSection + kStartUpModelingSection);
  ByteWriter modeling;
  StoreModeling(modeling, *zv::model::FModelParam, *zv::model::TheoDispInfo, *zv::model::SMP, *zv::model::INV,
                CurrentModelSourceValues());
  EXPECT_EQ(modeling.Size(), kStartUpModelingSection);
  EXPECT_EQ(zv::project::CurrentProjectPath, path);
  EXPECT_EQ(MainTitle(), "Roravav 4.1 - " + path);
  EXPECT_FALSE(fs::exists(path + ".bkup"));
}

TEST_F(ProjectCommands, ARoundTripWritesTheFileAsItWasRead) {
  UseFixtureProject();
  zv::model::FModelParam->layerVs[1] = 321.0;
  const std::string f1 = PathOf("one.da");
  const std::string f2 = PathOf("two.da");
  const std::string f3 = PathOf("three.da");
  SaveAsNewFile(f1);
  zv::model::LastInvIteration = 9;
  ASSERT_EQ(OpenFileProc(f1), 0);
  EXPECT_EQ(ListItems(zv::project::kSlotEXDTHD, zv::res::EXDTHD_ITERNO),
            (Items{{"INV 0", 0}, {"INV 1", 1}, {"INV 2", 2}, {"INV 3", 3}}));
  EXPECT_EQ(zv::model::LastInvIteration, 3) << "the last row, as the run left it";
  EXPECT_EQ(ListItems(zv::project::kSlotFMODELING, zv::res::FMODELING_COPYPRF),
            (Items{{"SMP 1", -1}, {"SMP 2", -2}, {"INV 1", 1}}));
  EXPECT_EQ(
      ListItems(zv::project::kSlotINVERSION, zv::res::INVERSION_INV_SMP),
      (Items{{"Given Model P.", 0}, {"SMP 1", -1}, {"SMP 2", -2}, {"INV 1", 1}, {"INV 2", 2}, {"INV 3", 3}}));
  EXPECT_EQ(ListItems(zv::project::kSlotEXDTHD, zv::res::EXDTHD_ARRAYDISPID),
            (Items{{"All", -1}, {"Array R. [1:2]", 0}, {"Array R. [2:3]", 1}}));
  EXPECT_EQ(LoadKeys(), (std::vector<int>{1, 3}));
  EXPECT_EQ(zv::project::ProjID, "Site A");
  EXPECT_EQ(zv::project::measID, "m1");
  // The redraw after opening takes the length unit that MEASSETUP shows for m1.
  EXPECT_EQ(zv::project::LengthUnitFactor, 1.0);
  EXPECT_EQ(zv::project::CurrentProjectPath, f1);
  EXPECT_EQ(MainTitle(), "Roravav 4.1 - " + f1);
  EXPECT_EQ(zv::model::FModelParam->layerVs[1], 321.0);
  SaveAsNewFile(f2);
  ASSERT_EQ(OpenFileProc(f2), 0);
  SaveAsNewFile(f3);

  // Opening changes nothing the file holds, the theoretical curves included.
  const ByteBuffer one = FileBytes(f1);
  EXPECT_TRUE(FileBytes(f2) == one);
  EXPECT_TRUE(FileBytes(f3) == one);
}

// A project of 128 measurements (about 13 MB) is written byte for byte as it was opened, and
// opening it leaves nothing unsaved while a change to one bit of its last value is seen. A small
// project saved after it is written whole and alone, though the large one's buffer serves again.
TEST_F(ProjectCommands, ALargeProjectSavesAsItWasOpenedAndASmallOneAfterItAlone) {
  constexpr int kMeasurements = 128;
  double value = 0.0;
  zv::project::RawData* last = nullptr;
  for (int m = 0; m < kMeasurements; ++m) {
    const int key = zv::test::AddPairMeasurement({"m" + std::to_string(m), 2, 512, 1.0 / 1024.0, {2.0, 4.0}});
    ASSERT_GT(zv::project::FindFirstByKey(zv::project::DataBase->RawDataList.get(), key, last), 0);
    for (std::vector<double>* a : {&last->TimeData, &last->LinSpecRe, &last->LinSpecIm, &last->AutoPower,
                                   &last->CrossPowerRe, &last->CrossPowerIm})
      for (double& x : *a) x = (value += 0.001);
  }
  last->TimeData[1] = -0.0;
  last->TimeData[2] = std::bit_cast<double>(0x7ff80000000abcdeull);
  const std::string big = PathOf("big.da");
  SaveAsNewFile(big);
  const ByteBuffer written = FileBytes(big);
  ASSERT_GT(written.size(), 12'000'000u);

  ASSERT_EQ(OpenFileProc(big), 0);
  EXPECT_FALSE(ProjectHasUnsavedChanges());
  const std::string again = PathOf("again.da");
  SaveAsNewFile(again);
  EXPECT_TRUE(FileBytes(again) == written) << "the file as it was opened";
  ASSERT_GT(zv::project::FindFirstByKey(zv::project::DataBase->RawDataList.get(), kMeasurements + 1, last),
            0);
  double& end = last->CrossPowerIm[2 * 512 * 2 - 1];
  end = -end;
  EXPECT_TRUE(ProjectHasUnsavedChanges()) << "the sign of the last value";
  end = -end;
  EXPECT_FALSE(ProjectHasUnsavedChanges());

  const ByteBuffer fixture = FileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da"));
  const std::string small = PathOf("small.da");
  WriteBytes(small, fixture);
  ASSERT_EQ(OpenFileProc(small), 0);
  const std::string smallAgain = PathOf("small_again.da");
  SaveAsNewFile(smallAgain);
  EXPECT_EQ(FileBytes(smallAgain), fixture);
}

TEST_F(ProjectCommands, AFileThatCannotBeReadLeavesTheProjectAsItWas) {
  UseFixtureProject();
  const std::string saved = PathOf("saved.da");
  SaveAsNewFile(saved);
  const ByteBuffer before = EncodeCurrentProject();
  const std::string title = MainTitle();
  const std::vector<int> keys = LoadKeys();
  const Items iterNo = ListItems(zv::project::kSlotEXDTHD, zv::res::EXDTHD_ITERNO);
  const std::string projID = zv::project::ProjID;

  const ByteBuffer fixture = FileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da"));
  ByteBuffer absurd = fixture;
  absurd[3] = 0x7f;
  const std::string text = "not a project\n";
  const std::vector<std::pair<const char*, ByteBuffer>> files = {
      {"cut inside the raw data", ByteBuffer(fixture.begin(), fixture.begin() + 3000)},
      {"cut inside the model-source lists", ByteBuffer(fixture.begin(), fixture.end() - 30)},
      {"an absurd measurement count", absurd},
      {"a text file", ByteBuffer(text.begin(), text.end())},
  };
  auto expectUnchanged = [&] {
    EXPECT_EQ(EncodeCurrentProject(), before);
    EXPECT_EQ(MainTitle(), title);
    EXPECT_EQ(zv::project::CurrentProjectPath, saved);
    EXPECT_EQ(LoadKeys(), keys);
    EXPECT_EQ(ListItems(zv::project::kSlotEXDTHD, zv::res::EXDTHD_ITERNO), iterNo);
    EXPECT_EQ(zv::project::ProjID, projID);
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const std::string path = PathOf("bad.da");
    WriteBytes(path, bytes);
    popups.ExpectMessage("Error in reading the file.");
    EXPECT_EQ(OpenFileProc(path), -1);
    ASSERT_FALSE(popups.Shown().empty());
    EXPECT_NE(popups.Shown().back().message.find(path), std::string::npos) << "the message names the file";
    expectUnchanged();
  }
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, PathOf("missing.da"), "File Open");
  popups.ExpectMessage("File does not exist.");
  PressRecall();
  expectUnchanged();
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "File Open");
  PressRecall();
  expectUnchanged();
}

TEST_F(ProjectCommands, FilesEndingWhereOlderFilesEndOpenWithDefaultRecords) {
  const ByteBuffer fixture = FileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da"));
  const test::FixtureProject p = test::MakeFixtureProject();
  ByteWriter analysis;
  StoreMHWSetup(analysis, *p.db);
  StoreRawData(analysis, *p.db);
  StoreAnalysis(analysis, *p.db);
  ByteWriter lists;
  StoreModelSourceValues(lists, p.lists);

  UseFixtureProject();
  zv::model::LastInvIteration = 3;
  const std::string older = PathOf("older.da");
  WriteBytes(older,
             ByteBuffer(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(analysis.Size())));
  ASSERT_EQ(OpenFileProc(older), 0);
  EXPECT_EQ(zv::model::LastInvIteration, 0) << "no history rows";
  EXPECT_EQ(zv::model::FModelParam->capLayers, 50);
  EXPECT_EQ(zv::model::TheoDispInfo->plotMarker, 11);
  EXPECT_EQ(zv::model::INV->runCount, 5);
  EXPECT_EQ(zv::model::SMP->runCount, 10);
  EXPECT_TRUE(ListItems(zv::project::kSlotEXDTHD, zv::res::EXDTHD_ITERNO).empty());
  EXPECT_EQ(ListItems(zv::project::kSlotINVERSION, zv::res::INVERSION_INV_SMP),
            (Items{{"Given Model P.", 0}}));
  EXPECT_EQ(ListNumItems(zv::project::DataBase->PMeasInfoList), 2);

  UseFixtureProject();
  zv::model::LastInvIteration = 3;
  WriteBytes(older, ByteBuffer(fixture.begin(), fixture.end() - static_cast<std::ptrdiff_t>(lists.Size())));
  ASSERT_EQ(OpenFileProc(older), 0);
  EXPECT_EQ(zv::model::FModelParam->capLayers, 4) << "the records the file holds";
  EXPECT_EQ(zv::model::INV->capRows, 4);
  EXPECT_EQ(zv::model::LastInvIteration, 0) << "no items name the rows";
  EXPECT_TRUE(ListItems(zv::project::kSlotFMODELING, zv::res::FMODELING_COPYPRF).empty());
  EXPECT_EQ(ListItems(zv::project::kSlotINVERSION, zv::res::INVERSION_INV_SMP),
            (Items{{"Given Model P.", 0}}));
}

TEST_F(ProjectCommands, TheLastInversionRowComesFromTheFileWhateverTheListsHold) {
  // A candidate search replaced the items of the inversion's rows 0..3 by its own.
  UseFixtureProject();
  const int exdthd = PanelHandle(zv::project::kSlotEXDTHD);
  zv::ui::ClearListCtrl(exdthd, zv::res::EXDTHD_ITERNO);
  for (int k : {1, 2})
    zv::ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "SMP " + std::to_string(k), -k);
  zv::ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, 1);  // the last candidate, as the search leaves it
  const std::string saved = PathOf("saved.da");
  SaveAsNewFile(saved);
  zv::model::LastInvIteration = 0;
  ASSERT_EQ(OpenFileProc(saved), 0);
  EXPECT_EQ(zv::model::LastInvIteration, 3);

  // A file of an older version ends after the lists (here: without the filter 0 and the row
  // number); its last row is the largest "INV k" item of ITERNO, as it was read before.
  const ByteBuffer bytes = FileBytes(saved);
  const std::string older = PathOf("older.da");
  WriteBytes(older, ByteBuffer(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(D + I)));
  ASSERT_EQ(OpenFileProc(older), 0);
  EXPECT_EQ(zv::model::LastInvIteration, 0) << "no INV item";
  // Written without the number, as older versions wrote it, over the items of rows 0..3.
  UseFixtureProject();
  zv::model::LastInvIteration = 0;
  zv::ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, 3);  // the last row, as the inversion leaves it
  const std::string withItems = PathOf("items.da");
  SaveAsNewFile(withItems);
  zv::model::LastInvIteration = 5;
  ASSERT_EQ(OpenFileProc(withItems), 0);
  EXPECT_EQ(zv::model::LastInvIteration, 3) << "INV 3, the largest item";
}

using zv::test::FileSizeLimit;

TEST_F(ProjectCommands, AFailedWriteLeavesThePreviousFileAndTheTitle) {
  const std::string path = PathOf("project.da");
  SaveAsNewFile(path);
  const ByteBuffer previous = FileBytes(path);
  const std::string title = MainTitle();
  zv::model::FModelParam->layerVs[0] = 999.0;
  {
    FileSizeLimit limit(1000);
    popups.ExpectMessage(path);
    PressSave();
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, PathOf("other.da"), "File Save As");
    popups.ExpectMessage("other.da");
    PressSaveAs();
  }
  EXPECT_EQ(FileBytes(path), previous);
  EXPECT_EQ(MainTitle(), title);
  EXPECT_EQ(zv::project::CurrentProjectPath, path);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"project.da"}) << "no backup, no temporary file, no other file";
  PressSave();
  EXPECT_NE(FileBytes(path), previous) << "once the disk takes it, the save goes through";
}

TEST_F(ProjectCommands, EachSaveKeepsTheFileBeforeItAsTheBackupCopy) {
  const std::string path = PathOf("project.da");
  SaveAsNewFile(path);
  const ByteBuffer first = FileBytes(path);
  zv::model::FModelParam->layerH[0] = 2.0;
  PressSave();
  EXPECT_EQ(FileBytes(path + ".bkup"), first);
  const ByteBuffer second = FileBytes(path);
  zv::model::FModelParam->layerH[0] = 3.0;
  PressSave();
  EXPECT_EQ(FileBytes(path + ".bkup"), second) << "one backup generation";
  fs::remove(path);
  PressSave();
  EXPECT_TRUE(fs::exists(path)) << "a project file deleted meanwhile is written anew";
  EXPECT_EQ(FileBytes(path + ".bkup"), second);
}

// A window the popups are shown in, so that the save asks its question.
class ShownWindow : public zv::ui::FrontEnd {
 public:
  ShownWindow() : previous_(zv::ui::SetFrontEnd(this)) {}
  ~ShownWindow() override { zv::ui::SetFrontEnd(previous_); }
  void DeliverPendingInput() override {}
  bool WaitForInput() override { return false; }
  int PrintPanel(int, const std::string&, int, int, bool) override { return zv::ui::kErrNotSupported; }
  int PrintCtrl(int, int, const std::string&, int, bool) override { return zv::ui::kErrNotSupported; }

 private:
  zv::ui::FrontEnd* previous_;
};

// Two programs on one project: a save over the file the other one saved since this one opened or
// last saved it (another size, or another modification time) asks first, and No saves nothing;
// without a window the save fails with that reason. This program's own saves are no change.
TEST_F(ProjectCommands, ASaveOverAFileAnotherProgramChangedAsksFirst) {
  const std::string path = PathOf("shared.da");
  SaveAsNewFile(path);
  ASSERT_EQ(OpenFileProc(path), 0);
  const ByteBuffer fromB = {'f', 'r', 'o', 'm', 'B'};
  WriteBytes(path, fromB);  // the other program's save
  const std::map<std::string, std::string> saved = zv::test::FolderContents(folder);
  const std::string changed = path + " was changed by another program since it was opened.";

  popups.ExpectMessage(std::string(kSaveFailedText) + "\n" + changed);
  Save_RawDataCallback(0, 0, nullptr, 0);
  EXPECT_EQ(zv::test::FolderContents(folder), saved) << "without a window nothing is saved";
  {
    const ShownWindow window;
    popups.ExpectConfirm(0, changed + " Replace it?");
    Save_RawDataCallback(0, 0, nullptr, 0);
    EXPECT_EQ(zv::test::FolderContents(folder), saved) << "No saves nothing";
    popups.ExpectConfirm(1, changed + " Replace it?");
    Save_RawDataCallback(0, 0, nullptr, 0);
    EXPECT_TRUE(FileBytes(path + ".bkup") == fromB) << "Yes keeps the other program's save as the backup";
    EXPECT_TRUE(FileBytes(path) != fromB);
    PressSave();  // after its own save nothing was changed by another program: no question
    EXPECT_TRUE(FileBytes(path + ".bkup") != fromB);

    // The same size written again later: the modification time tells.
    const ByteBuffer mine = FileBytes(path);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    popups.ExpectConfirm(0, changed);
    PressSave();
    EXPECT_TRUE(FileBytes(path) == mine);
  }
}

// A stick remounted (exFAT, here through FUSE) numbers its files anew: the file nobody changed
// saves without the question.
TEST_F(ProjectCommands, ARemountedStickBringsNoQuestionForAFileNobodyChanged) {
  zv::test::ExfatStick stick;
  if (!stick.Ready()) GTEST_SKIP() << stick.Why();
  const std::string path = (stick.path() / "p.da").string();
  zv::test::WriteFileBytes(stick.path() / "a.da", "another file");
  zv::test::WriteFileBytes(stick.path() / "b.da", "another file");
  SaveAsNewFile(path);
  ASSERT_EQ(OpenFileProc(path), 0);
  const zv::files::FileStamp opened = zv::files::StampOf(path);
  ASSERT_TRUE(stick.Remount());
  ASSERT_NE(zv::files::StampOf(path).inode, opened.inode) << "looked up first, the file takes another number";
  PressSave();  // without a window a question would fail the save
  EXPECT_TRUE(fs::exists(path + ".bkup"));
}

// Another run of the program in the middle of a save of the file (it holds the file's lock):
// Save says so, naming the file, asks nothing and writes nothing; once that run has ended (here
// without removing its lock name, as a killed run would) the file saves, and no lock name stays.
TEST_F(ProjectCommands, ASaveMeetingAnotherRunsSaveOfTheFileSavesNothingAndSaysSo) {
  const std::string path = PathOf("shared.da");
  SaveAsNewFile(path);
  ASSERT_EQ(OpenFileProc(path), 0);
  int toOther[2];
  int fromOther[2];
  ASSERT_EQ(::pipe(toOther), 0);
  ASSERT_EQ(::pipe(fromOther), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(toOther[1]);
    ::close(fromOther[0]);
    const int fd = ::open(zv::files::LockName(path).c_str(), O_RDONLY | O_CREAT, 0644);
    const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'h' : 'x';
    char done = 0;
    if (::write(fromOther[1], &held, 1) != 1 || ::read(toOther[0], &done, 1) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(toOther[0]);
  ::close(fromOther[1]);
  char held = 0;
  ASSERT_EQ(::read(fromOther[0], &held, 1), 1);
  ASSERT_EQ(held, 'h');
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder);
  {
    const ShownWindow window;
    popups.ExpectMessage(std::string(kSaveFailedText) + "\n" + path +
                         " is being saved by another run of this program (it holds the lock file " +
                         zv::files::LockName(path) + ").");
    Save_RawDataCallback(0, 0, nullptr, 0);
  }
  EXPECT_EQ(zv::test::FolderContents(folder), before);
  ::close(toOther[1]);
  int status = 0;
  ::waitpid(other, &status, 0);
  ::close(fromOther[0]);
  PressSave();
  EXPECT_TRUE(fs::exists(path + ".bkup"));
  for (const auto& [name, contents] : zv::test::FolderContents(folder))
    EXPECT_FALSE(name.starts_with(".")) << name;
}

// Save As onto a file another run is saving meets that run's hold before the question about an
// existing file: one message, no question, nothing written.
TEST_F(ProjectCommands, SaveAsMeetsAnotherRunsHoldBeforeItsQuestion) {
  const std::string path = PathOf("held.da");
  SaveAsNewFile(path);
  const int fd = ::open(zv::files::LockName(path).c_str(), O_RDONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const std::map<std::string, std::string> before = zv::test::FolderContents(folder);
  {
    const ShownWindow window;
    popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path, "File Save As");
    popups.ExpectMessage(std::string(kSaveFailedText) + "\n" + path +
                         " is being saved by another run of this program (it holds the lock file " +
                         zv::files::LockName(path) + ").");
    EXPECT_EQ(SaveAsRawData(), -1);
  }
  ::close(fd);
  EXPECT_EQ(zv::test::FolderContents(folder), before);
}

// The question about another program's save is asked of the file, however its path is spelled:
// Save As to the open project through a linked folder or a path with "..", and Save after an
// Open through the link.
TEST_F(ProjectCommands, TheOpenProjectReachedThroughAnotherSpellingIsTheSameFile) {
  const std::string path = PathOf("p.da");
  SaveAsNewFile(path);
  fs::create_directory(folder / "sub");
  fs::create_directory_symlink(folder, folder / "linked");
  const ByteBuffer project = FileBytes(path);
  const ShownWindow window;
  for (const fs::path& spelling : {folder / "linked" / "p.da", folder / "sub" / ".." / "p.da"}) {
    SCOPED_TRACE(spelling.string());
    WriteBytes(path, project);
    ASSERT_EQ(OpenFileProc(path), 0);
    const ByteBuffer fromB = {'f', 'r', 'o', 'm', 'B'};
    WriteBytes(path, fromB);  // the other program's save
    const std::map<std::string, std::string> saved = zv::test::FolderContents(folder);
    popups.ExpectFileSelect(zv::ui::kExistingFileSelected, spelling.string(), "File Save As");
    popups.ExpectConfirm(1, "The file exists. Do you want to overwrite it?");
    popups.ExpectConfirm(0, " was changed by another program since it was opened. Replace it?");
    PressSaveAs();
    EXPECT_EQ(zv::test::FolderContents(folder), saved) << "No saves nothing";
    EXPECT_TRUE(FileBytes(path) == fromB);
  }
  const std::string linked = (folder / "linked" / "p.da").string();
  WriteBytes(path, project);
  ASSERT_EQ(OpenFileProc(linked), 0);
  WriteBytes(path, {'f', 'r', 'o', 'm', 'C'});
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path, "File Save As");
  popups.ExpectConfirm(1, "The file exists. Do you want to overwrite it?");
  popups.ExpectConfirm(0, path + " was changed by another program since it was opened. Replace it?");
  PressSaveAs();
  EXPECT_TRUE(FileBytes(path) == ByteBuffer({'f', 'r', 'o', 'm', 'C'}));
}

TEST_F(ProjectCommands, ARefusedOverwriteKeepsTheProjectPathForTheNextSave) {
  const std::string mine = PathOf("mine.da");
  const std::string other = PathOf("other.da");
  SaveAsNewFile(mine);
  const ByteBuffer otherBytes = {'k', 'e', 'e', 'p'};
  WriteBytes(other, otherBytes);
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, other, "File Save As");
  popups.ExpectConfirm(0, "The file exists. Do you want to overwrite it?");
  PressSaveAs();
  EXPECT_EQ(zv::project::CurrentProjectPath, mine);
  PressSave();
  EXPECT_EQ(FileBytes(other), otherBytes) << "the next save writes the project's own file";
  EXPECT_TRUE(fs::exists(mine + ".bkup"));

  // Without a path: cancelled, then an existing file confirmed (its backup copy made).
  zv::project::CurrentProjectPath.clear();
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "File Save");
  PressSave();
  EXPECT_TRUE(zv::project::CurrentProjectPath.empty());
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, other, "File Save");
  popups.ExpectConfirm(1, "overwrite");
  PressSave();
  EXPECT_EQ(zv::project::CurrentProjectPath, other);
  EXPECT_EQ(FileBytes(other + ".bkup"), otherBytes);
  EXPECT_EQ(FileBytes(other), FileBytes(mine));

  // A chosen name that is a folder cannot be replaced: refused without the question.
  const std::string taken = PathOf("taken.da");
  fs::create_directory(taken);
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, taken, "File Save As");
  popups.ExpectMessage(std::string(kSaveFailedText) + "\n" + taken +
                       ": a folder, not a file that can be replaced");
  PressSaveAs();
  EXPECT_EQ(zv::project::CurrentProjectPath, other);
  EXPECT_TRUE(fs::is_directory(taken));
}

TEST_F(ProjectCommands, NewAsksBeforeItEmptiesTheDatabaseAndForgetsThePath) {
  const std::string path = PathOf("project.da");
  SaveAsNewFile(path);
  int menuBar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(PanelHandle(zv::project::kSlotPANEL), menuBar), zv::ui::kOk);
  popups.ExpectConfirm(0, "All the measurements will be removed. Do you want to proceed ?");
  zv::ui::CallMenuCallback(menuBar, zv::res::MAINMENU_FILE_NEW);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->MeasList), 1);
  EXPECT_EQ(zv::project::CurrentProjectPath, path);

  popups.ExpectConfirm(1, "All the measurements will be removed");
  zv::ui::CallMenuCallback(menuBar, zv::res::MAINMENU_FILE_NEW);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->IDList), 0);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->MeasList), 0);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->RawDataList), 0);
  EXPECT_TRUE(zv::project::CurrentProjectPath.empty());
  EXPECT_EQ(MainTitle(), "Roravav 4.1");
  EXPECT_NE(zv::model::FModelParam, nullptr) << "the modeling records stay";
  zv::ui::CallMenuCallback(menuBar, zv::res::MAINMENU_FILE_NEW);  // an empty database asks nothing

  // The menu's Open and Save As reach the same commands.
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path, "File Open");
  zv::ui::CallMenuCallback(menuBar, zv::res::MAINMENU_FILE_OPEN);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->MeasList), 1);
  EXPECT_EQ(zv::project::CurrentProjectPath, path);
}

TEST_F(ProjectCommands, FileDialogsStartBesideTheProjectOrWhereTheProgramStarted) {
  const fs::path started = PathOf("started");
  const fs::path projects = PathOf("projects");
  fs::create_directories(started);
  fs::create_directories(projects);
  zv::project::StartDir = started.string();
  zv::project::CurrentProjectPath.clear();
  EXPECT_EQ(zv::project::GetProjectDir(), started.string()) << "a project without a path";

  const std::string path = (projects / "site.da").string();
  SaveAsNewFile(path);
  EXPECT_EQ(zv::project::GetProjectDir(), projects.string());
  int menuBar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(PanelHandle(zv::project::kSlotPANEL), menuBar), zv::ui::kOk);
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "File Open");
  zv::ui::CallMenuCallback(menuBar, zv::res::MAINMENU_FILE_OPEN);
  ASSERT_FALSE(popups.Shown().empty());
  EXPECT_EQ(popups.Shown().back().folder, projects.string()) << "the dialog starts beside the project";
  EXPECT_EQ(zv::project::ProjectDir, projects.string());

  popups.ExpectConfirm(1, "All the measurements will be removed");
  zv::ui::CallMenuCallback(menuBar, zv::res::MAINMENU_FILE_NEW);
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "File Open");
  zv::ui::CallMenuCallback(menuBar, zv::res::MAINMENU_FILE_OPEN);
  EXPECT_EQ(popups.Shown().back().folder, started.string()) << "a new project has no path";
}

TEST_F(ProjectCommands, AProjectFileNamedOnTheCommandLineIsOpened) {
  const std::string path = PathOf("fixture.da");
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), path);
  std::string program = "zelvora4p1";
  std::string missing = PathOf("missing.da");
  char* argv[] = {program.data(), missing.data(), nullptr};
  popups.ExpectMessage("File does not exist.");
  EXPECT_EQ(zv::app::HandleCommandLine(2, argv), zv::app::CommandLineOutcome::Failed);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->IDList), 1);

  std::string named = path;
  argv[1] = named.data();
  EXPECT_EQ(zv::app::HandleCommandLine(2, argv), zv::app::CommandLineOutcome::GoOn);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->IDList), 2);
  EXPECT_EQ(zv::project::CurrentProjectPath, path);
  std::string shown;
  zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_MEASID, shown);
  EXPECT_EQ(shown, "m1") << "the set-up window shows the file's first measurement";
}

TEST_F(ProjectCommands, AMaskEndingBelowItsStartIsLeftOutWithAMessageAndTheRestOpens) {
  // Such a mask masks no line; an earlier editor could store it. The measurement's ID holds a
  // double quote and a backslash, and the file lies in a folder whose path is about 200 bytes.
  test::FixtureProject p = test::MakeFixtureProject();
  zv::project::CopyTextField(ListGetItem(p.db->IDList, 2)->measID, "m2 \"x\\y\"");
  zv::lists::ListInsertItem(p.db->MaskingInfoList,
                            std::make_unique<zv::project::MaskingInfo>(
                                zv::project::MaskingInfo{3, 0, 1, 150.0, 100.0, 2, 300, 200}),
                            2);
  const fs::path inside = folder / ("site-07-embankment-crest-" + std::string(160, 'f'));
  fs::create_directory(inside);
  const std::string path = (inside / "inverted.da").string();
  ASSERT_GT(path.size(), 190u);
  WriteBytes(path, EncodeProject(p.Source()));
  popups.ExpectMessage(
      path +
      ": The mask 150 to 100 Hz of measurement \"m2 \\\"x\\\\y\\\"\", channels 1 and 2, ends below "
      "its start and was left out.");
  ASSERT_EQ(OpenFileProc(path), 0);
  ASSERT_FALSE(popups.Shown().empty());
  EXPECT_EQ(popups.Shown().back().message.rfind(path + ": ", 0), 0u) << "the message names the whole file";
  ASSERT_EQ(ListNumItems(zv::project::DataBase->MaskingInfoList), 2);
  EXPECT_EQ(ListGetItem(zv::project::DataBase->MaskingInfoList, 1)->FreqInit, 100.0);
  EXPECT_EQ(ListGetItem(zv::project::DataBase->MaskingInfoList, 2)->FreqInit, 50.0);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->PMeasInfoList), 2);
  EXPECT_EQ(zv::project::CurrentProjectPath, path);
}

TEST_F(ProjectCommands, AMeasurementIdTwiceInOneFileIsAskedAbout) {
  test::FixtureProject p = test::MakeFixtureProject();
  zv::project::CopyTextField(ListGetItem(p.db->IDList, 2)->measID, "m1");
  // The second measurement's pair record and curve name its stored key, which the overwrite
  // answer below drops.
  zv::lists::ListRemoveItem(p.db->PMeasInfoList, 2);
  zv::lists::ListRemoveItem(p.db->ADispList, 2);
  const std::string path = PathOf("twice.da");
  WriteBytes(path, EncodeProject(p.Source()));

  popups.ExpectConfirm(0, "The same measurement ID is in the list. Overwrite it ?");
  popups.ExpectPromptCancel("Enter a new measurement ID.");
  const ByteBuffer before = EncodeCurrentProject();
  EXPECT_EQ(OpenFileProc(path), -1);
  EXPECT_EQ(EncodeCurrentProject(), before) << "a cancelled read changes nothing";

  popups.ExpectConfirm(0, "Overwrite it ?");
  popups.ExpectPrompt("m9", "Enter a new measurement ID.");
  ASSERT_EQ(OpenFileProc(path), 0);
  // The renamed entry keeps its stored key 3, which no measurement of the file has taken.
  EXPECT_EQ(zv::project::GetKeyFromID("Site A", "m9"), 3);
  EXPECT_EQ(LoadKeys(), (std::vector<int>{1, 3}));

  popups.ExpectConfirm(1, "Overwrite it ?");
  ASSERT_EQ(OpenFileProc(path), 0);
  EXPECT_EQ(ListNumItems(zv::project::DataBase->IDList), 1);
  EXPECT_EQ(LoadKeys(), (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace zv::fileio

namespace zv::fileio {
namespace {

// The fixture's bytes as three other files that open as the same project: whole, cut after the
// analysis section (an older file: the modeling records are made with defaults), and with bytes
// other than zeros after the end of the first measurement ID (as older writers left them, which
// the read ignores and a save writes as zeros). None of them has unsaved changes once opened; a
// change is seen, undoing it clears it, and a save makes the changed project the saved one.
// Whether the project changed is told with no room for its image: after a command short of
// memory has put the project back (the save's buffer given back), File > Open and Exit ask only
// where there are changes. Checked in a child whose address space, its heap filled, leaves room
// for a quarter of the image.
TEST_F(ProjectCommands, WhetherTheProjectChangedIsToldWithoutRoomForItsImage) {
#ifdef ZV_SANITIZER_BUILD
  GTEST_SKIP() << "a sanitizer reserves more address space than any limit leaves";
#endif
  zv::project::RawData* last = nullptr;
  for (int m = 0; m < 32; ++m) {
    const int key = zv::test::AddPairMeasurement({"m" + std::to_string(m), 2, 512, 1.0 / 1024.0, {2.0, 4.0}});
    ASSERT_GT(zv::project::FindFirstByKey(zv::project::DataBase->RawDataList.get(), key, last), 0);
  }
  const std::string path = PathOf("site.da");
  SaveAsNewFile(path);
  const long imageKb = static_cast<long>(FileBytes(path).size() / 1024);
  ASSERT_GT(imageKb, 2000);
  ASSERT_EQ(OpenFileProc(path), 0);
  ReleaseSpareProjectBytes();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    zv::app::KeepOneMemoryArena();
    std::vector<std::unique_ptr<char[]>> held;
    for (const long before = zv::test::AddressSpaceKb();
         zv::test::AddressSpaceKb() == before && held.size() < 100000;)
      held.push_back(std::make_unique<char[]>(16384));
    const rlimit limit{static_cast<rlim_t>(zv::test::AddressSpaceKb() + imageKb / 4) * 1024, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(9);
    int status = 0;
    if (ProjectHasUnsavedChanges()) status |= 1;
    zv::project::WavelengthFilter += 0.25;
    if (!ProjectHasUnsavedChanges()) status |= 2;
    zv::project::WavelengthFilter -= 0.25;
    if (ProjectHasUnsavedChanges()) status |= 4;
    ::_exit(status);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: an unchanged project taken for a changed one; 2: a change not seen; "
         "4: a change undone still seen; 9: no limit";
}

TEST_F(ProjectCommands, AnOpenedProjectHasNoUnsavedChangesUntilItChangesWhateverItsFileHeld) {
  const ByteBuffer fixture = FileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da"));
  ProjectDecode decoded = DecodeProject(fixture);
  ASSERT_EQ(decoded.status, ReadStatus::Ok);
  ByteWriter sections(ByteWriter::Mode::Measure);
  StoreMHWSetup(sections, *decoded.data.db);
  StoreRawData(sections, *decoded.data.db);
  StoreAnalysis(sections, *decoded.data.db);
  ASSERT_LT(sections.Size(), fixture.size());
  const ByteBuffer cut(fixture.begin(), fixture.begin() + static_cast<std::ptrdiff_t>(sections.Size()));
  ByteBuffer padded = fixture;
  // The first entry: count, key, project-ID field, then the measurement-ID field.
  const std::size_t measIdField = 2 * kInt32Size + kTextSize;
  ASSERT_EQ(padded[measIdField + kTextSize - 1], 0);
  padded[measIdField + kTextSize - 1] = 'x';

  const struct {
    const char* name;
    const ByteBuffer& bytes;
  } files[] = {{"whole", fixture}, {"cut after the analysis section", cut}, {"padded text", padded}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string path = PathOf("site.da");
    WriteBytes(path, f.bytes);
    ASSERT_EQ(OpenFileProc(path), 0);
    EXPECT_FALSE(ProjectHasUnsavedChanges()) << "after the open alone";
    zv::project::WavelengthFilter += 0.25;
    EXPECT_TRUE(ProjectHasUnsavedChanges()) << "a change";
    zv::project::WavelengthFilter -= 0.25;
    EXPECT_FALSE(ProjectHasUnsavedChanges()) << "the change undone";
    zv::project::WavelengthFilter += 0.5;
    ASSERT_EQ(SaveRawData(), 0);
    EXPECT_FALSE(ProjectHasUnsavedChanges()) << "after the save";
    zv::project::WavelengthFilter -= 0.5;
    EXPECT_TRUE(ProjectHasUnsavedChanges()) << "back to what the saved file differs from";
  }
}

// A run that never asks (one without a window) takes no fingerprint: nothing is remembered by an
// open or a save, so nothing is reported as unsaved. Watching again starts from the next open.
TEST_F(ProjectCommands, WhereUnsavedChangesAreNotWatchedNothingIsRemembered) {
  const std::string path = PathOf("site.da");
  WriteBytes(path, FileBytes(zv::test::DataPath("fileio/fixture_2ch_8lines.da")));
  WatchUnsavedChanges(false);
  ASSERT_EQ(OpenFileProc(path), 0);
  zv::project::WavelengthFilter += 0.25;
  EXPECT_FALSE(ProjectHasUnsavedChanges());
  ASSERT_EQ(SaveRawData(), 0);
  EXPECT_FALSE(RememberedFingerprint().remembered);
  WatchUnsavedChanges(true);
  ASSERT_EQ(OpenFileProc(path), 0);
  EXPECT_TRUE(RememberedFingerprint().remembered);
  zv::project::WavelengthFilter += 0.25;
  EXPECT_TRUE(ProjectHasUnsavedChanges());
}

}  // namespace
}  // namespace zv::fileio
