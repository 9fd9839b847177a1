#pragma once
// Constants of the panel CDISPPNL of the user-interface resource: the representative dispersion curves.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int CDISPPNL = 4;

}  // namespace zv::res
