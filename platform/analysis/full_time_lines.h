#pragma once
// The power-of-two length behind a line count: with n frequency lines a record holds
// 2 x FullTimeLines(n) time samples (the FFT length). Shared by the measurement records, the
// display, the pair analysis and the acquisition.

namespace zv::dsp {

inline constexpr int kMaxFullTimeLines = 1 << 30;

/// The smallest power of two not below n: 1 for n <= 1, 512 for 512, 1024 for 513..1024.
/// Computed in integers, so an exact power of two is its own result. Counts above 2^30 give 2^30.
inline int FullTimeLines(int n) {
  int p = 1;
  while (p < n && p < kMaxFullTimeLines) p *= 2;
  return p;
}

}  // namespace zv::dsp
