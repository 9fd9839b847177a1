// Text operations and foreign PostScript of the PostScript writer.

#include "plot/ps_text.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/plot/plot_test_support.h"
#include "tests/util/test_util.h"

namespace zv::test {
namespace {

using namespace zv::plot;

using TextTest = PlotDocumentTest;

// Positions in the expected text are PostScript points. 1 cm gives 28.3 and 2 cm gives 56.7. The
// size 0.4 becomes scalefont 15, which is 0.4 × 37.5.
TEST_F(TextTest, WriteFamilyPlacesSizesAndTurnsTexts) {
  struct Case {
    const char* what;
    void (*draw)();
    const char* written;
  };
  const Case cases[] = {
      {"at the page point", [] { ps_write("w"); }, "0.0 0.0 rM\n(w) S\n"},
      {"relative (0, 0) is the page point", [] { ps_writer(0.0f, 0.0f, "w", 0); }, "0.0 0.0 rM\n(w) S\n"},
      {"absolute and turned", [] { ps_writea(1.0f, 2.0f, "a", 45); },
       "28.3 56.7 M\ngsave\n 45 rotate\n(a) S\ngrestore\n"},
      {"horizontal in its own size", [] { ps_writeah(1.0f, 1.0f, "h", 0.4f); },
       "28.3 28.3 M\n/Helvetica findfont 15 scalefont setfont\n(h) S\n"},
      {"vertical", [] { ps_writeav(1.0f, 1.0f, "v", 0.2f); },
       "28.3 28.3 M\ngsave\n 90 rotate\n(v) S\ngrestore\n"},
      {"float with six decimals", [] { ps_writefloatah(1.0f, 1.0f, 12.5f, 0.2f); },
       "28.3 28.3 M\n(12.500000) S\n"},
      {"vertical float then home", [] { ps_writefloatav(1.0f, 1.0f, -2.0f, 0.2f); },
       "28.3 28.3 M\ngsave\n 90 rotate\n(-2.000000) S\ngrestore\n0.0 0.0 M\n"},
      {"integers",
       [] {
         ps_writeintah(1.0f, 1.0f, 42, 0.2f);
         ps_writeintav(1.0f, 1.0f, -7, 0.2f);
       },
       "28.3 28.3 M\n(42) S\n28.3 28.3 M\ngsave\n 90 rotate\n(-7) S\ngrestore\n"},
      {"a float that is not finite is not written",
       [] {
         ps_writefloatah(1.0f, 1.0f, std::numeric_limits<float>::infinity(), 0.2f);
         ps_writefloatav(1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN(), 0.2f);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Font and point are reset before every case, so one case's state never reaches the next.
    ps_font("Helvetica", 0.2f);
    ps_movea(0.0f, 0.0f);
    // Mark records where the text ends, so TextSince returns only what this case wrote.
    const std::size_t mark = Mark();
    c.draw();
    EXPECT_EQ(TextSince(mark), c.written);
  }
}

// A horizontal float written at (1,1) gives a box from 28.3 28.3. The vertical one also moves home
// to (0,0), which pulls the lower corner of the box to 0.0 0.0.
TEST_F(TextTest, VerticalFloatMovesHomeAndWidensTheBoxWhereTheHorizontalOneDoesNot) {
  ps_writefloatah(1.0f, 1.0f, 1.0f, 0.2f);
  std::string name = "test.ps";
  ps_endplot(name, 'f');
  EXPECT_EQ(LineStartingWith(PsDocumentText(), "%%BoundingBox"), "%%BoundingBox: 28.3 28.3 28.3 72.0");

  // The library and its in-memory document are restarted, so the first box doesn't carry over into
  // the second check.
  ResetPlotLibrary();
  ASSERT_EQ(PsIniplotInMemory("test.ps"), 0);
  ps_writefloatav(1.0f, 1.0f, 1.0f, 0.2f);
  ps_endplot(name, 'f');
  EXPECT_EQ(LineStartingWith(PsDocumentText(), "%%BoundingBox"), "%%BoundingBox: 0.0 0.0 28.3 72.0");
}

TEST_F(TextTest, IncludeCopiesAFileByteForByteBetweenCommentBlocks) {
  TempDir dir;
  const std::string file = (dir / "logo.ps").string();
  WriteFileBytes(file, "0 0 moveto\n10 10 lineto stroke\n");
  std::size_t mark = Mark();
  // ps_include returns 1 after copying the file. For a file it can't open, it returns 0, writes
  // nothing to the document and prints one warning line on stderr.
  EXPECT_EQ(ps_include(file), 1);
  EXPECT_EQ(TextSince(mark),
            "%%\n%% ZIRE_ZO beginning of ps_include of file " + file +
                "\n%%\n0 0 moveto\n10 10 lineto stroke\n%%\n%% ZIRE_ZO end of ps_include of file " + file +
                "\n%%\n");

  mark = Mark();
  testing::internal::CaptureStderr();
  EXPECT_EQ(ps_include((dir / "missing.ps").string()), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TextSince(mark), "");
  EXPECT_EQ(err, "ZIRE_ZO: ps_include Warning: Impossible to open the file " + (dir / "missing.ps").string() +
                     "\n");
}

TEST_F(TextTest, CodeIsWrittenBetweenTwoCommentLines) {
  std::size_t mark = Mark();
  ps_code("1 0 0 setrgbcolor");
  EXPECT_EQ(
      TextSince(mark),
      "%% ZIRE_ZO beginning of ps_code inclusion\n1 0 0 setrgbcolor\n%% ZIRE_ZO end of ps_code inclusion\n");
  mark = Mark();
  // Even empty code still gets both comment lines, with an empty line between them.
  ps_code("");
  EXPECT_EQ(TextSince(mark),
            "%% ZIRE_ZO beginning of ps_code inclusion\n\n%% ZIRE_ZO end of ps_code inclusion\n");
}

}  // namespace
}  // namespace zv::test
