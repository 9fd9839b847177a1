#pragma once
// The hardware set-up page HWSETUP of the set-up window: showing a measurement's HWSetup, the
// channel and range rings that the hardware defaults refill, and the table of frequency-line
// counts behind the FREQLINES ring (index i: 512 x 2^i lines).

#include <array>
#include <string>

#include "app/measurement_records.h"

namespace zv::app {

/// The line counts of the FREQLINES indexes 0..10.
inline constexpr std::array<int, 11> FreqLinesTable = {512,   1024,  2048,   4096,   8192,  16384,
                                                       32768, 65536, 131072, 262144, 524288};

/// The FREQLINES index of a line count: 0 up to 512, 1 for 513..1024, ..., 10 for
/// 262145..524288; counts above 524288 give 2.
int FreqLinesID(int lines);

/// The INPUTCHNLLIST entry of channel c (0-based): "Ch%3d: %s, %s, %.2lf Volts" with the 1-based
/// number, "AC"/"DC", "F"/"G" and the range.
std::string InputChannelEntry(int channel, int coupling, int groundFloat, double range);

/// Refills HWSETUP for hardware defaults: the rings NCHANNELS1 ("%3d", values 1..n), NCHANNELS2,
/// NCHANNELS4 ("All Channels" -1 first) and NCHANNELS5 ("Free Run" -1 first) with values 0..n-1,
/// INPUTRANGE with the upper limit of each of the first nRanges device ranges, then the values of
/// the record (coupling AC, grounded, range 5.0 where the ring has it, trigger controls dimmed
/// for free run, span, lines, averaging).
void ShowHWSetupDefaults(const HWSetup& hw, int nRanges);

/// Shows the HWSetup of the measurement on HWSETUP: span, lines, record time, steps, the settings
/// of the channel chosen in NCHANNELS4 (channel 1 for "All Channels"), the channel list, trigger
/// and averaging. Nothing for unknown IDs; "Software configuation for the hardware was not
/// completed." when the measurement has no HWSetup.
void UpdateHWSetup(const std::string& projID, const std::string& measIDText);

}  // namespace zv::app
