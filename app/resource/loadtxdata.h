#pragma once
// Constants of the panel LOADTXDATA of the user-interface resource: the text-data import.
// The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int LOADTXDATA = 19;
inline constexpr int LOADTXDATA_WLENGTHFILTER = 2;

}  // namespace zv::res
