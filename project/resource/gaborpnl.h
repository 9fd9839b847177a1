#pragma once
// Constants of the panel GABORPNL of the user-interface resource: the Gabor transform settings.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int GABORPNL = 12;
inline constexpr int GABORPNL_PROJID = 2;
inline constexpr int GABORPNL_MEASID = 3;
inline constexpr int GABORPNL_INITTIME = 4;
inline constexpr int GABORPNL_FINALTIME = 5;
inline constexpr int GABORPNL_TIMEDIV = 6;
inline constexpr int GABORPNL_INITFREQ = 7;
inline constexpr int GABORPNL_FINALFREQ = 8;
inline constexpr int GABORPNL_FREQDIV = 9;
inline constexpr int GABORPNL_BAND = 10;
inline constexpr int GABORPNL_BETA = 11;
inline constexpr int GABORPNL_CNTTHRESHOLD = 12;
inline constexpr int GABORPNL_NCONTLEVEL = 13;
inline constexpr int GABORPNL_COLORSCALE = 14;
inline constexpr int GABORPNL_LOCOLOR = 15;
inline constexpr int GABORPNL_INTCOLOR1 = 16;
inline constexpr int GABORPNL_INTCOLOR2 = 17;
inline constexpr int GABORPNL_HICOLOR = 18;
inline constexpr int GABORPNL_LOCOLORVAL = 19;
inline constexpr int GABORPNL_INTCOLORVAL1 = 20;
inline constexpr int GABORPNL_INTCOLORVAL2 = 21;
inline constexpr int GABORPNL_HICOLORVAL = 22;
inline constexpr int GABORPNL_DEFAULTVALUE = 23;
inline constexpr int GABORPNL_CALC = 24;
inline constexpr int GABORPNL_UPDATE = 25;
inline constexpr int GABORPNL_CLOSE = 26;
inline constexpr int GABORPNL_TIMEGROUP = 27;
inline constexpr int GABORPNL_FREQGROUP = 28;
inline constexpr int GABORPNL_FILTERGROUP = 29;
inline constexpr int GABORPNL_CONTOURGROUP = 30;
inline constexpr int GABORPNL_SCALETEXT = 31;

}  // namespace zv::res
