#include "numerics/nice_numbers.h"

#include <cmath>

namespace zv::numerics {
namespace {

// Truncation towards zero in double. Inside the 32-bit range it equals the int conversion the
// rules are written for; beyond it, it stays defined (an int conversion would overflow).
double Trunc(double v) {
  return std::trunc(v);
}

// -q * s for a non-negative whole q, without the negative zero that a floating negation of
// q = 0 would give (the integer negation the rules describe gives +0).
double NegatedSteps(double q, double s) {
  return (0.0 - q) * s;
}

constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53: every double above is whole

}  // namespace

int CalcPow(double x) {
  int i = 1;
  if (x >= 1.0) {
    while (i <= 100 && x / std::pow(10.0, i) >= 1.0) ++i;
    return i - 1;
  }
  while (i <= 100 && x * std::pow(10.0, i) <= 1.0) ++i;
  return -i;
}

void CalcNiceMinMax(double min, double max, int logFlag, double& outMin, double& outMax) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  double width = max - min;
  if (width < 0.0) return;
  if (width == 0.0) width = max == 0.0 ? 1.0 : std::fabs(max);  // a zero range has no decade
  const double s = std::pow(10.0, CalcPow(width));

  const double upper = max > 0.0 ? (Trunc(max / s) + 1.0) * s : NegatedSteps(Trunc(std::fabs(max) / s), s);
  double lower;
  if (logFlag == 1 && min > 0.0) {
    const double k = std::floor(std::log10(min));
    lower = Trunc(min * std::pow(10.0, -k)) * std::pow(10.0, k);
  } else if (min > 0.0) {
    lower = Trunc(min / s) * s;
  } else {
    lower = NegatedSteps(Trunc(std::fabs(min) / s) + 1.0, s);
  }
  outMin = lower;
  outMax = upper;
}

double NiceNumber(double x, int n) {
  if (x == 0.0) return 0.0;
  if (!std::isfinite(x)) return x;
  const double sign = x > 0.0 ? 1.0 : -1.0;
  const double a = std::fabs(x);
  const double k = static_cast<double>(n) - 1.0 - std::floor(std::log10(a));
  const double p = std::pow(10.0, k);
  if (p == 0.0 || !std::isfinite(p)) return x;
  const double shifted = a * p + 0.5;
  if (!(shifted < kExactIntegerLimit)) return x;
  return sign * Trunc(shifted) / p;
}

void GetUnitStr(double x, std::string& prefix, double& factor) {
  const double a = std::fabs(x);
  if (a > 1e6) {
    prefix = "M";
    factor = 1e6;
  } else if (a > 1e3) {
    prefix = "k";
    factor = 1e3;
  } else if (a >= 1.0) {
    prefix = "";
    factor = 1.0;
  } else if (a >= 1e-3) {
    prefix = "m";
    factor = 1e-3;
  } else if (a > 0.0) {
    prefix = "u";
    factor = 1e-6;
  } else {
    prefix = "";
    factor = 1.0;
  }
}

void EstimateNoDiv(double min, double max, int logFlag, int& divisions) {
  if (logFlag == 1 && min > 0.0 && max > 0.0 && std::isfinite(min) && std::isfinite(max)) {
    divisions = static_cast<int>(Trunc(std::log10(max)) - Trunc(std::log10(min))) + 1;
    return;
  }
  const double d = max - min;
  divisions = 5;
  for (int i = 4; i <= 10; ++i) {
    if (Trunc(d / i) * i == d) {
      divisions = i;
      return;
    }
  }
}

int TestCallback(int, int, int, void*, int, int) {
  return 0;
}

}  // namespace zv::numerics
