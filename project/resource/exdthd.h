#pragma once
// Constants of the tab page EXDTHD of the user-interface resource: the modeling and inversion page (tab page
// 3 of PANEL's KiroqPANEL). The tab page id comes first, then one constant per control (the control's id on
// the tab page).

namespace zv::res {

inline constexpr int EXDTHD = 104;
inline constexpr int EXDTHD_RUN_INVERSION = 7;
inline constexpr int EXDTHD_RUN_FMODEL = 9;
inline constexpr int EXDTHD_FMDORINV = 32;
inline constexpr int EXDTHD_ITERNO = 10;
inline constexpr int EXDTHD_PLOT_INV = 11;
inline constexpr int EXDTHD_STATUSMSG = 12;
inline constexpr int EXDTHD_PROCESSMSG = 13;
inline constexpr int EXDTHD_RMSERROR = 14;
inline constexpr int EXDTHD_PROFILE = 15;
inline constexpr int EXDTHD_THDTYPE = 16;
inline constexpr int EXDTHD_ARRAYDISPID = 17;
inline constexpr int EXDTHD_EXDTYPE = 18;
inline constexpr int EXDTHD_GRAPH = 19;
inline constexpr int EXDTHD_COLOR = 20;
inline constexpr int EXDTHD_MARKER = 21;
inline constexpr int EXDTHD_SELDISPCURV = 22;
inline constexpr int EXDTHD_HALTPROCESS = 23;
inline constexpr int EXDTHD_PRF_DISPCV = 40;
inline constexpr int EXDTHD_RESULT_BOX = 41;

}  // namespace zv::res
