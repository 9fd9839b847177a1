// Document, pages, pen encoder, bounding box, fonts and text placement of the PostScript writer.

#include "plot/ps_document.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/events.h"
#include "plot/ps_primitives.h"
#include "plot/ps_text.h"
#include "tests/plot/plot_test_support.h"
#include "tests/util/test_util.h"

namespace zv::test {
namespace {

using namespace zv::plot;

// A window that takes no input and prints nothing: enough for the program to know it has one.
class WindowFrontEnd : public zv::ui::FrontEnd {
 public:
  void DeliverPendingInput() override {}
  bool WaitForInput() override { return false; }
  int PrintPanel(int, const std::string&, int, int, bool) override { return 0; }
  int PrintCtrl(int, int, const std::string&, int, bool) override { return 0; }
};

// The expected bytes come from a data file, so any change to the header, prolog or trailer wording
// fails here. The test opens with ResetPlotLibrary and closes its document with ps_endplot,
// because a second document cannot be opened while one is still open.
TEST(PsDocumentGolden, EmptyDocumentWritesHeaderPrologAndTrailerWordForWord) {
  ResetPlotLibrary();
  ASSERT_EQ(PsIniplotInMemory("golden.ps"), 0);
  std::string name = "golden.ps";
  // Mode 'f' is used wherever no printing is wanted. Modes 'p' and 'd' are exercised by the print
  // tests at the end.
  ASSERT_EQ(ps_endplot(name, 'f'), 0);
  EXPECT_EQ(PsDocumentText(), ReadFileBytes(DataPath("plot/empty_document.ps")));
}

// Makes one call to most pen and text entry points in a single document: a turned text with
// characters to escape, a user window, a return to centimetres and a second page. The result is
// checked byte for byte against a data file.
TEST(PsDocumentGolden, PenAndTextCallsAreEncodedAsExpected) {
  ResetPlotLibrary();
  ASSERT_EQ(PsIniplotInMemory("pen.ps"), 0);
  ps_font("Helvetica", 0.2f);
  ps_movea(0.0f, 0.0f);
  ps_drawa(15.0f, 0.0f);
  ps_drawa(15.0f, 4.0f);
  ps_mover(1.0f, 1.0f);
  ps_drawr(-2.0f, 0.0f);
  // In C++ source "a\\b(c)" is the text a\b(c). Its backslash and both parentheses must come out
  // escaped, and the 90 turns the text a quarter turn.
  ps_chara(2.0f, 3.0f, 0, "a\\b(c)", 0.3f, 90);
  // Returns 1 because both scale factors are non-zero and the window is accepted.
  EXPECT_EQ(ps_echel(0.5f, 0.25f, 2.0f, 1.0f, 1.0f, 0.0f), 1);
  ps_movea(10.0f, 4.0f);
  ps_drawr(2.0f, 4.0f);
  ps_cms();
  ps_newpage();
  ps_write("page 2");
  std::string name = "pen.ps";
  ASSERT_EQ(ps_endplot(name, 'f'), 0);
  EXPECT_EQ(PsDocumentText(), ReadFileBytes(DataPath("plot/pen_and_text.ps")));
}

TEST(PsDocumentFile, DocumentIsWrittenToItsFileWithNoTemporaryLeftBehind) {
  ResetPlotLibrary();
  TempDir dir;
  const std::string path = (dir / "report.ps").string();
  ASSERT_EQ(ps_iniplot(path, 21.59f), 0);
  ps_movea(1.0f, 1.0f);
  ps_drawa(2.0f, 2.0f);
  std::string name = path;
  ASSERT_EQ(ps_endplot(name, 'f'), 0);
  // The file on disk holds exactly what PsDocumentText reports, so the in-memory text checked by
  // the other tests is what reaches the file.
  EXPECT_EQ(ReadFileBytes(path), PsDocumentText());
  int files = 0;
  // Counting directory entries shows that only report.ps remains after ps_endplot, with no other
  // file left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(PsDocumentFile, PreviousFileStaysIntactUntilTheNewDocumentIsComplete) {
  ResetPlotLibrary();
  TempDir dir;
  const std::string path = (dir / "report.ps").string();
  // The path is seeded with old content so the test can see when that content is replaced.
  WriteFileBytes(path, "old report");
  ASSERT_EQ(ps_iniplot(path, 21.59f), 0);
  ps_movea(1.0f, 1.0f);
  // While the document is still open the old content is untouched; the new text only replaces it
  // once ps_endplot completes.
  EXPECT_EQ(ReadFileBytes(path), "old report");
  std::string name = path;
  ASSERT_EQ(ps_endplot(name, 'f'), 0);
  // rfind with position 0 is a starts-with check: after closing, the file begins with the EPSF
  // header line.
  EXPECT_EQ(ReadFileBytes(path).rfind("%!PS-Adobe-2.0 EPSF-1.2\n", 0), 0u);
}

TEST(PsDocumentFile, PathThatCannotBeOpenedReportsTheFailureAndDrawingWritesNothing) {
  ResetPlotLibrary();
  TempDir dir;
  // Three paths that cannot be opened as a file: one inside a folder that does not exist, the
  // directory itself, and an empty name.
  const std::string cases[] = {(dir / "missing-folder" / "report.ps").string(), dir.path().string(), ""};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ps_iniplot(path, 21.59f), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Without a window the message rings no bell: nothing but text reaches the run's log.
    EXPECT_EQ(err.rfind("ZIRE_ZO error: Impossible to open the PostScript file " + path + " \n", 0), 0u)
        << err;
    // After the refusal no document is open. The drawing calls below must therefore leave the
    // in-memory text unchanged, and ps_endplot must return -1.
    EXPECT_FALSE(PsIsOpen());
    const std::size_t before = PsDocumentText().size();
    ps_movea(1.0f, 1.0f);
    ps_drawa(3.0f, 3.0f);
    ps_writeah(1.0f, 1.0f, "text", 0.3f);
    ps_newpage();
    EXPECT_EQ(PsDocumentText().size(), before);
    std::string name = path;
    EXPECT_EQ(ps_endplot(name, 'f'), -1);
  }
  // The failed open must not have created the missing folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));

  // In the window the message opens with the bell.
  WindowFrontEnd window;
  zv::ui::SetFrontEnd(&window);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ps_iniplot(cases[0], 21.59f), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  // The pointer must be cleared before the local window goes out of scope, so later code never
  // reaches a destroyed front end.
  zv::ui::SetFrontEnd(nullptr);
  EXPECT_EQ(err.rfind("\aZIRE_ZO error: Impossible to open the PostScript file " + cases[0] + " \n", 0), 0u)
      << err;
}

TEST(PsDocumentFile, SecondDocumentIsRefusedWhileOneIsOpen) {
  ResetPlotLibrary();
  ASSERT_EQ(PsIniplotInMemory("first.ps"), 0);
  testing::internal::CaptureStderr();
  // A second open while first.ps is still open returns -1. Its error message is captured only to
  // keep it out of the log and is then discarded.
  EXPECT_EQ(PsIniplotInMemory("second.ps"), -1);
  testing::internal::GetCapturedStderr();
  std::string name;
  // An empty name passed to ps_endplot comes back holding the open document's name, which shows
  // the refused call did not replace first.ps.
  ASSERT_EQ(ps_endplot(name, 'f'), 0);
  EXPECT_EQ(name, "first.ps");
}

// With an empty name, nothing follows "%%End of File " on the end line. The name is then filled
// with the document's own name, test.ps, which was opened by the fixture.
TEST_F(PlotDocumentTest, EmptyNameLeavesTheEndLineBareAndReceivesTheDocumentName) {
  std::string name;
  ASSERT_EQ(ps_endplot(name, 'f'), 0);
  EXPECT_EQ(LineStartingWith(PsDocumentText(), "%%End of File"), "%%End of File ");
  EXPECT_EQ(name, "test.ps");
}

// Each line break in the name is written as '?', so "a\nerasepage\n" stays inside the comment line
// and no document line starts with erasepage.
TEST_F(PlotDocumentTest, LineBreaksInTheNameCannotEscapeTheCommentLines) {
  std::string name = "a\nerasepage\n";
  ASSERT_EQ(ps_endplot(name, 'f'), 0);
  EXPECT_EQ(LineStartingWith(PsDocumentText(), "%%End of File"), "%%End of File a?erasepage?");
  EXPECT_EQ(LineStartingWith(PsDocumentText(), "erasepage"), "");
}

// ps_newpage writes showpage to end page 1, then moves to and translates to the page point (28.3,
// 56.7), which is (1, 2) cm. The box's lower left corner is that point, and the trailer counts 2
// pages.
TEST_F(PlotDocumentTest, SecondPageCountsAndItsOriginMoveWidensTheBox) {
  const std::size_t mark = Mark();
  ps_newpage();
  EXPECT_EQ(TextSince(mark), "showpage\n28.3 56.7 M\n28.3 56.7 translate\n");
  const std::string text = Close();
  EXPECT_EQ(LineStartingWith(text, "%%BoundingBox"), "%%BoundingBox: 28.3 56.7 28.3 72.0");
  EXPECT_NE(text.find("restore\n%%BoundingBox: 28.3 56.7 28.3 72.0\n%%Pages: 2\n"), std::string::npos);
}

TEST(PsDocumentBox, BoundingBoxFollowsEveryPagePointReached) {
  struct Case {
    const char* what;
    void (*draw)();
    const char* box;
  };
  // Each case opens a fresh document and compares only the %%BoundingBox line. In the rectangle
  // case 15 cm becomes 425.2 points and 4 cm becomes 113.4. In the circle case only the centre at
  // (1, 1) cm counts, not the 10 cm radius.
  const Case cases[] = {
      {"rectangle of lines from (0, 0) to (15, 4) cm",
       [] {
         ps_movea(0, 0);
         ps_drawa(15, 0);
         ps_drawa(15, 4);
         ps_drawa(0, 4);
         ps_drawa(0, 0);
       },
       "%%BoundingBox: 0.0 0.0 425.2 113.4"},
      {"lines between 1 and 2 cm across",
       [] {
         ps_movea(1, 1);
         ps_drawa(2, 1);
       },
       "%%BoundingBox: 28.3 28.3 56.7 72.0"},
      {"moves count as well as lines",
       [] {
         ps_movea(-3, 40);
         ps_mover(1, 1);
       },
       "%%BoundingBox: -85.0 756.0 15.0 1162.2"},
      {"a circle's extent is not taken in",
       [] {
         ps_movea(1, 1);
         ps_circle(10);
       },
       "%%BoundingBox: 28.3 28.3 28.3 72.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetPlotLibrary();
    ASSERT_EQ(PsIniplotInMemory("box.ps"), 0);
    c.draw();
    std::string name = "box.ps";
    // The return value is not checked here; only the box line matters.
    ps_endplot(name, 'f');
    EXPECT_EQ(LineStartingWith(PsDocumentText(), "%%BoundingBox"), c.box);
  }
}

// A move alone writes only "M". The first line after a move writes "newpath", restates the current
// point with "M", then writes the line. A later move ends the path with GSG first. A relative move
// inside an open path writes rM before its GSG, while relative lines (plinbr) only add rL.
TEST_F(PlotDocumentTest, MoveEncoderGroupsLinesIntoOneStrokedPath) {
  struct Case {
    const char* what;
    void (*draw)();
    const char* expected;
  };
  const Case cases[] = {
      {"move, line, line, move",
       [] {
         ps_movea(1, 1);
         ps_drawa(2, 1);
         ps_drawa(2, 2);
         ps_movea(3, 3);
       },
       "28.3 28.3 M\nnewpath\n28.3 28.3 M\n56.7 28.3 L\n56.7 56.7 L\nGSG\n85.0 85.0 M\n"},
      {"a move after a move writes no GSG",
       [] {
         ps_movea(1, 1);
         ps_movea(2, 2);
       },
       "28.3 28.3 M\n56.7 56.7 M\n"},
      {"a relative move while a path is open writes rM before GSG",
       [] {
         ps_movea(0, 0);
         ps_drawr(1, 0);
         ps_mover(0, 1);
       },
       "0.0 0.0 M\nnewpath\n0.0 0.0 M\n28.3 0.0 rL\n0.0 28.3 rM\nGSG\n"},
      {"relative lines continue the open path",
       [] {
         ps_movea(0, 0);
         plinbr(1, 0);
         plinbr(0, 1);
       },
       "0.0 0.0 M\nnewpath\n0.0 0.0 M\n28.3 0.0 rL\n0.0 28.3 rL\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Moving to (0, 0) before the mark ends any path the previous case left open, and this move is
    // not part of the expected text.
    ps_movea(0, 0);
    const std::size_t mark = Mark();
    c.draw();
    EXPECT_EQ(TextSince(mark), c.expected);
  }
}

// On a fresh document the first line's path starts from the initial pen point 28.3 56.7 rather
// than from 0 0. The end point (1, 0) cm is written as 28.3 0.0.
TEST(PsDocumentPen, FirstLineOfADocumentStartsAtTheOriginPagePoint) {
  ResetPlotLibrary();
  ASSERT_EQ(PsIniplotInMemory("first.ps"), 0);
  const std::size_t mark = Mark();
  ps_drawa(1.0f, 0.0f);
  EXPECT_EQ(TextSince(mark), "newpath\n28.3 56.7 M\n28.3 0.0 L\n");
  std::string name;
  ps_endplot(name, 'f');
}

// Codes 4, -1 and 7 are all refused with 0 and write nothing. traa and tras report the bad code on
// stderr, while p_depl reports nothing.
TEST_F(PlotDocumentTest, InvalidMoveCodesAreReportedAndWriteNothing) {
  const std::size_t mark = Mark();
  testing::internal::CaptureStderr();
  EXPECT_EQ(traa(0, 0, 4), 0);
  EXPECT_EQ(tras(0, 0, -1), 0);
  EXPECT_EQ(p_depl(0, 0, 7), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Illegal code 4 dans TRAA\nIllegal code -1 in TRAS\n");
  EXPECT_EQ(TextSince(mark), "");
}

// A window whose second factor is 0 is refused with 0, and centimetres stay in force. With factors
// 0.5 and 0.25 and offsets 2 and 1, the point (10, 4) maps to (10×0.5+2, 4×0.25+1) = (7, 2) cm,
// written as 198.4 56.7.
TEST_F(PlotDocumentTest, UserWindowScalesRotatesAndOffsets) {
  EXPECT_EQ(ps_echel(0.5f, 0.0f, 2.0f, 1.0f, 1.0f, 0.0f), 0);
  EXPECT_EQ(ps_is_cms(), 1);
  EXPECT_EQ(ps_echel(0.5f, 0.25f, 2.0f, 1.0f, 1.0f, 0.0f), 1);
  EXPECT_EQ(ps_is_cms(), 0);
  std::size_t mark = Mark();
  ps_movea(10.0f, 4.0f);
  EXPECT_EQ(TextSince(mark), "198.4 56.7 M\n");

  // A quarter turn: (u, v) -> (-v, u); relative displacements take no offsets.
  EXPECT_EQ(ps_echel(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f), 1);
  mark = Mark();
  ps_movea(2.0f, 0.0f);
  ps_mover(0.0f, 1.0f);
  EXPECT_EQ(TextSince(mark), "28.3 85.0 M\n-28.3 0.0 rM\n");
  // ps_where reports the pen in user units: (2, 0) moved by (0, 1) gives (2, 1). It returns 0
  // while the user window is in force.
  float x = 0.0f, y = 0.0f;
  EXPECT_EQ(ps_where(x, y), 0);
  EXPECT_FLOAT_EQ(x, 2.0f);
  EXPECT_FLOAT_EQ(y, 1.0f);

  // A NaN factor is refused, and the refusal also switches the library back to centimetres, so
  // ps_is_cms reads 1 again.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ps_echel(nan, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f), 0);
  EXPECT_EQ(ps_is_cms(), 1);
  // Leaves the library with an identity window and in centimetres.
  ps_echel(1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
  ps_cms();
}

// The first two arguments translate the origin by that many cm and write "M" then "translate". The
// last two place the pen. Values of 2000 and -2000 there each produce a warning without a bell,
// since no front end is installed. ps_where then shows y = -2000 and returns 1 in centimetres.
TEST_F(PlotDocumentTest, OriginTranslatesAndWarnsWithoutBellBeyondLimits) {
  ps_movea(0, 0);
  std::size_t mark = Mark();
  testing::internal::CaptureStderr();
  ps_origin(2.0f, 1.0f, 3.0f, 4.0f);
  ps_origin(-2.0f, -1.0f, 2000.0f, 0.0f);
  ps_origin(0.0f, 0.0f, 0.0f, -2000.0f);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TextSince(mark),
            "56.7 28.3 M\n56.7 28.3 translate\n-56.7 -28.3 M\n-56.7 -28.3 translate\n0.0 0.0 M\n0.0 0.0 "
            "translate\n");
  EXPECT_EQ(
      err,
      "ZIRE_ZO: ps_origin warning: XA exceeding limits\nZIRE_ZO: ps_origin warning: YA exceeding limits\n");
  float x = 0.0f, y = 0.0f;
  EXPECT_EQ(ps_where(x, y), 1);
  EXPECT_FLOAT_EQ(y, -2000.0f);
}

TEST_F(PlotDocumentTest, FontSizesAreTruncatedScalefontSizesOfAtLeastOne) {
  struct Case {
    float size;
    const char* line;
  };
  const Case cases[] = {{0.15f, "/Times-Roman findfont 5 scalefont setfont\n"},
                        {0.2f, "/Times-Roman findfont 7 scalefont setfont\n"},
                        {0.3f, "/Times-Roman findfont 11 scalefont setfont\n"},
                        {0.4f, "/Times-Roman findfont 15 scalefont setfont\n"},
                        {0.5f, "/Times-Roman findfont 18 scalefont setfont\n"},
                        {0.01f, "/Times-Roman findfont 1 scalefont setfont\n"},
                        {-3.0f, "/Times-Roman findfont 1 scalefont setfont\n"},
                        {1.0e30f, "/Times-Roman findfont 2147483647 scalefont setfont\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::size_t mark = Mark();
    ps_font("Times-Roman", c.size);
    EXPECT_EQ(TextSince(mark), c.line);
  }
  // A size of 0 keeps the current size (11, from the Helvetica 0.3 call) for the new font. ps_size
  // changes only the size and writes the current font name again.
  ps_font("Helvetica", 0.3f);
  const std::size_t mark = Mark();
  ps_font("Courier", 0.0f);
  ps_size(0.2f);
  EXPECT_EQ(TextSince(mark),
            "/Courier findfont 11 scalefont setfont\n/Courier findfont 7 scalefont setfont\n");
}

// A name with a blank, an empty name, and a name holding parentheses and a blank are all refused:
// nothing is written, and stderr says "invalid font name".
TEST_F(PlotDocumentTest, FontNamesThatAreNotPostScriptNamesAreRefused) {
  const std::size_t mark = Mark();
  testing::internal::CaptureStderr();
  ps_font("Times Roman", 0.3f);
  ps_font("", 0.3f);
  ps_font("X) show (", 0.3f);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TextSince(mark), "");
  EXPECT_NE(err.find("invalid font name"), std::string::npos);
}

// A non-zero angle first moves to the point, then wraps the show in gsave, rotate and grestore, so
// the rotation ends with the text.
TEST_F(PlotDocumentTest, TurnedTextIsWrappedInGsaveRotateGrestore) {
  ps_font("Helvetica", 0.3f);
  const std::size_t mark = Mark();
  ps_chara(1.0f, 1.0f, 0, "up", 0.3f, 90);
  EXPECT_EQ(TextSince(mark), "28.3 28.3 M\ngsave\n 90 rotate\n(up) S\ngrestore\n");
}

// 199 characters is the longest text accepted. p_puts returns 1 when the text is written and 0
// when it is refused.
TEST_F(PlotDocumentTest, TextsOf200CharactersOrMoreAreRefused) {
  const std::string accepted(199, 'a');
  const std::string refused(200, 'b');
  std::size_t mark = Mark();
  EXPECT_EQ(p_puts(accepted), 1);
  EXPECT_EQ(TextSince(mark), "(" + accepted + ") S\n");
  mark = Mark();
  testing::internal::CaptureStderr();
  EXPECT_EQ(p_puts(refused), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TextSince(mark), "");
  // The warning quotes the refused text.
  EXPECT_EQ(err, "ZIRE_ZO warning: String too long:\n " + refused + "\nIgnored\n");
}

// Backslashes and both parentheses get a backslash in front. '%' and blanks pass through
// unchanged, and an empty text is still shown as "()".
TEST_F(PlotDocumentTest, TextEscapesBackslashesAndParenthesesOnly) {
  const std::size_t mark = Mark();
  p_puts("C:\\dir\\(x) 100%");
  p_puts("");
  EXPECT_EQ(TextSince(mark), "(C:\\\\dir\\\\\\(x\\) 100%) S\n() S\n");
}

// Each call with a NaN or infinite argument writes nothing and leaves the pen where it was.
TEST_F(PlotDocumentTest, CallsWithNonFiniteCoordinatesAreDropped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ps_movea(1.0f, 1.0f);
  const std::size_t mark = Mark();
  ps_movea(nan, 1.0f);
  ps_drawa(1.0f, inf);
  ps_mover(-inf, 0.0f);
  plinsr(nan, nan);
  ps_origin(nan, 0.0f, 0.0f, 0.0f);
  ps_chara(nan, 0.0f, 0, "dropped", 0.3f, 0);
  // Finite values whose page point overflows a float are dropped as well.
  ps_movea(3.0e38f, 0.0f);
  // 3e38 cm is about 8.5e39 points, beyond float range, so that move is dropped. 5e36 cm is about
  // 1.4e38 points and is kept. The first relative 5e36 takes the pen to 1e37 cm (about 2.8e38
  // points). The second relative move would reach 1.5e37 cm (about 4.3e38 points) and is dropped.
  ps_movea(5.0e36f, 0.0f);
  ps_mover(5.0e36f, 0.0f);
  ps_mover(5.0e36f, 0.0f);
  const std::string text = TextSince(mark);
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;  // the 5e36 move and one relative move
  float x = 0.0f, y = 0.0f;
  ps_where(x, y);
  EXPECT_FLOAT_EQ(x, 1.0e37f);
  // Closing writes the trailer and the bounding box, and no non-finite value reaches them either.
  const std::string closed = Close();
  EXPECT_EQ(closed.find("nan"), std::string::npos);
  EXPECT_EQ(closed.find("inf"), std::string::npos);
}

// ps_code("newpath") writes raw PostScript that clears the current point. The next relative move
// therefore first restates the pen with an absolute M: (1, 2) cm, written as 28.3 56.7.
TEST_F(PlotDocumentTest, RelativeMoveWithoutCurrentPointStartsWithAnAbsoluteMove) {
  ps_movea(1.0f, 2.0f);
  ps_code("newpath");
  std::size_t mark = Mark();
  ps_mover(1.0f, 0.0f);
  EXPECT_EQ(TextSince(mark), "28.3 56.7 M\n28.3 0.0 rM\n");

  ps_code("newpath");
  mark = Mark();
  // ps_write shows its text at the pen, which is now at (2, 2) cm. It writes the absolute M, then
  // a zero rM, then the text.
  ps_write("x");
  EXPECT_EQ(TextSince(mark), "56.7 56.7 M\n0.0 0.0 rM\n(x) S\n");

  // Once the current point is known again, nothing extra is written.
  mark = Mark();
  ps_mover(1.0f, 0.0f);
  EXPECT_EQ(TextSince(mark), "28.3 0.0 rM\n");
}

// The fixture's document is ended first, so that flag.ps is opened with ps_banner on. Each page
// then begins with a framed flag page holding a date field, the document name, the system name and
// a two-wide page number. After showpage, the second page gets its own flag page showing " 2".
TEST_F(PlotDocumentTest, FlagPageFramesTheDateNameSystemAndPageNumber) {
  std::string name = "test.ps";
  ps_endplot(name, 'f');
  ps_banner();
  ASSERT_EQ(PsIniplotInMemory("flag.ps"), 0);
  ps_newpage();
  name = "flag.ps";
  ps_endplot(name, 'f');
  // Turns flag pages off again for the tests that follow.
  ps_no_banner();
  const std::string text = PsDocumentText();
  const std::string flag =
      "%%Beginning of the flag page\n"
      "22.7 22.7 M\nnewpath\n22.7 22.7 M\n552.8 0.0 rL\n0.0 28.3 rL\n-552.8 0.0 rL\n0.0 -28.3 rL\n"
      "524.4 0.0 rM\nGSG\nnewpath\n547.1 22.7 M\n0.0 28.3 rL\nGSG\n28.3 32.6 M\n"
      "/Times-Roman findfont 15 scalefont setfont\n0.0 0.0 rM\n(now...) S\n226.8 31.2 M\n"
      "/NewCenturySchlbk-BoldItalic findfont 18 scalefont setfont\n0.0 0.0 rM\n(flag.ps) S\n453.5 32.6 M\n"
      "/Times-Roman findfont 15 scalefont setfont\n0.0 0.0 rM\n(MS/DOS) S\n552.8 32.6 M\n"
      "0.0 0.0 rM\n( 1) S\n0.0 0.0 M\n%%End of the flag page\n"
      "28.3 56.7 M\n28.3 56.7 translate\n";
  EXPECT_NE(text.find(flag), std::string::npos) << text;
  EXPECT_NE(text.find("showpage\n%%Beginning of the flag page\n"), std::string::npos);
  EXPECT_NE(text.find("( 2) S\n"), std::string::npos);
}

// A print program that records its arguments, one a line, and exits with the given status.
std::string FakePrinter(const TempDir& dir, int status) {
  const std::string script = (dir / "fake-lpr").string();
  // The script writes each argument on its own line into args.txt beside it, which shows exactly
  // how the arguments were split. It then exits with the given status.
  WriteFileBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                             (dir / "args.txt").string() + "\"\nexit " + std::to_string(status) + "\n");
  // owner_all includes the owner's execute bit, which the script needs in order to run.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

// PRINT_ZIRE_ZO names the print queue. Its blanks and semicolon must reach the print program
// unchanged as one argument after -P, followed by the document path.
TEST(PsDocumentPrint, PrintModesPassQueueAndFileAsSeparateArgumentsAndDeleteOnlyTheDocument) {
  ResetPlotLibrary();
  TempDir dir;
  PsSetPrintProgram(FakePrinter(dir, 0));
  ::setenv("PRINT_ZIRE_ZO", "queue with blanks; rm -rf /", 1);
  const std::string path = (dir / "doc.ps").string();
  const std::string other = (dir / "other.ps").string();
  WriteFileBytes(other, "keep me");

  ASSERT_EQ(ps_iniplot(path, 21.59f), 0);
  std::string name = path;
  // Mode 'p' prints the document and keeps the file.
  EXPECT_EQ(ps_endplot(name, 'p'), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ReadFileBytes(dir / "args.txt"), "-P\nqueue with blanks; rm -rf /\n" + path + "\n");

  ASSERT_EQ(ps_iniplot(path, 21.59f), 0);
  // ps_queue_name takes precedence over the environment variable, as the recorded "second" shows.
  ps_queue_name("second");
  name = other;  // the end line's name: printing and deleting still concern the document
  // Mode 'd' prints and then deletes the document at path. other.ps, named only on the end line,
  // keeps its content.
  EXPECT_EQ(ps_endplot(name, 'd'), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(ReadFileBytes(other), "keep me");
  EXPECT_EQ(ReadFileBytes(dir / "args.txt"), "-P\nsecond\n" + path + "\n");
  ::unsetenv("PRINT_ZIRE_ZO");
  PsSetPrintProgram("lpr");
}

// A program that exits with 3 and a program that does not exist both make ps_endplot return -1
// with an error on stderr. Even in mode 'd' the document file stays.
TEST(PsDocumentPrint, FailedPrintKeepsTheDocumentAndReportsTheFailure) {
  ResetPlotLibrary();
  TempDir dir;
  const std::string path = (dir / "doc.ps").string();
  const std::string programs[] = {FakePrinter(dir, 3), (dir / "no-such-program").string()};
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    PsSetPrintProgram(program);
    ASSERT_EQ(ps_iniplot(path, 21.59f), 0);
    std::string name = path;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ps_endplot(name, 'd'), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ZIRE_ZO error"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  PsSetPrintProgram("lpr");
}

}  // namespace
}  // namespace zv::test
