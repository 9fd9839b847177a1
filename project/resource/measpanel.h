/*
 * Names the ids by which code finds the measurement page and its controls. The page id is 101, and
 * the control ids need only be unique on this page: MEASSETUP and PULSE also number their controls
 * from 2. Window A and window B controls come in pairs. The read-outs use the same numbers, in the
 * same order, as the SASW page's read-outs.
 */
#pragma once
// Constants of the tab page MEASPANEL of the user-interface resource: the measurement page (tab page 0 of
// PANEL's KiroqPANEL). The tab page id comes first, then one constant per control (the control's id on the
// tab page).

namespace zv::res {

// The page id differs from the other tab page ids shown (SASW 102, MEASSETUP 106) and from the
// panel ids (21 to 24).
inline constexpr int MEASPANEL = 101;
inline constexpr int MEASPANEL_F1 = 2;
inline constexpr int MEASPANEL_F2 = 3;
inline constexpr int MEASPANEL_SAVE = 9;
inline constexpr int MEASPANEL_SAVEAS = 11;
inline constexpr int MEASPANEL_RECALL = 12;
inline constexpr int MEASPANEL_F10 = 13;
inline constexpr int MEASPANEL_AUTOFILE = 14;
inline constexpr int MEASPANEL_DISPBID = 17;
inline constexpr int MEASPANEL_DISPAID = 21;
inline constexpr int MEASPANEL_DISPACHNL = 22;
inline constexpr int MEASPANEL_DISPBCHNL = 23;
inline constexpr int MEASPANEL_DISPA_REFCHNL = 24;
inline constexpr int MEASPANEL_DISPB_REFCHNL = 25;
inline constexpr int MEASPANEL_DISPATYPE = 26;
inline constexpr int MEASPANEL_DISPBTYPE = 27;
inline constexpr int MEASPANEL_DISPLAY_A = 28;
inline constexpr int MEASPANEL_DISPLAY_B = 29;
inline constexpr int MEASPANEL_TRACE_ONOFF = 30;
inline constexpr int MEASPANEL_VOLT_UNIT = 31;
inline constexpr int MEASPANEL_LOG_LINEAR = 32;
inline constexpr int MEASPANEL_MARKERS_ONOFF = 33;

// Each window has eight read-outs in one fixed order, so every B id is its A id plus 8. For
// example, DISPB_YMIN 70 is DISPA_YMIN 62 plus 8.
inline constexpr int MEASPANEL_DISPA_XMIN = 60;
inline constexpr int MEASPANEL_DISPA_XMAX_UNIT = 61;
inline constexpr int MEASPANEL_DISPA_YMIN = 62;
inline constexpr int MEASPANEL_DISPA_YMAX = 63;
inline constexpr int MEASPANEL_DISPA_YUNIT = 64;
inline constexpr int MEASPANEL_DISPAMARKER1COORD = 65;
inline constexpr int MEASPANEL_DISPAMARKER2COORD = 66;
inline constexpr int MEASPANEL_DISPADELTAX = 67;
inline constexpr int MEASPANEL_DISPB_XMIN = 68;
inline constexpr int MEASPANEL_DISPB_XMAX_UNIT = 69;
inline constexpr int MEASPANEL_DISPB_YMIN = 70;
inline constexpr int MEASPANEL_DISPB_YMAX = 71;
inline constexpr int MEASPANEL_DISPB_YUNIT = 72;
inline constexpr int MEASPANEL_DISPBMARKER1COORD = 73;
inline constexpr int MEASPANEL_DISPBMARKER2COORD = 74;
inline constexpr int MEASPANEL_DISPBDELTAX = 75;
// The measurement run.
inline constexpr int MEASPANEL_SASWSTART = 80;
inline constexpr int MEASPANEL_STOPMEAS = 81;
inline constexpr int MEASPANEL_SASWPAUSECONT = 82;
inline constexpr int MEASPANEL_MEAS_ARM_LED = 83;
inline constexpr int MEASPANEL_DISPA_AVGCOUNT = 84;
inline constexpr int MEASPANEL_MSGBOX = 85;

}  // namespace zv::res
