#pragma once
// Constants of the tab page DISPCURV of the user-interface resource: the dispersion-curve page (tab page 2 of
// PANEL's KiroqPANEL). The tab page id comes first, then one constant per control (the control's id on the
// tab page).

namespace zv::res {

inline constexpr int DISPCURV = 103;
inline constexpr int DISPCURV_GRAPH = 2;

}  // namespace zv::res
