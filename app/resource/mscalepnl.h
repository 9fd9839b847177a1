#pragma once
// Constants of the panel MSCALEPNL of the user-interface resource: the manual axis scale of the display
// windows. The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int MSCALEPNL = 21;

}  // namespace zv::res
