#pragma once
// The ranges of numbers typed for the views, the geometry and the acquisition: axis limits,
// source and receiver locations, the frequency span and the trigger level. Beyond them the graphs' labels,
// the receiver spacings and the acquisition sizes stop making sense; a refused number leaves the project and
// the view as they were, and the message says the accepted range. Lengths are in the project's length unit.

#include <string>

namespace zv::project {

/// The largest magnitude accepted for an axis limit, a location or a span.
inline constexpr double kLargestEntry = 1e9;

/// True when `v` is a number within -kLargestEntry..kLargestEntry.
bool WithinEntryRange(double v);

/// Why the limits of one axis (named `axis`, e.g. "X") are refused, or "" when they are taken:
/// both within -1e9..1e9; for an axis scaled manually also min below max, and on a logarithmic
/// axis min above 0.
std::string AxisLimitsProblem(const std::string& axis, double min, double max, bool manual, bool logarithmic);

/// The message refusing source or receiver locations outside -1e9..1e9.
std::string LocationRangeMessage();

/// Why a frequency span (Hz) is refused, or "": it must lie above 0 and at most 1e9 Hz.
std::string FrequencySpanProblem(double span);

/// Why a trigger level (mV) is refused, or "": it must lie within +-rangeVolts x 1000 mV, the
/// input range of the trigger channel, which the signal cannot leave.
std::string TriggerLevelProblem(double levelMillivolts, double rangeVolts);

}  // namespace zv::project
