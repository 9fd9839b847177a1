#pragma once
// Constants of the tab page MEASSETUP of the user-interface resource: the measurement set-up page (tab page 1
// of HMSETUP's TAB). The tab page id comes first, then one constant per control (the control's id on the tab
// page).

namespace zv::res {

inline constexpr int MEASSETUP = 106;
inline constexpr int MEASSETUP_LENGTHUNIT = 2;
inline constexpr int MEASSETUP_SRCLOC = 3;
inline constexpr int MEASSETUP_RSPACING = 4;
inline constexpr int MEASSETUP_NCHANNELS3 = 5;
inline constexpr int MEASSETUP_CHNLLOC = 6;
inline constexpr int MEASSETUP_EVENSPACING = 7;
inline constexpr int MEASSETUP_SINGLECHNLLOCUPDATE = 8;
inline constexpr int MEASSETUP_RECLOCLIST = 9;
inline constexpr int MEASSETUP_HYX_WLENFILTER = 10;
inline constexpr int MEASSETUP_CLOSE = 11;
inline constexpr int MEASSETUP_CLOSE_2 = 12;
inline constexpr int MEASSETUP_TEXTMSG_53 = 13;

}  // namespace zv::res
