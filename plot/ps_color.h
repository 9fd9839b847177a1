#pragma once
// ZIRE_ZO PostScript writer, colour settings: RGB, HSB and CMYK components (0..1, written with
// three decimals; the interpreter cuts values outside 0..1). Values that are not finite leave
// the colour unchanged.

namespace zv::plot {

void ps_set_rgb_color(float r, float g, float b);
void ps_set_hsb_color(float h, float s, float b);
void ps_set_cmyk_color(float c, float m, float y, float k);

}  // namespace zv::plot
