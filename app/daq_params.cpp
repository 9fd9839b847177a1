/*
 * Builds driver tasks for the acquisition. GetEffectiveDAQParam turns a requested span into one
 * the device can acquire, plus an oversampling factor. PhysicalChannelName maps each task channel
 * onto an entry of the device's physical channel list, and CreateDAQChannels adds those channels
 * to a task. DetermineDAQParam combines them in a trial run: it refreshes the device globals from
 * the DEVPANEL choice, validates the request, builds and clocks a throwaway task, and derives
 * span, sample spacing and record length from the rate the driver reads back. The device globals
 * it reads and writes are shared with app/device.cpp.
 */
#include "app/daq_params.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "app/device.h"
#include "numerics/outside_input.h"

namespace zv::app {

namespace {

// Buffer size for the physical channel list; the last byte is forced to NUL after the query, so a
// list that fills the buffer is cut short rather than left unterminated.
constexpr std::uint32_t kPhysChansSize = 2048;
// Readers of the device ranges look at this many entries.
constexpr std::size_t kScannedRanges = 100;
// Accelerometer sensitivity given to every IEPE channel, mV/g.
constexpr double kAccelSensitivity = 1000.0;
// Limits of a DSA voltage channel in the trial task, V.
constexpr double kTrialVoltageLimit = 0.1;

// Splits at each comma and trims spaces only. The loop runs while start <= size, so the text after
// the last comma is taken too. For example, "Dev1/ai0, Dev1/ai1," gives two entries, and the empty
// piece after the final comma is dropped.
std::vector<std::string> SplitEntries(const std::string& list) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    std::string entry = list.substr(start, comma - start);
    const auto first = entry.find_first_not_of(' ');
    entry = first == std::string::npos ? std::string()
                                       : entry.substr(first, entry.find_last_not_of(' ') - first + 1);
    if (!entry.empty()) entries.push_back(entry);
    start = comma + 1;
  }
  return entries;
}

bool IsDSA(int category) {
  return category == zv::daq::DAQmx_Val_DynamicSignalAcquisition;
}

// The device of the DEVPANEL choice with its rates and channel list read again.
void RefreshChosenDevice() {
  // An empty DEVPANEL choice keeps the previous DeviceName, and each global changes only when its
  // driver query succeeds.
  const std::string chosen = SelectedDeviceName();
  if (!chosen.empty()) DeviceName = chosen;
  if (DeviceName.empty()) return;
  double rate = 0.0;
  if (zv::daq::DAQmxGetDevAIMaxSingleChanRate(DeviceName.c_str(), rate) >= 0) DeviceMaxRate = rate;
  if (zv::daq::DAQmxGetDevAIMinRate(DeviceName.c_str(), rate) >= 0) DeviceMinRate = rate;
  std::vector<char> buffer(kPhysChansSize, '\0');
  if (zv::daq::DAQmxGetDevAIPhysicalChans(DeviceName.c_str(), buffer.data(), kPhysChansSize) >= 0) {
    buffer.back() = '\0';
    DevPhysChans = buffer.data();
  }
}

}  // namespace

// Example: span 100 Hz, minRate 1000, maxRate 102400 gives effective = min(100, 51200) = 100; then
// 500 > 100, so overSampling = ceil(5) = 5, and the trial clock 2 x 100 x 5 = 1000 Hz reaches
// minRate. The negated comparisons also reject NaN, and out is written only on success.
int GetEffectiveDAQParam(int lines, double span, double minRate, double maxRate, EffectiveDAQParam& out) {
  if (!std::isfinite(span) || !(span > 0.0)) return -1;
  const double effective = maxRate * 0.5 > span ? span : maxRate * 0.5;
  if (!(effective > 0.0) || !std::isfinite(effective)) return -1;
  int overSampling = 1;
  if (minRate * 0.5 > effective) {
    // Fails with -1 when the ceiling cannot be converted to an int.
    const std::optional<int> factor = zv::numerics::WholeNumberTo<int>(std::ceil(minRate * 0.5 / effective));
    if (!factor) return -1;
    overSampling = *factor;
  }
  out.lines = lines;
  out.span = effective;
  out.overSampling = overSampling;
  return 0;
}

int CreateDAQ2(zv::daq::TaskHandle* handle) {
  using namespace zv::daq;
  if (handle == nullptr) return kDaqErrorBadArgument;
  struct Channel {
    const char* physical;
    double limit;  // V
  };
  constexpr Channel kChannels[] = {
      {"Dev1/ai0", 1.0}, {"Dev1/ai1", 0.1}, {"Dev1/ai2", 3.0}, {"Dev1/ai3", 1.0}, {"Dev1/ai4", 10.0}};
  constexpr double kRate = 20000.0;         // Hz
  constexpr std::uint64_t kSamples = 2000;  // per channel
  TaskHandle task = 0;
  int status = DAQmxCreateTask("DAQ2", task);
  if (status < 0) return status;
  // The first loop stops at a failed channel, and the later steps' status guards then skip
  // coupling and timing, so the task is cleared and that error returned.
  for (const Channel& c : kChannels) {
    status = DAQmxCreateAIVoltageChan(task, c.physical, "", DAQmx_Val_PseudoDiff, -c.limit, c.limit,
                                      DAQmx_Val_Volts, "");
    if (status < 0) break;
  }
  for (std::size_t i = 0; i < std::size(kChannels) && status >= 0; ++i)
    status = DAQmxSetChanAttribute(task, kChannels[i].physical, DAQmx_AI_Coupling, DAQmx_Val_AC);
  if (status >= 0)
    status = DAQmxCfgSampClkTiming(task, "", kRate, DAQmx_Val_Rising, DAQmx_Val_FiniteSamps, kSamples);
  if (status < 0) {
    DAQmxClearTask(task);
    return status;
  }
  *handle = task;
  return status;
}

double ExcitationCurrent(int sensorType) {
  if (sensorType == 0) return 0.0;
  return sensorType == 1 ? 0.004 : 0.0021;
}

// Example for an E/M series list "Dev1/ai0, ..., Dev1/ai15": channel 3 gives "Dev1/ai3", and
// channel 9 takes entry 9 and rewrites it to "Dev1/ai17". Only the text after the last "/ai" must
// be digits; a bare "Dev1/ai" yields an empty name.
std::string PhysicalChannelName(const std::string& physChans, int channel, int category) {
  const std::vector<std::string> entries = SplitEntries(physChans);
  if (channel < 0 || static_cast<std::size_t>(channel) >= entries.size()) return {};
  std::string name = entries[static_cast<std::size_t>(channel)];
  if (!IsEMSeries(category)) return name;
  const std::size_t ai = name.rfind("/ai");
  if (ai == std::string::npos) return {};
  const std::size_t digits = ai + 3;
  if (digits >= name.size() || !std::all_of(name.begin() + static_cast<long>(digits), name.end(),
                                            [](unsigned char c) { return std::isdigit(c) != 0; }))
    return {};
  return name.substr(0, digits) + std::to_string(channel < 8 ? channel : channel + 8);
}

// The rewritten name must itself be in the list: an E/M list ending at ai15 accepts at most eight
// channels, because channel 8 maps to ai16.
bool PhysicalChannelsAvailable(const std::string& physChans, int nChannels, int category) {
  const std::vector<std::string> entries = SplitEntries(physChans);
  for (int c = 0; c < nChannels; ++c) {
    const std::string name = PhysicalChannelName(physChans, c, category);
    if (name.empty() || std::find(entries.begin(), entries.end(), name) == entries.end()) return false;
  }
  return true;
}

int CreateDAQChannels(zv::daq::TaskHandle task, int nChannels, const ChannelRequest& request) {
  using namespace zv::daq;
  // A negative channel count becomes 0, so the size check passes and the loop adds nothing,
  // returning 0.
  const std::size_t count = static_cast<std::size_t>(std::max(nChannels, 0));
  if (request.ranges.size() < count || request.couplings.size() < count) return kDaqErrorBadArgument;
  const bool dsa = IsDSA(request.category);
  const double excitation = ExcitationCurrent(request.sensorType);
  for (int c = 0; c < nChannels; ++c) {
    const std::string physical = PhysicalChannelName(request.physChans, c, request.category);
    if (physical.empty()) return kDaqErrorBadArgument;
    const std::string name = std::to_string(c);
    const double r = request.ranges[static_cast<std::size_t>(c)];
    int status = 0;
    // IEPE sensors apply only on DSA devices; on other devices sensorType only sets an unused
    // excitation value.
    if (dsa && request.sensorType != 0) {
      status = DAQmxCreateAIAccelChan(task, physical.c_str(), name.c_str(), DAQmx_Val_PseudoDiff, -r, r,
                                      DAQmx_Val_MetersPerSecondSquared, kAccelSensitivity,
                                      DAQmx_Val_mVoltsPerG, DAQmx_Val_Internal, excitation, "");
    } else if (dsa) {
      // The trial task uses fixed limits rather than the user ranges, so a voltage range not yet
      // fitted to the device does not affect the rate check.
      const double limit = request.trial ? kTrialVoltageLimit : r;
      status = DAQmxCreateAIVoltageChan(task, physical.c_str(), name.c_str(), DAQmx_Val_PseudoDiff, -limit,
                                        limit, DAQmx_Val_Volts, "");
    } else {
      status = DAQmxCreateAIVoltageChan(task, physical.c_str(), name.c_str(), DAQmx_Val_Diff, -r, r,
                                        DAQmx_Val_Volts, "");
      if (status >= 0) status = DAQmxSetChanAttribute(task, physical.c_str(), DAQmx_AI_Lowpass_Enable, 1);
    }
    if (status < 0) return status;
    // Non-DSA channels get DC whatever their couplings entry holds; on DSA devices 0 means AC.
    const int coupling =
        dsa && request.couplings[static_cast<std::size_t>(c)] == 0 ? DAQmx_Val_AC : DAQmx_Val_DC;
    status = DAQmxSetAICoupling(task, physical.c_str(), coupling);
    if (status < 0) return status;
  }
  return 0;
}

// Example with ranges {0.1, 1, 10}: a request of 2 gives 10, 0.5 gives 1, and 20 gives the
// largest, 10. Non-positive or NaN entries, such as zero padding, are skipped.
double ChooseInputRange(std::span<const double> deviceRanges, double request) {
  double best = 0.0;
  double largest = 0.0;
  const std::size_t n = std::min(deviceRanges.size(), kScannedRanges);
  for (std::size_t i = 0; i < n; ++i) {
    const double limit = deviceRanges[i];
    if (!(limit > 0.0)) continue;
    largest = std::max(largest, limit);
    if (limit >= request && (best == 0.0 || limit < best)) best = limit;
  }
  if (best > 0.0) return best;
  return largest > 0.0 ? largest : request;
}

int DetermineDAQParam(int nChannels, double span, int lines, int sensorType, std::span<const double> ranges,
                      std::span<const int> couplings, TrialResult& out) {
  using namespace zv::daq;
  // Refreshed first, so every check below uses the device just chosen in DEVPANEL.
  RefreshChosenDevice();
  EffectiveDAQParam effective;
  const std::size_t count = static_cast<std::size_t>(std::max(nChannels, 0));
  // The conditions short-circuit, so effective is filled by GetEffectiveDAQParam before anything
  // reads it.
  if (nChannels < 1 || nChannels > DeviceChannelCount || lines < 1 || ranges.size() < count ||
      couplings.size() < count ||
      GetEffectiveDAQParam(lines, span, DeviceMinRate, DeviceMaxRate, effective) != 0 ||
      !PhysicalChannelsAvailable(DevPhysChans, nChannels, DeviceCategory))
    return kDaqErrorBadArgument;

  TaskHandle trial = 0;
  int status = DAQmxCreateTask("DAQTask", trial);
  if (status >= 0) {
    ChannelRequest request;
    request.category = DeviceCategory;
    request.physChans = DevPhysChans;
    request.sensorType = sensorType;
    request.ranges = ranges;
    request.couplings = couplings;
    request.trial = true;
    status = CreateDAQChannels(trial, nChannels, request);
  }
  if (status >= 0) {
    // A failed range query keeps the earlier DeviceRanges; it does not fail the trial.
    std::array<double, kDeviceRangeCount> deviceRanges{};
    if (DAQmxGetDevAIVoltageRngs(DeviceName.c_str(), deviceRanges.data(), kDeviceRangeCount) >= 0)
      DeviceRanges = deviceRanges;
    // Example: 800 lines with overSampling 1 gives 1600 samples per channel.
    const double samples = 2.0 * effective.lines * effective.overSampling;
    status = DAQmxCfgSampClkTiming(trial, "", 2.0 * span * effective.overSampling, DAQmx_Val_Rising,
                                   DAQmx_Val_FiniteSamps, static_cast<std::uint64_t>(samples));
  }
  double rate = 0.0;
  // The driver may coerce the requested clock, so every output below is derived from this
  // read-back rate.
  if (status >= 0) status = DAQmxGetSampClkRate(trial, rate);
  if (status >= 0 && !(rate > 0.0)) status = kDaqErrorBadArgument;
  // Cleanup runs on success and failure alike, before the status is returned.
  if (trial != 0) {
    DAQmxStopTask(trial);
    DAQmxClearTask(trial);
  }
  if (status < 0) return status;
  out.rate = rate;
  // span is rate / 2, so it includes oversampling: a request of 100 Hz with factor 5 gives rate
  // 1000 and span 500. With rate 2560 and 800 lines, deltaT = 1/2560 s and timeLength = 1599/2560
  // ≈ 0.6246 s.
  out.span = rate * 0.5;
  out.deltaT = 0.5 / out.span;
  out.timeLength = (2.0 * lines - 1.0) * out.deltaT;
  out.overSampling = effective.overSampling;
  return 0;
}

}  // namespace zv::app
