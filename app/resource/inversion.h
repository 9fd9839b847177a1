#pragma once
// Constants of the panel INVERSION of the user-interface resource: the inversion settings.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int INVERSION = 14;

}  // namespace zv::res
