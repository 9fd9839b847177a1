// Documents written by the PostScript writer render in Ghostscript without error or font
// substitution: one document using every operation on several pages, and documents fed
// degenerate input.

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/zire_zo.h"
#include "tests/plot/plot_test_support.h"
#include "tests/util/ghostscript.h"
#include "tests/util/test_util.h"

namespace zv::test {
namespace {

using namespace zv::plot;

// Non-finite inputs for the huge-coordinate test; that test then requires that neither "nan" nor
// "inf" appears anywhere in the written file.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Writes a document to a file through draw and renders that file.
GhostscriptResult WriteAndRender(const std::string& fileName, void (*draw)(const TempDir&),
                                 std::string* text = nullptr) {
  // Resetting the library first keeps pen, font, origin and banner state from an earlier test out
  // of this document. The TempDir lives until the function returns, so the file still exists when
  // Ghostscript reads it.
  ResetPlotLibrary();
  TempDir dir;
  const std::string path = (dir / fileName).string();
  EXPECT_EQ(ps_iniplot(path, 21.59f), 0);
  // The library's warnings for degenerate input go to stderr while draw runs; they are captured
  // and thrown away, and their text is never checked.
  testing::internal::CaptureStderr();
  draw(dir);
  testing::internal::GetCapturedStderr();
  std::string name = path;
  // The document is closed through a separate copy of the path held in name. The banner and cms
  // calls run only after the close, and the text read back is the file as ps_endplot left it.
  EXPECT_EQ(ps_endplot(name, 'f'), 0);
  ps_no_banner();
  ps_cms();
  // The file is read before rendering so the caller can search it for operators and page counts.
  if (text) *text = ReadFileBytes(path);
  return RenderPostScriptFile(path);
}

// Page one of the showcase, laid out in bands from y 23 down to about y 4 so the blocks don't
// overlap.
void PrimitivesPage() {
  ps_font("Helvetica", 0.3f);
  ps_writeah(0.0f, 23.0f, "Primitives", 0.5f);
  // Pens, line widths, dash patterns and grey levels.
  for (int pen = 0; pen <= 2; ++pen) {
    // Pens 0 to 2 get line widths 0.5, 1.5 and 2.5. Each draws a 5-unit line, stepped 0.5 lower
    // than the previous one: y 21, 20.5 and 20.
    ps_pen(pen);
    ps_line_width(0.5f + pen);
    ps_movea(0.0f, 21.0f - pen * 0.5f);
    ps_drawr(5.0f, 0.0f);
  }
  ps_pen(0);
  // Two dash patterns are drawn. ps_solid_line then ends dashing, so the third line and every
  // later stroke are solid.
  ps_dashed_line(3.0f, 2.0f, 0.0f);
  ps_movea(6.0f, 21.0f);
  ps_drawr(5.0f, 0.0f);
  ps_dashed_line(1.0f, 1.0f, 0.5f);
  ps_movea(6.0f, 20.5f);
  ps_drawr(5.0f, 0.0f);
  ps_solid_line();
  ps_movea(6.0f, 20.0f);
  ps_drawr(5.0f, 0.0f);
  ps_line_width(1.0f);
  // An eleven-step grey ramp: i / 10 runs from 0.0 to 1.0, in 0.5-wide cells from x 12 up to 17.5.
  // ps_gray(0.0) afterwards returns to black.
  for (int i = 0; i <= 10; ++i) {
    ps_gray(i / 10.0f);
    ps_rectangle(12.0f + i * 0.5f, 20.0f, 0.5f, 1.0f);
  }
  ps_gray(0.0f);

  // Shapes at the page point.
  ps_movea(1.0f, 18.0f);
  ps_circle(0.8f);
  ps_movea(3.0f, 18.0f);
  ps_disk(0.8f, 0.5f);
  ps_movea(5.0f, 18.0f);
  // A negative second argument is fed next to the 0.5 of the disk before it.
  ps_disk(0.8f, -1.0f);
  // Grey is set to black again after the disks, so the arc is drawn black whatever grey they left.
  ps_gray(0.0f);
  ps_movea(7.0f, 18.0f);
  ps_arc(0.8f, 0, 270);
  ps_movea(9.5f, 18.0f);
  ps_ellipse(3.0f, 1.2f);
  ps_movea(13.0f, 18.0f);
  ps_ellip_disk(1.0f, 2.0f, 0.3f);
  ps_movea(15.0f, 18.0f);
  ps_ellip_disk(2.0f, 1.0f, -1.0f);
  ps_gray(0.0f);

  // Polylines, marker rows, polygons, rectangles, frames and a Bezier curve.
  const float x[] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
  const float y[] = {15.0f, 16.0f, 15.5f, 16.5f, 15.0f};
  ps_polyline(x, y, 5, 0, 0, 0.0f);
  const float x2[] = {5.0f, 6.0f, 7.0f, 8.0f};
  // x2 has four entries and n is 4, so only the first four y values are read.
  ps_polyline(x2, y, 4, 1, 6, 0.3f);
  const float x3[] = {9.0f, 10.0f, 11.0f};
  ps_polydots(x3, y, 3, 10, 0.3f);
  const float px[] = {12.0f, 14.0f, 13.0f};
  const float py[] = {15.0f, 15.0f, 17.0f};
  // The closed curve and the filled area share py, side by side at x 12 to 14 and 15 to 17.
  ps_closed_curve(px, py, 3, 1, 1, 0.6f);
  const float qx[] = {15.0f, 17.0f, 16.0f};
  ps_filled_area(qx, py, 3);
  ps_gray(0.0f);
  ps_movea(0.0f, 12.0f);
  ps_frame(4.0f, 2.0f);
  ps_rectangle(5.0f, 12.0f, 3.0f, 1.0f);
  ps_movea(9.0f, 12.0f);
  const float bx[] = {10.0f, 12.0f, 13.0f};
  const float by[] = {14.0f, 11.0f, 13.0f};
  ps_bezier(bx, by, 0, 0, 0.0f);
  ps_movea(14.0f, 12.0f);
  const float cx[] = {15.0f, 16.0f, 17.0f};
  // The Bezier calls get three control points each, the second with a marker code and size.
  ps_bezier(cx, by, 1, 15, 0.2f);

  // Every marker code, including the fallback ones.
  for (int code = 0; code <= 17; ++code) {
    // Each code gets its own 1-unit column; its number is written just below the mark, at y 8.2.
    ps_movea(0.5f + code, 9.0f);
    ps_point(code, 0.4f);
    ps_writeintah(0.3f + code, 8.2f, code, 0.2f);
  }
  const int markers[] = {0, 4, 12};
  // The marker flag is false for k 0 and true for k 1 and 2. The size is 0.0, 0.2 and 0.4.
  for (int k = 0; k < 3; ++k) {
    ps_movea(0.5f, 7.0f - k);
    do_point(std::vector<float>{0.5f, 0.0f, -0.5f}, std::vector<float>{0.0f, 0.5f, -0.5f}, 3, 1,
             markers[k] != 0, 0.2f * k);
  }

  // The text family.
  ps_font("Times-Roman", 0.3f);
  ps_movea(3.0f, 6.0f);
  // Parentheses and a backslash must come out escaped inside the PostScript string, or Ghostscript
  // reports a syntax error.
  ps_write("written (with) \\ parentheses");
  ps_writea(3.0f, 5.0f, "turned 30", 30);
  // Written relative to the point ps_writea left, 0.5 right and 0.5 down.
  ps_writer(0.5f, -0.5f, "displaced", 0);
  ps_writeav(11.0f, 4.0f, "vertical", 0.25f);
  ps_writefloatah(12.0f, 4.0f, 3.14159f, 0.25f);
  ps_writefloatav(14.0f, 4.0f, 2.5f, 0.25f);
  ps_writeintav(15.0f, 4.0f, 42, 0.25f);
  ps_chara(16.0f, 4.0f, 0, "chara", 0.2f, -45);
  // Each page helper ends with ps_home.
  ps_home();
}

void AxesPage() {
  // Each ps_origin shift is undone by the same shift negated, so every block starts from the
  // untranslated origin.
  ps_origin(2.0f, 14.0f, 0.0f, 0.0f);
  ps_axes(8.0f, 5.0f, -2.0f, 8.0f, -1.0f, 4.0f, "x title", "y title", 0.3f, 1);
  ps_origin(-2.0f, -14.0f, 0.0f, 0.0f);

  std::string xFormat = "%.0f";
  // The y axis gets a one-byte format with no conversion specifier, next to an ordinary x format.
  std::string yFormat = "\xff";
  ps_origin(2.0f, 4.0f, 0.0f, 0.0f);
  ps_ticked_axes(0.0f, 0.0f, 0.0f, 15.0f, 0.0f, 15.0f, 0.0f, 8.0f, 0.0f, 8.0f, 0.1f, "Frequency", xFormat,
                 "Velocity", yFormat, 0.25f, 1);
  ps_origin(-2.0f, -4.0f, 0.0f, 0.0f);

  std::string format = "%g";
  ps_movea(12.0f, 15.0f);
  // The X and Y axes start from the same page point, (12, 15).
  ps_X_axis(0.0f, 5.0f, 0.1f, 0.0f, 5.0f, "X", format, 0.2f);
  ps_movea(12.0f, 15.0f);
  ps_Y_axis(0.0f, 3.5f, 0.1f, 0.0f, 3.5f, "Y", format, 0.2f);

  // A rotated user window with text in user coordinates.
  ps_echel(0.5f, 0.5f, 14.0f, 8.0f, 0.8660254f, 0.5f);
  // These moves and lines go (0,0), (6,0), (6,4), (0,4) and back to (0,0), tracing a closed 6 by 4
  // rectangle in user coordinates.
  pmovsa(0.0f, 0.0f);
  plinsa(6.0f, 0.0f);
  plinsr(0.0f, 4.0f);
  ps_drawr(-6.0f, 0.0f);
  ps_drawa(0.0f, 0.0f);
  pmovsr(1.0f, 1.0f);
  ps_chars(1.0f, 1.0f, 0, "user", 0.3f, 30);
  float u = 0.0f, v = 0.0f;
  // ps_where fills u and v by reference; their values are not checked.
  ps_where(u, v);
  ps_cms();
  pmovba(0.0f, 0.0f);
  plinba(1.0f, 0.5f);
  pmovbr(0.5f, 0.0f);
  plinbr(0.5f, 0.5f);
  // The circle is drawn under a 10-degree turn and a 1.5 scale. rotate -10 then reverses the turn
  // before ps_home.
  ps_rotate(10);
  ps_scale(1.5f, 1.5f);
  ps_movea(1.0f, 1.0f);
  ps_circle(0.3f);
  ps_scale(0.7f, 0.7f);
  ps_rotate(-10);
  ps_home();
}

void HistogramPage() {
  const int counts[] = {1, 3, 7, 12, 9, 5, 2, 1};
  for (int statistics = 0; statistics <= 3; ++statistics) {
    // statistics % 2 picks the column and statistics / 2 picks the row. For example, statistics 3
    // shifts by (10, 13), and the negated shift two lines below returns the origin.
    ps_origin(1.0f + (statistics % 2) * 9.0f, 2.0f + (statistics / 2) * 11.0f, 0.0f, 0.0f);
    ps_histo(counts, 8.0f, 8.0f, 1.0f, 8, statistics);
    ps_writeintah(0.0f, -1.0f, statistics, 0.3f);
    ps_origin(-1.0f - (statistics % 2) * 9.0f, -2.0f - (statistics / 2) * 11.0f, 0.0f, 0.0f);
  }
  float m = 0, var = 0, sd = 0, cm = 0, cvar = 0, csd = 0;
  // stat_histo fills six values by reference from the eight counts; only the mean is written, at
  // the top of the page.
  stat_histo(m, var, sd, cm, cvar, csd, counts, 8);
  ps_writefloatah(0.0f, 23.0f, m, 0.3f);
  ps_home();
}

void ThreeDAndColourPage(const TempDir& dir) {
  ps_origin(8.0f, 14.0f, 0.0f, 0.0f);
  ps_3Dsetup(6.0f, 6.0f, 6.0f, 0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 10.0f, 0.6f, 0.4f, 30.0f, 25.0f);
  ps_3Daxes(1, 1);
  // A box and a bar share the same position and size, so both outputs overlap.
  ps_3Dbox(1.0f, 0.0f, 1.0f, 2.0f, 2.0f, 5.0f, 1);
  ps_3Dbar(1.0f, 0.0f, 1.0f, 2.0f, 2.0f, 5.0f, 1);
  ps_3Dbar(5.0f, 0.0f, 5.0f, 2.0f, 2.0f, 3.0f, 0);
  ps_3Dframe(0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f);
  ps_3Dclosebox(0.0f, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f);
  float u = 0, v = 0;
  // ps_3Dcalcul projects the far corner of the box into u and v; the result is not checked.
  ps_3Dcalcul(10.0f, 10.0f, 10.0f, u, v);
  ps_origin(-8.0f, -14.0f, 0.0f, 0.0f);

  // One 2 by 1 rectangle per colour model, at x 1, 4 and 7. The last call returns to RGB black.
  ps_set_rgb_color(1.0f, 0.0f, 0.0f);
  ps_rectangle(1.0f, 2.0f, 2.0f, 1.0f);
  ps_set_hsb_color(0.6f, 1.0f, 1.0f);
  ps_rectangle(4.0f, 2.0f, 2.0f, 1.0f);
  ps_set_cmyk_color(0.0f, 0.0f, 1.0f, 0.0f);
  ps_rectangle(7.0f, 2.0f, 2.0f, 1.0f);
  ps_set_rgb_color(0.0f, 0.0f, 0.0f);

  const std::string included = (dir / "logo.ps").string();
  // Both the included file and the ps_code text wrap their drawing in gsave and grestore, so they
  // leave the surrounding document's graphics state as it was.
  WriteFileBytes(included, "gsave 300 100 translate 0 0 moveto 20 20 lineto stroke grestore\n");
  ps_include(included);
  ps_code("gsave 0.5 setgray 350 100 moveto 20 0 rlineto stroke grestore");
  ps_home();
}

TEST(PsRender, DocumentWithEveryOperationOnSeveralPagesRendersCleanly) {
  std::string text;
  const GhostscriptResult result = WriteAndRender(
      "showcase.ps",
      [](const TempDir& dir) {
        // The banner is off for page one, on only around the second ps_newpage, and off again. The
        // search below expects the flag-page comment to appear.
        ps_no_banner();
        PrimitivesPage();
        ps_banner();
        ps_newpage();
        AxesPage();
        ps_no_banner();
        ps_newpage();
        HistogramPage();
        ps_newpage();
        ThreeDAndColourPage(dir);
      },
      &text);
  EXPECT_TRUE(RendersCleanly(result));
  // Three ps_newpage calls split the drawing into four pages.
  EXPECT_NE(text.find("%%Pages: 4\n"), std::string::npos);
  // "scale\n" and "rotate\n" include the newline so they can't match inside words such as
  // "scalefont".
  for (const char* op : {"setrgbcolor", "sethsbcolor", "setcmykcolor", "curveto", "arc", "setdash", "scale\n",
                         "rotate\n", "%%Beginning of the flag page", "ps_include", "ps_code"}) {
    EXPECT_NE(text.find(op), std::string::npos) << op;
  }
}

TEST(PsRender, EmptyDocumentRendersCleanly) {
  // draw does nothing, so the file holds only what ps_iniplot and ps_endplot write.
  EXPECT_TRUE(RendersCleanly(WriteAndRender("empty.ps", [](const TempDir&) {})));
}

TEST(PsRender, ZeroLengthLinesAndShapesRenderCleanly) {
  EXPECT_TRUE(RendersCleanly(WriteAndRender("zero.ps", [](const TempDir&) {
    ps_movea(1.0f, 1.0f);
    ps_drawa(1.0f, 1.0f);
    ps_drawr(0.0f, 0.0f);
    ps_mover(0.0f, 0.0f);
    const float x[] = {2.0f, 2.0f, 2.0f}, y[] = {2.0f, 2.0f, 2.0f};
    ps_polyline(x, y, 3, 1, 2, 0.0f);
    // A polyline of zero points sits among the one-point and repeated-point shapes.
    ps_polyline(x, y, 0, 0, 0, 0.0f);
    ps_polydots(x, y, 1, 16, 0.0f);
    ps_closed_curve(x, y, 1, 1, 1, 0.5f);
    ps_filled_area(x, y, 2);
    ps_rectangle(3.0f, 3.0f, 0.0f, 0.0f);
    ps_frame(0.0f, 0.0f);
    ps_circle(0.0f);
    ps_disk(0.0f, 0.2f);
    ps_arc(0.0f, 0, 0);
    ps_ellipse(0.0f, 0.0f);
    ps_ellipse(0.0f, 1.0f);
    ps_ellip_disk(1.0f, 0.0f, 0.5f);
    ps_ellip_disk(-1.0f, -2.0f, 0.5f);
    ps_bezier(x, y, 1, 1, 0.0f);
    for (int code = 0; code <= 17; ++code) ps_point(code, 0.0f);
    ps_dashed_line(0.0f, 0.0f, 0.0f);
    // A zero scale makes the PostScript transformation non-invertible; the drawing that follows
    // must still render.
    ps_scale(0.0f, 0.0f);
    ps_line_width(0.0f);
    ps_movea(4.0f, 4.0f);
    ps_drawa(4.0f, 4.0f);
    std::string format = "%g";
    ps_X_axis(1.0f, 1.0f, 0.1f, 1.0f, 1.0f, "x", format, 0.2f);
    ps_Y_axis(1.0f, 1.0f, 0.1f, 1.0f, 1.0f, "y", format, 0.2f);
    ps_axes(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, "", "", 0.0f, 1);
    const int zeros[] = {0, 0, 0};
    // A histogram of all-zero counts, then the same counts with zero sizes.
    ps_histo(zeros, 4.0f, 4.0f, 1.0f, 3, 3);
    ps_histo(zeros, 0.0f, 0.0f, 0.0f, 3, 3);
    // The 3D setup gets zero lengths and ranges whose minimum equals their maximum.
    ps_3Dsetup(0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0);
    ps_3Daxes(1, 1);
    ps_3Dbar(0, 0, 0, 0, 0, 0, 1);
    ps_3Dframe(0, 0, 0, 0, 0, 0);
    ps_origin(0.0f, 0.0f, 0.0f, 0.0f);
    ps_newpage();
    // Two ps_newpage calls in a row leave an empty page.
    ps_newpage();
  })));
}

TEST(PsRender, HugeAndNonFiniteCoordinatesLeaveAValidDocument) {
  std::string text;
  const GhostscriptResult result = WriteAndRender(
      "huge.ps",
      [](const TempDir&) {
        // Finite extremes up to 3.4e38, close to the largest float, are followed by NaN and both
        // infinities. Each value goes through every operation.
        const float values[] = {1.0e6f, -1.0e6f, 1.0e30f, -3.0e38f, 3.4e38f, kNaN, kInf, -kInf};
        for (float big : values) {
          ps_movea(big, 1.0f);
          ps_drawa(1.0f, big);
          ps_drawr(big, big);
          ps_mover(big, -big);
          ps_circle(big);
          ps_disk(1.0f, big);
          ps_arc(big, 0, 90);
          ps_ellipse(big, 1.0f);
          ps_ellip_disk(1.0f, big, big);
          ps_point(3, big);
          ps_writeah(big, 1.0f, "far", 0.3f);
          ps_writeah(1.0f, 1.0f, "size", big);
          ps_writefloatah(1.0f, 2.0f, big, 0.3f);
          ps_font("Helvetica", big);
          ps_gray(big);
          ps_line_width(big);
          ps_dashed_line(big, 1.0f, big);
          ps_set_rgb_color(big, 0.0f, big);
          ps_set_hsb_color(big, big, 0.5f);
          ps_set_cmyk_color(0.0f, big, 0.0f, 0.0f);
          const float x[] = {0.0f, big, 2.0f}, y[] = {0.0f, 1.0f, big};
          ps_polyline(x, y, 3, 1, 4, 0.2f);
          ps_polydots(x, y, 3, 4, big);
          ps_closed_curve(x, y, 3, 1, 1, big);
          ps_filled_area(x, y, 3);
          ps_rectangle(big, 0.0f, 1.0f, big);
          ps_frame(big, 1.0f);
          ps_bezier(x, y, 1, 2, 0.2f);
          std::string format = "%g";
          ps_movea(1.0f, 1.0f);
          ps_X_axis(0.0f, big, 0.1f, 0.0f, big, "x", format, 0.2f);
          ps_Y_axis(-big, 0.0f, 0.1f, -big, 0.0f, "y", format, 0.2f);
          ps_axes(10.0f, 10.0f, -big, big, 0.0f, big, "x", "y", 0.3f, 1);
          // INT_MAX and INT_MIN counts sit in the same histogram.
          const int counts[] = {INT_MAX, 1, INT_MIN};
          ps_histo(counts, big, 4.0f, 1.0f, 3, 3);
          ps_3Dsetup(10, 10, 10, 0, big, 0, 10, 0, 10, big, 0.2f, 30, 10);
          ps_3Daxes(1, 1);
          ps_3Dbar(0, 0, 0, big, 1, 1, 1);
          ps_3Dbox(0, 0, 0, 1, big, 1, 1);
          ps_3Dframe(big, 0, 0, 1, 1, 1);
          ps_echel(big, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
          ps_movea(1.0f, 1.0f);
          plinsr(big, 1.0f);
          ps_chars(big, 0.0f, 0, "user", 0.2f, 0);
          ps_cms();
          ps_origin(big, 0.0f, 0.0f, 0.0f);
          ps_movea(0.0f, 0.0f);
          ps_circle(0.5f);
          ps_write("after origin");
          ps_origin(-big, 0.0f, 0.0f, 0.0f);
          // Every value ends with ps_newpage, so each one gets its own page.
          ps_newpage();
        }
      },
      &text);
  EXPECT_TRUE(RendersCleanly(result));
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(text.find("inf"), std::string::npos);
}

TEST(PsRender, EmptyTextsAndTextsWithoutACurrentPointRenderCleanly) {
  EXPECT_TRUE(RendersCleanly(WriteAndRender("text.ps", [](const TempDir&) {
    ps_write("");
    ps_writea(1.0f, 1.0f, "", 90);
    ps_writeah(1.0f, 2.0f, "", 0.0f);
    ps_writeav(1.0f, 3.0f, "", -1.0f);
    // Marker code 9 is passed to ps_chara with the text "bad code".
    ps_chara(1.0f, 4.0f, 9, "bad code", 0.3f, 0);
    // newpath clears PostScript's current point, so the write, the relative draw and the relative
    // move after each newpath start with no current point.
    ps_code("newpath");
    ps_write("no current point");
    ps_code("newpath");
    ps_drawr(1.0f, 1.0f);
    ps_code("newpath");
    ps_mover(1.0f, 1.0f);
    ps_code("stroke");
    const float x[] = {1.0f, 2.0f, 3.0f}, y[] = {1.0f, 2.0f, 1.0f};
    ps_bezier(x, y, 0, 0, 0.0f);
    // 199 and 200 characters fall on either side of a 200-character length.
    ps_write(std::string(199, 'x'));
    ps_write(std::string(200, 'y'));
    // A backslash, nested parentheses, newline, tab, a control byte and a high byte.
    ps_write("\\ ( ) (( )) \\\\ \n\t\x01\xff");
    std::string format = "";
    ps_movea(2.0f, 6.0f);
    ps_X_axis(0.0f, 3.0f, 0.1f, 0.0f, 3.0f, "", format, 0.2f);
    // An empty format is used first, then one whose conversions don't take a number.
    format = "%s%n";
    ps_movea(2.0f, 8.0f);
    ps_Y_axis(0.0f, 3.0f, 0.1f, 0.0f, 3.0f, "", format, 0.2f);
    // A zero font size and a zero ps_size come before the last write.
    ps_font("Times-Roman", 0.0f);
    ps_size(0.0f);
    ps_write("tiny");
  })));
}

TEST(GhostscriptHelper, ReportsErrorsAndFontSubstitutions) {
  // This checks the Ghostscript helper itself: a plain Helvetica page must render cleanly.
  const GhostscriptResult good = RenderPostScriptText(
      "%!PS\n/Helvetica findfont 12 scalefont setfont\n"
      "72 72 moveto (ok) show showpage\n");
  EXPECT_TRUE(RendersCleanly(good));

  // rlineto with no current point raises a PostScript error, so the helper must report it with a
  // non-zero exit status.
  const GhostscriptResult broken = RenderPostScriptText("%!PS\n1 0 rlineto stroke showpage\n");
  EXPECT_FALSE(broken.Clean());
  EXPECT_NE(broken.exitStatus, 0);
  EXPECT_TRUE(broken.errorReported);

  // An unknown font name makes Ghostscript substitute a font, which the helper must report as not
  // clean.
  const GhostscriptResult font = RenderPostScriptText(
      "%!PS\n/NoSuchFontAnywhere findfont 12 scalefont setfont\n"
      "72 72 moveto (x) show showpage\n");
  EXPECT_FALSE(font.Clean());
  EXPECT_TRUE(font.fontSubstituted);
}

}  // namespace
}  // namespace zv::test
