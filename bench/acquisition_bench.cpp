// One acquisition record of 8 channels x 65,536 lines (N = 131,072 samples per channel, 1.28 s
// at 102,400 Hz): the spectral step (decimation and the folding of the transforms into the
// running means; target at most 50 ms per record), and the simulated device's record
// (synthesis alone, and a whole triggered read with noise; target at most 100 ms, so that
// real-time pacing holds).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "project/measurement_records.h"
#include "app/spectral_step.h"
#include "platform/daq/daqmx.h"
#include "platform/daq/driver.h"
#include "sim/record_synthesis.h"
#include "sim/site_model.h"

namespace {

constexpr int kChannels = 8;
constexpr int kLines = 65536;
// Two samples per line: 65,536 lines give N = 131,072 samples per channel.
constexpr int kN = 2 * kLines;
constexpr double kRate = 102400.0;

// Each row of raw is sized channels x N, as FoldRecordIntoSpectra requires; a shorter row would
// make it return -1 untouched. Oversampling 1 makes the decimation a plain copy.
void BM_SpectralStep8x65536Lines(benchmark::State& state) {
  std::vector<double> record(static_cast<std::size_t>(kChannels) * kN);
  for (std::size_t i = 0; i < record.size(); ++i)
    record[i] = std::sin(0.001 * static_cast<double>(i)) + 1e-3 * (i % 7);
  zv::project::RawData raw;
  for (std::vector<double>* row :
       {&raw.TimeData, &raw.LinSpecRe, &raw.LinSpecIm, &raw.AutoPower, &raw.CrossPowerRe, &raw.CrossPowerIm})
    row->assign(record.size(), 0.0);
  std::vector<double> refRe(kN), refIm(kN), chanRe(kN), chanIm(kN);
  int averaged = 0;
  for (auto _ : state) {
    zv::app::DecimateRecord(record.data(), kChannels, kN, 1, kN, raw.TimeData.data());
    // averaged rises every iteration. The first pass uses 0, which replaces the means; later
    // passes take the running-mean path with a growing count.
    const int rc = zv::app::FoldRecordIntoSpectra(raw, kChannels, kN, averaged++, refRe.data(), refIm.data(),
                                                  chanRe.data(), chanIm.data());
    benchmark::DoNotOptimize(rc);
  }
}
BENCHMARK(BM_SpectralStep8x65536Lines)->Unit(benchmark::kMillisecond);

void BM_SiteSynthesis8x65536Lines(benchmark::State& state) {
  zv::sim::Site site;
  std::string message;
  // A failed site set-up skips this benchmark with the site's message.
  if (site.Setup(zv::sim::SiteSettings{}, message) != 0) {
    state.SkipWithError(message.c_str());
    return;
  }
  // One source distance per channel, eight in all.
  const std::vector<double> distances = {2, 4, 6, 8, 10, 12, 14, 16};
  std::vector<double> out(static_cast<std::size_t>(kChannels) * kN);
  zv::sim::RecordSynthesizer synthesizer;
  for (auto _ : state) {
    const int rc = synthesizer.Synthesize(site, kRate, kN, distances, out.data());
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SiteSynthesis8x65536Lines)->Unit(benchmark::kMillisecond);

#ifdef ZV_SIMDAQ_DRIVER
// Built only when a simulated driver path is defined. Each iteration starts, reads and stops a
// finite triggered task.
void BM_SimulatedDeviceRead8x65536Lines(benchmark::State& state) {
  using namespace zv::daq;
  if (LoadDriver(ZV_SIMDAQ_DRIVER) != 0 || ConfigureDriver("[Sim1]\nchannels = 8\n") != 0) {
    state.SkipWithError("the simulated device did not load");
    return;
  }
  TaskHandle task = 0;
  DAQmxCreateTask("DAQTask", task);
  for (int c = 0; c < kChannels; ++c) {
    const std::string physical = "Sim1/ai" + std::to_string(c);
    DAQmxCreateAIVoltageChan(task, physical.c_str(), std::to_string(c).c_str(), DAQmx_Val_PseudoDiff, -10.0,
                             10.0, DAQmx_Val_Volts, "");
  }
  DAQmxCfgSampClkTiming(task, "", kRate, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps, kN);
  // Rising-edge reference trigger on channel "0" at level 0.02, with kN / 10 = 13,107 pre-trigger
  // samples.
  DAQmxCfgAnlgEdgeRefTrig(task, "0", DAQmx_Val_Rising, 0.02, kN / 10);
  std::vector<double> buffer(static_cast<std::size_t>(kChannels) * kN);
  for (auto _ : state) {
    std::int32_t read = 0;
    DAQmxStartTask(task);
    // Auto sample count with a 10 s timeout, channels grouped in the buffer as in the acquired
    // record.
    const int status = DAQmxReadAnalogF64(task, DAQmx_Val_Auto, 10.0, DAQmx_Val_GroupByChannel, buffer.data(),
                                          static_cast<std::uint32_t>(buffer.size()), read);
    DAQmxStopTask(task);
    if (status != 0) state.SkipWithError("the read failed");
  }
  // The task is cleared and the driver unloaded once, after all iterations.
  DAQmxClearTask(task);
  UnloadDriver();
}
BENCHMARK(BM_SimulatedDeviceRead8x65536Lines)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
