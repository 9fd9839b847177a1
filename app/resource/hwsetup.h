#pragma once
// Constants of the tab page HWSETUP of the user-interface resource: the hardware set-up page (tab page 0 of
// HMSETUP's TAB). The tab page id comes first, then one constant per control (the control's id on the tab
// page).

namespace zv::res {

inline constexpr int HWSETUP = 105;

}  // namespace zv::res
