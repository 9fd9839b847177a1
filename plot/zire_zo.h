#pragma once
// ZIRE_ZO, the PostScript plotting library of the reports: one include for the whole library
// (document, pen and text placement; primitives and markers; text operations; axes and
// histograms; the 3-D kit; colours). Positions in centimetres or user units, page unit the point.

#include "plot/ps_3d.h"
#include "plot/ps_axes.h"
#include "plot/ps_color.h"
#include "plot/ps_document.h"
#include "plot/ps_primitives.h"
#include "plot/ps_text.h"
