#pragma once
// Constants of the panel EXD_SCALE of the user-interface resource: the axis settings of the EXD/THD graph.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int EXD_SCALE = 10;

}  // namespace zv::res
