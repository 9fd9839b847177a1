// Axes, histograms, the 3-D kit and colours of the PostScript writer.

#include "plot/ps_axes.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/ps_3d.h"
#include "plot/ps_color.h"
#include "tests/plot/plot_test_support.h"

namespace zv::test {
namespace {

using namespace zv::plot;

using AxesTest = PlotDocumentTest;

// Counts matches, including ones that overlap, because each search restarts one character after
// the previous hit.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// The frame is 10 cm by 5 cm, or 283.5 by 141.7 points at 28.35 points per cm; the y axis stands
// at x = 0 when 0 lies inside the x range, and otherwise at the left edge.
TEST_F(AxesTest, PairOfAxesCrossesAtZeroOrStandsAtTheEdge) {
  struct Case {
    float xmin, xmax;
    const char* yAxis;
  };
  const Case cases[] = {
      {-2.0f, 8.0f, "GSG\n56.7 0.0 M\nnewpath\n56.7 0.0 M\n56.7 141.7 L\n"},
      {1.0f, 8.0f, "GSG\n0.0 0.0 M\nnewpath\n0.0 0.0 M\n0.0 141.7 L\n"},
      {3.0f, 3.0f, "GSG\n0.0 0.0 M\nnewpath\n0.0 0.0 M\n0.0 141.7 L\n"},  // zero range: at the edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xmin);
    const std::size_t mark = Mark();
    ps_axes(10.0f, 5.0f, c.xmin, c.xmax, 0.0f, 5.0f, "x", "y", 0.3f, 1);
    const std::string text = TextSince(mark);
    EXPECT_NE(text.find(c.yAxis), std::string::npos) << text;
    // The frame is the same closed rectangle in every case.
    EXPECT_NE(text.find("newpath\n0.0 0.0 M\n0.0 141.7 L\n283.5 141.7 L\n283.5 0.0 L\n0.0 0.0 L\n"),
              std::string::npos)
        << "frame";
    // The empty range must not print a division result as nan.
    EXPECT_EQ(text.find("nan"), std::string::npos);
  }
}

TEST_F(AxesTest, AxisTicksAreBigEveryTenthMediumEveryFifthAndNumbered) {
  // Starting at the origin makes the axis begin at 0 0, so the offsets can be compared exactly.
  ps_movea(0.0f, 0.0f);
  std::size_t mark = Mark();
  std::string format = "%.0f";
  // The axis runs 15 cm (425.2 points) with ticks from 0 to 15: 0 and 10 are big (0.3 cm, 8.5
  // points), 5 is medium (5.7 points) and the other 12 are small (2.8 points).
  ps_X_axis(0.0f, 15.0f, 0.1f, 0.0f, 15.0f, "Time", format, 0.3f);
  std::string text = TextSince(mark);
  // The axis line is drawn first, and an opposite relative move takes the pen back to the start
  // before the ticks.
  EXPECT_EQ(text.rfind("newpath\n0.0 0.0 M\n425.2 0.0 rL\n-425.2 0.0 rM\nGSG\n", 0), 0u) << text;
  EXPECT_EQ(Count(text, "0.0 -8.5 rL\n"), 2u);  // ticks 0 and 10
  EXPECT_EQ(Count(text, "0.0 -5.7 rL\n"), 1u);  // tick 5
  EXPECT_EQ(Count(text, "0.0 -2.8 rL\n"), 12u);
  EXPECT_NE(text.find("(0) S\n"), std::string::npos);
  EXPECT_NE(text.find("(10) S\n"), std::string::npos);
  // Only big ticks are numbered, so the 3 labels are 0, 10 and the title.
  EXPECT_EQ(Count(text, ") S\n"), 3u);  // two numbers and the title
  EXPECT_NE(text.find("(Time) S\n"), std::string::npos);

  // The vertical twin points its ticks to the left.
  ps_movea(0.0f, 0.0f);
  mark = Mark();
  ps_Y_axis(0.0f, 15.0f, 0.1f, 0.0f, 15.0f, "Depth", format, 0.3f);
  text = TextSince(mark);
  // The vertical axis has the same layout turned: the line goes up and the ticks extend toward
  // negative x.
  EXPECT_EQ(text.rfind("newpath\n0.0 0.0 M\n0.0 425.2 rL\n0.0 -425.2 rM\nGSG\n", 0), 0u) << text;
  EXPECT_EQ(Count(text, "-8.5 0.0 rL\n"), 2u);
  EXPECT_EQ(Count(text, "-5.7 0.0 rL\n"), 1u);
  EXPECT_EQ(Count(text, "-2.8 0.0 rL\n"), 12u);
  float x = 1.0f, y = 1.0f;
  // The pen ends at the start of the axis, so further drawing can begin from the same point.
  ps_where(x, y);
  EXPECT_FLOAT_EQ(x, 0.0f);  // back at the start of the axis
  EXPECT_FLOAT_EQ(y, 0.0f);
}

// The one-byte marker format is rewritten in place to "%.2f", so numbers get two decimals, and
// "%5.1f s" is used as given; "%s", two conversions and "%n" are refused, so the number is written
// with %g and the format string is left unchanged.
TEST_F(AxesTest, AxisFormatsAreCheckedAndTheMarkerByteSelectsTwoDecimals) {
  struct Case {
    std::string format;
    const char* number;
    std::string formatAfter;
  };
  const Case cases[] = {
      {"\xff", "(10.00) S\n", "%.2f"}, {"%5.1f s", "( 10.0 s) S\n", "%5.1f s"},
      {"%s", "(10) S\n", "%s"},        // refused: written with %g
      {"%f %f", "(10) S\n", "%f %f"},  // two conversions: refused
      {"%n", "(10) S\n", "%n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ps_movea(0.0f, 0.0f);
    const std::size_t mark = Mark();
    std::string format = c.format;
    ps_X_axis(0.0f, 15.0f, 0.1f, 0.0f, 15.0f, "", format, 0.3f);
    // Tick 10 is big, so its label shows which format was used.
    EXPECT_NE(TextSince(mark).find(c.number), std::string::npos) << TextSince(mark);
    // format is passed by reference, and only the marker case changes it.
    EXPECT_EQ(format, c.formatAfter);
  }
}

TEST_F(AxesTest, DegenerateAxesDrawNothingOrStopInReasonableTime) {
  std::string format = "%g";
  ps_movea(0.0f, 0.0f);
  std::size_t mark = Mark();
  // Stderr is captured to check what the degenerate calls report.
  testing::internal::CaptureStderr();
  // The first two calls each report one line; the call with an infinite end reports nothing, and
  // none of the three writes any document text.
  ps_X_axis(5.0f, 5.0f, 0.1f, 5.0f, 5.0f, "x", format, 0.3f);
  ps_Y_axis(5.0f, 4.0f, 0.1f, 5.0f, 5.0f, "y", format, 0.3f);
  ps_X_axis(0.0f, std::numeric_limits<float>::infinity(), 0.1f, 0.0f, 1.0f, "x", format, 0.3f);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TextSince(mark), "");
  EXPECT_EQ(err,
            "ZIRE_ZO: ps_X_axis: null axis length! (min = max)\n"
            "ZIRE_ZO: ps_Y_axis: null axis length! (min = max)\n");

  // A limit far beyond the axis end is cut at a bounded number of ticks.
  mark = Mark();
  // An end of 1e30 on a 1-unit axis would ask for an enormous number of ticks; the number of
  // relative lines stays at 10001 or fewer.
  ps_X_axis(0.0f, 1.0f, 0.1f, 0.0f, 1.0e30f, "x", format, 0.3f);
  EXPECT_LE(Count(TextSince(mark), " rL\n"), 10001u);
}

TEST_F(AxesTest, TickedAxesDrawBothAxesAndTheTopAndRightOfTheFrame) {
  std::string xFormat = "%g", yFormat = "%g";
  const std::size_t mark = Mark();
  // Both axes start at the origin, the x axis spanning 10 cm and the y axis 5 cm.
  ps_ticked_axes(0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 5.0f, 0.0f, 5.0f, 0.1f, "x", xFormat, "y",
                 yFormat, 0.3f, 1);
  const std::string text = TextSince(mark);
  EXPECT_NE(text.find("283.5 0.0 rL\n"), std::string::npos);  // x axis, 10 cm
  EXPECT_NE(text.find("0.0 141.7 rL\n"), std::string::npos);  // y axis, 5 cm
  // After the y axis the pen moves to its top; the top edge runs 10 cm to the right, the right
  // edge runs 5 cm down, and the pen then returns to the left.
  EXPECT_NE(text.find("0.0 141.7 rM\nnewpath\n0.0 141.7 M\n283.5 0.0 rL\n0.0 -141.7 rL\n-283.5 0.0 rM\n"),
            std::string::npos)
      << text;
}

// Counts {1, 2, 1} for classes 1 to 3 give a class mean of (1+4+3)/4 = 2 and a variance of
// (1+0+1)/4 = 0.5; the count moments treat the counts themselves as samples, giving a mean of 4/3
// and a variance of (1+4+1)/3 − 16/9.
TEST(HistogramStatistics, ClassAndCountMomentsFollowTheCounts) {
  float m = 0, v = 0, sd = 0, cm = 0, cv = 0, csd = 0;
  const int counts[] = {1, 2, 1};
  stat_histo(m, v, sd, cm, cv, csd, counts, 3);
  EXPECT_FLOAT_EQ(m, 2.0f);
  EXPECT_FLOAT_EQ(v, 0.5f);
  EXPECT_FLOAT_EQ(sd, std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(cm, 4.0f / 3.0f);
  EXPECT_NEAR(cv, 2.0 - 16.0 / 9.0, 1e-6);
  EXPECT_NEAR(csd, std::sqrt(2.0 - 16.0 / 9.0), 1e-6);

  const int zeros[] = {0, 0, 0};
  // All-zero counts give zeros instead of dividing by zero.
  stat_histo(m, v, sd, cm, cv, csd, zeros, 3);
  EXPECT_EQ(m, 0.0f);
  EXPECT_EQ(sd, 0.0f);
  EXPECT_EQ(cm, 0.0f);
  EXPECT_EQ(csd, 0.0f);
}

TEST_F(AxesTest, HistogramOutlineAndItsStatisticsLines) {
  ps_movea(0.0f, 0.0f);
  std::size_t mark = Mark();
  const int counts[] = {1, 2};
  // Two classes across 4 cm make bars 2 cm (56.7 points) wide; the highest count, 2, fills the 2
  // cm height, so count 1 rises to 28.3 points, and the outline ends by setting grey 0.
  ps_histo(counts, 4.0f, 2.0f, 1.0f, 2, 0);
  EXPECT_EQ(TextSince(mark),
            "0.0 28.3 M\nnewpath\n0.0 28.3 M\n56.7 28.3 L\n56.7 56.7 L\n113.4 56.7 L\n113.4 0.0 L\n0.000000 "
            "setgray\n");

  struct Case {
    int statistics;
    std::size_t vertical, horizontal;
  };
  const int many[] = {1, 3, 6, 3, 1};
  // Statistics 1 labels the mean on a vertical line, 2 on a horizontal line and 3 on both; a
  // "Mean" label rotated 90 degrees marks the vertical one.
  for (const Case& c : {Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 1, 1}}) {
    SCOPED_TRACE(c.statistics);
    mark = Mark();
    ps_histo(many, 10.0f, 8.0f, 1.0f, 5, c.statistics);
    const std::string text = TextSince(mark);
    EXPECT_EQ(Count(text, " 90 rotate\n(Mean) S\n"), c.vertical);
    EXPECT_EQ(Count(text, "(Mean) S\n") - Count(text, " 90 rotate\n(Mean) S\n"), c.horizontal);
    // Each histogram ends by setting grey 0, whatever lines were added.
    EXPECT_EQ(text.substr(text.size() - 17), "0.000000 setgray\n");
  }
}

TEST_F(AxesTest, DegenerateHistogramsReportOrDrawFlat) {
  std::size_t mark = Mark();
  testing::internal::CaptureStderr();
  const int one[] = {3};
  // A class count of zero reports once per call, even when a count array is passed, and writes
  // nothing.
  ps_histo(one, 4.0f, 2.0f, 1.0f, 0, 3);
  ps_histo({}, 4.0f, 2.0f, 1.0f, 4, 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ZIRE_ZO: ps_histo: Class number = 0\nZIRE_ZO: ps_histo: Class number = 0\n");
  EXPECT_EQ(TextSince(mark), "");

  const int zeros[] = {0, 0, 0};
  // All-zero counts are drawn without NaN or infinity and without the mean labels.
  ps_histo(zeros, 4.0f, 2.0f, 1.0f, 3, 3);
  std::string text = TextSince(mark);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("Mean"), std::string::npos);

  // A single class starts its top at the left edge.
  ps_movea(0.0f, 0.0f);
  mark = Mark();
  // One class spans the full 4 cm (113.4 points) at the full 2 cm height, with its top starting at
  // x = 0.
  ps_histo(one, 4.0f, 2.0f, 1.0f, 1, 0);
  EXPECT_EQ(TextSince(mark),
            "0.0 56.7 M\nnewpath\n0.0 56.7 M\n113.4 56.7 L\n113.4 0.0 L\n0.000000 setgray\n");
}

TEST(View3D, SetupReducesAnglesAndProjectsInPerspective) {
  // Theta 7 is reduced by one turn to 7 − 2π, and phi −1 is raised to 2π − 1, so both end up
  // between 0 and 2π.
  ps_3Dsetup(10, 10, 10, 0, 10, 0, 10, 0, 10, 7.0f, -1.0f, 20, 10);
  EXPECT_NEAR(ViewTheta3D(), 7.0 - 6.2831853072, 1e-6);
  EXPECT_NEAR(ViewPhi3D(), 6.2831853072 - 1.0, 1e-6);

  ps_3Dsetup(10, 10, 10, 0, 10, 0, 10, 0, 10, 0.0f, 0.0f, 20, 10);
  float u = 0, v = 0;
  // With angles 0, taking d = 20 and f = 10 from the last two arguments, the point (1, 2, 3) has d
  // − y = 18, so u = 10·1/18 and v = −10·3/18.
  ps_3Dcalcul(1, 2, 3, u, v);  // u = f x / (d - y), v = -f z / (d - y)
  EXPECT_NEAR(u, 10.0 / 18.0, 1e-6);
  EXPECT_NEAR(v, -30.0 / 18.0, 1e-6);

  // A zero x range must give u = 0 instead of dividing by zero.
  ps_3Dsetup(10, 10, 10, 0, 0, 0, 10, 0, 10, 0.3f, 0.2f, 20, 10);  // zero x range
  ps_3Dcalcul(5, 0, 0, u, v);
  EXPECT_EQ(u, 0.0f);
}

TEST(View3D, HiddenFacesFollowTheQuadrantsOfTheView) {
  struct Case {
    float theta, phi;
    bool hidden[6];
  };
  // Faces 1 to 6 are hidden or shown according to the quadrants of theta and phi; in each case
  // here exactly three faces are hidden.
  const Case cases[] = {
      {0.3f, 0.2f, {true, true, true, false, false, false}},
      {3.5f, 3.5f, {true, false, true, false, true, false}},
      {2.0f, 0.2f, {true, true, false, false, false, true}},
      {5.0f, 0.2f, {false, true, true, true, false, false}},
      {2.0f, 2.0f, {true, false, false, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.theta << " " << c.phi);
    ps_3Dsetup(10, 10, 10, 0, 10, 0, 10, 0, 10, c.theta, c.phi, 30, 10);
    for (int face = 1; face <= 6; ++face) EXPECT_EQ(FaceHidden3D(face), c.hidden[face - 1]) << face;
  }
  // A NaN angle falls in quadrant 0, and 6.2831853 is expected in quadrant 3.
  EXPECT_EQ(Quadrant3D(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Quadrant3D(6.2831853f), 3);
}

TEST_F(AxesTest, BarsDrawTheVisibleFacesAndBoxesTheHiddenOnes) {
  // At theta 0.3 and phi 0.2, faces 1 to 3 are hidden, as in the table above.
  ps_3Dsetup(10, 10, 10, 0, 10, 0, 10, 0, 10, 0.3f, 0.2f, 30, 10);
  std::size_t mark = Mark();
  // The bar fills the visible faces with greys 0.7, 0.8 and 0.9 and strokes each outline inside
  // gsave and grestore; greys 0.6, 0.5 and 0.4 do not appear.
  ps_3Dbar(1, 1, 1, 2, 2, 2, 1);
  std::string text = TextSince(mark);
  for (const char* grey : {"0.700000", "0.800000", "0.900000"})
    EXPECT_NE(text.find(grey), std::string::npos) << grey;
  for (const char* grey : {"0.600000", "0.500000", "0.400000"})
    EXPECT_EQ(text.find(grey), std::string::npos) << grey;
  EXPECT_EQ(Count(text, "gsave\nstroke\ngrestore\n"), 3u);

  mark = Mark();
  // The box uses the other three greys and strokes no outlines.
  ps_3Dbox(1, 1, 1, 2, 2, 2, 0);
  text = TextSince(mark);
  for (const char* grey : {"0.600000", "0.500000", "0.400000"})
    EXPECT_NE(text.find(grey), std::string::npos) << grey;
  EXPECT_EQ(Count(text, "gsave\nstroke\ngrestore\n"), 0u);

  mark = Mark();
  ps_3Dframe(1, 1, 1, 2, 2, 2);
  // The frame draws all 12 edges of the box, while the closing box draws 3.
  EXPECT_EQ(Count(TextSince(mark), " L\n"), 12u);
  mark = Mark();
  ps_3Dclosebox(1, 1, 1, 2, 2, 2);
  EXPECT_EQ(Count(TextSince(mark), " L\n"), 3u);

  mark = Mark();
  // The axes are lettered X, Y and Z, and the three back walls are filled.
  ps_3Daxes(1, 1);
  text = TextSince(mark);
  for (const char* letter : {"(X) S\n", "(Y) S\n", "(Z) S\n"})
    EXPECT_NE(text.find(letter), std::string::npos);
  EXPECT_EQ(Count(text, "setgray fill"), 3u);  // the three back walls
}

TEST_F(AxesTest, ColourModelsWriteTheirOperators) {
  const std::size_t mark = Mark();
  ps_set_rgb_color(1.0f, 0.0f, 0.5f);
  ps_set_hsb_color(0.25f, 1.0f, 0.75f);
  ps_set_cmyk_color(0.1f, 0.2f, 0.3f, 0.4f);
  // A NaN component makes the call write nothing, while the valid calls print their components
  // with three decimals.
  ps_set_rgb_color(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
  EXPECT_EQ(
      TextSince(mark),
      "1.000 0.000 0.500 setrgbcolor\n0.250 1.000 0.750 sethsbcolor\n0.100 0.200 0.300 0.400 setcmykcolor\n");
}

}  // namespace
}  // namespace zv::test
