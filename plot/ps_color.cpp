/*
 * Writes the three PostScript colour operators with their components at three decimals; a call
 * with any non-finite component writes nothing, so the previous colour stays in force.
 */
#include "plot/ps_color.h"

#include "plot/ps_format.h"
#include "plot/ps_state.h"

namespace zv::plot {

void ps_set_rgb_color(float r, float g, float b) {
  if (!AllFinite({r, g, b})) return;
  detail::EmitF("%.3f %.3f %.3f setrgbcolor\n", r, g, b);
}

void ps_set_hsb_color(float h, float s, float b) {
  if (!AllFinite({h, s, b})) return;
  detail::EmitF("%.3f %.3f %.3f sethsbcolor\n", h, s, b);
}

void ps_set_cmyk_color(float c, float m, float y, float k) {
  if (!AllFinite({c, m, y, k})) return;
  detail::EmitF("%.3f %.3f %.3f %.3f setcmykcolor\n", c, m, y, k);
}

}  // namespace zv::plot
