// Speed of the display windows on a long measurement: DoPlotting of both windows of the
// analysis page for a 4-channel, 65,536-line measurement (N = 131,072), "Linear Spectrum (Amp)"
// in dB in window A and "Coherence" in window B, as the measurement run redraws after every
// record; and the per-pixel reduction of that 65,536-point curve into 1,000 pixel columns, as
// the front end draws it. The program is started headless, without an acquisition driver.

#include <vector>

#include <benchmark/benchmark.h>

#include "app/display_controls.h"
#include "app/display_setup.h"
#include "app/display_windows.h"
#include "app/meas_setup_panel.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "platform/ui/graph.h"
#include "platform/ui/runtime.h"
#include "platform/ui/trace_reduction.h"
#include "tests/app/display_fixture.h"

using zv::project::kAnalysisPage;
using zv::project::kSlotSASW;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::ProjID;

namespace {

using namespace zv::app;

constexpr int kLines = 65536;

// The started program showing the long measurement in both windows of the analysis page.
class LongMeasurement {
 public:
  LongMeasurement() {
    zv::ui::ResetUserInterface();
    StartUp();
    test::SignalSet signals;
    signals.lines = kLines;
    test::AddSignalMeasurement(ProjID, "long", signals);
    measID = "long";
    UpdateMeasSetup(ProjID, measID, kBothWindows);
    const int sasw = PanelHandle(kSlotSASW);
    zv::ui::SetCtrlVal(sasw, zv::res::SASW_DISPATYPE, zv::project::kLinearSpectrumAmp);
    zv::ui::SetCtrlVal(sasw, zv::res::SASW_DISPACHNL, 2);
    zv::ui::SetCtrlVal(sasw, zv::res::SASW_DISPBTYPE, zv::project::kCoherence);
    zv::project::MeasDispInfoA->LogLinear = 1;
  }
  ~LongMeasurement() {
    ClearAllMemories();
    zv::ui::ResetUserInterface();
  }
};

void BM_DoPlottingBothWindows(benchmark::State& state) {
  LongMeasurement program;
  int resultA = -1;
  int resultB = -1;
  for (auto _ : state) {
    resultB = DoPlotting(kAnalysisPage, 0, 0, 0, 0, 0, 0, 0, &resultA);
    benchmark::ClobberMemory();
  }
  if (resultA != 0 || resultB != 0) state.SkipWithError("a window failed to draw");
}
BENCHMARK(BM_DoPlottingBothWindows)->Unit(benchmark::kMillisecond);

void BM_ReduceTrace(benchmark::State& state) {
  LongMeasurement program;
  DoPlotting(kAnalysisPage);
  const zv::ui::ControlModel* graph = zv::ui::InspectCtrl(PanelHandle(kSlotSASW), zv::res::SASW_DISPLAY_A);
  const zv::ui::PlotModel* curve = nullptr;
  for (const zv::ui::PlotModel& p : graph->graph.plots)
    if (p.kind == zv::ui::PlotKind::Curve) curve = &p;
  if (curve == nullptr || curve->x.size() != static_cast<std::size_t>(kLines)) {
    state.SkipWithError("no curve of 65,536 points");
    return;
  }
  const zv::ui::AxisMapping xMap{curve->x.front(), curve->x.back(), false, 0.0, 1000.0};
  const zv::ui::AxisMapping yMap{-200.0, 20.0, false, 250.0, 0.0};
  std::size_t vertices = 0;
  for (auto _ : state) {
    const auto lines = zv::ui::ReduceTrace(curve->x, curve->y, xMap, yMap);
    vertices = 0;
    for (const auto& line : lines) vertices += line.size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ReduceTrace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
