#pragma once
// Giving a measurement key its records: the set-up functions reuse the key's existing record
// (renewing its arrays) or make a new zero-filled one, never append it themselves; a caller that
// gets a new record appends it to its list. Each first looks the key up with the globals ProjID
// and measID as outputs, so a registered key's IDs become the current ones.

#include <memory>

#include "project/database.h"

namespace zv::project {

/// A record handed out by a set-up function: `record` is always valid; `created` owns it when it
/// is new (the caller appends it with AppendIfNew), and is null when the key already had one.
template <class T>
struct SetupOutcome {
  T* record = nullptr;
  std::unique_ptr<T> created;
};

/// Appends a newly created record to its list (position 0, the end); nothing for a reused one.
template <class T>
void AppendIfNew(OwningList<T>& list, SetupOutcome<T>& outcome) {
  if (outcome.created) zv::lists::ListInsertItem(list, std::move(outcome.created), zv::lists::kEndOfList);
}

/// The key's HWSetup (its per-channel arrays renewed, other fields kept) or a new one; key and
/// nChannels set, coupling, groundFloat and inputRange sized to the channel count (zero).
SetupOutcome<HWSetup> SetupHWSetupArrays(int key, int nChannels);
/// The key's MeasSetup or a new one; recLoc sized to the channel count of the key's HWSetup.
SetupOutcome<MeasSetup> SetupMSetupArrays(int key);
/// The key's RawData or a new one: six zero arrays of channels x 2 x FullTimeLines(lines) of
/// the key's HWSetup; the work arrays grow to that length.
SetupOutcome<RawData> SetupRawDataArrays(int key);

/// Release the record's arrays; the record stays.
void FreeHWSetupArrays(HWSetup& record);
void FreeMSetupArrays(MeasSetup& record);
void FreeRawDataArrays(RawData& record);

/// Copies a hardware set-up under newKey: every field of the source (per-channel arrays as new
/// arrays of nChannels values, zeros beyond the source's), the key set to newKey. Called by
/// nobody.
void CopyHWSetup(HWSetup& destination, const HWSetup& source, int newKey);
/// Copies the geometry under newKey: source location, spare value and unit factor, and the
/// receiver locations as a new array of the channel count of the source key's HWSetup (zeros
/// beyond the source's). Returns 0, or -1 (destination untouched) when the source's key has no
/// HWSetup. Called by nobody.
int CopyMeasSetup(MeasSetup& destination, const MeasSetup& source, int newKey);
/// Sets up the RawData of newKey (SetupRawDataArrays: the key's record reused, or a new one in
/// `destination.created` that the caller appends) and copies the source's six arrays into it.
/// Returns 0, or -1 with nothing set up when newKey has no HWSetup or its arrays would differ in
/// length from the source's. Called by nobody.
int CopyRawData(SetupOutcome<RawData>& destination, const RawData& source, int newKey);

/// Rebuilds every pair-analysis record of the key for `lines` frequency lines (after the hardware
/// configuration changed them), keeping each record's key and channels; the key's IDs become the
/// current ones. Returns 0, or -1 for key -1 or a key without identity.
int UpdatePairMeasArrays(int key, int lines);

}  // namespace zv::project
