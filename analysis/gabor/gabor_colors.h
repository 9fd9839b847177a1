#pragma once
// The four-entry colour map of the Gabor intensity plot on the 0..100 level scale.

#include "project/records/display_settings.h"

namespace zv::analysis {

/// Fills scale.colorMap from threshold t: (t, LOCOLOR), (t + (100 - t) / 3, INTCOLOR1),
/// (t + 2 (100 - t) / 3, INTCOLOR2), (100, HICOLOR).
void BuildGaborColorMap(double threshold, project::GaborColorScaleSet& scale);

}  // namespace zv::analysis
