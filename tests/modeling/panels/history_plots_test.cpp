// The history plots on the PROFILE graph of EXDTHD, read back from the runtime's graph model.

#include "modeling/panels/history_plots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "project/resource/exdthd.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/records/inv_record.h"
#include "platform/ui/graph.h"
#include "platform/ui/model.h"
#include "tests/modeling/panels/forward_run_fixture.h"

namespace zv::model {
namespace {

namespace ui = zv::ui;
using zv::res::EXDTHD_PROFILE;

// Each test starts from fresh INV and SMP records capped at 6 layers, 12 rows, 2 points and 2
// array-data entries, so Row calls must stay within rows 0..11 and six layers.
class HistoryPlots : public ForwardRunTest {
 protected:
  void SetUp() override {
    ForwardRunTest::SetUp();
    // Runs after the base SetUp, so these defaults replace whatever INV and SMP held; INV gets the
    // non-SMP defaults and SMP the SMP ones.
    Fresh(*INV, false);
    Fresh(*SMP, true);
  }
  static void Fresh(InvAnalRecord& r, bool smp) {
    // The caps are set after the defaults and before AllocateInvAnalArrays, so the allocation is
    // made with them.
    r = MakeDefaultInvAnalRecord(smp);
    r.capLayers = 6;
    r.capRows = 12;
    r.capPoints = 2;
    r.capArrayData = 2;
    AllocateInvAnalArrays(r);
  }
  // Row `row` of `r`: layers of the given thicknesses and velocities, tops summed, drawing end.
  static void Row(InvAnalRecord& r, int row, const std::vector<double>& h, const std::vector<double>& vs,
                  double end) {
    // nLayers belongs to the record, not the row, so the last Row call sets the layer count that
    // every drawn row is read with.
    r.nLayers = static_cast<int>(h.size());
    double top = 0.0;
    for (std::size_t i = 0; i < h.size(); ++i) {
      r.rowH[row][static_cast<long>(i)] = h[i];
      r.rowVs[row][static_cast<long>(i)] = vs[i];
      // Each depth is the top of its layer: for thicknesses {3, 10} the tops are 0 and 3, and the
      // bottom thickness enters no depth.
      r.rowDepth[row][static_cast<long>(i)] = top;
      top += h[i];
    }
    // The slot after the last top holds the drawing end rather than a summed bottom; passing 0
    // here leaves the end for DrawProfile to choose.
    r.rowDepth[row][r.nLayers] = end;
  }
  const ui::GraphModel& Graph() const { return ui::InspectCtrl(exdthd, EXDTHD_PROFILE)->graph; }
  const ui::AxisModel& Y() const { return Graph().yAxis; }
  const ui::AxisModel& X() const { return Graph().xAxis; }
};

TEST_F(HistoryPlots, TheStartingModelIsAStaircaseOnNiceAxes) {
  Row(*INV, 0, {3.0, 10.0}, {150.0, 300.0}, 6.0);
  DrawProfile(0);
  ASSERT_EQ(Graph().plots.size(), 1u);  // no band for row 0
  // Each layer gives two points at its velocity, its top and the next top or the end, so two
  // layers give four points with the step at depth 3.
  EXPECT_EQ(Graph().plots[0].y, (std::vector<double>{0.0, 3.0, 3.0, 6.0}));
  EXPECT_EQ(Graph().plots[0].x, (std::vector<double>{150.0, 150.0, 300.0, 300.0}));
  EXPECT_EQ(Graph().plots[0].color, 0x000000);
  EXPECT_EQ(Y().scaling, ui::ScaleMode::Manual);
  EXPECT_EQ(Y().min, 0.0);
  EXPECT_EQ(Y().max, 7.0);    // nice limit above 1.1 x 6
  EXPECT_EQ(X().max, 400.0);  // nice limit above 1.2 x 300
  EXPECT_EQ(X().name, "Shear Wave Velocity (m/s)");
  EXPECT_EQ(Y().name, "Depth (m)");
  EXPECT_TRUE(Graph().refreshEnabled);
}

TEST_F(HistoryPlots, AZeroDrawingEndBecomesTheLastTopPlusHalfTheLayerAboveAndIsKept) {
  Row(*INV, 0, {3.0, 10.0, 5.0}, {150.0, 300.0, 400.0}, 0.0);
  DrawProfile(0);
  // Tops are 0, 3 and 13; the layer above the last top is 10 thick, so 5 is added to give 18, and
  // the record keeps that end after drawing.
  EXPECT_DOUBLE_EQ(INV->rowDepth[0][3], 13.0 + 5.0);
  ASSERT_EQ(Graph().plots.size(), 1u);
  EXPECT_DOUBLE_EQ(Graph().plots[0].y.back(), 18.0);
}

TEST_F(HistoryPlots, AnIterationCarriesItsTwoSigmaBandAsDottedRedLines) {
  struct Case {
    double ufVs;
    double sigma;
  };
  // sigma = s sqrt(1 - 0.75) with s = 0.05 x the previous row's 200 m/s, or UF_VS itself above 1.
  for (const Case c : {Case{0.05, 0.05 * 200.0 * 0.5}, Case{20.0, 10.0}}) {
    SCOPED_TRACE(c.ufVs);
    Row(*INV, 1, {3.0, 10.0}, {200.0, 300.0}, 20.0);
    Row(*INV, 2, {3.0, 10.0}, {180.0, 320.0}, 20.0);
    // Resolution 0.75 leaves a spread factor of sqrt(0.25) = 0.5 on layer 0; resolution 1 leaves
    // none on layer 1.
    INV->rowResolution[2][0] = 0.75;
    INV->rowResolution[2][1] = 1.0;
    INV->UF_VS = c.ufVs;
    DrawProfile(2);
    // The staircase comes first, then the lower band, then the upper band.
    ASSERT_EQ(Graph().plots.size(), 3u);
    for (int band : {1, 2}) {
      EXPECT_EQ(Graph().plots[static_cast<std::size_t>(band)].color, 0xFF0000);
      EXPECT_EQ(Graph().plots[static_cast<std::size_t>(band)].lineStyle, ui::LineStyle::Dot);
    }
    // With UF_VS 0.05 the spread is 0.05 x 200 x 0.5 = 5, so the bands start at 170 and 190; with
    // UF_VS 20 it is 10, giving 160 and 200.
    EXPECT_DOUBLE_EQ(Graph().plots[1].x[0], 180.0 - 2.0 * c.sigma);
    EXPECT_DOUBLE_EQ(Graph().plots[2].x[0], 180.0 + 2.0 * c.sigma);
    EXPECT_DOUBLE_EQ(Graph().plots[2].x[3], 320.0);  // resolution 1: no spread
  }
}

TEST_F(HistoryPlots, ARowWithoutVelocitiesOrLayersDrawsNothingAndKeepsTheAxes) {
  Row(*INV, 0, {3.0, 10.0}, {150.0, 300.0}, 6.0);
  DrawProfile(0);
  Row(*INV, 1, {3.0, 10.0}, {0.0, 0.0}, 6.0);
  INV->UF_VS = 0.0;
  // Zero velocities with a zero UF_VS leave nothing to draw; the graph is emptied but the axes and
  // refresh keep what the previous draw set.
  DrawProfile(1);
  EXPECT_TRUE(Graph().plots.empty());
  EXPECT_EQ(X().max, 400.0);
  EXPECT_EQ(Y().max, 7.0);
  EXPECT_TRUE(Graph().refreshEnabled);
  // With no layers neither the profile nor the resolution view draws anything.
  INV->nLayers = 0;
  DrawProfile(0);
  DrawResolution(0);
  EXPECT_TRUE(Graph().plots.empty());
  // A non-finite velocity never reaches the graph either.
  Row(*INV, 0, {3.0, 10.0}, {150.0, NAN}, 6.0);
  DrawProfile(0);
  EXPECT_TRUE(Graph().plots.empty());
}

TEST_F(HistoryPlots, AOneLayerRowDrawsDownToAPositiveEnd) {
  Row(*SMP, 1, {5.0}, {200.0}, 0.0);
  // A negative row selects SMP: -1 draws SMP's row 1.
  DrawProfile(-1);
  ASSERT_EQ(Graph().plots.size(), 1u);
  EXPECT_EQ(Graph().plots[0].y, (std::vector<double>{0.0, 5.0}));
  // A zero thickness with a zero end still gets a positive end, here 1, so the single segment is
  // not empty.
  Row(*SMP, 2, {0.0}, {200.0}, 0.0);
  DrawProfile(-2);
  ASSERT_EQ(Graph().plots.size(), 1u);
  EXPECT_EQ(Graph().plots[0].y, (std::vector<double>{0.0, 1.0}));
}

TEST_F(HistoryPlots, TheResolutionSitsAtEachLayersMidDepth) {
  Row(*INV, 1, {2.0, 4.0, 6.0}, {150.0, 200.0, 300.0}, 9.0);
  INV->rowResolution[1][0] = 0.9;
  INV->rowResolution[1][1] = 0.6;
  INV->rowResolution[1][2] = 0.3;
  // Mid depths of tops 0, 2 and 6 are 1 and 4, and the last layer uses the end 9 rather than 6 +
  // 6, giving (6 + 9) / 2 = 7.5.
  DrawResolution(1);
  ASSERT_EQ(Graph().plots.size(), 1u);
  EXPECT_EQ(Graph().plots[0].x, (std::vector<double>{0.9, 0.6, 0.3}));
  EXPECT_EQ(Graph().plots[0].y, (std::vector<double>{1.0, 4.0, 7.5}));
  EXPECT_EQ(Graph().plots[0].pointStyle, ui::PointStyle::SolidCircle);
  EXPECT_EQ(X().max, 1.0);
  EXPECT_EQ(X().name, "Resolution of Vs");
}

TEST_F(HistoryPlots, TheCandidatesRmsViewHasTenPointsOnAnAxisToEleven) {
  SMP->runCount = 10;
  for (int k = 1; k <= 10; ++k) SMP->rowRMS[k] = 10.0 + k;
  // -3 selects the candidates' view: SMP rows 1..runCount plotted against their row numbers, with
  // the y axis ending at runCount + 1 = 11.
  DrawRMSerror(-3);
  ASSERT_EQ(Graph().plots.size(), 1u);
  const ui::PlotModel& p = Graph().plots[0];
  EXPECT_EQ(p.style, ui::PlotStyle::Scatter);
  ASSERT_EQ(p.y.size(), 10u);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(p.y[static_cast<std::size_t>(k - 1)], k);
  EXPECT_EQ(Y().min, 0.0);
  EXPECT_EQ(Y().max, 11.0);
  EXPECT_EQ(X().name, "RMS Error");
  EXPECT_EQ(Y().name, "Iteration No.");
}

TEST_F(HistoryPlots, TheInversionsRmsViewEndsAtTheLastRowOfItsHistory) {
  // Rows 0..5 hold an RMS error; the history holds rows 0..last (a forward run's one row, an
  // inversion halted after two iterations, one that completed all five).
  INV->runCount = 5;
  for (int k = 0; k <= 5; ++k) INV->rowRMS[k] = 6.0 - k;
  for (const int last : {0, 2, 5}) {
    SCOPED_TRACE(last);
    // LastInvIteration, not runCount, bounds the plotted rows; the y axis ends one past it.
    LastInvIteration = last;
    DrawRMSerror(0);
    ASSERT_EQ(Graph().plots.size(), 1u);
    std::vector<double> rows, rms;
    for (int k = 0; k <= last; ++k) {
      rows.push_back(k);
      rms.push_back(6.0 - k);
    }
    EXPECT_EQ(Graph().plots[0].y, rows);
    EXPECT_EQ(Graph().plots[0].x, rms);
    EXPECT_EQ(Y().max, last + 1.0);
  }
  // Set back to 0 so it does not carry into later tests.
  LastInvIteration = 0;
}

TEST_F(HistoryPlots, ChoosingARowInIternoShowsItsRmsAndTheChosenView) {
  SMP->runCount = 2;
  Row(*SMP, 1, {3.0, 10.0}, {150.0, 300.0}, 6.0);
  Row(*SMP, 2, {3.0, 10.0}, {160.0, 310.0}, 6.0);
  SMP->rowRMS[1] = 4.0;
  SMP->rowRMS[2] = 2.5;
  ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "SMP 1", -1);
  ui::InsertListItem(exdthd, zv::res::EXDTHD_ITERNO, -1, "SMP 2", -2);
  // Index 1 picks the item with value -2, SMP's row 2, and PLOT_INV 2 asks for the RMS view, which
  // shows both SMP rows' errors.
  ui::SetCtrlIndex(exdthd, zv::res::EXDTHD_ITERNO, 1);
  ui::SetCtrlVal(exdthd, zv::res::EXDTHD_PLOT_INV, 2);
  ASSERT_EQ(ui::CallCtrlCallback(exdthd, zv::res::EXDTHD_ITERNO, ui::kEventCommit), 0);
  double rms = 0.0;
  ui::GetCtrlVal(exdthd, zv::res::EXDTHD_RMSERROR, rms);
  EXPECT_EQ(rms, 2.5);
  ASSERT_EQ(Graph().plots.size(), 1u);
  EXPECT_EQ(Graph().plots[0].x, (std::vector<double>{4.0, 2.5}));
  // PLOT_INV 0 switches the same row to its velocity profile.
  ui::SetCtrlVal(exdthd, zv::res::EXDTHD_PLOT_INV, 0);
  ASSERT_EQ(ui::CallCtrlCallback(exdthd, zv::res::EXDTHD_PLOT_INV, ui::kEventCommit), 0);
  ASSERT_EQ(Graph().plots.size(), 1u);
  EXPECT_EQ(Graph().plots[0].x, (std::vector<double>{160.0, 160.0, 310.0, 310.0}));
}

}  // namespace
}  // namespace zv::model
