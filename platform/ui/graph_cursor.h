#pragma once
// Internal to platform/ui: axis ranges and cursor moves shared by graph.cpp and the queued
// user input of events.cpp.

#include "platform/ui/model.h"

namespace zv::ui::detail {

/// Range of the visible plots' data on an axis (0..10 without data; see GetAxisScalingMode).
void DataRange(const GraphModel& graph, Axis axis, double& min, double& max);
/// The axis's current range: manual limits, or the data range when autoscaled.
void AxisRange(const GraphModel& graph, Axis axis, double& min, double& max);
/// Moves cursor `cursor` (1-based) as SetGraphCursor does; kErrBadCursor or kErrBadArgument.
int MoveCursor(int panel, ControlModel& graph, int cursor, double x, double y);

}  // namespace zv::ui::detail
