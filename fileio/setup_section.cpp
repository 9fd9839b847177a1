#include "fileio/setup_section.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <climits>
#include <string_view>

#include "numerics/outside_input.h"
#include "platform/analysis/full_time_lines.h"
#include "project/shell_globals.h"
#include "project/text_format.h"

namespace zv::fileio {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;
using zv::project::DataBaseRecord;
using zv::project::HWSetup;
using zv::project::IDInfo;
using zv::project::MeasSetup;
using zv::project::RawData;

namespace {

constexpr char kMarker[] = "||||";
constexpr std::size_t kMarkerLength = 4;

// Bounds of the values that size records. Acquisition devices have a few dozen channels; the
// line counts of the hardware set-up reach 524288 and imported spectra stay far below 2^24.
constexpr int kMaxChannels = 1024;
constexpr int kMaxLines = 1 << 24;
// The channel count of a stored HWSetup of 0 or less.
constexpr int kDefaultChannelCount = 8;

// Smallest byte images: a hardware set-up with one channel (key, channels, lines; span, record
// length, sample interval, frequency step; one channel's settings; spare factor; trigger channel
// and slope; trigger delay and level; averaging, spare flag, averages), an ID entry with it, a
// measurement set-up with one receiver, a raw-data record without values.
constexpr std::size_t kMinHWSetupBytes = 3 * kInt32Size + 4 * kDoubleSize + (2 * kInt32Size + kDoubleSize) +
                                         kDoubleSize + 2 * kInt32Size + 2 * kDoubleSize + 3 * kInt32Size;
constexpr std::size_t kMinIdEntryBytes = kInt32Size + 2 * kTextSize + kMinHWSetupBytes;
constexpr std::size_t kMinMeasSetupBytes = kInt32Size + 2 * kDoubleSize + kInt32Size + kDoubleSize;
constexpr std::size_t kMinRawDataBytes = kInt32Size;

std::size_t Count(long long n) {
  return static_cast<std::size_t>(std::max(n, 0LL));
}

// Number of values of each raw-data array in the file: 2 x lines x channels of its HWSetup.
long long RawValueCount(const HWSetup& hw) {
  return 2LL * std::max(hw.nLines, 0) * FileChannelCount(hw);
}

HWSetup* HWSetupOfKey(const DataBaseRecord& db, int key) {
  HWSetup* hw = nullptr;
  zv::project::FindFirstByKey(db.HWSetupList.get(), key, hw);
  return hw;
}

void StoreHWSetup(ByteWriter& out, const HWSetup& hw) {
  const std::size_t nch = Count(FileChannelCount(hw));
  out.Int32(hw.key);
  out.Int32(hw.nChannels);
  out.Int32(hw.nLines);
  out.Double(hw.freqSpan);
  if (hw.freqSpan < 0.0) {
    out.Double(hw.freqStart);
    out.Double(hw.freqEnd);
    out.Int32(hw.bandOffset);
  }
  out.Double(hw.timeLength);
  out.Double(hw.deltaT);
  out.Double(hw.deltaF);
  out.Int32s(hw.coupling, nch);
  out.Int32s(hw.groundFloat, nch);
  out.Doubles(hw.inputRange, nch);
  out.Double(hw.spareFactor);
  out.Int32(hw.trigChannel);
  out.Int32(hw.trigSlope);
  out.Double(hw.trigDelay);
  out.Double(hw.trigLevel);
  out.Int32(hw.averageOnOff);
  out.Int32(hw.spareFlag);
  out.Int32(hw.nAverages);
}

bool IsCompanion(SetupLayout layout) {
  return layout == SetupLayout::Companion;
}

// Reads the HWSetup fields after the stored key (which the caller has read and dropped).
bool ReadHWSetupBody(ByteReader& in, HWSetup& hw, SetupLayout layout) {
  const bool companion = IsCompanion(layout);
  int nch = 0;
  if (!in.Int32(nch, "the channel count")) return false;
  if (nch <= 0 && !companion) nch = kDefaultChannelCount;
  if (!in.InRange(nch, 1, kMaxChannels, "channel count")) return false;
  hw.nChannels = nch;
  if (!in.Int32(hw.nLines, "the line count") ||
      !in.InRange(hw.nLines, companion ? 1 : 0, kMaxLines, "line count"))
    return false;
  if (!in.Double(hw.freqSpan, "the frequency span")) return false;
  if (hw.freqSpan < 0.0 && !companion) {
    in.Double(hw.freqStart, "the start frequency");
    in.Double(hw.freqEnd, "the end frequency");
    in.Int32(hw.bandOffset, "the band offset");
  }
  in.Double(hw.timeLength, "the record length");
  in.Double(hw.deltaT, "the sample interval");
  in.Double(hw.deltaF, "the frequency step");
  if (!in.Need(nch, 2 * kInt32Size + kDoubleSize, "channel settings")) return false;
  hw.coupling.assign(Count(nch), 0);
  hw.groundFloat.assign(Count(nch), 0);
  hw.inputRange.assign(Count(nch), 0.0);
  in.Int32s(hw.coupling, Count(nch), "the couplings");
  in.Int32s(hw.groundFloat, Count(nch), "the grounding");
  in.Doubles(hw.inputRange, Count(nch), "the input ranges");
  in.Double(hw.spareFactor, "the spare factor");
  in.Int32(hw.trigChannel, "the trigger channel");
  in.Int32(hw.trigSlope, "the trigger slope");
  in.Double(hw.trigDelay, "the trigger delay");
  in.Double(hw.trigLevel, "the trigger level");
  in.Int32(hw.averageOnOff, "the averaging switch");
  in.Int32(hw.spareFlag, "the spare flag");
  in.Int32(hw.nAverages, "the number of averages");
  return in.Ok();
}

// The key of an entry renamed through the duplicate prompt: its stored key when no registered
// measurement has it, else one above every key of the database and of the file's entries, so
// that no later entry of the file finds its stored key taken. -1 when no key is left.
int RenamedEntryKey(const DataBaseRecord& db, int storedKey, const std::vector<int>& fileKeys) {
  IDInfo* holder = nullptr;
  if (storedKey > 0 && zv::project::FindFirstByKey(db.IDList.get(), storedKey, holder) < 0) return storedKey;
  int largest = 0;
  for (int key : fileKeys) largest = std::max(largest, key);
  for (int i = 1; i <= ListNumItems(db.IDList); ++i) {
    const IDInfo* info = ListGetItem(db.IDList, i);
    if (info != nullptr) largest = std::max(largest, info->key);
  }
  return largest == INT_MAX ? -1 : largest + 1;
}

// The key an ID entry gets in `db`: a new registration under the stored key (a fresh key for a
// stored 0), or what `onDuplicate` decides for IDs registered already. Sets `reuse` when the
// entry takes over a registered measurement's records. -1 after a failure of the reader.
int RegisterEntry(ByteReader& in, DataBaseRecord& db, const std::string& projID, const std::string& measID,
                  int storedKey, const std::vector<int>& fileKeys, const DuplicateIdHandler& onDuplicate,
                  SetupLayout layout, bool& reuse) {
  reuse = false;
  if (!in.InRange(storedKey, 0, INT_MAX, "measurement key")) return -1;
  if (projID.size() > zv::project::kMaxProjIDLength) {
    in.Fail(ReadStatus::Damaged,
            "a project ID longer than " + std::to_string(zv::project::kMaxProjIDLength) + " characters");
    return -1;
  }
  const int registered = zv::project::GetKeyFromID(db, projID, measID);
  if (registered < 0) {
    IDInfo* holder = nullptr;
    if (IsCompanion(layout)) {
      // Another program's keys: a key taken here (or none) gives the entry a fresh one.
      const int fresh = RenamedEntryKey(db, storedKey, fileKeys);
      const int key = fresh > 0 ? zv::project::InsertNewIDInfo(db, projID, measID, fresh) : -1;
      if (key <= 0)
        in.Fail(ReadStatus::Damaged,
                "no key is left for measurement " + zv::numerics::QuotedArgument(measID));
      return key;
    }
    if (storedKey != 0 && zv::project::FindFirstByKey(db.IDList.get(), storedKey, holder) > 0) {
      in.Fail(ReadStatus::Damaged,
              "measurement key " + std::to_string(storedKey) + " is given to two measurements");
      return -1;
    }
    const int key = zv::project::InsertNewIDInfo(db, projID, measID, storedKey);
    if (key <= 0)
      in.Fail(ReadStatus::Damaged, "no key is left for measurement " + zv::numerics::QuotedArgument(measID));
    return key;
  }
  const DuplicateIdChoice choice =
      onDuplicate ? onDuplicate(projID, measID) : DuplicateIdChoice{DuplicateIdChoice::Action::Overwrite, {}};
  switch (choice.action) {
    case DuplicateIdChoice::Action::Overwrite:
      reuse = true;
      return registered;
    case DuplicateIdChoice::Action::Rename: {
      if (choice.measID.size() > zv::project::kMaxMeasIDLength) {
        in.Fail(ReadStatus::Damaged, "the new measurement ID is too long");
        return -1;
      }
      // An answer naming a registered measurement takes that measurement's key and set-up.
      const int other = zv::project::GetKeyFromID(db, projID, choice.measID);
      if (other > 0) {
        reuse = true;
        return other;
      }
      const int fresh = RenamedEntryKey(db, storedKey, fileKeys);
      const int key = fresh > 0 ? zv::project::InsertNewIDInfo(db, projID, choice.measID, fresh) : -1;
      if (key <= 0)
        in.Fail(ReadStatus::Damaged,
                "no key is left for measurement " + zv::numerics::QuotedArgument(choice.measID));
      return key;
    }
    case DuplicateIdChoice::Action::Cancel:
      break;
  }
  in.Fail(ReadStatus::Cancelled,
          "the read was cancelled at measurement " + zv::numerics::QuotedArgument(measID));
  return -1;
}

// One ID entry with its HWSetup; registered under `joinProjID` when that is not empty.
bool ReadIdEntry(ByteReader& in, DataBaseRecord& db, SetupSectionState& state,
                 const DuplicateIdHandler& onDuplicate, SetupLayout layout, const std::string& joinProjID) {
  int storedKey = 0;
  zv::project::TextField projField{};
  zv::project::TextField measField{};
  in.Int32(storedKey, "the measurement key");
  in.Text(projField, "the project ID");
  if (!in.Text(measField, "the measurement ID")) return false;
  std::string projID;
  int overSampling = 0;
  if (IsCompanion(layout))
    projID = zv::project::FieldString(projField);
  else
    SplitProjectIdField(zv::project::FieldText(projField), projID, overSampling);
  if (!joinProjID.empty()) projID = joinProjID;
  const std::string measID = zv::project::FieldString(measField);

  bool reuse = false;
  const int key =
      RegisterEntry(in, db, projID, measID, storedKey, state.fileKeys, onDuplicate, layout, reuse);
  if (key <= 0) return false;
  if (state.firstKey < 0) state.firstKey = key;
  state.loadKeys.push_back(key);

  HWSetup* hw = reuse ? HWSetupOfKey(db, key) : nullptr;
  std::unique_ptr<HWSetup> created;
  if (hw == nullptr) {
    created = std::make_unique<HWSetup>();
    hw = created.get();
  }
  int droppedKey = 0;
  in.Int32(droppedKey, "the set-up's key");
  hw->key = key;
  // The companion layout has no oversampling factor: an overwritten set-up keeps its own.
  if (!IsCompanion(layout) || created) hw->overSampling = overSampling;
  if (!ReadHWSetupBody(in, *hw, layout)) return false;
  if (created) zv::lists::ListInsertItem(db.HWSetupList, std::move(created), zv::lists::kEndOfList);
  return true;
}

// The stored keys of the next n ID entries, read ahead on a copy of the reader; stops quietly
// where the entries cannot be read (the real read then reports why).
std::vector<int> StoredKeys(const ByteReader& in, int n, SetupLayout layout) {
  ByteReader ahead = in;
  std::vector<int> keys;
  for (int i = 0; i < n; ++i) {
    int storedKey = 0;
    int droppedKey = 0;
    zv::project::TextField text{};
    HWSetup scratch;
    if (!ahead.Int32(storedKey, "") || !ahead.Text(text, "") || !ahead.Text(text, "") ||
        !ahead.Int32(droppedKey, "") || !ReadHWSetupBody(ahead, scratch, layout))
      break;
    keys.push_back(storedKey);
  }
  return keys;
}

bool ReadMeasSetup(ByteReader& in, DataBaseRecord& db, SetupSectionState& state, int key,
                   SetupLayout layout) {
  const HWSetup* hw = HWSetupOfKey(db, key);
  const int nch = hw != nullptr ? FileChannelCount(*hw) : 0;
  MeasSetup* ms = nullptr;
  zv::project::FindFirstByKey(db.MeasList.get(), key, ms);
  std::unique_ptr<MeasSetup> created;
  if (ms == nullptr) {
    created = std::make_unique<MeasSetup>();
    ms = created.get();
  }
  int droppedKey = 0;
  in.Int32(droppedKey, "the set-up's key");
  in.Double(ms->sourceLoc, "the source location");
  if (!in.Need(nch, kDoubleSize, "receiver locations")) return false;
  ms->key = key;
  ms->recLoc.assign(Count(nch), 0.0);
  in.Doubles(ms->recLoc, Count(nch), "the receiver locations");
  in.Int32(ms->spareInt, "the spare integer");
  if (!in.Double(ms->unitFactor, "the length-unit factor")) return false;
  // A companion file's locations are converted with its factor.
  if (IsCompanion(layout) && !(std::isfinite(ms->unitFactor) && ms->unitFactor > 0.0))
    return in.Fail(ReadStatus::Damaged,
                   "length-unit factor " + std::to_string(ms->unitFactor) + " is not a positive number");
  state.unitFactorRead = true;
  state.unitFactor = ms->unitFactor;
  if (created) zv::lists::ListInsertItem(db.MeasList, std::move(created), zv::lists::kEndOfList);
  return true;
}

bool ReadRawRecord(ByteReader& in, DataBaseRecord& db, int key) {
  const HWSetup* hw = HWSetupOfKey(db, key);
  if (hw == nullptr) return in.Fail(ReadStatus::Damaged, "raw data without a hardware set-up");
  int droppedKey = 0;
  if (!in.Int32(droppedKey, "the raw data's key")) return false;
  const long long n = RawValueCount(*hw);
  if (!in.Need(6 * n, kDoubleSize, "raw-data values")) return false;
  RawData* rd = nullptr;
  zv::project::FindFirstByKey(db.RawDataList.get(), key, rd);
  std::unique_ptr<RawData> created;
  if (rd == nullptr) {
    created = std::make_unique<RawData>();
    rd = created.get();
  }
  rd->key = key;
  // The record's arrays hold channels x 2 x FullTimeLines(lines) values; the file their first n.
  const std::size_t size =
      Count(FileChannelCount(*hw)) * 2 * static_cast<std::size_t>(zv::dsp::FullTimeLines(hw->nLines));
  for (std::vector<double>* v : {&rd->TimeData, &rd->LinSpecRe, &rd->LinSpecIm, &rd->AutoPower,
                                 &rd->CrossPowerRe, &rd->CrossPowerIm}) {
    v->assign(std::max(size, Count(n)), 0.0);
    in.Doubles(*v, Count(n), "the raw-data values");
  }
  if (!in.Ok()) return false;
  if (created) zv::lists::ListInsertItem(db.RawDataList, std::move(created), zv::lists::kEndOfList);
  return true;
}

}  // namespace

int FileChannelCount(const HWSetup& hw) {
  return hw.nChannels > 0 ? hw.nChannels : kDefaultChannelCount;
}

std::string ProjectIdFieldText(const std::string& projID, int overSampling) {
  std::string text = projID + kMarker + zv::project::Printf("%4d", overSampling);
  if (text.size() > kTextSize - 1) return projID;
  return text;
}

void SplitProjectIdField(std::string_view field, std::string& projID, int& overSampling) {
  overSampling = 0;
  const std::size_t marker = field.find(kMarker);
  if (marker == std::string_view::npos || field.size() < kMarkerLength ||
      marker >= field.size() - kMarkerLength) {
    projID = std::string(field);
    return;
  }
  projID = std::string(field.substr(0, marker));
  // "%d": blanks, an optional sign, digits.
  std::string_view rest = field.substr(marker + kMarkerLength);
  std::size_t i = 0;
  while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) negative = rest[i++] == '-';
  long long value = 0;
  bool digits = false;
  for (; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])); ++i) {
    digits = true;
    value = value * 10 + (rest[i] - '0');
    if (value > INT_MAX) return;  // out of range: no factor
  }
  if (digits) overSampling = static_cast<int>(negative ? -value : value);
}

void StoreMHWSetup(ByteWriter& out, const DataBaseRecord& db) {
  const int n = ListNumItems(db.IDList);
  out.Int32(n);
  for (int i = 1; i <= n; ++i) {
    const IDInfo* id = ListGetItem(db.IDList, i);
    const HWSetup* hw = ListGetItem(db.HWSetupList, i);
    const HWSetup fallback{};
    out.Int32(id->key);
    out.Text(ProjectIdFieldText(zv::project::FieldString(id->ProjID), hw ? hw->overSampling : 0));
    out.Text(id->measID);
    StoreHWSetup(out, hw ? *hw : fallback);
  }
  const int m = ListNumItems(db.MeasList);
  out.Int32(m);
  for (int j = 1; j <= m; ++j) {
    const MeasSetup* ms = ListGetItem(db.MeasList, j);
    const HWSetup* hw = HWSetupOfKey(db, ms->key);
    const std::size_t nch = hw ? Count(FileChannelCount(*hw)) : ms->recLoc.size();
    out.Int32(ms->key);
    out.Double(ms->sourceLoc);
    out.Doubles(ms->recLoc, nch);
    out.Int32(ms->spareInt);
    out.Double(ms->unitFactor);
  }
}

int MendRawDataLineCounts(DataBaseRecord& db) {
  int raised = 0;
  const int r = ListNumItems(db.RawDataList);
  for (int i = 1; i <= r; ++i) {
    const RawData* rd = ListGetItem(db.RawDataList, i);
    HWSetup* hw = HWSetupOfKey(db, rd->key);
    if (hw == nullptr || hw->nLines <= 0 || zv::dsp::FullTimeLines(hw->nLines) == hw->nLines) continue;
    const std::size_t n = Count(RawValueCount(*hw));
    bool tail = false;
    for (const std::vector<double>* v : {&rd->TimeData, &rd->LinSpecRe, &rd->LinSpecIm, &rd->AutoPower,
                                         &rd->CrossPowerRe, &rd->CrossPowerIm}) {
      for (std::size_t k = n; k < v->size() && !tail; ++k) tail = (*v)[k] != 0.0;
    }
    if (!tail) continue;
    hw->nLines = zv::dsp::FullTimeLines(hw->nLines);
    ++raised;
  }
  return raised;
}

void StoreRawData(ByteWriter& out, const DataBaseRecord& db) {
  const int r = ListNumItems(db.RawDataList);
  out.Int32(r);
  for (int i = 1; i <= r; ++i) {
    const RawData* rd = ListGetItem(db.RawDataList, i);
    const HWSetup* hw = HWSetupOfKey(db, rd->key);
    const std::size_t n = hw ? Count(RawValueCount(*hw)) : 0;
    out.Int32(rd->key);
    for (const std::vector<double>* v : {&rd->TimeData, &rd->LinSpecRe, &rd->LinSpecIm, &rd->AutoPower,
                                         &rd->CrossPowerRe, &rd->CrossPowerIm})
      out.Doubles(*v, n);
  }
}

int ReadMHWSetup(ByteReader& in, DataBaseRecord& db, SetupSectionState& state,
                 const DuplicateIdHandler& onDuplicate, SetupLayout layout, const std::string& joinProjID) {
  const bool companion = IsCompanion(layout);
  int n = 0;
  if (!in.Int32(n, "the number of measurements") || !in.Need(n, kMinIdEntryBytes, "measurement entries"))
    return -1;
  if (companion && n == 0) {
    in.Fail(ReadStatus::Damaged, "the set-up file holds no measurement");
    return -1;
  }
  state.fileKeys = StoredKeys(in, n, layout);
  for (int i = 1; i <= n; ++i) {
    if (!ReadIdEntry(in, db, state, onDuplicate, layout, joinProjID)) {
      in.AddContext("in measurement " + std::to_string(i) + " of " + std::to_string(n));
      return -1;
    }
  }
  int m = 0;
  if (!in.Int32(m, "the number of measurement set-ups") ||
      !in.Need(m, kMinMeasSetupBytes, "measurement set-ups"))
    return -1;
  const int entries = static_cast<int>(state.loadKeys.size());
  if (companion ? m < entries : m > entries) {
    in.Fail(ReadStatus::Damaged,
            std::to_string(m) + " measurement set-ups for " + std::to_string(entries) + " measurements");
    return -1;
  }
  // Surplus set-ups of a companion file have no measurement and are not read.
  const int stored = m;
  if (companion) m = entries;
  for (int j = 1; j <= m; ++j) {
    if (!ReadMeasSetup(in, db, state, state.loadKeys[static_cast<std::size_t>(j - 1)], layout)) {
      in.AddContext("in measurement set-up " + std::to_string(j));
      return -1;
    }
  }
  // Without surplus set-ups a companion set-up file ends with its last set-up.
  if (companion && stored == entries && !in.AtEnd()) {
    in.Fail(ReadStatus::Damaged, "the file holds " + std::to_string(in.Offset() + in.Remaining()) +
                                     " bytes where its measurement set-ups end at byte " +
                                     std::to_string(in.Offset()));
    return -1;
  }
  return 0;
}

int ReadRawData(ByteReader& in, DataBaseRecord& db, const SetupSectionState& state, SetupLayout layout) {
  const bool companion = IsCompanion(layout);
  int r = 0;
  if (!in.Int32(r, "the number of raw-data records") || !in.Need(r, kMinRawDataBytes, "raw-data records"))
    return -1;
  const int entries = static_cast<int>(state.loadKeys.size());
  if (companion ? r != entries : r > entries) {
    in.Fail(ReadStatus::Damaged,
            std::to_string(r) + " raw-data records for " + std::to_string(entries) + " measurements");
    return -1;
  }
  for (int i = 1; i <= r; ++i) {
    if (!ReadRawRecord(in, db, state.loadKeys[static_cast<std::size_t>(i - 1)])) {
      in.AddContext("in raw-data record " + std::to_string(i));
      return -1;
    }
  }
  if (!companion) return 0;
  // A companion file ends with one value that nothing uses, right after the last record: its
  // length is exactly what the records of its set-up file need.
  double trailing = 0.0;
  if (!in.Double(trailing, "the value after the raw data")) return -1;
  if (!in.AtEnd()) {
    in.Fail(ReadStatus::Damaged, "the file holds " + std::to_string(in.Offset() + in.Remaining()) +
                                     " bytes where the records of its set-up file need " +
                                     std::to_string(in.Offset()));
    return -1;
  }
  return 0;
}

}  // namespace zv::fileio
