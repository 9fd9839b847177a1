#pragma once
// ZIRE_ZO PostScript writer, ready-made axes and histograms, drawn through the pen and text
// operations (the caller is in centimetre mode; lengths, tick sizes and text sizes are
// centimetres, axis positions are in axis units). Tick numbers use a printf format for one
// float value (f, e or g conversions only; any other format is replaced by "%g").

#include <span>
#include <string>

namespace zv::plot {

/// Pair of axes through zero in an area xlen by ylen cm whose lower-left corner is the
/// coordinate origin, for the data ranges given, with titles in size cm and an optional frame.
/// A zero data range puts that axis at the area's edge.
void ps_axes(float xlen, float ylen, float xmin, float xmax, float ymin, float ymax,
             const std::string& xTitle, const std::string& yTitle, float size, int frame);

/// Horizontal (X) or vertical (Y) axis from the pen position, start to end in axis units, with
/// ticks of length tick cm from first while below limit (every tenth numbered with format, every
/// fifth medium) and a title in size cm. A format whose first byte is 0xFF is replaced by
/// "%.2f" in the caller's text. A length that is zero, negative or not finite draws nothing.
void ps_X_axis(float start, float end, float tick, float first, float limit, const std::string& title,
               std::string& format, float size);
void ps_Y_axis(float start, float end, float tick, float first, float limit, const std::string& title,
               std::string& format, float size);

/// Both axes from (xstart, y0), the y axis standing at x0, and optionally the top and right
/// sides of a frame.
void ps_ticked_axes(float x0, float y0, float xstart, float xend, float xfirst, float xlimit, float ystart,
                    float yend, float yfirst, float ylimit, float tick, const std::string& xTitle,
                    std::string& xFormat, const std::string& yTitle, std::string& yFormat, float size,
                    int frame);

/// Step outline of n classes of width classWidth in an area xlen by ylen cm; statistics 1 adds
/// the class mean and 95 % lines (vertical), 2 the count mean and 95 % lines (horizontal), 3
/// both. A histogram whose counts are all zero is drawn flat, without statistics lines.
void ps_histo(std::span<const int> counts, float xlen, float ylen, float classWidth, int n, int statistics);

/// Statistics of a histogram of n classes numbered from 1: class mean and variance (weighted by
/// the counts), count mean and variance over the classes, and the deviations. All are 0 when
/// the counts sum to 0.
void stat_histo(float& classMean, float& classVariance, float& classDeviation, float& countMean,
                float& countVariance, float& countDeviation, std::span<const int> counts, int n);

}  // namespace zv::plot
