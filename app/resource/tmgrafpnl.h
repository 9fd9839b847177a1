#pragma once
// Constants of the panel TMGRAFPNL of the user-interface resource: the tomography view.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int TMGRAFPNL = 24;

}  // namespace zv::res
