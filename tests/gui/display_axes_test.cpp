// The analysis page's display windows on a copy of the demo's project in the window: each
// quantity draws on axes of its own around all its points, with read-outs that say those axes;
// marker read-outs give the points the markers sit on after every redraw; and a Gabor map is
// drawn only with the settings it was computed with, which its axes and read-outs say.

#include <cmath>
#include <string>

#include "analysis/gabor/gabor_maps.h"
#include "analysis/panels/gabor_panel.h"
#include "app/display_controls.h"
#include "app/display_windows.h"
#include "project/database.h"
#include "project/records/pmeas_info.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "project/text_format.h"
#include "platform/ui/events.h"
#include "platform/ui/graph.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using zv::project::Printf;
using namespace zv::res;

class DisplayAxes : public ProjectWindow {
 protected:
  static int Sasw() { return PanelHandle(zv::project::kSlotSASW); }
  static int Gabor() { return PanelHandle(zv::project::kSlotGABORPNL); }
  static const zv::app::WindowCtrls& Window(int window) {
    const zv::app::PageCtrls& c = zv::app::PageControlsOf(zv::project::kAnalysisPage);
    return window == 0 ? c.a : c.b;
  }
  static std::string Text(int control) {
    std::string text;
    zv::ui::GetCtrlVal(Sasw(), control, text);
    return text;
  }
  static const zv::ui::GraphModel& Graph(int window) {
    return zv::ui::InspectCtrl(Sasw(), Window(window).graph)->graph;
  }
  // Picks a display type in a window's ring, as the user does.
  void ShowType(int window, int type) {
    zv::ui::SetCtrlVal(Sasw(), Window(window).typeRing, type);
    zv::ui::CallCtrlCallback(Sasw(), Window(window).typeRing, zv::ui::kEventCommit);
    Settle();
  }
  void Press(int control) {
    zv::ui::CallCtrlCallback(Gabor(), control, zv::ui::kEventCommit);
    Settle();
  }

  // The pair record a window shows, with the inputs its maps are computed from.
  static zv::project::PMeasInfo* PairOf(int window, zv::analysis::GaborPairInputs& inputs) {
    const zv::app::WindowCtrls& w = Window(window);
    int index = -1, ref = 0, ch = 0;
    std::string meas;
    zv::ui::GetCtrlIndex(Sasw(), w.idRing, index);
    zv::ui::GetLabelFromIndex(Sasw(), w.idRing, index, meas);
    zv::ui::GetCtrlVal(Sasw(), w.refRing, ref);
    zv::ui::GetCtrlVal(Sasw(), w.channelRing, ch);
    const int key = zv::project::GetKeyFromID(zv::project::ProjID, meas);
    std::string p, m;
    zv::project::KeyRecords records;
    zv::project::GetInfoFromKey(key, p, m, records);
    zv::project::PMeasInfo* pair = nullptr;
    int position = -1;
    zv::project::GetPairMInfoFromKey(key, ref, ch, p, m, pair, position);
    if (pair != nullptr && records.hw != nullptr && records.meas != nullptr)
      inputs = zv::analysis::GaborInputsOf(*records.hw, *records.meas, ref, ch);
    return pair;
  }

  // The window draws the map of the pair's settings: the intensity plot has their divisions, its
  // values are those of the maps computed afresh from the settings the record holds, and the
  // read-outs give their frequencies (Hz) and times (ms).
  void ExpectMapOfItsSettings(int window) {
    zv::analysis::GaborPairInputs inputs;
    const zv::project::PMeasInfo* pair = PairOf(window, inputs);
    ASSERT_NE(pair, nullptr);
    const zv::project::GaborConfigSet& g = pair->GaborConfig;
    zv::project::PMeasInfo fresh = *pair;
    zv::analysis::RefreshGaborMaps(fresh, inputs);
    for (std::size_t slot = 0; slot < fresh.GaborMap.size(); ++slot)
      for (int f = 0; f < g.FREQDIV; ++f)
        for (int t = 0; t < g.TIMEDIV; ++t)
          ASSERT_EQ(pair->GaborMap[slot][f][t], fresh.GaborMap[slot][f][t]) << slot << " " << f << " " << t;
    const zv::ui::GraphModel& graph = Graph(window);
    ASSERT_EQ(graph.plots.size(), 1u);
    EXPECT_EQ(graph.plots[0].kind, zv::ui::PlotKind::Intensity);
    EXPECT_EQ(graph.plots[0].nx, g.FREQDIV);
    EXPECT_EQ(graph.plots[0].ny, g.TIMEDIV);
    EXPECT_EQ(graph.xAxis.max, g.FREQDIV - 1.0);
    EXPECT_EQ(graph.yAxis.max, g.TIMEDIV - 1.0);
    EXPECT_EQ(graph.xAxis.name, "Frequency division");
    EXPECT_EQ(graph.yAxis.name, "Time division");
    const zv::app::WindowCtrls& w = Window(window);
    EXPECT_EQ(Text(w.xMin), Printf("%g", g.INITFREQ));
    EXPECT_EQ(Text(w.xMaxUnit), Printf("%g Hz", g.FINALFREQ));
    EXPECT_EQ(Text(w.yMin), Printf("%g", g.INITTIME * 1000.0));
    EXPECT_EQ(Text(w.yMax), Printf("%g", g.FINALTIME * 1000.0));
    EXPECT_EQ(Text(w.yUnit), "msec");
  }
};

TEST_F(DisplayAxes, EachQuantityDrawsAroundAllItsPointsOnTheAxesItsReadOutsGive) {
  OpenDemoCopy();
  const zv::app::WindowCtrls& w = Window(0);
  // Each type after one of another range: the phases' -180..180 before the amplitudes.
  for (int type : {zv::project::kFreqRespPhase, zv::project::kCrossPowerAmp, zv::project::kCrossPowerPhase,
                   zv::project::kCrossPowerAmp, zv::project::kFreqRespAmp, zv::project::kCoherence,
                   zv::project::kFreqRespPhase}) {
    SCOPED_TRACE(type);
    ShowType(0, type);
    const zv::ui::GraphModel& graph = Graph(0);
    ASSERT_FALSE(graph.plots.empty());
    const zv::ui::PlotModel& curve = graph.plots.back();
    ASSERT_GE(curve.x.size(), 2u);
    EXPECT_EQ(graph.xAxis.min, curve.x.front());
    EXPECT_EQ(graph.xAxis.max, curve.x.back()) << "the x axis ends at the last point";
    ASSERT_LT(graph.yAxis.min, graph.yAxis.max);
    for (double y : curve.y) {
      if (std::isfinite(y)) {
        ASSERT_TRUE(y >= graph.yAxis.min && y <= graph.yAxis.max) << y;
      }
    }
    // The read-outs give the axes (in the unit of their prefix, which the axis gain shows).
    EXPECT_EQ(Text(w.xMin), Printf("%g", graph.xAxis.min * graph.xAxis.gain));
    EXPECT_EQ(Text(w.xMaxUnit).rfind(Printf("%g ", graph.xAxis.max * graph.xAxis.gain), 0), 0u);
    if (type != zv::project::kCoherence) {
      EXPECT_EQ(Text(w.yMin), Printf("%g", graph.yAxis.min * graph.yAxis.gain));
      EXPECT_EQ(Text(w.yMax), Printf("%g", graph.yAxis.max * graph.yAxis.gain));
    }
    const std::string unit = Text(w.yUnit);
    if (!unit.empty()) {
      EXPECT_EQ(graph.yAxis.name, std::string(zv::project::kDisplayTypeLabels[type]) + " (" + unit + ")");
    }
  }
}

TEST_F(DisplayAxes, MarkerReadOutsGiveThePointsTheMarkersSitOnAfterEveryRedraw) {
  OpenDemoCopy();
  const int sasw = Sasw();
  const zv::app::WindowCtrls& w = Window(0);
  auto pointOf = [sasw, &w](int cursor, double& x, double& y) {
    int plot = 0, index = -1;
    ASSERT_EQ(zv::ui::GetGraphCursorIndex(sasw, w.graph, cursor, plot, index), zv::ui::kOk);
    for (const zv::ui::PlotModel& p : Graph(0).plots)
      if (p.handle == plot) {
        x = p.x[static_cast<std::size_t>(index)];
        y = p.y[static_cast<std::size_t>(index)];
        return;
      }
    FAIL() << "marker " << cursor << " is on no plot of the window";
  };
  zv::ui::SetCtrlVal(sasw, SASW_TRACE_ONOFF, 0);
  zv::ui::SetCtrlVal(sasw, SASW_MARKERS_ONOFF, 2);
  zv::ui::CallCtrlCallback(sasw, SASW_MARKERS_ONOFF, zv::ui::kEventCommit);
  Settle();
  for (int type : {zv::project::kFreqRespPhase, zv::project::kFreqRespAmp, zv::project::kCrossPowerPhase}) {
    SCOPED_TRACE(type);
    ShowType(0, type);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    pointOf(1, x1, y1);
    pointOf(2, x2, y2);
    EXPECT_EQ(Text(w.marker1), Printf("(X1, Y1)=%g,%g", x1, y1));
    EXPECT_EQ(Text(w.marker2),
              "(X2, Y2)=" + zv::app::FormatMarkerValue(x2) + "," + zv::app::FormatMarkerValue(y2));
    EXPECT_EQ(Text(w.deltaX), "X2-X1=" + zv::app::FormatMarkerDifference(x2 - x1));
  }
  // Markers off: no read-out is left.
  zv::ui::SetCtrlVal(sasw, SASW_MARKERS_ONOFF, 0);
  zv::ui::CallCtrlCallback(sasw, SASW_MARKERS_ONOFF, zv::ui::kEventCommit);
  Settle();
  for (int readout : {w.marker1, w.marker2, w.deltaX}) EXPECT_EQ(Text(readout), "");
}

TEST_F(DisplayAxes, AGaborMapIsDrawnOnlyWithTheSettingsItWasComputedWith) {
  OpenDemoCopy();
  zv::ui::CallMenuCallback(MAINMENU, MAINMENU_MASKING_GABOR);
  Settle();
  const int gabor = Gabor();
  zv::ui::SetCtrlVal(gabor, GABORPNL_INITFREQ, 50.0);
  zv::ui::SetCtrlVal(gabor, GABORPNL_FINALFREQ, 100.0);
  zv::ui::SetCtrlVal(gabor, GABORPNL_INITTIME, 0.01);
  zv::ui::SetCtrlVal(gabor, GABORPNL_FINALTIME, 0.05);
  Press(GABORPNL_CALC);
  int typeB = 0;
  zv::ui::GetCtrlVal(Sasw(), SASW_DISPBTYPE, typeB);
  ASSERT_EQ(typeB, zv::project::kGaborSpectrum) << "Calc shows the map in window B";
  {
    SCOPED_TRACE("Calc for 50-100 Hz and 10-50 ms, window B");
    ExpectMapOfItsSettings(1);
    EXPECT_EQ(Text(SASW_DISPB_XMIN), "50");
  }
  ShowType(0, zv::project::kGaborSpectrum);
  {
    SCOPED_TRACE("the same map in window A");
    ExpectMapOfItsSettings(0);
  }

  // Update with new divisions and times draws the map computed with them.
  zv::ui::SetCtrlVal(gabor, GABORPNL_TIMEDIV, 10);
  zv::ui::SetCtrlVal(gabor, GABORPNL_FREQDIV, 10);
  zv::ui::SetCtrlVal(gabor, GABORPNL_INITTIME, 0.0);
  zv::ui::SetCtrlVal(gabor, GABORPNL_FINALTIME, 0.05);
  Press(GABORPNL_UPDATE);
  for (int window : {0, 1}) {
    SCOPED_TRACE(window == 0 ? "Update, window A" : "Update, window B");
    ExpectMapOfItsSettings(window);
    EXPECT_EQ(Graph(window).plots[0].nx, 10);
  }

  // The panel opened again offers 0 Hz; the record and the map keep their 50 Hz until stored.
  zv::ui::CallMenuCallback(MAINMENU, MAINMENU_MASKING_GABOR);
  Settle();
  double shown = -1.0;
  zv::ui::GetCtrlVal(gabor, GABORPNL_INITFREQ, shown);
  EXPECT_EQ(shown, 0.0);
  {
    SCOPED_TRACE("the panel opened again");
    ExpectMapOfItsSettings(1);
    EXPECT_EQ(Text(SASW_DISPB_XMIN), "50");
  }

  Press(GABORPNL_DEFAULTVALUE);
  SCOPED_TRACE("Default");
  ExpectMapOfItsSettings(1);
  EXPECT_EQ(Graph(1).plots[0].nx, 50);
}

}  // namespace
}  // namespace zv::gui::testing
