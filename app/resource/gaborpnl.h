#pragma once
// Constants of the panel GABORPNL of the user-interface resource: the Gabor transform settings.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int GABORPNL = 12;

}  // namespace zv::res
