#pragma once
// The pretrigger samples of a record: the samples acquired before the trigger, so that sample i
// lies at time (i - P) dt and x = 0 falls on the trigger sample. Shared by the acquisition, the
// display and the trace export.

#include "platform/analysis/analysis.h"

namespace zv::dsp {

/// P = round(trigDelay / 100 x (n - 1)), halves away from zero, for a record of n samples and a
/// pretrigger share of trigDelay percent; 0 for n < 1. Clamped to 0..n-1 (a share outside 0..100,
/// or not a number, cannot move the trigger off the record).
inline int PretriggerSamples(double trigDelayPercent, int n) {
  if (n < 1) return 0;
  const long p = RoundRealToNearestInteger(trigDelayPercent / 100.0 * (n - 1));
  if (p < 0) return 0;
  if (p > n - 1) return n - 1;
  return static_cast<int>(p);
}

}  // namespace zv::dsp
