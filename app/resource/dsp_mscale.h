#pragma once
// Constants of the panel DSP_MSCALE of the user-interface resource: the axis settings of the dispersion-curve
// graph. The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int DSP_MSCALE = 9;

}  // namespace zv::res
