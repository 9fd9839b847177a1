#pragma once
// Constants of the panel TMGRAFPNL of the user-interface resource: the tomography view.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int TMGRAFPNL = 24;
inline constexpr int TMGRAFPNL_DMIN = 2;
inline constexpr int TMGRAFPNL_DMAX = 3;
inline constexpr int TMGRAFPNL_NX = 4;
inline constexpr int TMGRAFPNL_WLMIN = 5;
inline constexpr int TMGRAFPNL_WLMAX = 6;
inline constexpr int TMGRAFPNL_NY = 7;
inline constexpr int TMGRAFPNL_UPDATE = 8;
inline constexpr int TMGRAFPNL_DRAWTOMOGRAF = 9;
inline constexpr int TMGRAFPNL_LOCOLORVAL = 10;
inline constexpr int TMGRAFPNL_HICOLORVAL = 11;
inline constexpr int TMGRAFPNL_TOMOGRAFTYPE = 12;
inline constexpr int TMGRAFPNL_TOMOGRAPH = 13;
inline constexpr int TMGRAFPNL_EXCLUDE_BUTTON = 14;
inline constexpr int TMGRAFPNL_INCLUDE_BUTTON = 15;
inline constexpr int TMGRAFPNL_LIST_EXCLUDED = 16;
inline constexpr int TMGRAFPNL_LIST_INCLUDED = 17;
inline constexpr int TMGRAFPNL_COLORSCALE = 18;
inline constexpr int TMGRAFPNL_LOCOLOR = 21;
inline constexpr int TMGRAFPNL_INT1COLOR = 22;
inline constexpr int TMGRAFPNL_SRCPOS = 23;
inline constexpr int TMGRAFPNL_INT2COLOR = 24;
inline constexpr int TMGRAFPNL_HICOLOR = 25;
inline constexpr int TMGRAFPNL_INT1COLORVAL = 35;
inline constexpr int TMGRAFPNL_INT2COLORVAL = 36;

}  // namespace zv::res
