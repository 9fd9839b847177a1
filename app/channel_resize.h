#pragma once
// Keeping a measurement's arrays in step with its counts. When the channel count changes, the
// per-channel arrays of its HWSetup and the receiver locations of its MeasSetup keep the values
// of the remaining channels and give new channels the defaults of a new set-up; the RawData rows
// (2 x FullTimeLines(lines) values each) of the remaining channels stay and new rows are zero;
// pair records and masks of channels that no longer exist are removed. When the line count
// changes, the RawData is rebuilt zero-filled and the pair records follow. The Discards*
// questions tell whether such a change would lose measured or analysed data. No panels here.

namespace zv::app {

/// True when the key's RawData holds any non-zero value.
bool RawDataHasValues(int key);

/// True when changing the key's channel count to `channels` would drop a non-zero RawData row,
/// or a mask or pair record of a channel at or above `channels`.
bool ChannelChangeDiscardsData(int key, int channels);

/// Sets the key's channel count to `channels` (>= 1) and resizes every array that depends on it
/// (see above); the reference and trigger channels move to channel 0 and free run when their
/// channel goes. Returns 0, or -1 (nothing changed) for an unknown key, a key without HWSetup or
/// a count below 1.
int ResizeMeasurementChannels(int key, int channels);

/// Rebuilds the key's RawData zero-filled for its HWSetup's channels and lines, and rebuilds its
/// pair records for those lines (keeping their channels). Returns 0, or -1 for a key without
/// HWSetup.
int RebuildMeasurementLines(int key);

/// Coupling, grounding and input range that a new channel gets on the current device: E and M
/// series DC and grounded, any other device AC and floating; the largest range the device lists.
void NewChannelDefaults(int& coupling, int& groundFloat, double& inputRange);

}  // namespace zv::app
