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
inline constexpr int SASW_DISPA_XMIN = 60;
inline constexpr int SASW_DISPA_XMAX_UNIT = 61;
inline constexpr int SASW_DISPA_YMIN = 62;
inline constexpr int SASW_DISPA_YMAX = 63;
inline constexpr int SASW_DISPA_YUNIT = 64;
inline constexpr int SASW_DISPAMARKER1COORD = 65;
inline constexpr int SASW_DISPAMARKER2COORD = 66;
inline constexpr int SASW_DISPADELTAX = 67;
inline constexpr int SASW_DISPB_XMIN = 68;
inline constexpr int SASW_DISPB_XMAX_UNIT = 69;
inline constexpr int SASW_DISPB_YMIN = 70;
inline constexpr int SASW_DISPB_YMAX = 71;
inline constexpr int SASW_DISPB_YUNIT = 72;
inline constexpr int SASW_DISPBMARKER1COORD = 73;
inline constexpr int SASW_DISPBMARKER2COORD = 74;
inline constexpr int SASW_DISPBDELTAX = 75;
inline constexpr int SASW_AUTOSCALEBTN = 76;
inline constexpr int SASW_MASKING_FREQINIT = 77;
inline constexpr int SASW_MASKING_FREQFINAL = 78;
inline constexpr int SASW_MASKING_JUMPNO = 79;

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
inline constexpr int SASW_MASKINGAUTO = 100;

}  // namespace zv::res
