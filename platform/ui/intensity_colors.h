#pragma once
// Colours of intensity plots: the colour a value takes in a plot's colour map (entries sorted by
// ascending value, as the runtime keeps them). Colours are 0xRRGGBB; kTransparent for a value
// that is not a number.

#include "platform/ui/model.h"

namespace zv::ui {

/// The colour of value z in the intensity plot's map: below the first entry the first entry's
/// colour; from entry i's value up to the next entry's value entry i's colour, or with
/// interpolated colours the blend from entry i's colour towards entry i+1's in proportion
/// (each of red, green and blue rounded to the nearest integer); at the highest entry its
/// colour, above it the plot's hiColor. An empty map gives hiColor.
int IntensityColor(const PlotModel& plot, double z);

}  // namespace zv::ui
