#pragma once
// Constants of the panel IRFSETPNL of the user-interface resource: the impulse-response time windows.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int IRFSETPNL = 15;
inline constexpr int IRFSETPNL_SITECAT = 2;

}  // namespace zv::res
