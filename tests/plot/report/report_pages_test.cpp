/*
 * Tests the PostScript print commands of the report: phase spectra, dispersion curves, inversion
 * results, and all three together. Each case drives a menu item, a callback or a batch line while
 * the fixture's popups expect the file dialog and the messages. The written document is checked
 * two ways. Ghostscript renders it to get a clean run and a page count, and it is also read back
 * into shown texts and pen operations placed by page and translation. The cases cover page and
 * footer counts, where graphs stand, degenerate and non-finite data, refusals, unwritable paths,
 * batch lines and length units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/batch.h"
#include "project/resource/exdthd.h"
#include "project/resource/mainmenu.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/records/inv_record.h"
#include "numerics/nice_numbers.h"
#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "plot/report/report_commands.h"
#include "plot/report/report_pages.h"
#include "tests/plot/ps_parse.h"
#include "tests/plot/report/report_fixture.h"
#include "tests/util/ghostscript.h"

namespace zv::test {
namespace {

using zv::res::MAINMENU_FILE_PRINTPS_ALLABOVE;
using zv::res::MAINMENU_FILE_PRINTPS_DISPCURV;
using zv::res::MAINMENU_FILE_PRINTPS_PHASE;
using zv::res::MAINMENU_FILE_PRINTPS_SVELPRF;

// Titles passed as the expected file dialog title for each print command; the report dialog is
// also used to cancel in the refusal table.
constexpr char kPhaseDialog[] = "Print the phase spectra to PS file";
constexpr char kDispDialog[] = "Print the dispersion curve to PS file";
constexpr char kInvDialog[] = "Results of the inv. analysis to PS file ...";
constexpr char kReportDialog[] = "Print the report to PS file";

// Returns the upper bound that CalcNiceMinMax rounds the range to, with the same third argument 0
// used for the linear axes below. The expected coordinates can then be derived from the data
// instead of being hard-coded.
double NiceMax(double lo, double hi) {
  double a = 0.0;
  double b = 0.0;
  zv::numerics::CalcNiceMinMax(lo, hi, 0, a, b);
  return b;
}

// Adds print and check helpers to the ReportProject fixture, which supplies dir, projectPath,
// keys, popups and the built project used throughout.
class ReportPages : public ReportProject {
 protected:
  // Writes through the menu item and returns the document's text.
  std::string Print(int item, const std::string& name, const char* dialog) {
    const std::string path = (dir / name).string();
    PrintFromMenu(item, path, dialog);
    return ReadFileBytes(path);
  }

  // Checks the footer: the project path once on every page (twice on `doublePage`), none on
  // `emptyPage`.
  void ExpectFooters(const PsReadBack& r, int pages, int doublePage, int emptyPage) {
    for (int page = 1; page <= pages; ++page) {
      // Example: in the full report with two phase pages, the footer doubles on page 5 (two phase
      // pages, two dispersion pages, then the first inversion page), and no footer appears on the
      // last page.
      const int expected = page == emptyPage ? 0 : page == doublePage ? 2 : 1;
      EXPECT_EQ(CountTexts(r, projectPath, page), expected) << "page " << page;
    }
  }

  // Builds the project anew for the next case of a table.
  void StartAgain() {
    // TearDown then SetUp discards every change a case made to the project and to globals such as
    // INV. Callers check HasFatalFailure afterwards because SetUp can fail.
    TearDown();
    SetUp();
  }

  static std::string RowHeader(int row) {
    // Reads rowRMS at call time and formats it with %g, so it must be called after any change to
    // the RMS values to match the document's text exactly.
    return zv::plot::FormatC("Iteration No. : %d ....... [RMS Error = %g]", row, zv::model::INV->rowRMS[row]);
  }
};

TEST_F(ReportPages, EachCommandWritesACleanDocumentWithItsPagesFootersAndTexts) {
  struct Case {
    int item;
    const char* dialog;
    int pages;
    int doubleFooterPage;  // the first inversion page
    int emptyPage;         // the inversion section's last page
  };
  // Page counts come from the fixture's helpers. The phase count is asserted below because later
  // checks read page 2 of the phase document.
  const int phase = PhasePages(5);
  const int inv = InversionPages(3);
  // For the inversion alone, page 1 carries the doubled footer and the last page none. In the full
  // report, both shift past the phase pages and the two dispersion pages.
  const Case cases[] = {
      {MAINMENU_FILE_PRINTPS_PHASE, kPhaseDialog, phase, 0, 0},
      {MAINMENU_FILE_PRINTPS_DISPCURV, kDispDialog, 2, 0, 0},
      {MAINMENU_FILE_PRINTPS_SVELPRF, kInvDialog, inv, 1, inv},
      {MAINMENU_FILE_PRINTPS_ALLABOVE, kReportDialog, phase + 2 + inv, phase + 3, phase + 2 + inv},
  };
  ASSERT_EQ(phase, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    // Each document is named by its menu item's number so the checks after the loop can reopen the
    // phase, dispersion and inversion files.
    const std::filesystem::path file = dir / (std::to_string(c.item) + ".ps");
    const std::string text = Print(c.item, file.filename().string(), c.dialog);
    ASSERT_FALSE(text.empty());
    // Ghostscript's page count and the read-back count are checked separately, so a document that
    // parses but does not render, or the reverse, still fails.
    const GhostscriptResult gs = RenderCountingPages(file);
    EXPECT_TRUE(RendersCleanly(gs));
    EXPECT_EQ(gs.pages, c.pages);
    EXPECT_FALSE(HasNonFiniteToken(text));
    const PsReadBack r = ReadBackPostScript(text);
    EXPECT_EQ(r.pages, c.pages);
    ExpectFooters(r, c.pages, c.doubleFooterPage, c.emptyPage);
    // A shown text of 200 characters or more would mean a string ran on; every label in these
    // documents is far shorter.
    for (const PsShownText& t : r.texts) EXPECT_LT(t.text.size(), 200u);
  }

  const PsReadBack phasePages =
      ReadBackPostScript(ReadFileBytes(dir / (std::to_string(MAINMENU_FILE_PRINTPS_PHASE) + ".ps")));
  // Two curves per graph, each writing the title and the six x tick labels 0 .. (n - 1) df.
  EXPECT_EQ(CountTexts(phasePages, "ProjID:m1 [Included in Disp. Curve]"), 2);
  EXPECT_EQ(CountTexts(phasePages, "ProjID:m1"), 2);
  EXPECT_EQ(CountTexts(phasePages, "ProjID:m2 [Included in Disp. Curve]"), 4);
  EXPECT_EQ(CountTexts(phasePages, "ProjID:m3 [Included in Disp. Curve]", 2), 2);
  // Labels are computed in float and printed with %g, the same way the expected strings are built.
  // Ten copies means five graphs of two curves each.
  for (int i = 0; i <= 5; ++i) {
    const float step = static_cast<float>((kLines - 1) * kDf) / 5.0f;
    EXPECT_EQ(
        CountTexts(phasePages, zv::plot::FormatC("%g", static_cast<double>(static_cast<float>(i) * step))),
        10)
        << i;
  }
  EXPECT_EQ(CountTexts(phasePages, "1"), 1) << "the jump count of the first mask";
  EXPECT_EQ(CountTexts(phasePages, "2"), 1);

  const PsReadBack disp =
      ReadBackPostScript(ReadFileBytes(dir / (std::to_string(MAINMENU_FILE_PRINTPS_DISPCURV) + ".ps")));
  // The third argument limits the count to one page; without it, CountTexts counts across the
  // whole document.
  EXPECT_EQ(CountTexts(disp, "Phase-Velocity Dispersion Curve in Wavelength Domain", 1), 4);
  EXPECT_EQ(CountTexts(disp, "Phase-Velocity Dispersion Curve in Frequency Domain", 1), 4);
  EXPECT_EQ(CountTexts(disp, "Array Representative Dispersion Curve", 2), 2);
  EXPECT_EQ(CountTexts(disp, "Global Representative Dispersion Curve", 2), 1);
  EXPECT_EQ(CountTexts(disp, "m1", 1), 1) << "legend of the included pair of m1 only";
  EXPECT_EQ(CountTexts(disp, "m2", 1), 2);
  EXPECT_EQ(CountTexts(disp, "m3", 1), 1);
  EXPECT_EQ(CountTexts(disp, "m1", 2) + CountTexts(disp, "m2", 2), 2) << "legends of the two array curves";
  EXPECT_EQ(CountTexts(disp, "Wavelength, m"), 4 + 8 + 3);

  const PsReadBack invPages =
      ReadBackPostScript(ReadFileBytes(dir / (std::to_string(MAINMENU_FILE_PRINTPS_SVELPRF) + ".ps")));
  // Row r's header stands on page 2r+1 and its Experimental and Theoretical legends on page 2r+2.
  // Rows 0 to 2 therefore fill pages 1 to 6.
  for (int row = 0; row <= 2; ++row) {
    EXPECT_EQ(CountTexts(invPages, RowHeader(row)), 1) << row;
    EXPECT_EQ(CountTexts(invPages, RowHeader(row), 2 * row + 1), 1) << row;
    EXPECT_EQ(CountTexts(invPages, "Experimental", 2 * row + 2), 1) << row;
    EXPECT_EQ(CountTexts(invPages, "Theoretical", 2 * row + 2), 1) << row;
  }
  // On page 1 each S- and P-wave velocity label appears three times, and depth and the other
  // column titles once.
  for (const char* unit :
       {"S-Wave Vel., m/sec", "P-Wave Vel., m/sec", "Depth, m", "Resol.", "Mass D.", "P.Ratio"})
    EXPECT_EQ(CountTexts(invPages, unit, 1), std::string(unit) == "Depth, m"                       ? 1
                                             : std::string(unit).find("Wave") != std::string::npos ? 3
                                                                                                   : 1)
        << unit;
}

TEST_F(ReportPages, GraphsStandWhereTheLayoutPutsThem) {
  using zv::model::INV;
  // Phase pages: the plotting areas at x 2 cm, y 18, 12.5, 7, 1.5 cm, the page origin (1, 2) cm.
  const PsReadBack phase = ReadBackPostScript(Print(MAINMENU_FILE_PRINTPS_PHASE, "phase.ps", kPhaseDialog));
  // Maps the frequency span (kLines - 1) * kDf onto the 15 cm plot width. The tick checks above
  // split that same span into five steps.
  const double xScale = 15.0 / ((kLines - 1) * kDf);
  // Maps -180 to 180 degrees onto the 4 cm plot height; for example, 0 degrees gives y 2.
  const auto phaseY = [](double degrees) { return (degrees + 180.0) * 4.0 / 360.0; };
  // The mask of pair 4 (third slot): 120 Hz to its cut edge at the 150 Hz span, -180 to 180.
  EXPECT_TRUE(HasPenOp(phase, 1, 'M', 3.0, 9.0, 120 * xScale, 0.0));
  for (auto [x, y] : {std::pair{150.0, 0.0}, {150.0, 4.0}, {120.0, 4.0}})
    EXPECT_TRUE(HasPenOp(phase, 1, 'L', 3.0, 9.0, x * xScale, y)) << x << " " << y;
  // The mask is clipped at the 150 Hz edge, so no line may reach 180 Hz.
  EXPECT_FALSE(HasPenOp(phase, 1, 'L', 3.0, 9.0, 180 * xScale, 4.0)) << "not beyond the span";
  EXPECT_TRUE(HasPenOp(phase, 1, 'L', 3.0, 20.0, 40 * xScale, 4.0)) << "the mask of pair 1";
  // The phase curve of the second slot (pair 2): its first and last points.
  EXPECT_TRUE(HasPenOp(phase, 1, 'M', 3.0, 14.5, 0.0, phaseY(static_cast<float>(PhaseA(1, 0)))));
  EXPECT_TRUE(HasPenOp(phase, 1, 'L', 3.0, 14.5, 15.0, phaseY(static_cast<float>(PhaseA(1, kLines - 1)))));
  // The fifth drawable pair is first on the second page.
  EXPECT_TRUE(HasPenOp(phase, 2, 'L', 3.0, 20.0, 15.0, phaseY(static_cast<float>(PhaseA(5, kLines - 1)))));

  // Inversion pages: the S-wave column at (2, 2.5) cm, 4.8 by 18 cm, depth growing downward.
  INV->UF_VS = 0.05;
  // The layout checks below assume three layers per row; with any other count the depth entries
  // checked would differ.
  const int layers = INV->nLayers;
  ASSERT_EQ(layers, 3);
  for (int j = 0; j < layers; ++j) INV->rowResolution[1][j] = 1.0;
  INV->rowVs[0][1] = 200.0;
  INV->rowVs[1][1] = 200.0;
  // Only layer 1 of row 1 has resolution below 1, so only that layer is expected to get bound
  // lines.
  INV->rowResolution[1][1] = 0.75;  // sigma 10, s 5: bounds at 190 and 210
  const PsReadBack inv = ReadBackPostScript(Print(MAINMENU_FILE_PRINTPS_SVELPRF, "inv.ps", kInvDialog));
  const double d = INV->rowDepth[0][layers];
  // The depth axis extends the deepest depth by half the last layer's thickness when that depth is
  // above 1, then rounds it. Example: depths 10 and 20 give 20 + 5 = 25 before NiceMax.
  const double depthMax = NiceMax(0.0, d > 1.0 ? d + 0.5 * (d - INV->rowDepth[0][layers - 1]) : d);
  // Depth 0 is drawn at the top of the 18 cm column and depthMax at its bottom, so y falls as
  // depth grows.
  const auto depthY = [&](double depth) { return 18.0 * (1.0 - depth / depthMax); };
  double lo = INV->rowVs[0][0];
  double hi = lo;
  for (int j = 0; j < layers; ++j) {
    lo = std::min(lo, INV->rowVs[0][j]);
    hi = std::max(hi, INV->rowVs[0][j]);
  }
  // Row 0's Vs range goes through float before NiceMax, as the expected axis maximum is derived
  // from float values.
  const double vsMax0 = NiceMax(static_cast<float>(lo), static_cast<float>(hi));
  for (int j = 0; j < layers; ++j) {
    const double x = INV->rowVs[0][j] * 4.8 / vsMax0;
    // Each layer draws a vertical step from its top depth to its bottom depth at its Vs. The first
    // point is a moveto and every later one a lineto.
    EXPECT_TRUE(HasPenOp(inv, 1, j == 0 ? 'M' : 'L', 3.0, 4.5, x, depthY(INV->rowDepth[0][j]))) << j;
    EXPECT_TRUE(HasPenOp(inv, 1, 'L', 3.0, 4.5, x, depthY(INV->rowDepth[0][j + 1]))) << j;
  }
  // Row 1's range starts from the bounds 190 and 210, so the bound lines also widen its velocity
  // axis.
  lo = 190.0;
  hi = 210.0;
  for (int j = 0; j < layers; ++j) {
    lo = std::min(lo, INV->rowVs[1][j]);
    hi = std::max(hi, INV->rowVs[1][j]);
  }
  const double vsMax1 = NiceMax(static_cast<float>(lo), static_cast<float>(hi));
  // Row 1's profile stands on page 3 (2r + 1). Depth entries 1 and 2 are the top and bottom of
  // layer 1, where the bounds are drawn.
  for (double bound : {190.0, 210.0})
    for (int edge : {1, 2})
      EXPECT_TRUE(HasPenOp(inv, 3, 'L', 3.0, 4.5, bound * 4.8 / vsMax1, depthY(INV->rowDepth[1][edge])))
          << bound << " at depth entry " << edge;

  // Dispersion pages: a symbol on the logarithmic wavelength axis and the legend rows.
  const auto velocity = [](double f) { return static_cast<float>(SiteVelocity(f)); };
  // Wavelength is velocity over frequency, kept in float like the other expected values.
  const auto wavelength = [&](double f) { return static_cast<float>(SiteVelocity(f) / f); };
  double wMin = 0.0;
  double wMax = 0.0;
  // The wavelength range runs from 50 Hz, the shortest wavelength, to 5 Hz, the longest. It is
  // rounded with argument 1, unlike the linear axes.
  zv::numerics::CalcNiceMinMax(wavelength(50.0), wavelength(5.0), 1, wMin, wMax);
  const double vMax = NiceMax(velocity(5.0), velocity(50.0));
  // Maps log10 of a wavelength onto the 15 cm width, measured from the rounded minimum.
  const auto logX = [&](double w) {
    return (std::log10(w) - std::log10(static_cast<float>(wMin))) * 15.0 /
           (std::log10(static_cast<float>(wMax)) - std::log10(static_cast<float>(wMin)));
  };
  const PsReadBack disp = ReadBackPostScript(Print(MAINMENU_FILE_PRINTPS_DISPCURV, "disp.ps", kDispDialog));
  // Translation (3, 16) is the origin (1, 2) plus the upper area (2, 14). Velocity maps onto a 9
  // cm height.
  EXPECT_TRUE(HasPenOp(disp, 1, 'M', 3.0, 16.0, logX(wavelength(5.0)), velocity(5.0) * 9.0 / vMax));
  // Velocity peaks at the shortest wavelength: 0.5 ln(wmax / wmin) is not above ln(peak): x 1.0.
  ASSERT_LE(0.5 * std::log(wavelength(5.0) / wavelength(50.0)), std::log(wavelength(50.0)));
  // Legend rows stand 0.3 cm apart at y 8.1, 7.8 and 7.5. The square and triangle symbols start
  // offset from their row's point.
  EXPECT_TRUE(HasPenOp(disp, 1, 'M', 3.0, 16.0, 1.0, 8.1)) << "circle of index 0";
  EXPECT_TRUE(HasPenOp(disp, 1, 'M', 3.0, 16.0, 1.0 - 0.075, 7.8 - 0.075)) << "square of index 1";
  EXPECT_TRUE(HasPenOp(disp, 1, 'M', 3.0, 16.0, 1.0 - 0.075, 7.5 - 0.05)) << "triangle of index 2";

  // A peak at wavelength 1.5 on a range from 1: the legend moves to x 12.0.
  zv::project::PMeasInfo& first = Pair(1);
  // Each point is added to all three vectors, with frequency derived as velocity over wavelength,
  // so the pair stays consistent.
  for (auto [w, v] : {std::pair{1.0, 100.0}, {1.5, 1000.0}}) {
    first.DispWavelength.push_back(w);
    first.DispVel.push_back(v);
    first.DispFreq.push_back(v / w);
  }
  // The point count must grow with the vectors, or the added points are not read.
  first.NumDispPoints += 2;
  const PsReadBack moved = ReadBackPostScript(Print(MAINMENU_FILE_PRINTPS_DISPCURV, "disp2.ps", kDispDialog));
  EXPECT_TRUE(HasPenOp(moved, 1, 'M', 3.0, 16.0, 12.0, 8.1));
  EXPECT_FALSE(HasPenOp(moved, 1, 'M', 3.0, 16.0, 1.0, 8.1));
}

TEST_F(ReportPages, TheFrequencyGraphStartsAtTheLowestFrequencyOfAllPairsDrawn) {
  // Left of the lower graph's frame stand only the velocity axis's ticks and labels; a later
  // pair reaching lower than the first must not add a point there.
  const auto leftmost = [](const PsReadBack& r) {
    // Starting at 0 means only pen points left of the lower graph's frame can lower the result.
    double x = 0.0;
    for (const PsPenOp& op : r.ops)
      if (op.page == 1 && std::fabs(op.tx - Pt(3.0)) <= 0.1 && std::fabs(op.ty - Pt(4.5)) <= 0.1)
        x = std::min(x, op.x);
    return x;
  };
  const double before =
      leftmost(ReadBackPostScript(Print(MAINMENU_FILE_PRINTPS_DISPCURV, "before.ps", kDispDialog)));
  zv::project::PMeasInfo& later = Pair(5);
  // A single point at 2 Hz, added to the last pair, reaches lower than the other pairs' data.
  later.DispWavelength.push_back(SiteVelocity(2.0) / 2.0);
  later.DispVel.push_back(SiteVelocity(2.0));
  later.DispFreq.push_back(2.0);
  later.NumDispPoints += 1;
  const double after =
      leftmost(ReadBackPostScript(Print(MAINMENU_FILE_PRINTPS_DISPCURV, "low.ps", kDispDialog)));
  EXPECT_NEAR(after, before, 0.1) << "a point left of the frequency graph's frame";
}

TEST_F(ReportPages, DegenerateDataRenderCleanlyWithTheirPageCounts) {
  using zv::model::INV;
  struct Case {
    const char* name;
    std::function<void(ReportPages&)> change;
    int phasePairs;
  };
  // Calls f for rows 0 to 2 and each layer of the current nLayers.
  const auto allRows = [](const std::function<void(int, int)>& f) {
    for (int r = 0; r <= 2; ++r)
      for (int j = 0; j < INV->nLayers; ++j) f(r, j);
  };
  const Case cases[] = {
      {"one-layer rows", [](ReportPages&) { INV->nLayers = 1; }, 5},
      {"more iterations asked for than completed: rows 0 to 2 only", [](ReportPages&) { INV->runCount = 5; },
       5},
      {"uniform Vs with full resolution",
       [&](ReportPages&) {
         allRows([](int r, int j) {
           INV->rowVs[r][j] = 200.0;
           INV->rowResolution[r][j] = 1.0;
         });
       },
       5},
      {"a single contributing point",
       [](ReportPages& t) {
         // Only pair 1 keeps a point, and only one.
         for (int p = 1; p <= 6; ++p) t.Pair(p).NumDispPoints = p == 1 ? 1 : 0;
       },
       5},
      {"no included pair",
       [](ReportPages& t) {
         for (int p = 1; p <= 6; ++p) t.Pair(p).Included = 0;
       },
       5},
      {"all-zero theoretical curves",
       [](ReportPages&) {
         // Covers the full column range of rowVel, from clo to chi, for the three rows.
         for (int r = 0; r <= 2; ++r)
           for (long e = INV->rowVel.clo(); e <= INV->rowVel.chi(); ++e) INV->rowVel[r][e] = 0.0;
       },
       5},
      {"non-finite values",
       [](ReportPages& t) {
         INV->rowVs[1][0] = std::nan("");
         INV->rowRMS[1] = INFINITY;
         INV->rowDepth[2][1] = -INFINITY;
         INV->rowVel[2][0] = std::nan("");
         t.Pair(1).PhaseWrapped[3] = std::nan("");
         t.Pair(4).DispVel[0] = INFINITY;
       },
       5},
      {"Poisson's ratio 0.5", [&](ReportPages&) { allRows([](int r, int j) { INV->rowNu[r][j] = 0.5; }); },
       5},
      {"end frequency beyond the line count",
       [](ReportPages& t) {
         // The change goes through r.hw, a pointer into the key's record, so the stored
         // measurement changes.
         zv::project::KeyRecords r;
         std::string p, m;
         zv::project::GetInfoFromKey(t.keys[0], p, m, r);
         r.hw->freqEnd = 5000.0;
       },
       5},
      {"a frequency step of 0",
       [](ReportPages& t) {
         zv::project::KeyRecords r;
         std::string p, m;
         zv::project::GetInfoFromKey(t.keys[2], p, m, r);
         // With this step the expected phase count drops to four pairs: that measurement's pair no
         // longer adds a phase graph.
         r.hw->deltaF = 0.0;
       },
       4},
      {"wavelengths from 0 on the logarithmic axes",
       [](ReportPages& t) {
         t.Pair(1).DispWavelength[0] = 0.0;
         zv::lists::ListGetItem(t.Db().GDispList.get(), 1)->WaveL[1] = 0.0;
       },
       5},
  };
  // Each case starts from the project as built.
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case uses the project exactly as SetUp built it; each later case rebuilds it
    // first.
    if (index++ > 0) StartAgain();
    ASSERT_FALSE(HasFatalFailure());
    c.change(*this);
    // index was already incremented, so the names run case1.ps, case2.ps and so on.
    const std::string name = "case" + std::to_string(index) + ".ps";
    const std::string text = Print(MAINMENU_FILE_PRINTPS_ALLABOVE, name, kReportDialog);
    EXPECT_FALSE(HasNonFiniteToken(text));
    const GhostscriptResult gs = RenderCountingPages(dir / name);
    EXPECT_TRUE(RendersCleanly(gs));
    // Whatever the data, the page count stays two dispersion pages and three inversion rows; only
    // the phase pairs vary.
    EXPECT_EQ(gs.pages, PhasePages(c.phasePairs) + 2 + InversionPages(3));
  }
}

TEST_F(ReportPages, RefusalsShowTheirMessageAndWriteNothing) {
  const std::filesystem::path file = dir / "old.ps";
  const std::string old = "%!PS\n% an earlier document\n";
  struct Case {
    const char* name;
    std::function<void()> change;
    int item;
    const char* message;  // null: the dialog is shown and cancelled
  };
  const Case cases[] = {
      {"no measurement", [] { zv::project::EmptyDataBase(); }, MAINMENU_FILE_PRINTPS_PHASE,
       zv::plot::report::kNoPhaseSpectraText},
      {"no measurement (report)", [] { zv::project::EmptyDataBase(); }, MAINMENU_FILE_PRINTPS_ALLABOVE,
       zv::plot::report::kNoPhaseSpectraText},
      {"no pair record", [] { zv::project::FreePMeasInfoList(); }, MAINMENU_FILE_PRINTPS_DISPCURV,
       zv::plot::report::kNoDispCurvesText},
      {"runCount 0", [] { zv::model::INV->runCount = 0; }, MAINMENU_FILE_PRINTPS_SVELPRF,
       zv::plot::report::kNoInversionText},
      {"dialog cancelled", [] {}, MAINMENU_FILE_PRINTPS_ALLABOVE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The earlier document is rewritten for every case, so any case that writes to the file is
    // caught by the comparison.
    WriteFileBytes(file, old);
    c.change();
    if (c.message != nullptr) {
      popups.ExpectMessage(c.message);
      MenuItem(c.item);
    } else {
      // An empty path stands for cancelling the dialog, as the Case's message field describes.
      PrintFromMenu(c.item, "", kReportDialog);
    }
    EXPECT_EQ(ReadFileBytes(file), old);
    int documents = 0;
    // Files with a .ps extension, or named starting with .zvps, are counted. Exactly one means
    // neither a new document nor a leftover temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".ps" || entry.path().filename().string().rfind(".zvps", 0) == 0)
        ++documents;
    EXPECT_EQ(documents, 1) << "old.ps and nothing new";
    // The project is rebuilt after every case, including the last, because each change emptied
    // part of it.
    StartAgain();
    ASSERT_FALSE(HasFatalFailure());
  }
}

// A print in which no section drew anything says so in the sections' messages and leaves no
// file: the inversion's results after File > New, the phase spectra of measurements without
// pair records, and the whole report without pair records and with no inversion rows, or with
// an inversion that has no observed curve to compare with (a section that used to end without
// its message), the last also as a batch line.
TEST_F(ReportPages, APrintInWhichNothingWasDrawnSaysSoAndLeavesNoFile) {
  using zv::plot::report::kNoDispCurvesText;
  using zv::plot::report::kNoInversionText;
  using zv::plot::report::kNoPhaseSpectraText;
  struct Case {
    const char* name;
    std::function<void()> change;
    int item;
    const char* dialog;
    std::vector<const char*> messages;
  };
  const Case cases[] = {
      {"the inversion's results after File > New",
       [this] {
         popups.ExpectConfirm(1, "All the measurements will be removed");
         MenuItem(zv::res::MAINMENU_FILE_NEW);
       },
       MAINMENU_FILE_PRINTPS_SVELPRF,
       kInvDialog,
       {kNoInversionText}},
      {"phase spectra without pair records",
       [] { zv::project::FreePMeasInfoList(); },
       MAINMENU_FILE_PRINTPS_PHASE,
       kPhaseDialog,
       {kNoPhaseSpectraText}},
      {"report without pair records or inversion rows",
       [] {
         zv::project::FreePMeasInfoList();
         zv::model::InitializeInvAnal();
         zv::model::LastInvIteration = 0;
       },
       MAINMENU_FILE_PRINTPS_ALLABOVE,
       kReportDialog,
       {kNoPhaseSpectraText, kNoDispCurvesText, kNoInversionText}},
      {"report whose inversion has no observed curve",
       [] {
         zv::project::FreePMeasInfoList();
         zv::lists::ListGetItem(Db().GDispList.get(), 1)->NumPoints = 0;
       },
       MAINMENU_FILE_PRINTPS_ALLABOVE,
       kReportDialog,
       {kNoPhaseSpectraText, kNoDispCurvesText, kNoInversionText}},
  };
  const std::filesystem::path file = dir / "nothing.ps";
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (index++ > 0) StartAgain();
    ASSERT_FALSE(HasFatalFailure());
    c.change();
    // The dialog is accepted with a path, so the refusal happens only after a file was chosen. The
    // messages are then expected in section order.
    popups.ExpectFileSelect(zv::ui::kNewFileSelected, file.string(), c.dialog);
    for (const char* message : c.messages) popups.ExpectMessage(message);
    MenuItem(c.item);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // The last case's project is still in place, so the batch line meets the same empty sections and
  // shows the same three messages.
  for (const char* message : cases[3].messages) popups.ExpectMessage(message);
  const zv::project::CommandResult result =
      zv::app::RunBatchCommand({zv::project::kBatchReport, {file.string()}, 1});
  EXPECT_EQ(result.status, zv::project::CommandStatus::Failed);
  EXPECT_EQ(result.text, zv::plot::report::kNothingToPlotText);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ReportPages, TheSecondPhaseEntryPointWritesWhatThePhaseMenuItemWrites) {
  const std::string viaMenu = Print(MAINMENU_FILE_PRINTPS_PHASE, "phase.ps", kPhaseDialog);
  ASSERT_FALSE(viaMenu.empty());
  std::filesystem::remove(dir / "phase.ps");
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (dir / "phase.ps").string(), kPhaseDialog);
  // The callback is called with zero and null arguments; it must still open the same dialog and
  // write a byte-identical document.
  zv::plot::report::PlotPsPhaseCallback2(0, 0, nullptr, 0);
  EXPECT_EQ(ReadFileBytes(dir / "phase.ps"), viaMenu);

  std::filesystem::remove(dir / "phase.ps");
  zv::project::EmptyDataBase();
  // With the database emptied, the refusal comes before any dialog, so no file select is expected.
  popups.ExpectMessage(zv::plot::report::kNoPhaseSpectraText);
  zv::plot::report::PlotPsPhaseCallback2(0, 0, nullptr, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "phase.ps")) << "refused: no dialog, no file";
}

TEST_F(ReportPages, AnUnwritablePathGivesItsMessageAndLeavesTheOldFile) {
  // A path under a regular file cannot be created.
  const std::filesystem::path blocker = dir / "blocker";
  WriteFileBytes(blocker, "old");
  const std::string path = (blocker / "report.ps").string();
  // Without a window the document's own message says it (the window's popup is tested with the
  // front end); a popup would repeat it on stderr.
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, kReportDialog);
  testing::internal::CaptureStderr();
  MenuItem(MAINMENU_FILE_PRINTPS_ALLABOVE);
  const std::string errors = testing::internal::GetCapturedStderr();
  // rfind with position 0 matching at 0 means the captured stderr begins with that message.
  EXPECT_EQ(errors.rfind("ZIRE_ZO error: Impossible to open the PostScript file " + path + " \n", 0), 0u)
      << errors;
  EXPECT_EQ(ReadFileBytes(blocker), "old");
  // After the failed open, no PostScript document may stay open, or the next print would write
  // into it.
  EXPECT_FALSE(zv::plot::PsIsOpen());

  // The batch command fails its line on such a path and writes the report on a good one.
  zv::project::BatchCall call{zv::project::kBatchReport, {path}, 1};
  EXPECT_EQ(zv::app::RunBatchCommand(call).status, zv::project::CommandStatus::Failed);
  // A relative name, checked afterwards under dir.
  call.args = {"batch.ps"};
  const zv::project::CommandResult written = zv::app::RunBatchCommand(call);
  EXPECT_EQ(written.status, zv::project::CommandStatus::Succeeded) << written.text;
  const GhostscriptResult gs = RenderCountingPages(dir / "batch.ps");
  EXPECT_TRUE(RendersCleanly(gs));
  EXPECT_EQ(gs.pages, PhasePages(5) + 2 + InversionPages(3));
}

TEST_F(ReportPages, ACandidateSearchKeepsTheInversionPagesAndAForwardRunStartsAHistoryOfOneRow) {
  // The candidates go to SMP: the inversion's rows 0..2 stay the report's.
  MenuItem(zv::res::MAINMENU_INVERSION_DETERMINSMP);
  // A positive RMS in SMP shows the search ran, so the unchanged inversion pages are a real
  // result.
  ASSERT_GT(zv::model::SMP->rowRMS[1], 0.0) << "the candidates were evaluated";
  std::string text = Print(MAINMENU_FILE_PRINTPS_SVELPRF, "candidates.ps", kInvDialog);
  GhostscriptResult gs = RenderCountingPages(dir / "candidates.ps");
  EXPECT_TRUE(RendersCleanly(gs));
  EXPECT_EQ(gs.pages, InversionPages(3));
  EXPECT_EQ(CountTexts(ReadBackPostScript(text), RowHeader(2)), 1);

  // A forward run writes row 0 of INV, which no longer starts the inversion's iterations: the
  // report holds that one row, also after a further candidate search.
  const int exdthd = zv::project::PanelHandle(zv::project::kSlotEXDTHD);
  popups.ExpectConfirm(1, "The inversion's 3 rows (INV 0–2) will be dropped. Proceed?");
  // The forward model runs through the panel's control callback with a commit event, after the
  // confirmation expected above.
  ASSERT_EQ(zv::ui::CallCtrlCallback(exdthd, zv::res::EXDTHD_RUN_FMODEL, zv::ui::kEventCommit), 0);
  MenuItem(zv::res::MAINMENU_INVERSION_DETERMINSMP);
  text = Print(MAINMENU_FILE_PRINTPS_SVELPRF, "forward.ps", kInvDialog);
  gs = RenderCountingPages(dir / "forward.ps");
  EXPECT_TRUE(RendersCleanly(gs));
  // Only the row written by the forward run remains, even after a further candidate search.
  EXPECT_EQ(gs.pages, InversionPages(1));
  const PsReadBack r = ReadBackPostScript(text);
  EXPECT_EQ(CountTexts(r, RowHeader(0)), 1);
  EXPECT_EQ(CountTexts(r, RowHeader(1)), 0) << "the inversion's iteration 1 is gone";
}

TEST_F(ReportPages, MeasurementsWithoutPairRecordsShowBothMessagesAndStillRender) {
  zv::project::FreePMeasInfoList();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (dir / "r.ps").string(), kReportDialog);
  popups.ExpectMessage(zv::plot::report::kNoPhaseSpectraText);
  popups.ExpectMessage(zv::plot::report::kNoDispCurvesText);
  MenuItem(MAINMENU_FILE_PRINTPS_ALLABOVE);
  const GhostscriptResult gs = RenderCountingPages(dir / "r.ps");
  EXPECT_TRUE(RendersCleanly(gs));
  // Without pair records, the phase and dispersion sections each still take one page with their
  // message.
  EXPECT_EQ(gs.pages, 1 + 1 + InversionPages(3));
}

TEST_F(ReportPages, UnitTextsFollowTheLengthUnitOfTheMeasurements) {
  struct Case {
    double factor;
    const char* wavelength;
    const char* velocity;
    const char* sWave;
    const char* pWave;
    const char* depth;
  };
  const Case cases[] = {
      {1.0, "Wavelength, m", "Phase Velocity, m/sec", "S-Wave Vel., m/sec", "P-Wave Vel., m/sec", "Depth, m"},
      {0.3048, "Wavelength, ft", "Phase Velocity, ft/sec", "S-Wave Vel., ft/sec", "P-Wave Vel., ft/sec",
       "Depth, ft"},
      {0.01, "Wavelength, cm", "Phase Velocity, cm/sec", "S-Wave Vel., cm/sec", "P-Wave Vel., cm/sec",
       "Depth, cm"},
      {0.0254, "Wavelength, in", "Phase Velocity, in/sec", "S-Wave Vel, in/sec", "P-Wave Vel., in/sec",
       "Depth, in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    // Every measurement gets the same factor, so each section's labels must show that unit.
    for (int position = 1; position <= zv::lists::ListNumItems(Db().MeasList.get()); ++position)
      zv::lists::ListGetItem(Db().MeasList.get(), position)->unitFactor = c.factor;
    // WriteReport is called directly, without a dialog; 0 is expected on success.
    ASSERT_EQ(zv::plot::report::WriteReport((dir / "units.ps").string()), 0);
    const PsReadBack r = ReadBackPostScript(ReadFileBytes(dir / "units.ps"));
    for (const char* text : {c.wavelength, c.velocity, c.sWave, c.pWave, c.depth})
      EXPECT_GT(CountTexts(r, text), 0) << text;
  }
  // Without a measurement of key 1 (the start-up one) the inversion pages take the current
  // length unit.
  ASSERT_EQ(keys[0], 2);
  zv::project::RemoveMeasurement(1);
  zv::project::LengthUnitFactor = 0.3048;
  ASSERT_EQ(zv::plot::report::WriteReport((dir / "units.ps").string()), 0);
  const PsReadBack r = ReadBackPostScript(ReadFileBytes(dir / "units.ps"));
  // The global factor is restored before the check so later tests see the default.
  zv::project::LengthUnitFactor = 1.0;
  // Page PhasePages(5) + 2 + 1 is the first inversion page, where the S-wave label appears three
  // times.
  EXPECT_EQ(CountTexts(r, "S-Wave Vel., ft/sec", PhasePages(5) + 2 + 1), 3);
}

}  // namespace
}  // namespace zv::test
