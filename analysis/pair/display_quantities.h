#pragma once
// The quantities of the display windows computed from a measurement's records, without any
// panel: the x and y values of curve 0 of a display type for a channel and a reference channel,
// with the point counts and the axis category the drawing uses. G_c is the cross power of
// channel c against channel 0, A_c the auto power, X_c the linear spectrum (row c at c x N,
// N = 2 x FullTimeLines(nLines)). Phases in degrees, frequencies in Hz, times in seconds.

#include "analysis/gabor/gabor_scale.h"
#include "project/measurement_records.h"

namespace zv::analysis {

/// What a drawing of one type plots.
struct QuantityPlan {
  int n = 0;                ///< points handed to the range rule
  int npts = 0;             ///< points plotted
  int category = 0;         ///< AxisCategory of the stored limits
  int spectrumType = -1;    ///< spectrum type of the y conversion, -1 none
  int i0 = 0;               ///< frequency types: the line of point 0, the band's first line
  int i1 = 0;               ///< frequency types: the line of the last point
  bool fixedPhase = false;  ///< y is fixed to -180..180 degrees
  bool fixedUnit = false;   ///< y is fixed to 0..1 (coherence)
};

/// N: the row length of the measurement's raw-data arrays.
int RecordLength(const project::HWSetup& hw);

/// Whether the type can be drawn for the pair: channels inside 0..nChannels-1, lines > 0, df
/// positive and finite for the frequency types, dt finite for the time types, raw-data arrays
/// of at least nChannels x N values. Returns 0 or -1.
int CheckDrawable(const project::HWSetup& hw, const project::RawData& raw, int ref, int ch, int type);

/// Computes curve 0 of `type` (0..9, and 10 as the flat trace of the measurement page) into x
/// and y (at least N points each; vecRe and vecIm are N points of scratch for the impulse
/// response) and fills `plan`. The frequency types draw the lines of the measurement's band
/// alone, point k being line i0 + k (i0 the band's first line; no line outside the band is
/// drawn): the pair types 3, 4, 6 and 7 first set freqStart := 0 and freqEnd := freqSpan in `hw`
/// when the span is positive, then draw lines i0..i1 (the first and last line of
/// MeasurementBand) at the band's start + k deltaF; the other frequency types draw lines i0 up to
/// the last line with data (below nLines) at i deltaF. The caller has checked the pair with
/// CheckDrawable. Returns 0, -1 for a type outside 0..10.
int ComputeQuantity(project::HWSetup& hw, const project::RawData& raw, int ref, int ch, int type, double* x,
                    double* y, double* vecRe, double* vecIm, QuantityPlan& plan);

}  // namespace zv::analysis
