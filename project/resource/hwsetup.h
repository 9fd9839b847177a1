#pragma once
// Constants of the tab page HWSETUP of the user-interface resource: the hardware set-up page (tab page 0 of
// HMSETUP's TAB). The tab page id comes first, then one constant per control (the control's id on the tab
// page).

namespace zv::res {

inline constexpr int HWSETUP = 105;
inline constexpr int HWSETUP_NCHANNELS1 = 2;
inline constexpr int HWSETUP_NCHANNELS2 = 3;
inline constexpr int HWSETUP_FREQSPAN = 4;
inline constexpr int HWSETUP_FREQLINES = 5;
inline constexpr int HWSETUP_TIMELENGTH = 6;
inline constexpr int HWSETUP_DELTA_T = 7;
inline constexpr int HWSETUP_DELTA_F = 8;
inline constexpr int HWSETUP_SENSORTYPE = 9;
inline constexpr int HWSETUP_NCHANNELS4 = 10;
inline constexpr int HWSETUP_ACDC = 11;
inline constexpr int HWSETUP_GROUNDFLOAT = 12;
inline constexpr int HWSETUP_INPUTRANGE = 13;
inline constexpr int HWSETUP_INPUTCHNLUPD = 14;
inline constexpr int HWSETUP_INPUTCHNLLIST = 15;
inline constexpr int HWSETUP_NCHANNELS5 = 16;
inline constexpr int HWSETUP_TRIGGERSLOPE = 17;
inline constexpr int HWSETUP_TRIGGERLEVEL = 18;
inline constexpr int HWSETUP_TRIGGERDELAY = 19;
inline constexpr int HWSETUP_AVERAGEONOFF = 20;
inline constexpr int HWSETUP_NAVERAGE = 21;
inline constexpr int HWSETUP_PREVIEW_ONOFF = 22;
inline constexpr int HWSETUP_COFIG_SETUP = 23;
inline constexpr int HWSETUP_CLOSE = 24;

}  // namespace zv::res
