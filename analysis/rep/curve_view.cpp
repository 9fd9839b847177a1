#include "analysis/rep/curve_view.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/nice_numbers.h"
#include "platform/ui/ui_types.h"

namespace zv::analysis {

const std::array<int, kCurveColorCount> CurveColorTable = {
    0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0xFF00FF,
    0xFFFF00, 0x800000, 0x000080, 0x008000, 0x008080,
    0x800080, 0x808000, 0xC0C0C0, 0x808080, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xA0A0A0, 0xE0E0E0, zv::ui::kTransparent,
};

const std::array<const char*, kCurveColorCount> kCurveColorNames = {
    "Red",       "Green",      "Blue",       "Cyan",         "Magenta",     "Yellow",      "Dark Red",
    "Dark Blue", "Dark Green", "Dark Cyan",  "Dark Magenta", "Dark Yellow", "Light Gray",  "Dark Gray",
    "Black",     "White",      "Panel Gray", "Gray",         "Offwhite",    "Transparent",
};

const std::array<const char*, kCurveMarkerCount> kCurveMarkerNames = {
    "Empty Square",
    "Solid Square",
    "Aterisk",
    "Dotted Empty Square",
    "Dotted Solid Square",
    "Solid Diamond",
    "Empty Square with X",
    "Empty Square with Cross",
    "Bold X",
    "Small Solid Square",
    "Simple Dot",
    "Empty Circle",
    "Solid Circle",
    "Dotted Solid Circle",
    "Dotted Empty Circle",
    "Bold Cross",
    "Cross",
    "Small Cross",
    "X",
    "Small X",
    "Dotted Solid Diamond",
    "Empty Diamond",
    "Dotted Empty Diamond",
    "Small Empty Square",
    "No Point",
};

int CurveColorCounter = -1;

int AssignCurveColor(int& color) {
  if (color != -1) return color;
  if (CurveColorCounter > 18) CurveColorCounter = 0;
  ++CurveColorCounter;
  color = CurveColorCounter;
  return color;
}

int CurveColorOf(int index) {
  return CurveColorTable[static_cast<std::size_t>(((index % kCurveColorCount) + kCurveColorCount) %
                                                  kCurveColorCount)];
}

AxisLimits AutoscaleLimits(const std::vector<const std::vector<double>*>& curves, bool logAxis) {
  double m1 = 1e36, big = 0.0;
  for (const std::vector<double>* curve : curves) {
    for (double v : *curve) {
      if (!std::isfinite(v)) continue;
      if (m1 > 0.0 && v < m1) m1 = v;
      if (v > big) big = v;
    }
  }
  double m2 = 1e36;
  for (const std::vector<double>* curve : curves)
    for (double v : *curve)
      if (std::isfinite(v) && v != m1 && v < m2) m2 = v;
  double lo = m1 / 1.2;
  const double hi = big * 1.2;
  if (logAxis && lo <= 1e-10) lo = m2;
  AxisLimits limits;
  double nlo = 0.0, nhi = 0.0;
  constexpr double kUnset = -1e308;
  nlo = kUnset;
  zv::ui::CalcNiceMinMax(lo, hi, logAxis ? 1 : 0, nlo, nhi);
  if (nlo == kUnset) return limits;
  if (!logAxis) nlo = 0.0;
  if (logAxis && lo == m2) nlo = m2;
  limits.formed = true;
  limits.lo = nlo;
  limits.hi = nhi;
  return limits;
}

std::string DispAxisName(int quantity, const std::string& lengthUnit) {
  if (quantity == 0) return "Phase Velocity (" + lengthUnit + "/s)";
  if (quantity == 1) return "Frequency (Hz)";
  return "Wavelength (" + lengthUnit + ")";
}

std::string CursorNumberText(double v) {
  char text[400];
  const double a = std::fabs(v);
  if (a >= 1.0)
    std::snprintf(text, sizeof text, "%.2f", v);
  else if (a >= 0.01)
    std::snprintf(text, sizeof text, "%.4f", v);
  else
    std::snprintf(text, sizeof text, "%.4e", v);
  return text;
}

std::string CursorReadout(double x, double y) {
  return "(" + CursorNumberText(x) + "," + CursorNumberText(y) + ")";
}

}  // namespace zv::analysis
