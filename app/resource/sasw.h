#pragma once
// Constants of the tab page SASW of the user-interface resource: the analysis page (tab page 1 of PANEL's
// KiroqPANEL). The tab page id comes first, then one constant per control (the control's id on the tab page).

namespace zv::res {

inline constexpr int SASW = 102;

}  // namespace zv::res
