#pragma once
// Constants of the panel MSCALEPNL of the user-interface resource: the manual axis scale of the display
// windows. The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int MSCALEPNL = 21;

inline constexpr int MSCALEPNL_XAXIS_MIN = 2;
inline constexpr int MSCALEPNL_XAXIS_MAX = 3;
inline constexpr int MSCALEPNL_YAXIS_MIN = 4;
inline constexpr int MSCALEPNL_YAXIS_MAX = 5;
inline constexpr int MSCALEPNL_AXISRANGE_XMIN = 6;
inline constexpr int MSCALEPNL_AXISRANGE_XMAX = 7;
inline constexpr int MSCALEPNL_AXISRANGE_YMIN = 8;
inline constexpr int MSCALEPNL_AXISRANGE_YMAX = 9;
inline constexpr int MSCALEPNL_OK = 10;
inline constexpr int MSCALEPNL_CANCEL = 11;

}  // namespace zv::res
