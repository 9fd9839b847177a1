#include "project/entry_limits.h"

#include <cmath>

namespace zv::app {

bool WithinEntryRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= kLargestEntry;
}

std::string AxisLimitsProblem(const std::string& axis, double min, double max, bool manual,
                              bool logarithmic) {
  if (!WithinEntryRange(min) || !WithinEntryRange(max))
    return "The " + axis + " axis limits must lie between -1e9 and 1e9.";
  if (!manual) return {};
  if (logarithmic && !(min > 0.0)) return "The minimum of the logarithmic " + axis + " axis must be above 0.";
  if (!(min < max)) return "The " + axis + " axis minimum must be below its maximum.";
  return {};
}

std::string LocationRangeMessage() {
  return "Source and receiver locations must lie between -1e9 and 1e9.";
}

std::string FrequencySpanProblem(double span) {
  if (std::isfinite(span) && span > 0.0 && span <= kLargestEntry) return {};
  return "The frequency span must lie above 0 and at most 1e9 Hz.";
}

}  // namespace zv::app
