// The companion program's measurement and analysis imports, in the started program: files of a
// small project written by the section writers in the companion layout, imported into an empty
// project and into one whose key 1 is taken, the questions at a registered ID, and files that
// are refused whole.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

#include "project/records/disp_curves.h"
#include "project/database.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "fileio/companion_files.h"
#include "fileio/project_commands.h"
#include "tests/fileio/companion_fixture.h"
#include "tests/fileio/companion_fuzz.h"
#include "tests/util/started_program.h"
#include "tests/util/ui_readback.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

using test::CompanionFiles;
using test::MakeCompanionProject;
using test::WriteCompanionFiles;

// Byte offsets in the fixture files: the channel and line counts of ID entry 1, the count of
// measurement set-ups; the first pair record's key, channel B and time divisions.
constexpr std::size_t kEntry1Channels = 524;
// The line count is the int32 four bytes after the channel count.
constexpr std::size_t kEntry1Lines = 528;
constexpr std::size_t kSetupCount = 1292;
// The pair count follows the mask count and two 40-byte masks: 4 + 2 * 40 = 84, the same offset
// ShiftPairKeys computes.
constexpr std::size_t kPairCount = 84;
// The first pair record starts right after the pair count: 84 + 4 = 88.
constexpr std::size_t kPair1Key = 88;
constexpr std::size_t kPair1ChB = 96;
// The time divisions sit 96 + 364 * lines bytes into a pair record, as ShiftPairKeys reads them:
// 88 + 96 + 364 * 8 = 3096.
constexpr std::size_t kPair1TimeDiv = 3096;
// The first mask's channel B and initial frequency, the second mask's key.
constexpr std::size_t kMask1ChB = 12;
// Masks start after the 4-byte count, so mask 1's key is at 4, its channel B at 12 and its initial
// frequency at 16. Mask 2 starts 40 bytes later, at 44.
constexpr std::size_t kMask1FreqInit = 16;
constexpr std::size_t kMask2Key = 44;

// Overwrites four bytes in place through ByteWriter so the byte order matches what the readers
// expect; the caller keeps offset + 4 within the buffer.
void PutInt32(ByteBuffer& bytes, std::size_t offset, int value) {
  ByteWriter w;
  w.Int32(value);
  std::memcpy(bytes.data() + offset, w.Bytes().data(), kInt32Size);
}

// The read's result is ignored, so a failed read gives 0.
int GetInt32(const ByteBuffer& bytes, std::size_t offset) {
  ByteReader r(std::span<const unsigned char>(bytes).subspan(offset));
  int v = 0;
  r.Int32(v, "");
  return v;
}

// Sections 1 to 3 of a database as the project file writes them: every field the companion
// files hold, so equal images mean equal records.
ByteBuffer Sections(const zv::project::DataBaseRecord& db) {
  // Sections are written in the project file's order, so two databases compare equal only when
  // each section matches byte for byte.
  ByteWriter w;
  StoreMHWSetup(w, db);
  StoreRawData(w, db);
  StoreAnalysis(w, db);
  return w.Take();
}

// The fixture project with its measurement keys given by `keys` (companion key -> project key),
// its measurements in the project "ProjID", as an import into the start-up project gives them.
std::unique_ptr<zv::project::DataBaseRecord> Rekeyed(const std::map<int, int>& keys) {
  // Keys missing from `keys` are left as they are.
  auto db = MakeCompanionProject();
  auto map = [&keys](int& key) {
    if (keys.contains(key)) key = keys.at(key);
  };
  // Relies on the fixture's four measurement lists holding one entry per measurement at the same
  // index.
  for (int i = 1; i <= zv::lists::ListNumItems(db->IDList); ++i) {
    zv::project::CopyTextField(zv::lists::ListGetItem(db->IDList, i)->ProjID, "ProjID");
    map(zv::lists::ListGetItem(db->IDList, i)->key);
    map(zv::lists::ListGetItem(db->HWSetupList, i)->key);
    map(zv::lists::ListGetItem(db->MeasList, i)->key);
    map(zv::lists::ListGetItem(db->RawDataList, i)->key);
  }
  // Mask, pair and array-curve records carry the measurement key too, so they are remapped the
  // same way.
  for (int i = 1; i <= zv::lists::ListNumItems(db->MaskingInfoList); ++i)
    map(zv::lists::ListGetItem(db->MaskingInfoList, i)->Key);
  for (int i = 1; i <= zv::lists::ListNumItems(db->PMeasInfoList); ++i)
    map(zv::lists::ListGetItem(db->PMeasInfoList, i)->Key);
  for (int i = 1; i <= zv::lists::ListNumItems(db->ADispList); ++i)
    map(zv::lists::ListGetItem(db->ADispList, i)->Key);
  return db;
}

// Returns the shorter size when one buffer is a prefix of the other, and the common size when they
// are equal.
std::size_t FirstDifference(const ByteBuffer& a, const ByteBuffer& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// Each test starts from the started program with the companion key map forgotten, so
// CompanionKeyMap shows only that test's import. The fixture files are rebuilt for every test.
class CompanionImport : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    ForgetCompanionKeys();
    files = WriteCompanionFiles(*MakeCompanionProject());
  }

  // Writes the files as <name>.sms, .srd and .ia; returns the .srd path.
  std::string Write(const CompanionFiles& f, const std::string& name = "site") const {
    // The three files share one base name because the imports find .sms and .ia next to the given
    // .srd.
    auto put = [this, &name](const char* ext, const ByteBuffer& b) {
      zv::test::WriteFileBytes(dir / (name + ext), std::string(b.begin(), b.end()));
    };
    put(".sms", f.sms);
    put(".srd", f.srd);
    put(".ia", f.ia);
    return (dir / (name + ".srd")).string();
  }
  std::string AnalysisPath(const std::string& name = "site") const { return (dir / (name + ".ia")).string(); }

  // Call only after a popup was shown, since back() needs a non-empty list.
  const std::string& LastMessage() const { return popups.Shown().back().message; }

  zv::test::TempDir dir;
  CompanionFiles files;
};

TEST_F(CompanionImport, BothImportsGiveTheFilesRecordsFieldByFieldWithKeysRemapped) {
  struct Case {
    const char* name;
    bool empty;
    std::map<int, int> keys;  // companion key -> project key
  };
  // With key 1 taken, entry 1 gets one above every key of the project and of the file.
  const Case cases[] = {{"into an empty project", true, {{1, 1}, {2, 2}}},
                        {"into a project whose key 1 is taken", false, {{1, 3}, {2, 2}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tearing down and setting up again gives each case a fresh program; on the first pass this
    // also replaces the fixture's own set-up.
    TearDown();
    SetUp();
    // In the empty case no key is taken, so the file's keys 1 and 2 are kept.
    if (c.empty) zv::project::EmptyDataBase();
    // Analysis records of the start-up measurement, which the analysis import replaces too.
    zv::lists::ListInsertItem(zv::project::DataBase->ADispList, zv::project::AllocateADispArray(1, 0, 1, 2),
                              zv::lists::kEndOfList);
    // Project "ProjID" gets a global curve so that the analysis import has a global record to
    // replace.
    zv::lists::ListInsertItem(zv::project::DataBase->GDispList, zv::project::MakeGlobalDisp("ProjID", 2),
                              zv::lists::kEndOfList);
    const std::string srd = Write(files);
    // LoadPrevRawData reads the .sms set-up file next to the .srd and imports both; the analysis
    // waits for LoadAnalysis.
    ASSERT_EQ(LoadPrevRawData(srd), 0);
    EXPECT_EQ(CompanionKeyMap(), c.keys);
    // LoadKeyList holds the project keys given to the entries, in file order.
    ASSERT_EQ(zv::lists::ListNumItems(zv::project::LoadKeyList), 2);
    int first = 0;
    int second = 0;
    zv::lists::ListGetItem(zv::project::LoadKeyList.get(), 1, first);
    zv::lists::ListGetItem(zv::project::LoadKeyList.get(), 2, second);
    EXPECT_EQ(first, c.keys.at(1));
    EXPECT_EQ(second, c.keys.at(2));
    EXPECT_EQ(zv::project::measID, "line 2") << "the panels show the second entry";
    EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->ADispList), 1)
        << "analysis records stay until .ia";

    // The .ia records refer to companion keys and are mapped through the key map left by the
    // import above.
    ASSERT_EQ(LoadAnalysis(AnalysisPath()), 0);
    EXPECT_TRUE(popups.Shown().empty()) << "nothing asked, nothing shown";
    // The start-up measurement keeps its ID, set-ups and raw data, and no analysis record.
    if (!c.empty) {
      // Removing the start-up measurement leaves only imported records, so the database can be
      // compared with the rekeyed fixture alone.
      EXPECT_EQ(zv::project::RemoveMeasurement(1), 4);
    }
    const ByteBuffer actual = Sections(*zv::project::DataBase);
    const ByteBuffer expected = Sections(*Rekeyed(c.keys));
    EXPECT_EQ(actual.size(), expected.size());
    // Equal sizes alone would not catch shifted fields; the byte compare does, and the message
    // points at the first byte that differs.
    EXPECT_TRUE(actual == expected) << "first difference at byte " << FirstDifference(actual, expected);
  }
}

// Saves the imported analysis and compares the result with the file that was read. It then reloads
// the saved copy after clearing masks and pairs.
TEST_F(CompanionImport, AnAnalysisFileSavedFromTheProjectReadsBackToTheSameAnalysis) {
  // Into an empty project the measurements keep the set-up file's keys, which the analysis file's
  // records refer to, so the saved file is the one read.
  zv::project::EmptyDataBase();
  ASSERT_EQ(LoadPrevRawData(Write(files)), 0);
  ASSERT_EQ(LoadAnalysis(AnalysisPath()), 0);
  const ByteBuffer before = Sections(*zv::project::DataBase);
  const std::string saved = (dir / "saved.ia").string();
  ASSERT_EQ(SaveAnalysis(saved), 0);
  // Byte equality means the writer undoes both the key remapping and the plus-one shift of stored
  // pair keys.
  EXPECT_EQ(zv::test::ReadFileBytes(saved), zv::test::ReadFileBytes(AnalysisPath()))
      << "the companion program's layout, pair keys stored plus one";

  // Masks and pairs are cleared so that the reload, not what was left behind, has to restore them.
  zv::lists::ListClear(zv::project::DataBase->MaskingInfoList);
  zv::lists::ListClear(zv::project::DataBase->PMeasInfoList);
  ASSERT_EQ(LoadAnalysis(saved), 0);
  EXPECT_TRUE(Sections(*zv::project::DataBase) == before);

  // Popups are scripted before the call that shows them.
  popups.ExpectMessage("The analysis could not be saved.");
  EXPECT_EQ(SaveAnalysis((dir / "no such folder" / "x.ia").string()), -1);
}

TEST_F(CompanionImport, TheSetUpFileIsReadIntoACopyThatTheProjectTakesOnlyWithItsRawData) {
  Write(files);
  const ByteBuffer before = EncodeCurrentProject();
  CompanionMeasurements read;
  // Unlike LoadPrevRawData, this only fills `read`; nothing is merged into the open project.
  ASSERT_EQ(LoadMHWSetup((dir / "site.sms").string(), read), 0);
  EXPECT_TRUE(EncodeCurrentProject() == before) << "the open project is not changed";
  // File key 1 collides with the start-up key 1, so it gets one above the highest key of project
  // and file: max(1, 2) + 1 = 3. Key 2 is free and is kept.
  EXPECT_EQ(read.setup.loadKeys, (std::vector<int>{3, 2})) << "key 1 is the start-up measurement's";
  EXPECT_EQ(zv::project::GetKeyFromID(*read.db, "ProjID", "line 2"), 2) << "in the open project";
  zv::project::MeasSetup* ms = nullptr;
  // Key 3 is the file's first entry, which has 2 channels and so 2 receiver locations.
  ASSERT_GT(zv::project::FindFirstByKey(read.db->MeasList.get(), 3, ms), 0);
  EXPECT_EQ(ms->recLoc.size(), 2U);
  EXPECT_EQ(zv::project::GetKeyFromID(*read.db, "ProjID", "measID"), 1) << "the project's own measurements";

  // The message must contain the missing path.
  popups.ExpectMessage((dir / "none.sms").string());
  EXPECT_EQ(LoadMHWSetup((dir / "none.sms").string(), read), -1);
  EXPECT_TRUE(LastMessage().starts_with(kFileDoesNotExistText));
  EXPECT_TRUE(EncodeCurrentProject() == before);
}

// The fixture is written with unit factor 1.0 and imported into a project whose factor is 0.3048.
// Locations are divided by the project factor and the set-up takes that factor.
TEST_F(CompanionImport, AnImportIntoAFeetProjectConvertsTheFilesLocations) {
  zv::project::LengthUnitFactor = 0.3048;
  files = WriteCompanionFiles(*MakeCompanionProject(1.0));
  ASSERT_EQ(LoadPrevRawData(Write(files)), 0);
  EXPECT_EQ(zv::project::LengthUnitFactor, 0.3048) << "the project's unit stays";
  zv::project::MeasSetup* ms = nullptr;
  ASSERT_GT(zv::project::FindFirstByKey(zv::project::DataBase->MeasList.get(), 3, ms), 0);
  EXPECT_EQ(ms->unitFactor, 0.3048);
  // Entry 1 becomes key 3 because the start-up measurement holds key 1. Its source -2.0 * 1 gives
  // -2 / 0.3048.
  EXPECT_DOUBLE_EQ(ms->sourceLoc, -2.0 / 0.3048);
  ASSERT_EQ(ms->recLoc.size(), 2U);
  // Receiver 2 of entry 1: 1.5 * 2 + 1 = 4, which gives 4 / 0.3048.
  EXPECT_DOUBLE_EQ(ms->recLoc[1], 4.0 / 0.3048);
}

// Imports the files once into an empty project, then again so that both IDs collide. The second
// import is first abandoned at a prompt and then answered.
TEST_F(CompanionImport, TheQuestionsOverwriteRenameOrAbandonTheWholeImport) {
  zv::project::EmptyDataBase();
  const std::string srd = Write(files);
  ASSERT_EQ(LoadPrevRawData(srd), 0);
  ASSERT_EQ(LoadAnalysis(AnalysisPath()), 0);

  // Cancel at the prompt of the second entry: nothing of the first entry's answer is applied.
  const ByteBuffer before = EncodeCurrentProject();
  popups.ExpectConfirm(1, "Overwrite it ?")
      .ExpectConfirm(0, "Overwrite it ?")
      .ExpectPromptCancel("Enter a new measurement ID.");
  EXPECT_EQ(LoadPrevRawData(srd), -1);
  EXPECT_TRUE(EncodeCurrentProject() == before);

  // Yes for the first entry, a new ID for the second; the new files move the source.
  auto moved = MakeCompanionProject();
  zv::lists::ListGetItem(moved->MeasList, 1)->sourceLoc = -9.0;
  zv::lists::ListGetItem(moved->MeasList, 2)->sourceLoc = -7.0;
  Write(WriteCompanionFiles(*moved), "moved");
  popups.ExpectConfirm(1).ExpectConfirm(0).ExpectPrompt("line 2b", "Enter a new measurement ID.");
  ASSERT_EQ(LoadPrevRawData((dir / "moved.srd").string()), 0);
  EXPECT_EQ(zv::project::GetKeyFromID("ProjID", "line 1"), 1) << "Yes keeps the key";
  // The new measurement gets one above the highest key held, 2, which makes it 3.
  EXPECT_EQ(zv::project::GetKeyFromID("ProjID", "line 2b"), 3);
  EXPECT_EQ(CompanionKeyMap(), (std::map<int, int>{{1, 1}, {2, 3}}));
  auto source = [](int key) {
    zv::project::MeasSetup* ms = nullptr;
    zv::project::FindFirstByKey(zv::project::DataBase->MeasList.get(), key, ms);
    return ms != nullptr ? ms->sourceLoc : 0.0;
  };
  EXPECT_EQ(source(1), -9.0) << "the overwritten measurement takes the file's geometry";
  // Key 2 keeps the first import's source, -2.0 * 2.
  EXPECT_EQ(source(2), -4.0) << "the measurement asked about with No is untouched";
  EXPECT_EQ(source(3), -7.0);
  zv::project::PMeasInfo* pair = nullptr;
  ASSERT_GT(zv::project::FindFirstByKey(zv::project::DataBase->PMeasInfoList.get(), 1, pair), 0);
  // The overwritten measurement keeps its pair records and masks; nothing of its old data stays
  // in the records: no point, the windows of a new record from its new geometry.
  EXPECT_EQ(pair->NumDispPoints, 0);
  EXPECT_GT(pair->IrfParam.SmT4, 0.0);
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->MaskingInfoList), 2);
}

TEST_F(CompanionImport, TheMeasurementsJoinTheOpenProjectAndAreAskedAboutAgainstItsIDs) {
  // The file's first entry, of the project "Quorvet site", has the measurement ID of the open
  // project's start-up measurement.
  auto other = MakeCompanionProject();
  zv::project::CopyTextField(zv::lists::ListGetItem(other->IDList, 1)->measID, "measID");
  popups.ExpectConfirm(0, "Overwrite it ?").ExpectPrompt("line 1", "Enter a new measurement ID.");
  ASSERT_EQ(LoadPrevRawData(Write(WriteCompanionFiles(*other), "other")), 0);
  EXPECT_EQ(zv::project::GetKeyFromID("ProjID", "measID"), 1) << "No keeps the project's measurement";
  EXPECT_GT(zv::project::GetKeyFromID("ProjID", "line 1"), 1);
  EXPECT_GT(zv::project::GetKeyFromID("ProjID", "line 2"), 1);
  // Imported measurements take the open project's ID "ProjID", so the file's own project name
  // finds nothing.
  EXPECT_EQ(zv::project::GetKeyFromID("Quorvet site", "line 2"), -1);
  // The SASW panel list shows every measurement of the project in order, with its list index.
  EXPECT_EQ(zv::test::ListItems(zv::project::PanelHandle(zv::project::kSlotSASW), zv::res::SASW_DISPAID),
            (zv::test::ListItemPairs{{"measID", 0}, {"line 1", 1}, {"line 2", 2}}));
}

// The second import keeps the IDs but uses 32 lines instead of 8. Overwriting key 2 must grow its
// pair arrays to the new count.
TEST_F(CompanionImport, AnOverwriteWithAnotherLineCountResizesThePairRecords) {
  zv::project::EmptyDataBase();
  ASSERT_EQ(LoadPrevRawData(Write(files)), 0);
  ASSERT_EQ(LoadAnalysis(AnalysisPath()), 0);
  auto longer = MakeCompanionProject();
  for (int i = 1; i <= 2; ++i) {
    zv::project::HWSetup* hw = zv::lists::ListGetItem(longer->HWSetupList, i);
    hw->nLines = 32;
    // TimeData gets nChannels * 2 * nLines values, as AddMeasurement sizes it for 8 lines.
    for (std::vector<double>* v : {&zv::lists::ListGetItem(longer->RawDataList, i)->TimeData})
      v->resize(static_cast<std::size_t>(hw->nChannels) * 64);
  }
  // Both entries collide with the first import, and Yes overwrites each of them.
  popups.ExpectConfirm(1).ExpectConfirm(1);
  ASSERT_EQ(LoadPrevRawData(Write(WriteCompanionFiles(*longer), "longer")), 0);
  zv::project::PMeasInfo* pair = nullptr;
  ASSERT_GT(zv::project::FindFirstByKey(zv::project::DataBase->PMeasInfoList.get(), 2, pair), 0);
  EXPECT_GE(pair->MaskFlag.size(), 32U);
  EXPECT_GE(pair->TransRe.size(), 64U);
}

// Damages one field or the length of a copy of the fixture files per case. Each import must return
// -1, leave the project image unchanged, and show an error naming the file, the reason and a byte
// position.
TEST_F(CompanionImport, RefusedFilesLeaveTheProjectAsItWas) {
  struct Case {
    const char* name;
    const char* reason;  // part of the message
    std::function<void(CompanionFiles&)> damage;
    bool analysis;  // the analysis import (after the measurements were imported)
  };
  // Each reason is a piece of the expected message. The analysis cases first import good set-up
  // and raw-data files, since the analysis refers to their keys.
  const Case cases[] = {
      {"absurd entry count", "measurement entries", [](CompanionFiles& f) { PutInt32(f.sms, 0, 1 << 30); },
       false},
      {"no ID entry", "holds no measurement", [](CompanionFiles& f) { PutInt32(f.sms, 0, 0); }, false},
      {"channel count 0", "channel count 0", [](CompanionFiles& f) { PutInt32(f.sms, kEntry1Channels, 0); },
       false},
      {"0 lines", "line count 0", [](CompanionFiles& f) { PutInt32(f.sms, kEntry1Lines, 0); }, false},
      {"a length-unit factor of 0", "length-unit factor 0.000000 is not a positive number",
       [](CompanionFiles& f) { std::memset(f.sms.data() + kSetupCount + 4 + 4 + 8 + 16 + 4, 0, 8); }, false},
      {"fewer set-ups than entries", "1 measurement set-ups for 2",
       [](CompanionFiles& f) { PutInt32(f.sms, kSetupCount, 1); }, false},
      {"absurd set-up count", "measurement set-ups",
       [](CompanionFiles& f) { PutInt32(f.sms, kSetupCount, -5); }, false},
      {"fewer raw-data records than entries", "1 raw-data records for 2",
       [](CompanionFiles& f) { PutInt32(f.srd, 0, 1); }, false},
      {"absurd raw-data count", "raw-data records", [](CompanionFiles& f) { PutInt32(f.srd, 0, 1 << 29); },
       false},
      {"no value after the raw data", "the value after the raw data",
       [](CompanionFiles& f) { f.srd.resize(f.srd.size() - 8); }, false},
      {"51 Gabor divisions", "Gabor time divisions 51",
       [](CompanionFiles& f) { PutInt32(f.ia, kPair1TimeDiv, 51); }, true},
      {"pair channel beyond the count", "channel B of a pair record 2",
       [](CompanionFiles& f) { PutInt32(f.ia, kPair1ChB, 2); }, true},
      {"unknown key", "pair record of key 9", [](CompanionFiles& f) { PutInt32(f.ia, kPair1Key, 10); }, true},
      {"stored pair key 0", "key of a pair record -1",
       [](CompanionFiles& f) { PutInt32(f.ia, kPair1Key, 0); }, true},
      {"absurd pair count", "pair records", [](CompanionFiles& f) { PutInt32(f.ia, kPairCount, 1 << 30); },
       true},
      {"bytes after the set-ups", "the file holds 1385 bytes where its measurement set-ups end at byte 1384",
       [](CompanionFiles& f) { f.sms.push_back(0); }, false},
      {"a raw-data record more than entries", "3 raw-data records for 2",
       [](CompanionFiles& f) { PutInt32(f.srd, 0, 3); }, false},
      {"bytes after the raw data", "where the records of its set-up file need",
       [](CompanionFiles& f) { f.srd.resize(f.srd.size() + 8); }, false},
      {"a mask of a measurement the project lacks",
       "mask 2 names measurement key 9, which the project does not hold",
       [](CompanionFiles& f) { PutInt32(f.ia, kMask2Key, 9); }, true},
      {"a mask channel the measurement lacks", "mask 1: channel B 2 is outside 0..1",
       [](CompanionFiles& f) { PutInt32(f.ia, kMask1ChB, 2); }, true},
      {"a mask frequency that is no number", "mask 1: its frequencies are not finite numbers",
       [](CompanionFiles& f) {
         // Written through ByteWriter so the NaN has the readers' byte order.
         ByteWriter w;
         w.Double(std::numeric_limits<double>::quiet_NaN());
         std::memcpy(f.ia.data() + kMask1FreqInit, w.Bytes().data(), kDoubleSize);
       },
       true},
      {"bytes after the last curve", "where its analysis ends at byte",
       [](CompanionFiles& f) { f.ia.push_back(0); }, true},
  };
  // These reads guard the offsets above: if the fixture layout moves, the run stops here rather
  // than damaging the wrong bytes.
  ASSERT_EQ(GetInt32(files.ia, kPair1Key), 2) << "fixture offsets";
  ASSERT_EQ(GetInt32(files.ia, kPair1TimeDiv), 3);
  ASSERT_EQ(GetInt32(files.sms, kSetupCount), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages a fresh copy, so cases do not add up.
    CompanionFiles damaged = files;
    c.damage(damaged);
    // The good files sit beside the damaged "site" files so the analysis cases can import their
    // measurements first.
    Write(files, "good");
    const std::string srd = Write(damaged);
    if (c.analysis) {
      ASSERT_EQ(LoadPrevRawData((dir / "good.srd").string()), 0);
    }
    // Counted before the call so the check below sees a popup shown by this import.
    const std::size_t shown = popups.Shown().size();
    const ByteBuffer before = EncodeCurrentProject();
    popups.ExpectMessage(c.reason);
    EXPECT_EQ(c.analysis ? LoadAnalysis(AnalysisPath()) : LoadPrevRawData(srd), -1);
    EXPECT_TRUE(EncodeCurrentProject() == before);
    ASSERT_GT(popups.Shown().size(), shown);
    EXPECT_TRUE(LastMessage().starts_with(kErrorInReadingText)) << LastMessage();
    EXPECT_NE(LastMessage().find("(byte "), std::string::npos) << LastMessage();
    // Measurement cases name the .srd when the fault is in the raw data and the .sms otherwise;
    // the case names hold "raw" exactly for the raw-data faults.
    const bool rawData = std::string(c.name).find("raw") != std::string::npos;
    const std::string named =
        c.analysis ? AnalysisPath() : (dir / (rawData ? "site.srd" : "site.sms")).string();
    EXPECT_NE(LastMessage().find(named + ": "), std::string::npos) << LastMessage();
    // The next analysis case imports the good files again, and emptying the project means it
    // starts without those IDs already present.
    if (c.analysis) zv::project::EmptyDataBase();
  }

  // A missing set-up file is named, and nothing is read.
  const std::string srd = Write(files, "lonely");
  // With the .sms gone, the import must stop before reading the .srd.
  std::filesystem::remove(dir / "lonely.sms");
  const ByteBuffer before = EncodeCurrentProject();
  popups.ExpectMessage((dir / "lonely.sms").string());
  EXPECT_EQ(LoadPrevRawData(srd), -1);
  EXPECT_TRUE(EncodeCurrentProject() == before);
  EXPECT_TRUE(LastMessage().starts_with(kFileDoesNotExistText));
}

// Every cut of each fixture file is refused without touching the project; the fuzz bodies run
// over the whole files and every cut (the regression form of the fuzz targets).
TEST(CompanionReaders, EveryCutOfTheFixtureFilesIsRefused) {
  const CompanionFiles files = WriteCompanionFiles(*MakeCompanionProject());
  const auto project = fuzz::StartUpLikeProject();
  const ByteBuffer projectBefore = Sections(*project);
  CompanionMeasurements read;
  // The whole files must decode first; the result's database and key map are what the analysis
  // cuts are decoded against.
  ASSERT_EQ(
      DecodeCompanionMeasurements(files.sms, files.srd, *project, "ProjID", 1.0, fuzz::OverwriteAll, read)
          .status,
      ReadStatus::Ok);
  std::unique_ptr<zv::project::DataBaseRecord> analysis;
  ASSERT_EQ(DecodeCompanionAnalysis(files.ia, *read.db, read.keyMap, analysis).status, ReadStatus::Ok);
  // The fuzz bodies run over the whole files first, then over every cut below.
  fuzz::FuzzSetupFile(files.sms);
  fuzz::FuzzRawDataFile(files.srd);
  fuzz::FuzzAnalysisFile(files.ia);
  // A cut keeps the first n bytes. The other file stays whole, so only the cut file can cause the
  // refusal.
  for (std::size_t n = 0; n < files.sms.size(); ++n) {
    const std::span<const unsigned char> cut(files.sms.data(), n);
    EXPECT_NE(
        DecodeCompanionMeasurements(cut, files.srd, *project, "ProjID", 1.0, fuzz::OverwriteAll, read).status,
        ReadStatus::Ok)
        << "set-up file cut at " << n;
    fuzz::FuzzSetupFile(cut);
  }
  for (std::size_t n = 0; n < files.srd.size(); ++n) {
    const std::span<const unsigned char> cut(files.srd.data(), n);
    EXPECT_NE(
        DecodeCompanionMeasurements(files.sms, cut, *project, "ProjID", 1.0, fuzz::OverwriteAll, read).status,
        ReadStatus::Ok)
        << "raw-data file cut at " << n;
    fuzz::FuzzRawDataFile(cut);
  }
  for (std::size_t n = 0; n < files.ia.size(); ++n) {
    const std::span<const unsigned char> cut(files.ia.data(), n);
    EXPECT_NE(DecodeCompanionAnalysis(cut, *read.db, read.keyMap, analysis).status, ReadStatus::Ok)
        << "analysis file cut at " << n;
    fuzz::FuzzAnalysisFile(cut);
  }
  // The decoders only write into `read` and `analysis`; the project passed in must come out
  // byte-identical.
  EXPECT_TRUE(Sections(*project) == projectBefore);
}

}  // namespace
}  // namespace zv::fileio
