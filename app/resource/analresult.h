#pragma once
// Constants of the panel ANALRESULT of the user-interface resource: the inversion results report.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int ANALRESULT = 2;

}  // namespace zv::res
