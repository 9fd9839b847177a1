/*
 * Tests how data values map to pixels, the tick and label rules that read that mapping, and the
 * trace reduction that turns data arrays into pixel polylines. Manual builds an AxisModel with set
 * limits, and Map builds an AxisMapping directly, so ticks and labels can be tested apart from
 * range resolution. MapGraphAxis resolves a mapping from a GraphModel's axis settings and plot
 * data, and AxisTicks reads both the model and the mapping. The pixel ends may run either way: y
 * mappings put the bottom pixel first.
 */
#include "platform/ui/axis_mapping.h"
#include "platform/ui/trace_reduction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zv::ui {
namespace {

// Sets the scaling to manual, so the limits are used as given and not rounded.
AxisModel Manual(double min, double max, MapMode map = MapMode::Linear) {
  AxisModel a;
  a.scaling = ScaleMode::Manual;
  a.min = min;
  a.max = max;
  a.map = map;
  return a;
}

// Builds a resolved mapping by hand, skipping ShownRange and MapGraphAxis.
AxisMapping Map(double min, double max, bool log, double p0, double p1) {
  AxisMapping m;
  m.min = min;
  m.max = max;
  m.log = log;
  m.pixelMin = p0;
  m.pixelMax = p1;
  return m;
}

// Keeps only the labels of major ticks; minor ticks are dropped.
std::vector<std::string> Labels(const std::vector<AxisTick>& ticks) {
  std::vector<std::string> out;
  for (const AxisTick& t : ticks) {
    if (t.major) out.push_back(t.label);
  }
  return out;
}

TEST(AxisMappingTest, LinearAndLogAxesMapValuesToPixelsAndBack) {
  // 400 pixels over 40 units gives 10 pixels per unit: 10 lies 20 units past -10, so 50 + 200 =
  // 250, and 70 maps to 50 + 800 = 850.
  const AxisMapping x = Map(-10.0, 30.0, false, 50.0, 450.0);
  EXPECT_DOUBLE_EQ(x.ToPixel(-10.0), 50.0);
  EXPECT_DOUBLE_EQ(x.ToPixel(10.0), 250.0);
  EXPECT_DOUBLE_EQ(x.ToPixel(70.0), 850.0) << "outside the range maps beyond the end";
  EXPECT_DOUBLE_EQ(x.ToValue(250.0), 10.0);

  // Three decades over 300 pixels gives 100 pixels per decade, counted down from 300, so 10 lands
  // at 200.
  const AxisMapping y = Map(1.0, 1000.0, true, 300.0, 0.0);  // bottom pixel first
  EXPECT_DOUBLE_EQ(y.ToPixel(1.0), 300.0);
  EXPECT_DOUBLE_EQ(y.ToPixel(10.0), 200.0);
  EXPECT_DOUBLE_EQ(y.ToPixel(1000.0), 0.0);
  EXPECT_NEAR(y.ToValue(100.0), 100.0, 1e-9);
  EXPECT_TRUE(std::isnan(y.ToPixel(0.0))) << "no place for 0 on a log axis";
  EXPECT_TRUE(std::isnan(y.ToPixel(-5.0)));
  EXPECT_TRUE(std::isnan(x.ToPixel(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(x.ToPixel(std::numeric_limits<double>::infinity())));
}

TEST(AxisMappingTest, AutoscaledRangesAreRoundedByTheNiceNumberRulesAndManualOnesKept) {
  struct Case {
    const char* name;
    ScaleMode scaling;
    MapMode map;
    double min, max;
    double shownMin, shownMax;
  };
  // Each autoscaled pair is rounded outward past the data, for example 12..47 to 10..50. A log
  // range replaces an end that is not positive: -1..100 becomes 0.1..100, and -5..-1 falls back to
  // 0.1..10.
  const Case cases[] = {
      {"manual limits as set", ScaleMode::Manual, MapMode::Linear, 0.0, 7.3, 0.0, 7.3},
      {"autoscale 0..7.3", ScaleMode::AutoScale, MapMode::Linear, 0.0, 7.3, -1.0, 8.0},
      {"autoscale 12..47", ScaleMode::AutoScale, MapMode::Linear, 12.0, 47.0, 10.0, 50.0},
      {"autoscale log 0.035..2", ScaleMode::AutoScale, MapMode::Log, 0.035, 2.0, 0.03, 3.0},
      {"log with a non-positive end", ScaleMode::Manual, MapMode::Log, -1.0, 100.0, 0.1, 100.0},
      {"log with nothing positive", ScaleMode::Manual, MapMode::Log, -5.0, -1.0, 0.1, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The model's own 0..1 limits are not what comes back: the manual case expects c.min..c.max,
    // so ShownRange takes its limits from the arguments.
    AxisModel a = Manual(0, 1, c.map);
    a.scaling = c.scaling;
    double lo = 0, hi = 0;
    ShownRange(a, c.min, c.max, lo, hi);
    EXPECT_DOUBLE_EQ(lo, c.shownMin);
    EXPECT_DOUBLE_EQ(hi, c.shownMax);
  }
}

TEST(AxisMappingTest, GraphAxesUseTheirManualLimitsOrTheRoundedDataRange) {
  GraphModel g;
  g.xAxis = Manual(0.0, 100.0);
  PlotModel p;
  p.x = {0.0, 50.0};
  p.y = {12.0, 47.0};
  g.plots.push_back(p);
  // x is manual, so 0..100 is kept even though the data only spans 0..50.
  const AxisMapping x = MapGraphAxis(g, Axis::X, 0.0, 400.0);
  EXPECT_DOUBLE_EQ(x.min, 0.0);
  EXPECT_DOUBLE_EQ(x.max, 100.0);
  // y keeps the default model, so the data range 12..47 is autoscaled to 10..50, as in the case
  // table above.
  const AxisMapping y = MapGraphAxis(g, Axis::Y, 250.0, 0.0);
  EXPECT_DOUBLE_EQ(y.min, 10.0);
  EXPECT_DOUBLE_EQ(y.max, 50.0);
  EXPECT_DOUBLE_EQ(y.pixelMin, 250.0);
  g.plots.clear();
  // With no plots there is no data range to round.
  const AxisMapping empty = MapGraphAxis(g, Axis::Y, 250.0, 0.0);
  EXPECT_DOUBLE_EQ(empty.min, 0.0) << "no data: the default 0..10 unrounded";
  EXPECT_DOUBLE_EQ(empty.max, 10.0);
}

TEST(AxisMappingTest, AReversedAxisPutsItsRangeTheOtherWayRoundAndItsTicksFollow) {
  GraphModel g;
  g.yAxis = Manual(0.0, 30.0);
  g.yAxis.reversed = true;
  PlotModel p;
  p.x = {1.0, 2.0};
  p.y = {0.0, 25.0};
  g.plots.push_back(p);
  // A y axis is mapped bottom pixel first: reversed, depth 0 lies at the top pixel.
  const AxisMapping y = MapGraphAxis(g, Axis::Y, 250.0, 0.0);
  // Reversed, value 0 goes to pixelMax (0, the top) and 30 to pixelMin (250); the midpoint pixel
  // 125 reads back as 15.
  EXPECT_DOUBLE_EQ(y.ToPixel(0.0), 0.0);
  EXPECT_DOUBLE_EQ(y.ToPixel(30.0), 250.0);
  EXPECT_DOUBLE_EQ(y.ToValue(125.0), 15.0);
  // The ticks run in value order, so the first one, value 0, sits at the top pixel.
  const auto ticks = AxisTicks(g.yAxis, y);
  ASSERT_FALSE(ticks.empty());
  EXPECT_DOUBLE_EQ(ticks.front().pixel, 0.0);
  EXPECT_DOUBLE_EQ(ticks.back().pixel, 250.0);
}

TEST(AxisMappingTest, LinearTicksSplitTheRangeIntoTheGivenOrEstimatedDivisions) {
  AxisModel a = Manual(-180.0, 180.0);
  a.divisions = 10;
  const AxisMapping m = Map(-180.0, 180.0, false, 0.0, 360.0);
  const auto ticks = AxisTicks(a, m);
  // 10 divisions give 11 ticks with a step of 36. Tick 5 is -180 + 5 × 36 = 0, which maps to pixel
  // 180 at 1 pixel per unit.
  ASSERT_EQ(ticks.size(), 11u);
  EXPECT_EQ(Labels(ticks).front(), "-180");
  EXPECT_EQ(ticks[5].label, "0");
  EXPECT_DOUBLE_EQ(ticks[5].pixel, 180.0);
  EXPECT_EQ(ticks[6].label, "36");

  a.divisions = kAutoDivisions;  // EstimateNoDiv: a width of 12 gives 4 divisions
  const auto estimated = AxisTicks(a, Map(0.0, 12.0, false, 0.0, 100.0));
  // Four divisions of 12 give a step of 3.
  EXPECT_EQ(Labels(estimated), (std::vector<std::string>{"0", "3", "6", "9", "12"}));
  a.divisions = 1000000;
  // 101 ticks means the division count was capped at 100.
  EXPECT_EQ(AxisTicks(a, m).size(), 101u) << "a huge division count is capped";
}

TEST(AxisMappingTest, LabelsShowGainPrecisionAndFormat) {
  AxisModel a = Manual(0, 1);
  a.precision = 2;
  // Precision 2 would print 0.50; the trailing zero is trimmed.
  EXPECT_EQ(AxisLabel(a, 0.5, 0.1), "0.5") << "trailing zeros dropped";
  EXPECT_EQ(AxisLabel(a, 0.0003, 0.0001), "0.0003") << "small steps get the decimals they need";
  EXPECT_EQ(AxisLabel(a, 0.25, 0.25), "0.25");
  EXPECT_EQ(AxisLabel(a, 1e-17, 0.1), "0") << "rounding noise around zero";
  a.gain = 1e-3;  // values in Hz shown in kHz
  EXPECT_EQ(AxisLabel(a, 25000.0, 5000.0), "25");
  a.gain = 1.0;
  a.format = LabelFormat::Scientific;
  // Scientific keeps one digit before the point and precision digits after it: 1.2346e4 prints as
  // 1.23e+04.
  EXPECT_EQ(AxisLabel(a, 12346.0, 1000.0), "1.23e+04");
  a.format = LabelFormat::Engineering;
  // Engineering keeps the exponent a multiple of 3: 12346 is 12.346e3, which rounds to 12.35e+03.
  EXPECT_EQ(AxisLabel(a, 12346.0, 1000.0), "12.35e+03");
  // 0.000999999 is 999.999e-6. Rounding to two decimals gives 1000.00e-6, which carries into
  // 1.00e-03.
  EXPECT_EQ(AxisLabel(a, 0.000999999, 0.0001), "1.00e-03") << "rounding carries into the next exponent";
}

TEST(AxisMappingTest, LogTicksSitOnDecadesWithUnlabelledMinorTicks) {
  AxisModel a = Manual(1.0, 1000.0, MapMode::Log);
  const auto ticks = AxisTicks(a, Map(1.0, 1000.0, true, 0.0, 300.0));
  EXPECT_EQ(Labels(ticks), (std::vector<std::string>{"1", "10", "100", "1000"}));
  // Four labelled decade ticks, plus 8 unlabelled minor ticks in each of the three decades between
  // them.
  EXPECT_EQ(ticks.size(), 4u + 3u * 8u);
  for (const AxisTick& t : ticks) {
    if (t.value == 10.0) {
      EXPECT_DOUBLE_EQ(t.pixel, 100.0);
    }
    if (!t.major) {
      EXPECT_TRUE(t.label.empty());
    }
  }
  // 0.002..0.05 holds just one decade, 0.01, so the range ends are labelled as well.
  const auto small = AxisTicks(a, Map(0.002, 0.05, true, 0.0, 100.0));
  EXPECT_EQ(Labels(small), (std::vector<std::string>{"0.002", "0.01", "0.05"}))
      << "one decade inside: the ends are labelled too";
}

TEST(TraceReductionTest, ShortTracesKeepEveryPointAndBreakWhereAPointCannotBeMapped) {
  // Both axes give 10 pixels per unit; y is inverted, so value 1 maps to pixel 90.
  const AxisMapping x = Map(0.0, 10.0, false, 0.0, 100.0);
  const AxisMapping y = Map(0.0, 10.0, false, 100.0, 0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The NaN at index 2 cannot be mapped, so the trace splits into the points before it and the
  // points after it.
  const auto lines = ReduceTrace({0, 1, 2, 3, 4}, {0, 1, nan, 3, 4}, x, y);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<PixelPoint>{{0, 100}, {10, 90}}));
  EXPECT_EQ(lines[1], (std::vector<PixelPoint>{{30, 70}, {40, 60}}));
  const AxisMapping logY = Map(1.0, 100.0, true, 100.0, 0.0);
  // The 0 in the middle has no place on a log axis, so the two values of 10 each form their own
  // line.
  EXPECT_EQ(ReduceTrace({1, 2, 3}, {10, 0, 10}, x, logY).size(), 2u) << "0 breaks a log curve";
  EXPECT_TRUE(ReduceTrace({}, {}, x, y).empty());
  // 1e12 would map to 1e13 pixels; it is clamped to kPixelLimit instead.
  EXPECT_EQ(ReduceTrace({1e12}, {1}, x, y)[0][0].x, kPixelLimit) << "far points are clamped";
}

TEST(TraceReductionTest, AMillionPointsShrinkToFourPerPixelColumnAndKeepTheirPeaks) {
  // A million points over 500 pixels is about 2000 points per pixel column.
  const int n = 1000000;
  std::vector<double> xs(n), ys(n);
  for (int i = 0; i < n; ++i) {
    xs[i] = i;
    ys[i] = std::sin(i * 0.01);
  }
  ys[123456] = 5.0;  // a one-sample spike must survive
  ys[654321] = -5.0;
  const AxisMapping x = Map(0.0, n - 1.0, false, 0.0, 500.0);
  const AxisMapping y = Map(-5.0, 5.0, false, 200.0, 0.0);
  const auto lines = ReduceTrace(xs, ys, x, y);
  ASSERT_EQ(lines.size(), 1u);
  // Pixels 0 to 500 make 501 columns, each kept to at most four points.
  EXPECT_LE(lines[0].size(), 4u * 501u);
  double top = 1e9, bottom = -1e9;
  for (const PixelPoint& p : lines[0]) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // The sine alone only reaches pixels 80..120 on this 200..0 axis, so only the ±5 spikes can
  // reach 0 and 200.
  EXPECT_DOUBLE_EQ(top, 0.0) << "the positive spike reaches the top";
  EXPECT_DOUBLE_EQ(bottom, 200.0) << "the negative spike reaches the bottom";
  // x 0 maps to pixel 0, and sin 0 = 0 maps to the middle pixel, 100.
  EXPECT_EQ(lines[0].front(), (PixelPoint{0.0, 100.0}));
  EXPECT_DOUBLE_EQ(lines[0].back().x, 500.0) << "the last point is kept";
}

TEST(TraceReductionTest, ExtremesOfAColumnKeepTheOrderInWhichTheyCame) {
  // At 1 pixel per unit, every x below 1 falls in column 0.
  const AxisMapping x = Map(0.0, 1.0, false, 0.0, 1.0);  // everything in pixel column 0
  const AxisMapping y = Map(0.0, 10.0, false, 0.0, 10.0);
  // Here the first point is 5 and the last is 4; the extremes are 9 and 1, and they keep the order
  // in which they came.
  EXPECT_EQ(ReduceTrace({0.1, 0.2, 0.3, 0.4}, {5, 9, 1, 4}, x, y)[0],
            (std::vector<PixelPoint>{{0.1, 5}, {0.2, 9}, {0.3, 1}, {0.4, 4}}))
      << "first, then the two extremes in the order they came (the high first here), then last";
  EXPECT_EQ(ReduceTrace({0.1, 0.2, 0.3, 0.4}, {5, 1, 9, 4}, x, y)[0],
            (std::vector<PixelPoint>{{0.1, 5}, {0.2, 1}, {0.3, 9}, {0.4, 4}}));
}

}  // namespace
}  // namespace zv::ui
