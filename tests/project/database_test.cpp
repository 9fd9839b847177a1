/*
 * Tests the key bookkeeping of the shared DataBase record. InsertNewIDInfo hands out keys for
 * project and measurement pairs. The Get* lookups turn keys back into identities and record
 * positions. RemoveMeasurement, FreeMaskingInfo, DeleteIDfromList and EmptyDataBase take records
 * out again. Each test runs on the app::ShellDatabase fixture, whose helpers write records
 * straight into DataBase's lists, so a test controls the exact keys, channel pairs and order it
 * then queries. List positions run from 1 to ListNumItems.
 */
#include "project/database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/measurement_defaults.h"
#include "project/shell_globals.h"
#include "project/work_arrays.h"
#include "tests/app/shell_fixture.h"

namespace zv::project {
namespace {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;

class Database : public app::ShellDatabase {
 protected:
  // A measurement of project P with its three records.
  int AddMeasurement(const std::string& measurement, int nChannels = 4) {
    // Key 0 asks for a fresh key, the largest in use plus one. CreateMeasurementRecords then adds
    // the key's HWSetup, MeasSetup and RawData records, sized for nChannels.
    const int key = InsertNewIDInfo("P", measurement, 0);
    app::CreateMeasurementRecords(key, nChannels);
    return key;
  }

  template <class T>
  static std::vector<int> Keys(const OwningList<T>& list) {
    std::vector<int> keys;
    // Collects each record's key in list order, so a whole list's order can be compared with one
    // vector.
    for (int p = 1; p <= ListNumItems(list); ++p) keys.push_back(RecordKey(*ListGetItem(list, p)));
    return keys;
  }

  void AddPair(int key, int chA, int chB) {
    auto pair = std::make_unique<zv::project::PMeasInfo>();
    pair->Key = key;
    pair->ChA = chA;
    pair->ChB = chB;
    zv::lists::ListInsertItem(DataBase->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);
  }

  void AddMask(int key, int chA, int chB, double from) {
    auto mask = std::make_unique<zv::project::MaskingInfo>();
    mask->Key = key;
    mask->ChA = chA;
    mask->ChB = chB;
    mask->FreqInit = from;
    zv::lists::ListInsertItem(DataBase->MaskingInfoList, std::move(mask), zv::lists::kEndOfList);
  }
};

// Trace: M1 with 0 gets 1, the requested 2 and 5 are taken as given, and M6 with 0 gets 5 + 1 = 6.
// GetLastKey gives 4 while the keys are 1, 2, 5 and 6.
TEST_F(Database, NewKeysAreTheLargestKeyPlusOneAndKnownPairsKeepTheirKey) {
  EXPECT_EQ(InsertNewIDInfo("P", "M1", 0), 1);
  EXPECT_EQ(InsertNewIDInfo("P", "M2", 2), 2);
  EXPECT_EQ(InsertNewIDInfo("P", "M5", 5), 5);
  EXPECT_EQ(InsertNewIDInfo("P", "M6", 0), 6);
  // A pair already present gives its key whatever key is asked for, and adds nothing.
  EXPECT_EQ(InsertNewIDInfo("P", "M2", 9), 2);
  EXPECT_EQ(InsertNewIDInfo("P", "M2", 0), 2);
  EXPECT_EQ(ListNumItems(DataBase->IDList), 4);
  EXPECT_EQ(GetLastKey(), 4);
  // Removing the largest key hands it out again.
  RemoveMeasurement(6);
  EXPECT_EQ(InsertNewIDInfo("Q", "M1", 0), 6);
}

// Project IDs take at most 247 characters and measurement IDs 255. The loop tries the longest
// accepted pair and then one character over each limit, so only the first case adds an identity.
TEST_F(Database, IDsLongerThanTheirFieldsAreRefused) {
  struct Case {
    std::size_t projLength;
    std::size_t measLength;
    bool accepted;
  };
  for (const Case& c : {Case{247, 255, true}, Case{248, 1, false}, Case{1, 256, false}}) {
    SCOPED_TRACE(c.projLength);
    const std::string proj(c.projLength, 'p');
    const std::string meas(c.measLength, 'm');
    const int key = InsertNewIDInfo(proj, meas, 0);
    EXPECT_EQ(key > 0, c.accepted);
    if (c.accepted) {
      std::string p;
      std::string m;
      GetIDfromKey(key, p, m);
      EXPECT_EQ(p, proj);
      EXPECT_EQ(m, meas);
    }
  }
  EXPECT_EQ(ListNumItems(DataBase->IDList), 1);
  popups.ExpectMessage("project ID is too long");
  EXPECT_EQ(CheckIDLengths(std::string(248, 'p'), "m"), -1);
  EXPECT_EQ(CheckIDLengths(std::string(247, 'p'), std::string(255, 'm')), 0);
}

TEST_F(Database, LookupsFollowTheirRulesForUnknownAndPartialKeys) {
  EXPECT_EQ(InsertNewIDInfo("Proj", "100% done", 0), 1);
  EXPECT_EQ(GetKeyFromID("Proj", "100% done"), 1);
  EXPECT_EQ(GetKeyFromID("proj", "100% done"), -1);
  std::string p = "before";
  std::string m = "before";
  GetIDfromKey(1, p, m);
  EXPECT_EQ(m, "100% done");

  // Key -1 writes nothing, the positions included.
  KeyRecords records;
  records.measPos = records.rawPos = records.hwPos = 77;
  p = m = "untouched";
  EXPECT_EQ(GetInfoFromKey(-1, p, m, records), -1);
  EXPECT_EQ(records.hwPos, 77);
  EXPECT_EQ(p, "untouched");
  // An unknown key sets the positions to -1 and leaves the texts.
  EXPECT_EQ(GetInfoFromKey(4, p, m, records), -1);
  EXPECT_EQ(records.hwPos, -1);
  EXPECT_EQ(records.measPos, -1);
  EXPECT_EQ(p, "untouched");
  GetIDfromKey(4, p, m);
  EXPECT_EQ(p, "untouched");

  // A key with only its hardware set-up.
  SetupOutcome<HWSetup> hw = SetupHWSetupArrays(1, 2);
  AppendIfNew(DataBase->HWSetupList, hw);
  KeyRecords found;
  EXPECT_EQ(GetInfoFromKey(1, p, m, found), 1);
  EXPECT_EQ(found.hwPos, 1);
  EXPECT_NE(found.hw, nullptr);
  EXPECT_EQ(found.measPos, -1);
  EXPECT_EQ(found.rawPos, -1);
  EXPECT_EQ(found.meas, nullptr);
  EXPECT_EQ(p, "Proj");

  EXPECT_EQ(DeleteIDfromList(9), -1);
  EXPECT_EQ(ListNumItems(DataBase->IDList), 1);
  EXPECT_EQ(DeleteIDfromList(1), 1);
  EXPECT_EQ(ListNumItems(DataBase->HWSetupList), 1);  // the identity alone goes
}

// (0,1) sits at positions 1 and 3, and the lookup keeps the last match, 3. Channel order counts,
// so (1,0) matches nothing. Key -1 and the unknown key 2 both return -1, but only key -1 resets
// the position; for key 2 the caller's 5 stays.
TEST_F(Database, PairLookupTakesTheLastMatchingRecord) {
  InsertNewIDInfo("P", "M", 0);
  AddPair(1, 0, 1);
  AddPair(1, 0, 2);
  AddPair(1, 0, 1);
  zv::project::PMeasInfo* record = nullptr;
  int position = 0;
  std::string p;
  std::string m;
  EXPECT_EQ(GetPairMInfoFromKey(1, 0, 1, p, m, record, position), 1);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(record, ListGetItem(DataBase->PMeasInfoList, 3));
  EXPECT_EQ(GetPairMInfoFromKey(1, 1, 0, p, m, record, position), 1);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(record, ListGetItem(DataBase->PMeasInfoList, 3));  // untouched
  EXPECT_EQ(GetPairMInfoFromKey(-1, 0, 1, p, m, record, position), -1);
  EXPECT_EQ(position, -1);
  position = 5;
  EXPECT_EQ(GetPairMInfoFromKey(2, 0, 1, p, m, record, position), -1);
  EXPECT_EQ(position, 5);
}

// Each key gets a pair, a mask and a pair curve, plus one global curve under key 0. The 7 returned
// matches the removed key's seven records: identity, three set-up records, pair, mask and curve.
TEST_F(Database, RemovingAMeasurementDropsItsRecordsFromAllEightLists) {
  const int kept = AddMeasurement("M1");
  const int removed = AddMeasurement("M2");
  for (int key : {kept, removed}) {
    AddPair(key, 0, 1);
    AddMask(key, 0, 1, 10.0);
    zv::lists::ListInsertItem(DataBase->ADispList, zv::project::AllocateADispArray(key, 0, 1, 5),
                              zv::lists::kEndOfList);
  }
  zv::lists::ListInsertItem(DataBase->GDispList, zv::project::MakeGlobalDisp("P", 5), zv::lists::kEndOfList);

  EXPECT_EQ(RemoveMeasurement(removed), 7);
  const DataBaseRecord& db = *DataBase;
  EXPECT_EQ(Keys(db.IDList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.MeasList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.HWSetupList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.RawDataList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.MaskingInfoList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.PMeasInfoList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.ADispList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.GDispList), std::vector<int>{0});  // the global curve names no measurement

  // The key comes back for the next measurement, without the old records.
  EXPECT_EQ(AddMeasurement("M3"), removed);
  EXPECT_EQ(Keys(db.PMeasInfoList), std::vector<int>{kept});
  EXPECT_EQ(Keys(db.MaskingInfoList), std::vector<int>{kept});
}

// Masks (3,1,2) sit at positions 1 and 4, and both go, leaving FreqInit 2.0 first. Channels (0,0)
// then remove every mask of key 3 whatever its pair.
TEST_F(Database, MasksAreFreedByKeyOrByPair) {
  AddMask(3, 1, 2, 1.0);
  AddMask(3, 0, 1, 2.0);
  AddMask(4, 1, 2, 3.0);
  AddMask(3, 1, 2, 4.0);
  FreeMaskingInfo(3, 1, 2);
  EXPECT_EQ(ListNumItems(DataBase->MaskingInfoList), 2);
  EXPECT_DOUBLE_EQ(ListGetItem(DataBase->MaskingInfoList, 1)->FreqInit, 2.0);
  FreeMaskingInfo(3, 0, 0);
  EXPECT_EQ(Keys(DataBase->MaskingInfoList), std::vector<int>{4});
}

// After key 2 is removed, key 0 yields 3 + 1 = 4 rather than reusing 2. All four lists then share
// the order 1, 3, 4.
TEST_F(Database, TheFourMeasurementListsKeepOneOrderThroughAddAndRemove) {
  const int k1 = AddMeasurement("M1");
  const int k2 = AddMeasurement("M2", 2);
  const int k3 = AddMeasurement("M3");
  RemoveMeasurement(k2);
  const int k4 = AddMeasurement("M4", 8);
  const std::vector<int> order = {k1, k3, k4};
  EXPECT_EQ(k4, 4);
  EXPECT_EQ(Keys(DataBase->IDList), order);
  EXPECT_EQ(Keys(DataBase->HWSetupList), order);
  EXPECT_EQ(Keys(DataBase->MeasList), order);
  EXPECT_EQ(Keys(DataBase->RawDataList), order);
  // Each measurement's arrays follow its own channel count.
  EXPECT_EQ(ListGetItem(DataBase->MeasList, 3)->recLoc.size(), 8u);
  EXPECT_EQ(ListGetItem(DataBase->RawDataList, 3)->TimeData.size(), 8u * 1024u);
}

TEST_F(Database, EmptyingKeepsTheListsAndReleasesEveryRecord) {
  AddMeasurement("M1");
  AddMeasurement("M2");
  AddPair(1, 0, 1);
  EmptyDataBase();
  ASSERT_NE(DataBase, nullptr);
  EXPECT_EQ(ListNumItems(DataBase->IDList), 0);
  EXPECT_EQ(ListNumItems(DataBase->HWSetupList), 0);
  EXPECT_EQ(ListNumItems(DataBase->PMeasInfoList), 0);
  EXPECT_EQ(AddMeasurement("M1"), 1);
}

}  // namespace
}  // namespace zv::project
