#pragma once
// Constants of the panel IRFSETPNL of the user-interface resource: the impulse-response time windows.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int IRFSETPNL = 15;
inline constexpr int IRFSETPNL_SITECAT = 2;
inline constexpr int IRFSETPNL_MEASID = 3;
inline constexpr int IRFSETPNL_REFCHNL = 4;
inline constexpr int IRFSETPNL_DSPCHNL = 5;
inline constexpr int IRFSETPNL_RECORDLENGTH = 6;
inline constexpr int IRFSETPNL_IRFMODE = 7;
inline constexpr int IRFSETPNL_BBIRF_V1 = 8;
inline constexpr int IRFSETPNL_BBIRF_V2 = 9;
inline constexpr int IRFSETPNL_BBIRF_V3 = 10;
inline constexpr int IRFSETPNL_BBIRF_V4 = 11;
inline constexpr int IRFSETPNL_SMIRF_V1 = 12;
inline constexpr int IRFSETPNL_SMIRF_V2 = 13;
inline constexpr int IRFSETPNL_SMIRF_V3 = 14;
inline constexpr int IRFSETPNL_SMIRF_V4 = 15;
inline constexpr int IRFSETPNL_SMIRF_T1 = 16;
inline constexpr int IRFSETPNL_SMIRF_T2 = 17;
inline constexpr int IRFSETPNL_SMIRF_T3 = 18;
inline constexpr int IRFSETPNL_SMIRF_T4 = 19;
inline constexpr int IRFSETPNL_OK = 20;
inline constexpr int IRFSETPNL_APPLY = 21;
inline constexpr int IRFSETPNL_COMMANDBUTTON_3 = 22;
inline constexpr int IRFSETPNL_CANCEL = 23;

}  // namespace zv::res
