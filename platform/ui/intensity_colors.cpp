/*
 * Maps an intensity value to a 0xRRGGBB colour. IntensityColor finds the colour-map entry whose
 * value range holds z, and when the plot asks for interpolated colours, Blend mixes that entry's
 * colour with the next entry's, channel by channel.
 */
#include "platform/ui/intensity_colors.h"

#include <cmath>

namespace zv::ui {
namespace {

int Blend(int from, int to, double t) {
  int out = 0;
  // Shifts 16, 8 and 0 pick red, green and blue. For example, t 0.5 from 0x000000 to 0x0000FF
  // gives blue lround(127.5) = 128.
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    out |= static_cast<int>(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

}  // namespace

int IntensityColor(const PlotModel& plot, double z) {
  if (std::isnan(z)) return kTransparent;
  const auto& map = plot.colorMap;
  if (map.empty()) return plot.hiColor;
  if (z > map.back().value) return plot.hiColor;
  if (z <= map.front().value) return map.front().color;
  std::size_t i = 0;
  while (i + 1 < map.size() && z >= map[i + 1].value) ++i;
  if (i + 1 == map.size() || !plot.interpolateColors) return map[i].color;
  const double span = map[i + 1].value - map[i].value;
  const double t = span > 0.0 ? (z - map[i].value) / span : 0.0;
  return Blend(map[i].color, map[i + 1].color, t);
}

}  // namespace zv::ui
