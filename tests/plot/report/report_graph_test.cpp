/*
 * Tests the report graph routines in two groups. The numeric helpers (NdivVal, GetNoDigits,
 * SymbolRule, CheckADisp) are checked against tables. The drawing routines run under a document
 * fixture whose SetUp restores the global Graf() settings and a Courier font. After each call, the
 * PostScript written since a mark is parsed into texts and pen operations with their translation,
 * then compared with positions in cm worked out from the axis sizes and ranges. Each graph is set
 * up with SetAxSize, SetTics, SetAxRange and SetLabel before it is drawn. The last test renders a
 * full graph of mixed points in Ghostscript.
 */
#include "plot/report/report_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "project/database.h"
#include "project/shell_globals.h"
#include "plot/ps_document.h"
#include "plot/ps_format.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/ps_parse.h"
#include "tests/util/ghostscript.h"

namespace zv::plot::report {
namespace {

using zv::test::CountTexts;
using zv::test::HasPenOp;
using zv::test::PsReadBack;
using zv::test::ReadBackPostScript;

TEST(ReportGraphNumbers, NdivValGivesTheLeadingDigitAndGetNoDigitsTheLabelDigits) {
  struct Case {
    float value;
    int ndiv;
    int digits;
  };
  // The table shows that NdivVal returns the leading digit for values of 1 and above: 350 gives 3,
  // 9.99 gives 9 and 1000 gives 1. It returns 0 below 1 and for negative, NaN and infinite values.
  // GetNoDigits grows as values shrink: 0.5 gives 2, 0.05 gives 3 and 0.0012 gives 4.
  const Case cases[] = {{350.0f, 3, 0},   {9.99f, 9, 1},   {1.0f, 1, 2},   {10.0f, 1, 2}, {0.5f, 0, 2},
                        {0.05f, 0, 3},    {1000.0f, 1, 0}, {0.0f, 0, 2},   {-5.0f, 0, 2}, {NAN, 0, 2},
                        {INFINITY, 0, 0}, {25.0f, 2, 0},   {0.0012f, 0, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(NdivVal(c.value), c.ndiv) << c.value;
    EXPECT_EQ(GetNoDigits(c.value), c.digits) << c.value;
  }
}

TEST(ReportGraphNumbers, TheSymbolRuleTakesShapeFillAndGreyFromTheCurveIndex) {
  struct Case {
    int k, type, filled;
    float grey;
  };
  // The type follows k modulo 8: 9 gives 1, and 16 and 24 give 0. Indices below 8 are hollow in
  // grey 0.2. Index 9 is filled grey 0.6, 16 to 23 are filled white, and 24 is filled again in
  // grey 0.2.
  const Case cases[] = {{0, 0, 0, 0.2f},  {7, 7, 0, 0.2f},  {9, 1, 1, 0.6f},
                        {16, 0, 1, 1.0f}, {23, 7, 1, 1.0f}, {24, 0, 1, 0.2f}};
  for (const Case& c : cases) {
    const SymbolStyle s = SymbolRule(c.k);
    EXPECT_EQ(s.type, c.type) << c.k;
    EXPECT_EQ(s.filled, c.filled) << c.k;
    EXPECT_NEAR(s.grey, c.grey, 1e-6) << c.k;
  }
}

TEST(ReportGraphNumbers, CheckADispFollowsTheFirstPairRecordOfTheKey) {
  zv::project::CreateDataBase();
  const auto add = [](int key, int included) {
    auto p = std::make_unique<zv::project::PMeasInfo>();
    p->Key = key;
    p->Included = included;
    zv::lists::ListInsertItem(zv::project::DataBase->PMeasInfoList.get(), std::move(p),
                              zv::lists::kEndOfList);
  };
  // With an empty list, CheckADisp returns 0.
  EXPECT_EQ(CheckADisp(1), 0) << "empty list";
  // Key 1's first record is excluded and its second is included, so CheckADisp(1) is 0. Key 2
  // gives 1. Key 3, marked 2, gives 0, as do the absent key 4 and the freed key -999.
  add(-999, 1);
  add(1, 0);
  add(1, 1);
  add(2, 1);
  add(3, 2);
  const int expected[][2] = {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {-999, 0}, {0, 0}};
  for (auto [key, result] : expected) EXPECT_EQ(CheckADisp(key), result) << key;
  zv::project::MeasInfo_ListDispose();
}

class ReportGraph : public zv::test::PlotDocumentTest {
 protected:
  void SetUp() override {
    PlotDocumentTest::SetUp();
    Graf() = GrafSettings();
    ps_font("Courier", 0.15f);
  }
  // The text written since the mark is parsed into texts and pen operations.
  PsReadBack Read(std::size_t mark) { return ReadBackPostScript(zv::test::TextSince(mark)); }
  static std::string Text(const PsReadBack& r, std::size_t i) { return r.texts.at(i).text; }
};

TEST_F(ReportGraph, PutStringPlacesTheTextByItsAnchor) {
  struct Case {
    int anchor;
    float size;
    double x, y;  // expected cm
  };
  // "abcdef": w = 6 size / 37.5, c = size / 37.5.
  const Case cases[] = {{0, 12.0f, 5.0 - 0.96, 3.0},
                        {1, 12.0f, 5.0, 3.0 - 1.92 / 3.0},
                        {2, 10.0f, 5.0, 3.0 - 0.35 * 10.0 / 37.5},
                        {3, 10.0f, 5.0 - 0.8, 3.0 - 1.4 * 10.0 / 37.5}};
  for (const Case& c : cases) {
    const std::size_t mark = zv::test::Mark();
    putString(c.anchor, 5.0f, 3.0f, "abcdef", 0.0f, c.size);
    const PsReadBack r = Read(mark);
    ASSERT_EQ(r.texts.size(), 1u) << c.anchor;
    EXPECT_TRUE(HasPenOp(r, 1, 'M', 0.0, 0.0, c.x, c.y)) << c.anchor;
  }
  const std::size_t mark = zv::test::Mark();
  putString(4, 5.0f, 3.0f, "abcdef", 0.0f, 10.0f);
  EXPECT_TRUE(Read(mark).texts.empty()) << "any other anchor writes nothing";
}

TEST_F(ReportGraph, DispersionSymbolsFollowTheRuleOfTheirCurveIndex) {
  // Index 9 on linear axes: filled squares in grey 0.6; index 16: filled white circles.
  const std::vector<float> x = {1.0f, 2.0f};
  const std::vector<float> y = {1.0f, 2.0f};
  SetAxSize(10.0f, 10.0f, 0.0f, 0.0f);
  SetAxRange(0.0f, 10.0f, 0.0f, 10.0f);
  std::size_t mark = zv::test::Mark();
  PlotGraf_DispCurv_Lin(x, y, 2, 1, 1, 9, nullptr, 0.0f, 0.0f, 0, 0, 0, 0, 0);
  std::string text = zv::test::TextSince(mark);
  // Index 9 sets grey 0.6 and fills, as SymbolRule gives for it.
  EXPECT_NE(text.find("0.600000 setgray\nGSG\n0.25 setlinewidth\n"), std::string::npos);
  EXPECT_NE(text.find("gsave fill grestore"), std::string::npos);
  // The square's first corner: the point less half of 0.15 cm each way.
  EXPECT_TRUE(HasPenOp(Read(mark), 1, 'M', 0.0, 0.0, 1.0 - 0.075, 1.0 - 0.075));
  mark = zv::test::Mark();
  PlotGraf_DispCurv_Lin(x, y, 2, 1, 1, 16, nullptr, 0.0f, 0.0f, 0, 0, 0, 0, 0);
  text = zv::test::TextSince(mark);
  // Index 16 fills its circle white after the arc and uses no gsave fill.
  EXPECT_NE(text.find("arc 1.000000 setgray fill stroke"), std::string::npos);
  EXPECT_EQ(text.find("gsave fill grestore"), std::string::npos);
}

TEST_F(ReportGraph, ALogarithmicAxisFromTwoToThreeHundredLabelsTheDecadesInside) {
  // With x from 2 to 300, only the decades 10 and 100 lie inside, so 1 and 1000 get no label.
  const std::vector<float> x = {2.0f, 0.0f, -1.0f, 50.0f, 300.0f};
  const std::vector<float> y = {100.0f, 150.0f, 150.0f, 200.0f, 300.0f};
  SetAxSize(15.0f, 9.0f, 0.0f, 0.0f);
  SetTics(5, 3, 2, 2);
  SetAxRange(2.0f, 300.0f, 0.0f, 300.0f);
  SetLabel("Wavelength, m", "Phase Velocity, m/sec", "title");
  const std::size_t mark = zv::test::Mark();
  PlotGraf_DispCurv_Log(x, y, 5, 1, 1, 0, nullptr, 0.0f, 0.0f, 1, 1, 1, 0);
  const PsReadBack r = Read(mark);
  EXPECT_EQ(CountTexts(r, "10"), 1);
  EXPECT_EQ(CountTexts(r, "100"), 1);
  EXPECT_EQ(CountTexts(r, "1"), 0);
  EXPECT_EQ(CountTexts(r, "1000"), 0);
  // 15 cm over about 2.176 decades gives about 6.89 cm per decade, so at(10) is about 4.82 cm.
  const double scale = 15.0 / (std::log10(300.0) - std::log10(2.0));
  const auto at = [&](double t) { return (std::log10(t) - std::log10(2.0)) * scale; };
  for (double t : {2.0, 3.0, 9.0, 10.0, 20.0, 90.0, 100.0, 200.0, 300.0})
    EXPECT_TRUE(HasPenOp(r, 1, 'L', 0.0, 0.0, at(t), 0.15)) << "short tick at " << t;
  EXPECT_FALSE(HasPenOp(r, 1, 'L', 0.0, 0.0, at(400.0), 0.15));
  // Only the decades get full-height grid lines, reaching y 9.
  for (double t : {10.0, 100.0})
    EXPECT_TRUE(HasPenOp(r, 1, 'L', 0.0, 0.0, at(t), 9.0)) << "grid line at " << t;
  // Points at x 0 and below are left out: three circles.
  int circles = 0;
  const std::string text = zv::test::TextSince(mark);
  for (std::size_t p = text.find("0 360 arc"); p != std::string::npos; p = text.find("0 360 arc", p + 1))
    ++circles;
  EXPECT_EQ(circles, 3);
  // The point (50, 200) maps to y = 200 × 9 / 300 = 6.0 cm.
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 0.0, 0.0, at(50.0), 200.0 * 9.0 / 300.0));
}

TEST_F(ReportGraph, AProfileGraphPutsItsRangeStartAtTheTopAndRestoresItsRanges) {
  const std::vector<float> v = {100.0f, 100.0f, 200.0f, 200.0f};
  const std::vector<float> depth = {0.0f, 5.0f, 5.0f, 20.0f};
  SetAxSize(4.8f, 18.0f, 2.0f, 2.5f);
  SetTics(4, 2, 2, 2);
  SetAxRange(0.0f, 400.0f, 0.0f, 20.0f);
  SetLabel("S-Wave Vel., m/sec", "Depth, m", "");
  const std::size_t mark = zv::test::Mark();
  PlotGraf(v, depth, 4, 1, 1, 1, 1, 0, kProfileMode);
  const PsReadBack r = Read(mark);
  // Profile mode reverses the vertical axis, so depth 0 sits at 18 cm. Velocity 100 maps to 100 ×
  // 4.8 / 400 = 1.2 cm.
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 2.0, 2.5, 100.0 * 4.8 / 400.0, 18.0)) << "depth 0 at the top";
  EXPECT_TRUE(HasPenOp(r, 1, 'L', 2.0, 2.5, 200.0 * 4.8 / 400.0, 0.0)) << "depth 20 at the bottom";
  // After drawing, the y range is back to the 0 and 20 given before it.
  EXPECT_EQ(Graf().ymin, 0.0f);
  EXPECT_EQ(Graf().ymax, 20.0f);
  // The x tick labels stand along the top, inside the column: the first starts at its left
  // edge, the last ("400") ends at its right edge, the others are centred on their ticks. The
  // depth labels read 20 at the bottom.
  const double labelY = 18.4 - 1.4 * 6.0 / 37.5;
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 2.0, 2.5, 0.0, labelY));
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 2.0, 2.5, 1.2 - 1.5 * 6.0 / 37.5, labelY)) << "100";
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 2.0, 2.5, 4.8 - 3.0 * 6.0 / 37.5, labelY)) << "400";
  // Depth labels are padded to six characters; the third text from the end is 20.
  EXPECT_EQ(Text(r, r.texts.size() - 3), "    20");
  EXPECT_NEAR(r.finalTx, 0.0, 1e-9) << "origin restored";
  EXPECT_NEAR(r.finalTy, 0.0, 1e-9);
}

TEST_F(ReportGraph, DegenerateRangesSkipTheGraphAndLeaveTheOriginWhereItWas) {
  struct Case {
    const char* name;
    std::vector<float> x, y;
    int given;  // ranges given (1) or from the data (0)
    float range[4];
  };
  const Case cases[] = {
      {"no point", {}, {}, 0, {}},
      {"all x equal", {3.0f, 3.0f}, {1.0f, 2.0f}, 0, {}},
      {"all points not finite", {NAN, INFINITY}, {1.0f, 2.0f}, 0, {}},
      {"a range not finite", {1.0f, 2.0f}, {1.0f, 2.0f}, 1, {0.0f, INFINITY, 0.0f, 1.0f}},
      {"an empty given range", {1.0f, 2.0f}, {1.0f, 2.0f}, 1, {0.0f, 10.0f, 5.0f, 5.0f}},
  };
  SetAxSize(10.0f, 5.0f, 2.0f, 3.0f);
  for (const Case& c : cases) {
    // Kind 0 to 3 picks PlotGraf, the linear curve, the logarithmic curve and the mask box, so
    // each degenerate case reaches all four routines.
    for (int kind = 0; kind < 4; ++kind) {
      SetAxRange(c.range[0], c.range[1], c.range[2], c.range[3]);
      const std::size_t mark = zv::test::Mark();
      const int n = static_cast<int>(c.x.size());
      if (kind == 0) PlotGraf(c.x, c.y, n, c.given, c.given, 1, 1, 1, 0);
      if (kind == 1)
        PlotGraf_DispCurv_Lin(c.x, c.y, n, c.given, c.given, 0, "legend", 1.0f, 1.0f, 1, 1, 1, 0, 0);
      if (kind == 2)
        PlotGraf_DispCurv_Log(c.x, c.y, n, c.given, c.given, 0, "legend", 1.0f, 1.0f, 1, 1, 1, 0);
      if (kind == 3)
        PlotMaskingBox(c.x, c.y, n, std::vector<float>{1.0f}, std::vector<float>{2.0f}, std::vector<int>{1},
                       1, c.given, c.given);
      const PsReadBack r = Read(mark);
      EXPECT_TRUE(r.texts.empty()) << c.name << " kind " << kind;
      for (const zv::test::PsPenOp& op : r.ops) EXPECT_EQ(op.kind, 'M') << c.name << " kind " << kind;
      EXPECT_NEAR(r.finalTx, 0.0, 1e-9) << c.name << " kind " << kind;
      EXPECT_NEAR(r.finalTy, 0.0, 1e-9) << c.name << " kind " << kind;
    }
  }
  // A tick count below 1 becomes 1: two labels on each axis.
  SetTics(NdivVal(0.5f), 0, 2, 2);
  SetAxRange(0.0f, 1.0f, 0.0f, 1.0f);
  const std::size_t mark = zv::test::Mark();
  PlotGraf(std::vector<float>{0.0f, 1.0f}, std::vector<float>{0.0f, 1.0f}, 2, 1, 1, 1, 1, 0, 0);
  const PsReadBack r = Read(mark);
  EXPECT_EQ(CountTexts(r, "0") + CountTexts(r, "1"), 2);
  EXPECT_EQ(CountTexts(r, "     0") + CountTexts(r, "     1"), 2);
}

TEST_F(ReportGraph, ALogarithmicAxisWithoutAPositiveLowerLimitStartsADecadeBelowItsTop) {
  SetAxSize(15.0f, 9.0f, 0.0f, 0.0f);
  // With a lower limit of 0, the log axis starts at 100, the decade under 300. That gives 15 /
  // 0.477 ≈ 31.4 cm per decade, so 150 lands near 5.54 cm, and y 5 of 0 to 10 lands at 4.5 cm.
  SetAxRange(0.0f, 300.0f, 0.0f, 10.0f);
  const std::size_t mark = zv::test::Mark();
  PlotGraf_DispCurv_Log(std::vector<float>{150.0f}, std::vector<float>{5.0f}, 1, 1, 1, 0, nullptr, 0.0f, 0.0f,
                        1, 1, 0, 0);
  const PsReadBack r = Read(mark);
  EXPECT_EQ(Graf().xmin, 100.0f);
  EXPECT_EQ(CountTexts(r, "100"), 1);
  const double scale = 15.0 / (std::log10(300.0) - 2.0);
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 0.0, 0.0, (std::log10(150.0) - 2.0) * scale, 4.5));
}

TEST_F(ReportGraph, AMaskBoxEndingBeyondTheRangeIsCutThereWithItsLabelAtTheCut) {
  const std::vector<float> f = {0.0f, 100.0f};
  const std::vector<float> a = {0.0f, 0.0f};
  SetAxSize(15.0f, 4.0f, 2.0f, 1.5f);
  // The x range comes from the data, 0 to 100, so the mask from 60 to 150 starts at 60 × 15 / 100
  // = 9 cm and is cut at 15 cm.
  SetAxRange(0.0f, 0.0f, -180.0f, 180.0f);
  const std::size_t mark = zv::test::Mark();
  PlotMaskingBox(f, a, 2, std::vector<float>{60.0f}, std::vector<float>{150.0f}, std::vector<int>{3}, 1, 0,
                 1);
  const PsReadBack r = Read(mark);
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 2.0, 1.5, 9.0, 0.0));
  EXPECT_TRUE(HasPenOp(r, 1, 'L', 2.0, 1.5, 15.0, 0.0));
  EXPECT_TRUE(HasPenOp(r, 1, 'L', 2.0, 1.5, 15.0, 4.0));
  EXPECT_TRUE(HasPenOp(r, 1, 'L', 2.0, 1.5, 9.0, 4.0));
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(Text(r, 0), "3");
  // On the −180 to 180 axis 4 cm tall, the label's y of 365 × 4 / 360 cm is 5 degrees above the
  // top edge.
  EXPECT_TRUE(HasPenOp(r, 1, 'M', 2.0, 1.5, 15.0 - 0.15 * 1.0, 365.0 * 4.0 / 360.0))
      << "label at the cut edge";
}

TEST_F(ReportGraph, TextsKeepPercentSignsAndNeverReachTheLibraryAt200CharactersOrMore) {
  // The percent sign is kept as written, and a 300-character label is cut to 255.
  SetLabel("x", "y", "100% done");
  EXPECT_EQ(Graf().title, "100% done");
  SetLabel(std::string(300, 'x'), "", "");
  EXPECT_EQ(Graf().xLabel.size(), 255u);
  const std::string previous = zv::project::CurrentProjectPath;
  // A 401-character project path, a 250-character header and a 220-character string each reach the
  // document cut to kMaxTextLength.
  zv::project::CurrentProjectPath = "/" + std::string(400, 'p');
  const std::size_t mark = zv::test::Mark();
  PageFooter();
  PageHeader(std::string(250, 'h'));
  putString(0, 1.0f, 1.0f, std::string(220, 't'), 0.0f, 10.0f);
  zv::project::CurrentProjectPath = previous;
  const PsReadBack r = Read(mark);
  ASSERT_EQ(r.texts.size(), 3u);
  for (const auto& t : r.texts) EXPECT_EQ(t.text.size(), kMaxTextLength);
}

TEST_F(ReportGraph, AGraphWithEveryKindOfPointRendersCleanly) {
  const std::vector<float> x = {1.0f, NAN, 3.0f, -INFINITY, 5.0f, 0.0f};
  const std::vector<float> y = {2.0f, 1.0f, INFINITY, 4.0f, 1.0f, 3.0f};
  SetAxSize(15.0f, 9.0f, 2.0f, 2.5f);
  SetTics(5, 4, 2, 2);
  SetLabel("x (a)", "y \\ b", "title (c)");
  SetAxRange(0.0f, 0.0f, 0.0f, 0.0f);
  PlotGraf(x, y, 6, 0, 0, 1, 1, 1, 0);
  // Indices 0 to 24 cover every SymbolRule case, including 24. k % 4 varies the last argument.
  for (int k = 0; k < 25; ++k)
    PlotGraf_DispCurv_Log(x, y, 6, 0, 0, k, "legend", 1.0f, 7.8f - 0.3f * static_cast<float>(k), 1, 1, 1,
                          k % 4);
  PlotGraf_DispCurv_Lin(x, y, 6, 0, 0, 3, "legend", 1.0f, 1.0f, 1, 1, 1, 0, kProfileMode);
  PlotMaskingBox(x, y, 6, std::vector<float>{1.0f, NAN}, std::vector<float>{9.0f, 2.0f},
                 std::vector<int>{1, 2}, 2, 0, 0);
  const std::string text = Close();
  // Non-finite points must leave no nan or inf token, and the closed document must render cleanly.
  EXPECT_FALSE(zv::test::HasNonFiniteToken(text));
  EXPECT_TRUE(zv::test::RendersCleanly(zv::test::RenderPostScriptText(text)));
}

}  // namespace
}  // namespace zv::plot::report
