/*
 * Checks typed numbers against fixed ranges and returns the refusal text, where an empty string
 * means the number is accepted.
 */
#include "project/entry_limits.h"

#include <cmath>

#include "project/text_format.h"

namespace zv::project {

bool WithinEntryRange(double v) {
  // Both bounds are inclusive, so exactly -1e9 and 1e9 are accepted.
  return std::isfinite(v) && std::fabs(v) <= kLargestEntry;
}

std::string AxisLimitsProblem(const std::string& axis, double min, double max, bool manual,
                              bool logarithmic) {
  if (!WithinEntryRange(min) || !WithinEntryRange(max))
    return "The " + axis + " axis limits must lie between -1e9 and 1e9.";
  // Under autoscaling, any order and sign of min and max within range are accepted.
  if (!manual) return {};
  // Zero is refused on a logarithmic axis: min 0 with max 100 gets this message before the order
  // check.
  if (logarithmic && !(min > 0.0)) return "The minimum of the logarithmic " + axis + " axis must be above 0.";
  // Equal limits are refused: min 5 with max 5 gives this message.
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

std::string TriggerLevelProblem(double levelMillivolts, double rangeVolts) {
  // The range is in volts and the level in millivolts. A range of -10 V allows -10000 to 10000 mV.
  const double most = std::fabs(rangeVolts) * 1000.0;
  if (std::isfinite(levelMillivolts) && std::fabs(levelMillivolts) <= most) return {};
  return Printf("The trigger level must lie between %g and %g mV, the input range of the trigger channel.",
                -most, most);
}

}  // namespace zv::project
