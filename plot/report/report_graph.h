#pragma once
// The graph layer of the report pages: one process-wide set of graph settings (size and place of
// the plotting area in centimetres from the page origin, tick counts, ranges, labels, title)
// and the graphs drawn with it through the PostScript library: an x-y curve with an optional
// downward y axis, dispersion points as symbols on a logarithmic or a linear x axis, and grey
// mask boxes on a phase graph. Also the page header and footer, anchored text, the symbol
// shapes and small helpers for tick counts and a pair's include flag.
//
// Every graph leaves the library in centimetre mode with its origin restored. Points that are
// not finite (and, on a logarithmic axis, not above 0) are left out; a range that is empty or
// not finite skips the graph, frame included; a logarithmic axis whose lower limit is not above
// 0 starts one decade below its upper limit. Texts are cut to 199 characters, the longest the
// library writes.

#include <span>
#include <string>
#include <string_view>

namespace zv::plot::report {

/// The graph settings; a graph reads them and writes back its scales (and the ranges it took
/// from its data outside the profile orientation).
struct GrafSettings {
  float xLength = 0.0f;  ///< plotting area, cm
  float yLength = 0.0f;
  float originX = 0.0f;  ///< lower-left corner of the plotting area from the page origin, cm
  float originY = 0.0f;
  int xDivisions = 5;  ///< intervals between labelled ticks
  int yDivisions = 5;
  int count3 = 2;  ///< kept; no graph reads them
  int count4 = 2;
  float xmin = 0.0f;
  float xmax = 0.0f;
  float ymin = 0.0f;
  float ymax = 0.0f;
  float xScale = 0.0f;  ///< cm per unit
  float yScale = 0.0f;
  std::string xLabel;  ///< at most 255 characters each
  std::string yLabel;
  std::string title;
};

/// The process-wide settings.
GrafSettings& Graf();

/// The y axis grows downward (profiles against depth) in this mode.
inline constexpr int kProfileMode = 4;

/// Longest text handed to the library (it refuses 200 characters or more).
inline constexpr std::size_t kMaxTextLength = 199;

void SetAxSize(float xLength, float yLength, float originX, float originY);
/// Division counts below 1 become 1.
void SetTics(int xDivisions, int yDivisions, int count3, int count4);
void SetAxRange(float xmin, float xmax, float ymin, float ymax);
/// Texts copied unchanged, each cut to 255 characters.
void SetLabel(std::string_view xLabel, std::string_view yLabel, std::string_view title);
/// SetAxSize, SetTics(5, 5, 2, 2), the ranges 0 unless keepRange, SetLabel and Courier 0.15 cm.
void PG_Init(float xLength, float yLength, float originX, float originY, std::string_view xLabel,
             std::string_view yLabel, std::string_view title, int keepRange);

/// A polyline through the points. A range flag of 0 takes that range from the data; a label or
/// title flag draws its text only when it is 1. Mode kProfileMode turns the y axis downward.
void PlotGraf(std::span<const float> x, std::span<const float> y, int n, int xRangeGiven, int yRangeGiven,
              int xLabels, int yLabels, int title, int mode);

/// Dispersion points as symbols on a logarithmic x axis. legendText null: no legend. Legend
/// position in cm from the plotting area's corner. Style 0 the symbol rule of the curve index,
/// 1 small black filled symbols, 2 grey (0.7) filled symbols, any other no points.
void PlotGraf_DispCurv_Log(std::span<const float> x, std::span<const float> y, int n, int xRangeGiven,
                           int yRangeGiven, int curveIndex, const char* legendText, float legendX,
                           float legendY, int xLabels, int yLabels, int title, int style);

/// The same on linear axes, with the profile orientation in mode kProfileMode.
void PlotGraf_DispCurv_Lin(std::span<const float> x, std::span<const float> y, int n, int xRangeGiven,
                           int yRangeGiven, int curveIndex, const char* legendText, float legendX,
                           float legendY, int xLabels, int yLabels, int title, int style, int mode);

/// Grey boxes from -180 to 180 over each mask's frequency band (cut at xmax), labelled with
/// the mask's jump count above the upper right corner.
void PlotMaskingBox(std::span<const float> x, std::span<const float> y, int n,
                    std::span<const float> maskStart, std::span<const float> maskEnd,
                    std::span<const int> maskLabel, int maskCount, int xRangeGiven, int yRangeGiven);

/// Header line 23 cm above the page origin, Helvetica 0.3 cm.
void PageHeader(std::string_view text);
/// The current project path at the page origin, Helvetica 0.2 cm.
void PageFooter();

/// Text anchored at (x, y) cm: 0 centred, 1 centred on y for text turned by 90 degrees, 2
/// right-aligned in a six-character field from x, 3 centred below the point; others nothing.
/// size serves the width estimate only.
void putString(int anchor, float x, float y, std::string_view text, float angle, float size);

/// One symbol: type 0 circle, 1 square, 2 to 5 triangles up, down, left, right, 6 diamond, 7
/// pentagon, others a single point; filled in the grey when filled is 1, else outlined.
void DrawSymbol(float x, float y, float radius, float width, float height, int type, float grey, int filled);

/// Symbol rule of a curve index: shape, fill and grey.
struct SymbolStyle {
  int type = 0;
  int filled = 0;
  float grey = 0.2f;
};
SymbolStyle SymbolRule(int curveIndex);

/// Leading digit of a value of 1 or more; 0 for values below 1, 0 and values not finite.
int NdivVal(float value);
/// Digits after the decimal point for labels of a value.
int GetNoDigits(float value);
/// 1 when the first pair record of the key (key > 0) is included in the dispersion curves.
int CheckADisp(int key);

}  // namespace zv::plot::report
