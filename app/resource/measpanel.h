#pragma once
// Constants of the tab page MEASPANEL of the user-interface resource: the measurement page (tab page 0 of
// PANEL's KiroqPANEL). The tab page id comes first, then one constant per control (the control's id on the
// tab page).

namespace zv::res {

inline constexpr int MEASPANEL = 101;

}  // namespace zv::res
