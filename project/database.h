#pragma once
// The project database: one record of eight owning lists, the measurement keys that tie the
// records of one measurement together, and the look-ups from IDs to keys and from keys to
// records. Positions are 1-based; lookups scan from position 1 and take the first match, except
// GetPairMInfoFromKey, which takes the last. New records are appended. None of these functions
// shows a message.

#include <memory>
#include <string>

#include "project/records/disp_curves.h"
#include "project/records/masking_info.h"
#include "project/records/pmeas_info.h"
#include "project/measurement_records.h"
#include "platform/lists/lists.h"

namespace zv::project {

template <class T>
using OwningList = zv::lists::ListHandle<zv::lists::RecordList<T>>;

struct DataBaseRecord {
  OwningList<IDInfo> IDList;
  OwningList<MeasSetup> MeasList;
  OwningList<HWSetup> HWSetupList;
  OwningList<RawData> RawDataList;
  OwningList<zv::project::MaskingInfo> MaskingInfoList;
  OwningList<zv::project::PMeasInfo> PMeasInfoList;
  OwningList<zv::project::GDisp> GDispList;
  OwningList<zv::project::ADisp> ADispList;
};

/// The project database; null before start-up and after shut-down.
extern std::unique_ptr<DataBaseRecord> DataBase;

/// A database record with its eight empty lists.
std::unique_ptr<DataBaseRecord> MakeDataBase();

/// Creates DataBase with its eight empty lists (replacing any previous one).
void CreateDataBase();

// Keys of the records (IDInfo and the measurement records name it `key`, the analysis records `Key`).
inline int RecordKey(const IDInfo& r) {
  return r.key;
}
inline int RecordKey(const HWSetup& r) {
  return r.key;
}
inline int RecordKey(const MeasSetup& r) {
  return r.key;
}
inline int RecordKey(const RawData& r) {
  return r.key;
}
inline int RecordKey(const zv::project::MaskingInfo& r) {
  return r.Key;
}
inline int RecordKey(const zv::project::PMeasInfo& r) {
  return r.Key;
}
inline int RecordKey(const zv::project::DispCurveRecord& r) {
  return r.Key;
}

/// Position (1-based) of the first record of `list` with the key, and the record through
/// `record`; -1 (record untouched) when none has it.
template <class T>
int FindFirstByKey(const zv::lists::RecordList<T>* list, int key, T*& record) {
  const int count = zv::lists::ListNumItems(list);
  for (int position = 1; position <= count; ++position) {
    T* item = zv::lists::ListGetItem(list, position);
    if (item != nullptr && RecordKey(*item) == key) {
      record = item;
      return position;
    }
  }
  return -1;
}

/// Find-or-add of an identity: the key of the entry holding both IDs (exact, case-sensitive),
/// adding nothing; otherwise appends a new entry under `key` (when not 0) or the largest key in
/// the list + 1 (1 for an empty list) and returns its key. -1, adding nothing, when a project ID
/// is longer than 247 or a measurement ID longer than 255 characters, when the next key would
/// leave the int range, or without a database.
int InsertNewIDInfo(const std::string& projID, const std::string& measIDText, int key);
/// The same on a database other than DataBase (a project being read, for instance).
int InsertNewIDInfo(DataBaseRecord& db, const std::string& projID, const std::string& measIDText, int key);

/// The key of the first entry holding both IDs, or -1.
int GetKeyFromID(const std::string& projID, const std::string& measIDText);
int GetKeyFromID(const DataBaseRecord& db, const std::string& projID, const std::string& measIDText);

/// The records of one key found by GetInfoFromKey: a record pointer stays as the caller set it
/// and its 1-based position -1 when the key has no such record.
struct KeyRecords {
  MeasSetup* meas = nullptr;
  RawData* raw = nullptr;
  HWSetup* hw = nullptr;
  int measPos = -1;
  int rawPos = -1;
  int hwPos = -1;
};

/// Key -1: returns -1 and writes nothing. Otherwise the three positions become -1; an unknown
/// key returns -1 with the texts and records untouched. A known key copies its IDs into
/// projID and measIDText (callers passing ProjID and measID make them current), finds the first
/// MeasSetup, HWSetup and RawData of the key and returns the key.
int GetInfoFromKey(int key, std::string& projID, std::string& measIDText, KeyRecords& records);

/// Copies the IDs of the first entry with the key; an unknown key leaves both untouched.
void GetIDfromKey(int key, std::string& projID, std::string& measIDText);

/// Key -1: position -1, returns -1. Unknown key: returns -1, nothing written. Otherwise copies
/// the IDs, sets position -1, then gives the LAST pair record of the key and channels with its
/// position (record untouched when none) and returns the key.
int GetPairMInfoFromKey(int key, int chA, int chB, std::string& projID, std::string& measIDText,
                        zv::project::PMeasInfo*& record, int& position);

/// Removes and releases the first identity with the key; its former position, or -1. Touches no
/// other list.
int DeleteIDfromList(int key);

/// The number of identities (not the largest key).
int GetLastKey();

/// Removes a measurement: every record with the key in all eight lists (identity, set-ups, raw
/// data, masks, pair records, representative curves). Returns the number of records removed.
int RemoveMeasurement(int key);

/// Removes and releases the masks of the key: all of them when both channels are 0, else those
/// of that channel pair.
void FreeMaskingInfo(int key, int chA, int chB);

/// Removes and releases the pair records and masks of the key that name a channel at or beyond
/// `channels` (a measurement that has only that many channels now).
void RemovePairsBeyondChannels(int key, int channels);

// Each releases every record of its list once and leaves the list empty (the list stays).
void FreeIDList();
void FreeMeasList();
void FreeHWSetupList();
void FreeRawDataList();
void FreeMaskingInfoList();
void FreePMeasInfoList();
/// GDispList or ADispList (or any list of curves).
void FreeDispList(zv::lists::RecordList<zv::project::DispCurveRecord>* list);

/// Empties all eight lists, keeping them (a new or opened project).
void EmptyDataBase();

/// Disposes the eight lists and the database record.
void MeasInfo_ListDispose();

}  // namespace zv::project
