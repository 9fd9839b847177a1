#pragma once
// Constants of the tab page MEASSETUP of the user-interface resource: the measurement set-up page (tab page 1
// of HMSETUP's TAB). The tab page id comes first, then one constant per control (the control's id on the tab
// page).

namespace zv::res {

inline constexpr int MEASSETUP = 106;

}  // namespace zv::res
