#pragma once
// Constants of the panel PULSE of the user-interface resource: the waveform generation.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int PULSE = 23;
inline constexpr int PULSE_SHAPE = 2;
inline constexpr int PULSE_FILE = 3;
inline constexpr int PULSE_CFREQ = 4;
inline constexpr int PULSE_FREQSPAN = 5;
inline constexpr int PULSE_NPOINTS = 6;
inline constexpr int PULSE_DELTAT = 7;
inline constexpr int PULSE_TOTALT = 8;
inline constexpr int PULSE_BROWSE = 9;
inline constexpr int PULSE_PRF_RECV = 10;
inline constexpr int PULSE_RUN_PULSE = 11;
inline constexpr int PULSE_SAVE_RESULTS = 12;

}  // namespace zv::res
