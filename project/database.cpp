/*
 * Keeps the project database in the global DataBase: eight record lists tied together by a
 * measurement key, with the ID list mapping each project ID and measurement ID pair to its key.
 * Most functions without a DataBaseRecord parameter work on the global and check it first, while
 * the overloads that take one work on that record. List positions are 1-based. Keys come from
 * InsertNewIDInfo and are looked up by ID or by key, and RemoveMeasurement drops a key from every
 * list at once.
 */
#include "project/database.h"

#include <climits>

#include "project/shell_globals.h"

namespace zv::project {

std::unique_ptr<DataBaseRecord> DataBase;

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;

namespace {

zv::lists::RecordList<IDInfo>* Ids() {
  return DataBase ? DataBase->IDList.get() : nullptr;
}

bool Matches(const IDInfo& info, const std::string& projID, const std::string& measIDText) {
  return zv::project::FieldText(info.ProjID) == projID && zv::project::FieldText(info.measID) == measIDText;
}

// Removes and releases every record of `list` for which drop(record) holds; returns how many went.
template <class T, class Drop>
int RemoveWhere(zv::lists::RecordList<T>* list, Drop drop) {
  int removed = 0;
  // Walking from the last position down keeps the positions still to be visited valid after a
  // removal.
  for (int position = ListNumItems(list); position >= 1; --position) {
    const T* item = ListGetItem(list, position);
    if (item != nullptr && drop(*item)) {
      zv::lists::ListRemoveItem(list, position);
      ++removed;
    }
  }
  return removed;
}

template <class T>
int RemoveKey(zv::lists::RecordList<T>* list, int key) {
  return RemoveWhere(list, [key](const T& r) { return RecordKey(r) == key; });
}

}  // namespace

std::unique_ptr<DataBaseRecord> MakeDataBase() {
  auto db = std::make_unique<DataBaseRecord>();
  // Each list starts empty; EmptyDataBase later clears them while keeping the lists themselves.
  db->IDList = zv::lists::ListCreate<zv::lists::RecordList<IDInfo>>();
  db->MeasList = zv::lists::ListCreate<zv::lists::RecordList<MeasSetup>>();
  db->HWSetupList = zv::lists::ListCreate<zv::lists::RecordList<HWSetup>>();
  db->RawDataList = zv::lists::ListCreate<zv::lists::RecordList<RawData>>();
  db->MaskingInfoList = zv::lists::ListCreate<zv::lists::RecordList<zv::project::MaskingInfo>>();
  db->PMeasInfoList = zv::lists::ListCreate<zv::lists::RecordList<zv::project::PMeasInfo>>();
  db->GDispList = zv::lists::ListCreate<zv::lists::RecordList<zv::project::GDisp>>();
  db->ADispList = zv::lists::ListCreate<zv::lists::RecordList<zv::project::ADisp>>();
  return db;
}

void CreateDataBase() {
  // Any earlier database and all its lists are released, since the unique_ptr owns them.
  DataBase = MakeDataBase();
}

int InsertNewIDInfo(const std::string& projID, const std::string& measIDText, int key) {
  return DataBase ? InsertNewIDInfo(*DataBase, projID, measIDText, key) : -1;
}

int InsertNewIDInfo(DataBaseRecord& db, const std::string& projID, const std::string& measIDText, int key) {
  auto* list = db.IDList.get();
  // Texts longer than their fields are refused, not cut short.
  if (list == nullptr || projID.size() > kMaxProjIDLength || measIDText.size() > kMaxMeasIDLength) return -1;
  int largest = 0;
  const int count = ListNumItems(list);
  // One pass both looks for an existing pair and finds the largest key in use.
  for (int position = 1; position <= count; ++position) {
    const IDInfo* info = ListGetItem(list, position);
    if (info == nullptr) continue;
    if (info->key > largest) largest = info->key;
    // An existing pair returns its own key and ignores the key argument, so a pair is never stored
    // twice.
    if (Matches(*info, projID, measIDText)) return info->key;
  }
  // Key 0 asks for a fresh key one above the largest: with keys 3 and 7 the new key is 8. The
  // INT_MAX check keeps the increment from overflowing, and a nonzero key is used as given without
  // checking that it is free.
  if (key == 0) {
    if (largest == INT_MAX) return -1;
    key = largest + 1;
  }
  auto info = std::make_unique<IDInfo>();
  info->key = key;
  zv::project::CopyTextField(info->ProjID, projID, kMaxProjIDLength);
  zv::project::CopyTextField(info->measID, measIDText, kMaxMeasIDLength);
  if (zv::lists::ListInsertItem(list, std::move(info), zv::lists::kEndOfList) != 0) return -1;
  return key;
}

int GetKeyFromID(const std::string& projID, const std::string& measIDText) {
  return DataBase ? GetKeyFromID(*DataBase, projID, measIDText) : -1;
}

int GetKeyFromID(const DataBaseRecord& db, const std::string& projID, const std::string& measIDText) {
  const auto* list = db.IDList.get();
  const int count = ListNumItems(list);
  for (int position = 1; position <= count; ++position) {
    const IDInfo* info = ListGetItem(list, position);
    if (info != nullptr && Matches(*info, projID, measIDText)) return info->key;
  }
  return -1;
}

int GetInfoFromKey(int key, std::string& projID, std::string& measIDText, KeyRecords& records) {
  if (key == -1) return -1;
  // Positions are reset before the lookup, so an unknown key leaves them at -1; key -1 returns
  // before this reset.
  records.measPos = records.rawPos = records.hwPos = -1;
  IDInfo* info = nullptr;
  if (FindFirstByKey(Ids(), key, info) < 0) return -1;
  projID = zv::project::FieldString(info->ProjID);
  measIDText = zv::project::FieldString(info->measID);
  // The three lists are searched on their own, so any of these positions can signal a missing
  // record while the others are found.
  records.measPos = FindFirstByKey(DataBase->MeasList.get(), key, records.meas);
  records.hwPos = FindFirstByKey(DataBase->HWSetupList.get(), key, records.hw);
  records.rawPos = FindFirstByKey(DataBase->RawDataList.get(), key, records.raw);
  return key;
}

void GetIDfromKey(int key, std::string& projID, std::string& measIDText) {
  IDInfo* info = nullptr;
  // An unknown key leaves projID and measIDText as they were.
  if (FindFirstByKey(Ids(), key, info) < 0) return;
  projID = zv::project::FieldString(info->ProjID);
  measIDText = zv::project::FieldString(info->measID);
}

int GetPairMInfoFromKey(int key, int chA, int chB, std::string& projID, std::string& measIDText,
                        zv::project::PMeasInfo*& record, int& position) {
  if (key == -1) {
    position = -1;
    return -1;
  }
  IDInfo* info = nullptr;
  if (FindFirstByKey(Ids(), key, info) < 0) return -1;
  projID = zv::project::FieldString(info->ProjID);
  measIDText = zv::project::FieldString(info->measID);
  // position is reset only once the key is found; an unknown key leaves position and record
  // untouched.
  position = -1;
  auto* pairs = DataBase->PMeasInfoList.get();
  const int count = ListNumItems(pairs);
  for (int p = 1; p <= count; ++p) {
    zv::project::PMeasInfo* item = ListGetItem(pairs, p);
    // The loop does not stop at a match, so the last matching pair wins; with no match, record
    // keeps its old value and position stays -1.
    if (item != nullptr && item->Key == key && item->ChA == chA && item->ChB == chB) {
      record = item;
      position = p;
    }
  }
  return key;
}

int DeleteIDfromList(int key) {
  IDInfo* info = nullptr;
  const int position = FindFirstByKey(Ids(), key, info);
  if (position < 0) return -1;
  // Only the ID record goes; records of the key in the other lists stay, unlike with
  // RemoveMeasurement.
  zv::lists::ListRemoveItem(Ids(), position);
  return position;
}

int GetLastKey() {
  // This is the count of ID records, not the largest key; after deletions or given keys the two
  // differ.
  return ListNumItems(Ids());
}

int RemoveMeasurement(int key) {
  if (!DataBase) return 0;
  DataBaseRecord& db = *DataBase;
  return RemoveKey(db.IDList.get(), key) + RemoveKey(db.MeasList.get(), key) +
         RemoveKey(db.HWSetupList.get(), key) + RemoveKey(db.RawDataList.get(), key) +
         RemoveKey(db.MaskingInfoList.get(), key) + RemoveKey(db.PMeasInfoList.get(), key) +
         RemoveKey(db.GDispList.get(), key) + RemoveKey(db.ADispList.get(), key);
}

void FreeMaskingInfo(int key, int chA, int chB) {
  if (!DataBase) return;
  // Channels 0 and 0 select every pair of the key.
  const bool allPairs = chA == 0 && chB == 0;
  RemoveWhere(DataBase->MaskingInfoList.get(), [&](const zv::project::MaskingInfo& m) {
    return m.Key == key && (allPairs || (m.ChA == chA && m.ChB == chB));
  });
}

void RemovePairsBeyondChannels(int key, int channels) {
  if (!DataBase) return;
  // Channels are compared with >=: with 4 channels, a pair using channel 4 or above is dropped,
  // and pairs within 0..3 stay.
  const auto beyond = [&](const auto& r) { return r.Key == key && (r.ChA >= channels || r.ChB >= channels); };
  RemoveWhere(DataBase->PMeasInfoList.get(), beyond);
  RemoveWhere(DataBase->MaskingInfoList.get(), beyond);
}

void FreeIDList() {
  // Clears the records but keeps the list object, unlike MeasInfo_ListDispose.
  if (DataBase) zv::lists::ListClear(DataBase->IDList);
}
void FreeMeasList() {
  if (DataBase) zv::lists::ListClear(DataBase->MeasList);
}
void FreeHWSetupList() {
  if (DataBase) zv::lists::ListClear(DataBase->HWSetupList);
}
void FreeRawDataList() {
  if (DataBase) zv::lists::ListClear(DataBase->RawDataList);
}
void FreeMaskingInfoList() {
  if (DataBase) zv::lists::ListClear(DataBase->MaskingInfoList);
}
void FreePMeasInfoList() {
  if (DataBase) zv::lists::ListClear(DataBase->PMeasInfoList);
}
void FreeDispList(zv::lists::RecordList<zv::project::DispCurveRecord>* list) {
  // Takes the list directly and does not check DataBase.
  zv::lists::ListClear(list);
}

void EmptyDataBase() {
  if (!DataBase) return;
  FreeIDList();
  FreeMeasList();
  FreeHWSetupList();
  FreeRawDataList();
  FreeMaskingInfoList();
  FreePMeasInfoList();
  FreeDispList(DataBase->GDispList.get());
  FreeDispList(DataBase->ADispList.get());
}

void MeasInfo_ListDispose() {
  // Releases the whole database; afterwards the functions that check DataBase do nothing or return
  // -1 until CreateDataBase runs again.
  DataBase.reset();
}

}  // namespace zv::project
