#include "platform/analysis/analysis.h"

#include <algorithm>

namespace zv::dsp {
namespace {

// Least-squares quadratic c + b s + a s^2 over s = -h..h around one centre.
struct Quadratic {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
};

Quadratic Fit(const double* data, int centre, int h, double s0, double s2, double s4) {
  double sy = 0.0;
  double ssy = 0.0;
  double s2y = 0.0;
  for (int s = -h; s <= h; ++s) {
    const double y = data[centre + s];
    sy += y;
    ssy += s * y;
    s2y += static_cast<double>(s) * s * y;
  }
  // The abscissae are symmetric, so the odd sums vanish and the slope separates from a and c.
  Quadratic q;
  q.b = ssy / s2;
  q.a = (s0 * s2y - s2 * sy) / (s0 * s4 - s2 * s2);
  q.c = (sy - q.a * s2) / s0;
  return q;
}

}  // namespace

int PeakDetector(const double* data, int n, double threshold, int width, std::vector<DetectedPeak>& peaks) {
  peaks.clear();
  if (data == nullptr || n < 1) return -1;
  int w = std::max(width, 3);
  if (w % 2 == 0) ++w;
  const int h = (w - 1) / 2;
  double s0 = 0.0;
  double s2 = 0.0;
  double s4 = 0.0;
  for (int s = -h; s <= h; ++s) {
    s0 += 1.0;
    s2 += static_cast<double>(s) * s;
    s4 += static_cast<double>(s) * s * s * s;
  }
  if (n < w) return 0;
  Quadratic previous = Fit(data, h, h, s0, s2, s4);
  for (int i = h + 1; i <= n - 1 - h; ++i) {
    const Quadratic q = Fit(data, i, h, s0, s2, s4);
    if (previous.b > 0.0 && q.b <= 0.0 && q.a < 0.0) {
      const double location = std::clamp(i - q.b / (2.0 * q.a), i - 1.0, static_cast<double>(i));
      const double s = location - i;
      const double amplitude = q.c + q.b * s + q.a * s * s;
      if (amplitude >= threshold) peaks.push_back({location, amplitude, 2.0 * q.a});
    }
    previous = q;
  }
  return static_cast<int>(peaks.size());
}

}  // namespace zv::dsp
