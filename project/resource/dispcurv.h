#pragma once
// Constants of the tab page DISPCURV of the user-interface resource: the dispersion-curve page (tab page 2 of
// PANEL's KiroqPANEL). The tab page id comes first, then one constant per control (the control's id on the
// tab page).

namespace zv::res {

inline constexpr int DISPCURV = 103;
inline constexpr int DISPCURV_DISPCURVTYPE = 2;
inline constexpr int DISPCURV_MARKER = 3;
inline constexpr int DISPCURV_COLOR = 4;
inline constexpr int DISPCURV_EXCLUDE_BUTTON = 5;
inline constexpr int DISPCURV_INCLUDE_BUTTON = 6;
inline constexpr int DISPCURV_LIST_EXCLUDED = 7;
inline constexpr int DISPCURV_LIST_INCLUDED = 8;
inline constexpr int DISPCURV_REDRAW_DISPCURV = 9;
inline constexpr int DISPCURV_COORD = 10;
inline constexpr int DISPCURV_REPDISPCURV = 11;
inline constexpr int DISPCURV_GRAPH = 12;

}  // namespace zv::res
