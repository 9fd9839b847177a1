// Graphic state, shapes, polylines, polygons, curves and markers of the PostScript writer.

#include "plot/ps_primitives.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/plot/plot_test_support.h"

namespace zv::test {
namespace {

using namespace zv::plot;

using PrimitivesTest = PlotDocumentTest;

// One case: a label for SCOPED_TRACE, a function that draws, and the exact text that function must
// write.
struct Expectation {
  const char* what;
  void (*draw)();
  const char* written;
};

// Each case starts at the page point (1, 1) cm = (28.3, 28.3) with no path open.
void ExpectWritten(const Expectation* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].what);
    ps_movea(1.0f, 1.0f);
    // The mark comes after the move to (1, 1), so the move itself is not part of the expected
    // text.
    const std::size_t mark = Mark();
    cases[i].draw();
    EXPECT_EQ(TextSince(mark), cases[i].written);
  }
}

// Pens 0 and 1 select greys 0.0 and 0.3, and any other pen returns 0 and writes nothing. Setting a
// line width first ends the open path with GSG. Dash lengths are written with two decimals,
// negative lengths become 0, and two zero lengths mean a solid line. Grey is cut to the range 0 to
// 1.
TEST_F(PrimitivesTest, GraphicStateOperationsWriteTheirLines) {
  const Expectation cases[] = {
      {"pen 1", [] { EXPECT_EQ(ps_pen(1), 1); }, "0.3 setgray\n"},
      {"pen 0", [] { EXPECT_EQ(ps_pen(0), 1); }, "0.0 setgray\n"},
      {"pen 3", [] { EXPECT_EQ(ps_pen(3), 0); }, ""},
      {"line width", [] { ps_line_width(0.1f); }, "GSG\n0.10 setlinewidth\n"},
      {"dashes", [] { ps_dashed_line(1.0f, 1.0f, 0.0f); }, "[1.00 1.00] 0.00 setdash\n"},
      {"zero dashes are solid", [] { ps_dashed_line(0.0f, 0.0f, 0.0f); }, "[] 0 setdash\n"},
      {"negative dashes count as 0", [] { ps_dashed_line(-1.0f, 2.0f, 0.5f); }, "[0.00 2.00] 0.50 setdash\n"},
      {"solid", [] { ps_solid_line(); }, "[] 0 setdash\n"},
      {"grey below 0", [] { ps_gray(-0.5f); }, "0.000000 setgray\n"},
      {"grey above 1", [] { ps_gray(2.0f); }, "1.000000 setgray\n"},
      {"grey", [] { ps_gray(0.25f); }, "0.250000 setgray\n"},
      {"scale", [] { ps_scale(2.0f, 0.5f); }, "2.0 0.5 scale\n"},
      {"rotate", [] { ps_rotate(45); }, "45 rotate\n"},
      {"not finite",
       [] {
         ps_gray(std::numeric_limits<float>::quiet_NaN());
         ps_line_width(std::numeric_limits<float>::infinity());
         ps_dashed_line(1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f);
       },
       ""},
  };
  // std::size supplies the case count, so adding a case needs no other change.
  ExpectWritten(cases, std::size(cases));

  testing::internal::CaptureStderr();
  const std::size_t mark = Mark();
  // A factor as small as 0.04 already counts as null: nothing is written, and stderr says so.
  ps_scale(0.04f, 1.0f);
  EXPECT_EQ(TextSince(mark), "");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("null scale factor"), std::string::npos);
}

// A radius of 0.5 cm is 14.2 points. Each shape ends with an M back to the pen's page point. A
// grey above 1 is cut to 1, and a negative grey fills in the current grey. ps_ellipse takes full
// width and height, so 2 × 1 cm scales the unit circle by 28.3 and 14.2, which are radii of 1 and
// 0.5 cm.
TEST_F(PrimitivesTest, ShapesAreDrawnAtThePagePointAndLeaveThePenThere) {
  const Expectation cases[] = {
      {"circle", [] { ps_circle(0.5f); }, "newpath 28.3 28.3 14.2 0 360 arc stroke \n28.3 28.3 M\n"},
      {"disk in a grey cut to 1", [] { ps_disk(0.1f, 1.5f); },
       "newpath 28.3 28.3 2.8 0 360 arc 1.000000 setgray fill stroke \n28.3 28.3 M\n"},
      {"disk in the current grey", [] { ps_disk(0.1f, -1.0f); },
       "newpath 28.3 28.3 2.8 0 360 arc fill stroke \n28.3 28.3 M\n"},
      {"arc joins the path", [] { ps_arc(1.0f, 0, 90); }, "28.3 28.3 28.3 0 90 arc\n28.3 28.3 M\n"},
      {"ellipse 2 cm wide and 1 cm high", [] { ps_ellipse(2.0f, 1.0f); },
       "newpath matrix currentmatrix 28.3 28.3 translate 28.3 14.2 scale 0 0 1 0 360 arc setmatrix stroke \n"
       "28.3 28.3 M\n"},
      {"filled ellipse", [] { ps_ellip_disk(1.0f, 2.0f, 0.5f); },
       "newpath matrix currentmatrix 28.3 28.3 translate 14.2 28.3 scale 0 0 1 0 360 arc setmatrix "
       "0.500000 setgray fill stroke \n28.3 28.3 M\n"},
      {"a circle discards the pending path and clears the flag",
       [] {
         // drawr opens a path. The circle's own newpath discards that path unstroked, so the
         // following movea writes no GSG.
         ps_drawr(1.0f, 0.0f);
         ps_circle(0.5f);
         ps_movea(0.0f, 0.0f);
       },
       "newpath\n28.3 28.3 M\n28.3 0.0 rL\nnewpath 56.7 28.3 14.2 0 360 arc stroke \n56.7 28.3 M\n0.0 0.0 "
       "M\n"},
  };
  ExpectWritten(cases, std::size(cases));
}

// With the pen at x = 2000 cm, the circle, disk and ellipse are left out. Back at (1, 1), an arc
// of radius 5000 cm and a NaN radius are left out too, so only the move is written.
TEST_F(PrimitivesTest, ShapesBeyondThePageLimitsAreLeftOutWithAWarning) {
  testing::internal::CaptureStderr();
  ps_movea(2000.0f, 0.0f);
  std::size_t mark = Mark();
  ps_circle(0.5f);
  ps_disk(0.5f, 0.0f);
  ps_ellipse(1.0f, 1.0f);
  ps_movea(1.0f, 1.0f);
  ps_arc(5000.0f, 0, 90);
  ps_circle(std::numeric_limits<float>::quiet_NaN());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TextSince(mark), "28.3 28.3 M\n");
  EXPECT_NE(err.find("beyond the page limits"), std::string::npos);
}

TEST_F(PrimitivesTest, PolylinesAndPolygonsFollowTheirCorners) {
  // ps_rectangle(1, 1, 2, 1) covers x from 1 to 3 cm and y from 1 to 2 cm, starting at its upper
  // left corner, and is filled. ps_frame(2, 1) draws from the pen, going up by the height first
  // and then across by the width.
  const Expectation cases[] = {
      {"polyline of one point",
       [] {
         const float x[] = {1.0f}, y[] = {1.0f};
         // A single point still gives a zero-length line, which GSG then ends.
         ps_polyline(x, y, 1, 0, 0, 0.0f);
       },
       "28.3 28.3 M\nnewpath\n28.3 28.3 M\n28.3 28.3 L\nGSG\n"},
      {"polyline strokes a pending path first and n is cut to the arrays",
       [] {
         ps_drawr(1.0f, 0.0f);
         const float x[] = {0.0f, 1.0f}, y[] = {0.0f, 2.0f};
         // n is 5 but the arrays hold only 2 points, so only 2 corners are drawn. The line left
         // pending by drawr is ended with GSG first.
         ps_polyline(x, y, 5, 0, 0, 0.0f);
       },
       "newpath\n28.3 28.3 M\n28.3 0.0 rL\nGSG\n0.0 0.0 M\nnewpath\n0.0 0.0 M\n0.0 0.0 L\n28.3 56.7 "
       "L\nGSG\n"},
      {"polyline with a point that is not finite is dropped",
       [] {
         const float x[] = {0.0f, std::numeric_limits<float>::quiet_NaN()}, y[] = {0.0f, 1.0f};
         // One NaN corner drops the whole polyline, and nothing is written.
         ps_polyline(x, y, 2, 0, 0, 0.0f);
       },
       ""},
      {"closed curve outlined and filled",
       [] {
         const float x[] = {0.0f, 1.0f, 1.0f}, y[] = {0.0f, 0.0f, 1.0f};
         // The curve is closed, stroked inside gsave and grestore, then filled with grey 0.5. The
         // pen goes back to the first corner, so the following drawr starts at 0 0.
         ps_closed_curve(x, y, 3, 1, 1, 0.5f);
         ps_drawr(1.0f, 0.0f);  // starts from the first corner again
       },
       "0.0 0.0 M\nnewpath\n0.0 0.0 M\n0.0 0.0 L\n28.3 0.0 L\n28.3 28.3 "
       "L\nclosepath\ngsave\nstroke\ngrestore\n"
       "gsave 0.500000 setgray fill grestore\nnewpath\n0.0 0.0 M\n28.3 0.0 rL\n"},
      {"filled area",
       [] {
         const float x[] = {0.0f, 1.0f, 1.0f}, y[] = {0.0f, 0.0f, 1.0f};
         // A filled area is filled but never stroked.
         ps_filled_area(x, y, 3);
       },
       "0.0 0.0 M\nnewpath\n0.0 0.0 M\n0.0 0.0 L\n28.3 0.0 L\n28.3 28.3 L\ngsave fill grestore\n"},
      {"rectangle", [] { ps_rectangle(1.0f, 1.0f, 2.0f, 1.0f); },
       "28.3 28.3 M\n28.3 56.7 M\nnewpath\n28.3 56.7 M\n28.3 56.7 L\n85.0 56.7 L\n85.0 28.3 L\n28.3 28.3 L\n"
       "gsave fill grestore\n"},
      {"frame from the pen position", [] { ps_frame(2.0f, 1.0f); },
       "newpath\n28.3 28.3 M\n0.0 28.3 rL\n56.7 0.0 rL\n0.0 -28.3 rL\n-56.7 0.0 rL\n"},
      {"bezier from the current point",
       [] {
         const float x[] = {1.0f, 2.0f, 3.0f}, y[] = {1.0f, 0.0f, 1.0f};
         // The Bézier adds a curveto from the current point without writing newpath, and GSG then
         // strokes it.
         ps_bezier(x, y, 0, 0, 0.0f);
       },
       "28.3 28.3 56.7 0.0 85.0 28.3 curveto\nGSG\n"},
  };
  ExpectWritten(cases, std::size(cases));
}

// Marker code 2 at 0.2 cm gives a half side of 2.8 points. Each of the 3 points gets a closed,
// filled square, hence 3 closepaths and 3 fills. The first marker's rM to its corner follows the
// first "0.0 0.0 L".
TEST_F(PrimitivesTest, PolylineMarkersStrokeTheLineSoFar) {
  ps_movea(0.0f, 0.0f);
  const std::size_t mark = Mark();
  const float x[] = {0.0f, 1.0f, 2.0f}, y[] = {0.0f, 1.0f, 0.0f};
  ps_polyline(x, y, 3, 1, 2, 0.2f);
  const std::string text = TextSince(mark);
  std::size_t closepaths = 0, fills = 0;
  for (std::size_t p = text.find("closepath"); p != std::string::npos; p = text.find("closepath", p + 1))
    ++closepaths;
  for (std::size_t p = text.find("setgray fill"); p != std::string::npos;
       p = text.find("setgray fill", p + 1))
    ++fills;
  EXPECT_EQ(closepaths, 3u);
  EXPECT_EQ(fills, 3u);
  EXPECT_EQ(text.find("0.0 0.0 M\nnewpath\n0.0 0.0 M\n0.0 0.0 L\n-2.8 -2.8 rM\n"), 0u) << text;
}

// A size of 0.4 cm gives a side of 11.3 and a half side of 5.7 points. Each marker reaches its
// corner with rM, draws, and then uses rM to return to the centre. Even codes add a black fill,
// and size 0 counts as 0.2 cm. Codes 15 and 16 draw two stroked segments each, and any other code
// draws an unfilled square of half the size.
TEST_F(PrimitivesTest, MarkersDrawTheirShapesAndReturnToTheCentre) {
  const Expectation cases[] = {
      {"square", [] { ps_point(1, 0.4f); },
       "-5.7 -5.7 rM\nnewpath\n22.7 22.7 M\n0.0 11.3 rL\n11.3 0.0 rL\n0.0 -11.3 rL\n-11.3 0.0 rL\nclosepath\n"
       "gsave\nstroke\ngrestore\n5.7 5.7 rM\n"},
      {"filled square", [] { ps_point(2, 0.4f); },
       "-5.7 -5.7 rM\nnewpath\n22.7 22.7 M\n0.0 11.3 rL\n11.3 0.0 rL\n0.0 -11.3 rL\n-11.3 0.0 rL\nclosepath\n"
       "gsave\nstroke\ngrestore\ngsave 0.000000 setgray fill grestore\n5.7 5.7 rM\n"},
      {"size 0 stands for 0.2 cm", [] { ps_point(3, 0.0f); },
       "-2.8 0.0 rM\nnewpath\n25.5 28.3 M\n2.8 2.8 rL\n2.8 -2.8 rL\n-2.8 -2.8 rL\n-2.8 2.8 rL\nclosepath\n"
       "gsave\nstroke\ngrestore\n2.8 0.0 rM\n"},
      {"diagonal cross", [] { ps_point(15, 0.4f); },
       "-5.7 5.7 rM\nnewpath\n22.7 34.0 M\n11.3 -11.3 rL\n-11.3 0.0 rM\nGSG\nnewpath\n22.7 22.7 M\n11.3 11.3 "
       "rL\n"
       "-5.7 -5.7 rM\nGSG\n"},
      {"upright cross", [] { ps_point(16, 0.4f); },
       "0.0 5.7 rM\nnewpath\n28.3 34.0 M\n0.0 -11.3 rL\n-5.7 5.7 rM\nGSG\nnewpath\n22.7 28.3 M\n11.3 0.0 rL\n"
       "-5.7 0.0 rM\nGSG\n"},
      {"any other code: small square of half the size", [] { ps_point(17, 0.4f); },
       "-2.8 2.8 rM\nnewpath\n25.5 31.2 M\n5.7 0.0 rL\n0.0 -5.7 rL\n-5.7 0.0 rL\n0.0 5.7 rL\n2.8 -2.8 "
       "rM\nGSG\n"},
  };
  ExpectWritten(cases, std::size(cases));

  // Across codes -1 to 18 the pen always returns to (3, 2) within 1e-5. Codes 1 to 14 close their
  // outline, and the even codes among them also fill.
  for (int code = -1; code <= 18; ++code) {
    SCOPED_TRACE(code);
    ps_movea(3.0f, 2.0f);
    const std::size_t mark = Mark();
    ps_point(code, 0.3f);
    float x = 0.0f, y = 0.0f;
    ps_where(x, y);
    EXPECT_NEAR(x, 3.0f, 1e-5);
    EXPECT_NEAR(y, 2.0f, 1e-5);
    const std::string text = TextSince(mark);
    const bool closed = code >= 1 && code <= 14;
    EXPECT_EQ(text.find("closepath") != std::string::npos, closed);
    EXPECT_EQ(text.find("setgray fill") != std::string::npos, closed && code % 2 == 0);
  }
}

// ps_polydots writes an absolute M for each point and draws the marker there, but never writes an
// L. The first point's M appears twice.
TEST_F(PrimitivesTest, MarkerRowsPlaceOneMarkerPerPointWithoutLines) {
  ps_movea(0.0f, 0.0f);
  const std::size_t mark = Mark();
  const float x[] = {1.0f, 2.0f}, y[] = {1.0f, 1.0f};
  ps_polydots(x, y, 2, 17, 0.4f);
  const std::string text = TextSince(mark);
  EXPECT_EQ(text.find(" L\n"), std::string::npos);
  EXPECT_EQ(text.rfind("28.3 28.3 M\n28.3 28.3 M\n-2.8 2.8 rM\n", 0), 0u) << text;
  EXPECT_NE(text.find("56.7 28.3 M\n-2.8 2.8 rM\n"), std::string::npos);
}

}  // namespace
}  // namespace zv::test
