#pragma once
// Constants of the panel ABOUTPNL of the user-interface resource: the About box.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int ABOUTPNL = 1;
inline constexpr int ABOUTPNL_OK = 2;
inline constexpr int ABOUTPNL_TITLE = 3;
inline constexpr int ABOUTPNL_TEXT = 4;

}  // namespace zv::res
