// The simulated acquisition device: the driver's functions over devices and a synthetic site
// described by sim_config.h. Settings come from the file named by ZELVORA_SIMDAQ_CONFIG when
// the library loads, or from zv_daq_configure. Records are synthesized per read on the task's
// own grid (rate, samples per channel), with seeded noise, clipping to each channel's range and
// a reference trigger placed at the pretrigger sample.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "numerics/outside_input.h"
#include "platform/daq/daqmx.h"
#include "platform/daq/driver_abi.h"
#include "sim/record_synthesis.h"
#include "sim/site_model.h"
#include "simdaq/driver_exports.h"
#include "simdaq/sim_config.h"

using zv::simdaq::DeviceRecord;
using zv::simdaq::Failure;

namespace {

using namespace zv::daq;
using namespace zv::simdaq;
using zv::simdaq::DeviceConfig;
using zv::simdaq::DriverConfig;

constexpr const char* kConfigSetting = "ZELVORA_SIMDAQ_CONFIG";

// Status codes of the simulated device beyond the shared ones (driver_exports.h).
constexpr int32_t kErrTimeout = -200284;  // the read's wait for the trigger ran out
constexpr int32_t kErrRangeNotSupported = -202012;
constexpr int32_t kErrSite = -202013;

struct Channel {
  std::string name;
  std::string physical;
  const DeviceConfig* device = nullptr;
  int receiver = 0;
  double low = 0.0;
  double high = 0.0;
};

struct Task {
  std::string name;
  std::vector<Channel> channels;
  bool timed = false;
  double rate = 0.0;
  uint64_t samples = 0;
  bool refTrigger = false;
  std::string trigSource;
  int32_t trigSlope = DAQmx_Val_Rising;
  double trigLevel = 0.0;
  uint32_t pretrigger = 0;
  bool running = false;
  int timeoutsLeft = 0;
  std::mt19937_64 noise;
  std::vector<double> clean;   // the record before placement, channel after channel
  std::vector<double> placed;  // the same after the trigger placement
  zv::sim::RecordSynthesizer synthesizer;
};

struct Counts {
  long started = 0;
  long read = 0;
  long timedOut = 0;
  long failed = 0;
};

struct State {
  DriverConfig config;
  zv::sim::Site site;
  bool siteReady = false;
  zv::simdaq::TaskTable<Task> tasks;
  Counts counts;
  std::string settingsError;            // why the last settings were refused
  std::vector<DeviceRecord> described;  // config.devices as the device queries describe them
};

State& S() {
  static State state;
  return state;
}

// How the device queries describe a configured device: its symmetric ranges as low/high pairs,
// AC coupling on the DSA devices only.
DeviceRecord Describe(const DeviceConfig& device) {
  DeviceRecord record;
  record.name = device.name;
  record.category = device.Category();
  record.productType = device.ProductType();
  record.channels = device.PhysicalChannels();
  record.maxRate = device.maxRate;
  record.minRate = device.minRate;
  for (double range : device.ranges) {
    record.ranges.push_back(-range);
    record.ranges.push_back(range);
  }
  record.couplings =
      device.kind == zv::simdaq::DeviceKind::kDSA ? (kCouplingBitAC | kCouplingBitDC) : kCouplingBitDC;
  return record;
}

// Applies a parsed configuration: the site is set up once here.
int32_t Apply(const DriverConfig& config, std::string& message) {
  zv::sim::Site site;
  if (site.Setup(config.site, message) != 0) return kErrSite;
  State& s = S();
  s.config = config;
  s.described.clear();
  for (const DeviceConfig& device : config.devices) s.described.push_back(Describe(device));
  s.site = std::move(site);
  s.siteReady = true;
  s.tasks.Clear();
  s.counts = Counts{};
  return 0;
}

int32_t Configure(const std::string& text) {
  DriverConfig config;
  std::string message;
  if (zv::simdaq::ParseConfig(text, config, message) != 0) {
    S().settingsError = message;
    return Status(Failure::kBadSettings);
  }
  const int32_t status = Apply(config, message);
  if (status != 0) S().settingsError = message;
  return status;
}

// At load: the settings file when ZELVORA_SIMDAQ_CONFIG names one, else the defaults. A file
// that cannot be read or is refused leaves the device list empty, with the reason on stderr,
// rather than simulating a site nobody asked for.
__attribute__((constructor)) void LoadSettings() {
  std::string message;
  const char* path = std::getenv(kConfigSetting);
  if (path == nullptr || *path == '\0') {
    Apply(zv::simdaq::DefaultConfig(), message);
    return;
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  int32_t status = file ? Configure(text.str()) : Status(Failure::kBadSettings);
  if (!file) S().settingsError = "cannot read the file";
  if (status != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", kConfigSetting, zv::numerics::QuotedInput(path).c_str(),
                 S().settingsError.c_str());
    S().config.devices.clear();
    S().described.clear();
  }
}

Task* FindTask(ZvDaqTaskHandle task) {
  return S().tasks.Find(task);
}

int32_t AddChannel(ZvDaqTaskHandle task, const char* physical, const char* name, double low, double high) {
  Task* t = FindTask(task);
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (physical == nullptr) return Status(Failure::kBadArgument);
  Channel channel;
  for (const DeviceConfig& device : S().config.devices) {
    const int receiver = device.ReceiverOf(physical);
    if (receiver >= 0) {
      channel.device = &device;
      channel.receiver = receiver;
    }
  }
  if (channel.device == nullptr) return Status(Failure::kUnknownPhysicalChannel);
  if (!(low < high)) return Status(Failure::kBadArgument);
  // The device picks the smallest of its ranges that holds the limits, as hardware does.
  double range = 0.0;
  for (double r : channel.device->ranges) {
    if (r >= std::max(-low, high) * (1.0 - 1e-12) && (range == 0.0 || r < range)) range = r;
  }
  if (range == 0.0) return kErrRangeNotSupported;
  const std::optional<std::string> chosen = NewChannelName(t->channels, physical, name);
  if (!chosen) return Status(Failure::kBadArgument);
  channel.physical = physical;
  channel.name = *chosen;
  channel.low = low;
  channel.high = high;
  t->channels.push_back(channel);
  return 0;
}

// The receiver distance of a channel: the site's list, extended at its last spacing.
double Distance(int receiver) {
  const std::vector<double>& x = S().config.site.receivers;
  if (receiver < static_cast<int>(x.size())) return x[static_cast<std::size_t>(receiver)];
  const double step = x.size() >= 2 ? x[x.size() - 1] - x[x.size() - 2] : x.back();
  return x.back() + step * (receiver - static_cast<int>(x.size()) + 1);
}

// Index of the first crossing of level with slope in the periodic signal y, scanning one period
// from half a period before its largest magnitude (so the crossing found is the pulse's own);
// -1 when there is none.
long FindCrossing(const double* y, long n, double level, bool rising) {
  long peak = 0;
  for (long i = 1; i < n; ++i) {
    if (std::fabs(y[i]) > std::fabs(y[peak])) peak = i;
  }
  const long start = ((peak - n / 2) % n + n) % n;
  for (long j = 1; j <= n; ++j) {
    const long i = (start + j) % n;
    const long before = (i + n - 1) % n;
    if (rising ? (y[before] < level && y[i] >= level) : (y[before] > level && y[i] <= level)) return i;
  }
  return -1;
}

// One record of the task into its placed buffer. Returns 0 or the trigger time-out status.
int32_t Acquire(Task& t) {
  State& s = S();
  const long n = static_cast<long>(t.samples);
  const std::size_t channels = t.channels.size();
  t.clean.resize(channels * static_cast<std::size_t>(n));
  t.placed.resize(t.clean.size());
  std::vector<double> distances(channels);
  for (std::size_t c = 0; c < channels; ++c) distances[c] = Distance(t.channels[c].receiver);
  if (t.synthesizer.Synthesize(s.site, t.rate, static_cast<int>(n), distances, t.clean.data()) != 0)
    return Status(Failure::kNotReady);
  const double rms = s.config.site.noiseRms;
  std::normal_distribution<double> gauss(0.0, 1.0);
  for (std::size_t c = 0; c < channels; ++c) {
    double* y = t.clean.data() + c * static_cast<std::size_t>(n);
    for (long i = 0; i < n; ++i) {
      if (rms > 0.0) y[i] += rms * gauss(t.noise);
      y[i] = std::clamp(y[i], t.channels[c].low, t.channels[c].high);  // the converter's limits
    }
  }
  // Shift so that the source fires at 10 % of the record (free run) or the trigger channel
  // crosses the level at the pretrigger sample.
  long shift = static_cast<long>(std::floor(0.1 * static_cast<double>(n) + 0.5));
  if (t.refTrigger) {
    std::size_t source = channels;
    for (std::size_t c = 0; c < channels; ++c) {
      if (t.channels[c].name == t.trigSource || t.channels[c].physical == t.trigSource) source = c;
    }
    if (source == channels) return Status(Failure::kUnknownChannel);
    const long at = FindCrossing(t.clean.data() + source * static_cast<std::size_t>(n), n, t.trigLevel,
                                 t.trigSlope != kFalling);
    if (at < 0) return kErrTimeout;
    shift = static_cast<long>(std::min<uint64_t>(t.pretrigger, t.samples - 1)) - at;
  }
  for (std::size_t c = 0; c < channels; ++c) {
    const double* y = t.clean.data() + c * static_cast<std::size_t>(n);
    double* out = t.placed.data() + c * static_cast<std::size_t>(n);
    for (long i = 0; i < n; ++i) out[i] = y[((i - shift) % n + n) % n];
  }
  return 0;
}

void Pace(const Task& t) {
  if (S().config.pacing && t.rate > 0.0)
    std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(t.samples) / t.rate));
}

// The device triggers on either slope at a finite level.
bool AcceptTrigger(int32_t slope, double level) {
  return (slope == DAQmx_Val_Rising || slope == kFalling) && std::isfinite(level);
}

int32_t SetCoupling(ZvDaqTaskHandle task, const char* channel, int32_t coupling) {
  Task* t = FindTask(task);
  if (t == nullptr) return Status(Failure::kInvalidTask);
  std::vector<Channel*> matched = MatchChannels(t->channels, channel);
  if (matched.empty()) return Status(Failure::kUnknownChannel);
  if (coupling != DAQmx_Val_AC && coupling != DAQmx_Val_DC) return Status(Failure::kUnsupportedCoupling);
  for (const Channel* c : matched) {
    if (coupling == DAQmx_Val_AC && c->device->kind != zv::simdaq::DeviceKind::kDSA)
      return Status(Failure::kUnsupportedCoupling);
  }
  return 0;  // the pulse has no DC part: both couplings give the same record
}

// Texts of the statuses that are the simulated device's own.
const std::map<int32_t, std::string>& ErrorTexts() {
  static const std::map<int32_t, std::string> texts = {
      {0, "No error."},
      {kErrTimeout, "Simulated device: the trigger did not come before the time-out."},
      {kErrRangeNotSupported, "Simulated device: no input range holds these limits."},
  };
  return texts;
}

}  // namespace

const int32_t zv::simdaq::kStatusBase = -202000;

const std::vector<DeviceRecord>& zv::simdaq::Devices() {
  return S().described;
}

// The coupling is checked against the devices; the filter settings change nothing in a record.
int32_t zv::simdaq::SetChannelAttribute(void* task, const char* channel, int32_t attribute, double value) {
  if (attribute == DAQmx_AI_Coupling) {
    // The code truncated, as before; a number beyond the codes is no coupling.
    const std::optional<int32_t> coupling = zv::numerics::TruncatedTo<int32_t>(value);
    return coupling ? SetCoupling(task, channel, *coupling) : Status(Failure::kUnsupportedCoupling);
  }
  Task* t = FindTask(task);
  if (t == nullptr) return Status(Failure::kInvalidTask);
  return MatchChannels(t->channels, channel).empty() ? Status(Failure::kUnknownChannel) : 0;
}

ZV_EXPORT int32_t zv_daq_configure(const char* settings) {
  if (settings == nullptr) return Status(Failure::kBadArgument);
  return Configure(settings);
}

/// Extra export: "started=<n> read=<n> timedout=<n> failed=<n>" since the settings were applied
/// (records started, records delivered, reads that timed out, reads that failed otherwise).
ZV_EXPORT int32_t zv_simdaq_report(char* buffer, uint32_t size) {
  const Counts& c = S().counts;
  return CopyText("started=" + std::to_string(c.started) + " read=" + std::to_string(c.read) +
                      " timedout=" + std::to_string(c.timedOut) + " failed=" + std::to_string(c.failed),
                  buffer, size);
}

ZV_EXPORT int32_t DAQmxGetErrorString(int32_t status, char* buffer, uint32_t size) {
  if (status == Status(Failure::kBadSettings) || status == kErrSite)
    return CopyText("Simulated device: settings refused: " + S().settingsError, buffer, size);
  const auto found = ErrorTexts().find(status);
  if (found != ErrorTexts().end()) return CopyText(found->second, buffer, size);
  const std::string failure = FailureText(status);
  return CopyText(!failure.empty() ? "Simulated device: " + failure
                                   : "Simulated device: status " + std::to_string(status) + ".",
                  buffer, size);
}

ZV_EXPORT int32_t DAQmxCreateTask(const char* name, ZvDaqTaskHandle* task) {
  if (task == nullptr) return Status(Failure::kBadArgument);
  State& s = S();
  Task& t = s.tasks.Add(name, task);
  // One generator per task, seeded once: the same settings give the same records.
  t.noise.seed(s.config.site.seed);
  t.timeoutsLeft = s.config.timeouts;
  return 0;
}

ZV_EXPORT int32_t DAQmxCreateAIVoltageChan(ZvDaqTaskHandle task, const char* physical, const char* name,
                                           int32_t, double minValue, double maxValue, int32_t, const char*) {
  return AddChannel(task, physical, name, minValue, maxValue);
}

ZV_EXPORT int32_t DAQmxCreateAIAccelChan(ZvDaqTaskHandle task, const char* physical, const char* name,
                                         int32_t, double minValue, double maxValue, int32_t, double, int32_t,
                                         int32_t, double, const char*) {
  return AddChannel(task, physical, name, minValue, maxValue);
}

ZV_EXPORT int32_t DAQmxSetTrigAttribute(ZvDaqTaskHandle task, int32_t attribute, ...) {
  Task* t = FindTask(task);
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (attribute != DAQmx_RefTrig_Type) return Status(Failure::kUnknownAttribute);
  va_list args;
  va_start(args, attribute);
  const int32_t value = va_arg(args, int32_t);
  va_end(args);
  if (value != DAQmx_Val_None) return Status(Failure::kBadArgument);
  t->refTrigger = false;
  return 0;
}

ZV_EXPORT int32_t DAQmxGetTaskAttribute(ZvDaqTaskHandle task, int32_t attribute, void* value, ...) {
  return GetTaskAttribute(FindTask(task), attribute, value);
}

ZV_EXPORT int32_t DAQmxCfgSampClkTiming(ZvDaqTaskHandle task, const char*, double rate, int32_t, int32_t mode,
                                        uint64_t samples) {
  Task* t = FindTask(task);
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (!(rate > 0.0) || !std::isfinite(rate) || mode != DAQmx_Val_FiniteSamps || samples < 2 ||
      samples > (1u << 24))
    return Status(Failure::kBadArgument);
  t->timed = true;
  t->rate = rate;
  t->samples = samples;
  return 0;
}

ZV_EXPORT int32_t DAQmxGetSampClkRate(ZvDaqTaskHandle task, double* rate) {
  return GetSampleClockRate(FindTask(task), rate);
}

ZV_EXPORT int32_t DAQmxCfgAnlgEdgeRefTrig(ZvDaqTaskHandle task, const char* source, int32_t slope,
                                          double level, uint32_t pretrigger) {
  return SetReferenceTrigger(FindTask(task), source, slope, level, pretrigger, AcceptTrigger);
}

ZV_EXPORT int32_t DAQmxStartTask(ZvDaqTaskHandle task) {
  Task* t = FindTask(task);
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (t->channels.empty() || !t->timed) return Status(Failure::kNotReady);
  const DeviceConfig* device = t->channels.front().device;
  if (t->rate > device->maxRate || t->rate < device->minRate) return Status(Failure::kRateOutOfRange);
  t->running = true;
  ++S().counts.started;
  return 0;
}

ZV_EXPORT int32_t DAQmxStopTask(ZvDaqTaskHandle task) {
  return StopTask(FindTask(task));
}

ZV_EXPORT int32_t DAQmxClearTask(ZvDaqTaskHandle task) {
  return S().tasks.Remove(task) ? 0 : Status(Failure::kInvalidTask);
}

ZV_EXPORT int32_t DAQmxReadAnalogF64(ZvDaqTaskHandle task, int32_t samplesPerChannel, double,
                                     uint32_t fillMode, double* values, uint32_t count, int32_t* samplesRead,
                                     uint32_t*) {
  State& s = S();
  Task* t = FindTask(task);
  if (const int32_t status = CheckRead(t, values, samplesRead); status != 0) return status;
  if (samplesPerChannel >= 0 && static_cast<uint64_t>(samplesPerChannel) != t->samples)
    return Status(Failure::kBadArgument);
  const uint64_t n = t->samples;
  const uint64_t channels = t->channels.size();
  if (channels * n > count) return Status(Failure::kBufferTooSmall);
  Pace(*t);
  if (t->timeoutsLeft > 0) {
    --t->timeoutsLeft;
    ++s.counts.timedOut;
    return kErrTimeout;
  }
  if (s.config.readStatus != 0) {
    ++s.counts.failed;
    return s.config.readStatus;
  }
  const int32_t status = Acquire(*t);
  if (status != 0) {
    ++(status == kErrTimeout ? s.counts.timedOut : s.counts.failed);
    return status;
  }
  for (uint64_t c = 0; c < channels; ++c) {
    for (uint64_t i = 0; i < n; ++i)
      values[fillMode == 0 ? c * n + i : i * channels + c] = t->placed[c * n + i];
  }
  *samplesRead = static_cast<int32_t>(n);
  t->running = false;  // a finite record: the task is done until it is started again
  ++s.counts.read;
  return 0;
}
