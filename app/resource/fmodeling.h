#pragma once
// Constants of the panel FMODELING of the user-interface resource: the forward-model parameters.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int FMODELING = 11;

}  // namespace zv::res
