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
// Display windows A and B: channel, reference channel, display type and graph of each.
inline constexpr int PULSE_DISPACHNL = 22;
inline constexpr int PULSE_DISPBCHNL = 23;
inline constexpr int PULSE_DISPA_REFCHNL = 24;
inline constexpr int PULSE_DISPB_REFCHNL = 25;
inline constexpr int PULSE_DISPATYPE = 26;
inline constexpr int PULSE_DISPBTYPE = 27;
inline constexpr int PULSE_DISPLAY_A = 28;
inline constexpr int PULSE_DISPLAY_B = 29;

}  // namespace zv::res
