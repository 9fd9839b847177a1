#pragma once
// Constants of the tab page SASW of the user-interface resource: the analysis page (tab page 1 of PANEL's
// KiroqPANEL). The tab page id comes first, then one constant per control (the control's id on the tab page).

namespace zv::res {

inline constexpr int SASW = 102;
inline constexpr int SASW_DISPBID = 16;
inline constexpr int SASW_DISPAID = 22;
inline constexpr int SASW_DISPACHNL = 23;
inline constexpr int SASW_DISPBCHNL = 24;
inline constexpr int SASW_DISPA_REFCHNL = 25;
inline constexpr int SASW_DISPB_REFCHNL = 26;
inline constexpr int SASW_DISPATYPE = 27;
inline constexpr int SASW_DISPBTYPE = 28;
inline constexpr int SASW_DISPLAY_A = 29;
inline constexpr int SASW_DISPLAY_B = 30;
inline constexpr int SASW_TRACE_ONOFF = 31;
inline constexpr int SASW_VOLT_UNIT = 32;
inline constexpr int SASW_LOG_LINEAR = 33;
inline constexpr int SASW_MARKERS_ONOFF = 34;
inline constexpr int SASW_AUTOSCALE_X = 35;
inline constexpr int SASW_AUTOSCALE_Y = 36;
// The phase used for dispersion points, the phases drawn, and the masking group's buttons.
inline constexpr int SASW_DISPCURV_OPTION = 90;
inline constexpr int SASW_PHASE_ORIGINAL = 91;
inline constexpr int SASW_PHASE_ENHANCED = 92;
inline constexpr int SASW_PHASE_BACKBONE = 93;
inline constexpr int SASW_MASKINGNEW = 94;
inline constexpr int SASW_MASKINGUPDATE = 95;
inline constexpr int SASW_MASKINGDEL = 96;
inline constexpr int SASW_MASKINGRESET = 97;
inline constexpr int SASW_MASKINGCALCDISP = 98;
inline constexpr int SASW_MASKINGLIST = 99;

}  // namespace zv::res
