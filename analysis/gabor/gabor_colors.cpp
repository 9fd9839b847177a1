/*
 * Builds the four threshold-to-colour entries of the Gabor intensity plot, spaced evenly in level
 * from the threshold up to 100.
 */
#include "analysis/gabor/gabor_colors.h"

namespace zv::analysis {

void BuildGaborColorMap(double threshold, project::GaborColorScaleSet& scale) {
  const double step = (100.0 - threshold) / 3.0;
  scale.colorMap[0] = {threshold, scale.LOCOLOR};
  scale.colorMap[1] = {threshold + step, scale.INTCOLOR1};
  scale.colorMap[2] = {threshold + 2.0 * step, scale.INTCOLOR2};
  scale.colorMap[3] = {100.0, scale.HICOLOR};
}

}  // namespace zv::analysis
