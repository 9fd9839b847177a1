#pragma once
// Constants of the panel DSP_MSCALE of the user-interface resource: the axis settings of the dispersion-curve
// graph. The panel id comes first, then one constant per control (the control's id on the panel).

namespace zv::res {

inline constexpr int DSP_MSCALE = 9;
inline constexpr int DSP_MSCALE_OK = 4;
inline constexpr int DSP_MSCALE_CANCEL = 5;
inline constexpr int DSP_MSCALE_DSP_YLINEARLOG = 6;
inline constexpr int DSP_MSCALE_DSP_XLINEARLOG = 7;
inline constexpr int DSP_MSCALE_DSP_YAUTOSCALE = 8;
inline constexpr int DSP_MSCALE_DSP_XAUTOSCALE = 9;
inline constexpr int DSP_MSCALE_DSP_XMAX_NEW = 10;
inline constexpr int DSP_MSCALE_DSP_YMAX_NEW = 11;
inline constexpr int DSP_MSCALE_DSP_YMIN_NEW = 12;
inline constexpr int DSP_MSCALE_DSP_XMIN_NEW = 13;
inline constexpr int DSP_MSCALE_YDISPLAY_TYPE = 14;
inline constexpr int DSP_MSCALE_XDISPLAY_TYPE = 15;
inline constexpr int DSP_MSCALE_DSP_XMIN = 28;
inline constexpr int DSP_MSCALE_DSP_XMAX = 29;
inline constexpr int DSP_MSCALE_DSP_YMIN = 30;
inline constexpr int DSP_MSCALE_DSP_YMAX = 31;

}  // namespace zv::res
