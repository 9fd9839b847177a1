#include "analysis/pair/unwrap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::analysis {

namespace {

constexpr double kPi = 3.141592653589793;
// A step of the wrapped phase beyond this many degrees is a wrap of one cycle.
constexpr double kWrapStep = 300.0;
// A first line further than this from 0 degrees is taken as 0 (its sign is not trustworthy).
constexpr double kFirstLineLimit = 150.0;

double FirstLinePhase(double re, double im) {
  const double w = WrappedPhase(re, im);
  return std::fabs(w) > kFirstLineLimit ? 0.0 : w;
}

// Line of frequency f, rounded as trunc(x + 0.5) and limited to -1..n before the conversion so
// that any frequency (huge, negative, not finite) gives an index the caller can test.
int LineOf(double f, double f0, double df, int n, bool& finite) {
  const double x = (f - f0) / df + 0.5;
  finite = std::isfinite(x);
  if (!finite) return -1;
  return static_cast<int>(std::trunc(std::clamp(x, -1.0, static_cast<double>(n))));
}

}  // namespace

double WrappedPhase(double re, double im) {
  if (re == 0.0) return 0.0;
  return std::atan2(im, re) * 180.0 / kPi;
}

void UnWrap(int n, double f0, double df, const double* re, const double* im, std::span<const MaskBand> masks,
            double* w, double* u, int* maskFlags) {
  if (n < 1) return;
  for (int i = 0; i < n; ++i) {
    w[i] = i == 0 ? FirstLinePhase(re[0], im[0]) : WrappedPhase(re[i], im[i]);
    maskFlags[i] = 0;
  }
  // Jump counts per line, one entry per line of the record.
  std::vector<int> jumps(static_cast<std::size_t>(n), 0);
  for (const MaskBand& mask : masks) {
    bool startFinite = false;
    bool endFinite = false;
    const int s = LineOf(mask.freqInit, f0, df, n, startFinite);
    const int e = LineOf(mask.freqFinal, f0, df, n, endFinite);
    if (!startFinite || !endFinite || e < 0 || s > n - 1) continue;
    for (int i = std::max(s, 0); i <= std::min(e, n - 1); ++i) {
      maskFlags[i] = 1;
      jumps[static_cast<std::size_t>(i)] = mask.jumpNo;
    }
  }
  // Each masked line takes the count of the nearest masked line below it.
  int carried = 0;
  for (int i = 1; i < n; ++i) {
    int& j = jumps[static_cast<std::size_t>(i)];
    if (maskFlags[i] != 0) {
      const int own = j;
      j = carried;
      carried = own;
    } else {
      j = carried;
    }
  }
  int k = 0;
  u[0] = -w[0];
  for (int i = 1; i < n; ++i) {
    if (maskFlags[i] != 0) {
      k = jumps[static_cast<std::size_t>(i)];
    } else {
      const double step = w[i] - w[i - 1];
      if (step > kWrapStep) {
        ++k;
      } else if (step < -kWrapStep) {
        --k;
      }
    }
    u[i] = 360.0 * k - w[i];
  }
}

void UnWrap_BackBone(int n, const double* re, const double* im, double* w, double* u) {
  if (n < 1) return;
  w[0] = FirstLinePhase(re[0], im[0]);
  u[0] = -w[0];
  if (n < 2) return;
  int k = 0;
  w[1] = WrappedPhase(re[1], im[1]);
  if (w[1] - w[0] > kFirstLineLimit) k = 1;
  u[1] = 360.0 * k - w[1];
  for (int i = 2; i < n; ++i) {
    w[i] = WrappedPhase(re[i], im[i]);
    if (w[i] - w[i - 1] > kWrapStep) ++k;
    u[i] = 360.0 * k - w[i];
  }
  AdjustCycles(n, u, w);
  for (int i = 3; i < n; ++i) {
    const double step = u[i] - u[i - 1];
    if (std::fabs(step) > kWrapStep) u[i] += step >= 0.0 ? -360.0 : 360.0;
  }
}

void AdjustCycles(int n, double* u, const double* w) {
  if (n < 3) return;
  // Thresholds: 0.8 cycle of departure, a wrapped phase below -120 degrees (0.4 x 300) before a
  // run, a rise of more than 240 degrees (0.8 x 300) across it.
  constexpr double kDeparture = 0.8;
  constexpr double kLowPhase = -0.4 * kWrapStep;
  constexpr double kRise = 0.8 * kWrapStep;
  double reference = u[1] / 360.0;
  bool open = false;
  int start = 0;
  int cycles = 0;
  for (int i = 2; i < n; ++i) {
    const double c = u[i] / 360.0;
    if (std::fabs(c - reference) <= kDeparture) {
      reference = c;
      if (open) {
        const int a = cycles >= 1 ? start - 1 : start;
        if (w[i] > 0.0 && w[a] < 0.0 && w[i] - w[a] > kRise)
          for (int j = start; j <= i - 1; ++j) u[j] -= 360.0 * cycles;
        open = false;
      }
    } else if (!open && w[i - 1] < kLowPhase) {
      const double m = std::trunc((c - reference) / kDeparture);
      if (!std::isfinite(m)) continue;  // a phase that is not a number opens no run
      open = true;
      start = i;
      cycles = static_cast<int>(std::clamp(m, -1e6, 1e6));
      reference = c - cycles;
    }
  }
}

}  // namespace zv::analysis
