#pragma once
// Constants of the panel CDISPPNL of the user-interface resource: the representative dispersion curves.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int CDISPPNL = 4;
inline constexpr int CDISPPNL_AVGDOMAIN = 2;
inline constexpr int CDISPPNL_GLOBAL_NPOINTS = 3;
inline constexpr int CDISPPNL_GLOBAL_NSPAN = 4;
inline constexpr int CDISPPNL_AVG_LINLOG = 5;
inline constexpr int CDISPPNL_GLOBAL_INCRATIO = 6;
inline constexpr int CDISPPNL_GLOBAL_POLYORDER = 7;
inline constexpr int CDISPPNL_ARRAY_DISPCURVELIST = 8;
inline constexpr int CDISPPNL_ARRAY_POLYORDER = 9;
inline constexpr int CDISPPNL_GDISP_TAKEALL = 10;
inline constexpr int CDISPPNL_ADISP_TAKEALL = 11;
inline constexpr int CDISPPNL_CDISP_CALCUPD = 12;
inline constexpr int CDISPPNL_SAVEGCD = 13;
inline constexpr int CDISPPNL_SAVEICD = 14;
inline constexpr int CDISPPNL_SAVERED = 15;
inline constexpr int CDISPPNL_CDISPCANCEL = 16;

}  // namespace zv::res
