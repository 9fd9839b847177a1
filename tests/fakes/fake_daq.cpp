// The fake acquisition driver (see fake_daq.h for its settings and behaviour).

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/daq/daqmx.h"
#include "platform/daq/driver_abi.h"
#include "simdaq/driver_exports.h"

namespace {

// Attribute and value codes: those of the driver layer (its header only declares, so the fake
// links nothing of the program).
using namespace zv::daq;
using namespace zv::simdaq;

// Settings parsed from one settings text: devices in the order their sections appear, and the
// status that every read returns instead of records when it is not 0.
struct Settings {
  std::vector<DeviceRecord> devices;
  int32_t readStatus = 0;
};

// One created channel. The device pointer points into g_settings.devices, so it stays valid only
// while g_settings is not replaced; Reset and zv_daq_configure clear g_tasks whenever they replace
// it.
struct Channel {
  std::string physical;
  std::string name;
  const zv::simdaq::DeviceRecord* device = nullptr;
  bool accel = false;
  int32_t terminal = 0;
  double minValue = 0.0;
  double maxValue = 0.0;
  int32_t units = 0;
  double excitation = 0.0;                             // accelerometers: excitation current, A
  // Each SetChannelAttribute call appends here, repeats included, and the task report prints the
  // entries in this order.
  std::vector<std::pair<int32_t, double>> attributes;  // in the order they were set
};

// What a task was told. CfgSampClkTiming fills the timing fields, the trigger calls fill the
// trigger fields, and zv_fake_daq_task_report prints them back.
struct Task {
  std::string name;
  std::vector<Channel> channels;
  bool timed = false;
  double rate = 0.0;
  int32_t edge = 0;
  int32_t mode = 0;
  uint64_t samples = 0;
  bool refTrigger = false;
  std::string trigSource;
  int32_t trigSlope = 0;
  double trigLevel = 0.0;
  uint32_t pretrigger = 0;
  std::vector<std::pair<int32_t, double>> trigAttributes;
  bool running = false;
};

// Every export shares this state: the parsed settings and the table that maps handles to tasks.
Settings g_settings;
zv::simdaq::TaskTable<Task> g_tasks;

// ---- settings text ----------------------------------------------------------------------

std::string Trim(const std::string& s) {
  // Strips spaces, tabs and carriage returns from both ends, so settings files with CRLF line ends
  // parse too. A blank string becomes empty.
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The whole trimmed text must be one number, so "1000 Hz" fails because end stops at the space.
// errno is cleared first so that an out-of-range result is caught. value is written even when the
// parse fails.
bool ParseDouble(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(t.c_str(), &end);
  return errno == 0 && *end == '\0';
}

// Accepts only base-10 text that fits in int32_t, and leaves value unchanged on any failure.
bool ParseInt(const std::string& text, int32_t& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// Splits at any of the separator characters, trims each item and drops empty ones. For example
// "Dev1/ai0,,Dev1/ai1," gives two items: the empty middle item and the empty tail after the last
// comma are both skipped.
std::vector<std::string> SplitList(const std::string& text, const char* separators) {
  std::vector<std::string> items;
  std::string::size_type start = 0;
  while (start <= text.size()) {
    const auto end = text.find_first_of(separators, start);
    const std::string item =
        Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!item.empty()) items.push_back(item);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return items;
}

// Sets one key of a device section and returns false for an unknown key or a malformed value.
// physicalChannels and aiCount both replace the channel list, so the later of the two wins.
bool ApplyDeviceKey(DeviceRecord& device, const std::string& key, const std::string& value) {
  if (key == "category") return ParseInt(value, device.category);
  if (key == "productType") {
    device.productType = Trim(value);
    return true;
  }
  if (key == "physicalChannels") {
    device.channels = SplitList(value, ",");
    return true;
  }
  if (key == "aiCount") {
    int32_t count = 0;
    if (!ParseInt(value, count) || count < 0 || count > 1024) return false;
    device.channels.clear();
    // The names build on device.name, which the section header sets before any key. For example,
    // device Dev1 with aiCount = 2 gives Dev1/ai0 and Dev1/ai1.
    for (int32_t i = 0; i < count; ++i) device.channels.push_back(device.name + "/ai" + std::to_string(i));
    return true;
  }
  if (key == "maxRate") return ParseDouble(value, device.maxRate);
  if (key == "minRate") return ParseDouble(value, device.minRate);
  if (key == "couplings") return ParseInt(value, device.couplings);
  if (key == "voltageRanges") {
    device.ranges.clear();
    for (const std::string& item : SplitList(value, ", \t")) {
      double v = 0.0;
      if (!ParseDouble(item, v)) return false;
      device.ranges.push_back(v);
    }
    // Ranges come in low/high pairs, so an odd count fails. For example "-10 10 -1" has three
    // values and is rejected.
    return device.ranges.size() % 2 == 0;
  }
  return false;
}

// Starts from empty Settings and returns false at the first bad line. Callers parse into a scratch
// object so that a partly parsed text never becomes live. A key line before any section header is
// also rejected.
bool ParseSettings(const std::string& text, Settings& settings) {
  settings = Settings{};
  std::istringstream lines(text);
  std::string line;
  enum class Section { kNone, kDevice, kDriver } section = Section::kNone;
  while (std::getline(lines, line)) {
    // Everything from the first '#' onwards is a comment, even in the middle of a value.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') return false;
      const std::string name = Trim(line.substr(1, line.size() - 2));
      if (name.empty()) return false;
      if (name == "driver") {
        section = Section::kDriver;
      } else {
        section = Section::kDevice;
        // Each device header adds a new record, so a repeated name yields two devices. A repeated
        // [driver] header just re-enters that section.
        settings.devices.push_back(DeviceRecord{});
        settings.devices.back().name = name;
      }
      continue;
    }
    const auto equals = line.find('=');
    if (equals == std::string::npos) return false;
    const std::string key = Trim(line.substr(0, equals));
    // The value is left untrimmed here; each parser trims it itself.
    const std::string value = line.substr(equals + 1);
    if (section == Section::kDevice) {
      if (!ApplyDeviceKey(settings.devices.back(), key, value)) return false;
    } else if (section == Section::kDriver && key == "readStatus") {
      if (!ParseInt(value, settings.readStatus)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Runs at library load. Afterwards there are no devices unless the settings file names some. A
// missing, unreadable or malformed file leaves the empty settings in place.
void Reset() {
  g_settings = Settings{};
  g_tasks.Clear();
  const char* path = std::getenv("ZELVORA_FAKE_DAQ_CONFIG");
  if (path == nullptr || *path == '\0') return;
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  Settings settings;
  // The stream state is checked after the read, so a file that failed to open is rejected here.
  if (file && ParseSettings(text.str(), settings)) g_settings = settings;
}

// ---- helpers ------------------------------------------------------------------------------

const zv::simdaq::DeviceRecord* DeviceOfChannel(const char* physical) {
  // Returns the first device whose channel list has exactly this name. A null or unlisted name
  // gives nullptr.
  if (physical == nullptr) return nullptr;
  for (const DeviceRecord& device : g_settings.devices) {
    for (const std::string& channel : device.channels) {
      if (channel == physical) return &device;
    }
  }
  return nullptr;
}

// Checks run in this order: the task exists, the physical channel is known, minValue < maxValue (a
// NaN bound fails this too), then a name can be chosen. The first failure returns its status and
// adds nothing.
int32_t AddChannel(ZvDaqTaskHandle task, const char* physical, const char* name, int32_t terminal,
                   double minValue, double maxValue, int32_t units, bool accel, double excitation = 0.0) {
  Task* t = g_tasks.Find(task);
  if (t == nullptr) return Status(zv::simdaq::Failure::kInvalidTask);
  const zv::simdaq::DeviceRecord* device = DeviceOfChannel(physical);
  if (device == nullptr) return Status(zv::simdaq::Failure::kUnknownPhysicalChannel);
  if (!(minValue < maxValue)) return Status(zv::simdaq::Failure::kBadArgument);
  const std::optional<std::string> chosen = NewChannelName(t->channels, physical, name);
  if (!chosen) return Status(zv::simdaq::Failure::kBadArgument);
  Channel channel;
  channel.physical = physical;
  channel.name = *chosen;
  channel.device = device;
  channel.accel = accel;
  channel.terminal = terminal;
  channel.minValue = minValue;
  channel.maxValue = maxValue;
  channel.units = units;
  channel.excitation = excitation;
  t->channels.push_back(channel);
  return 0;
}

// Records the attribute without checking it; only the task handle is validated.
int32_t SetTrigAttribute(ZvDaqTaskHandle task, int32_t attribute, double value) {
  Task* t = g_tasks.Find(task);
  if (t == nullptr) return Status(zv::simdaq::Failure::kInvalidTask);
  t->trigAttributes.emplace_back(attribute, value);
  return 0;
}

// Prints at least four uppercase hex digits, for example 255 becomes "0x00FF". A negative code
// prints as its 32-bit pattern, eight digits, which still fits the 16-byte buffer.
std::string Hex(int32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
  return text;
}

// The loader runs this before any export can be called, which is how the environment file takes
// effect without a configure call.
__attribute__((constructor)) void LoadSettingsFile() {
  Reset();
}

}  // namespace

// Status codes of the fake count down from here.
const int32_t zv::simdaq::kStatusBase = -201000;

// The same vector object for the library's lifetime; zv_daq_configure replaces its contents.
const std::vector<DeviceRecord>& zv::simdaq::Devices() {
  return g_settings.devices;
}

// For coupling, the value must map to a known bit, and every matched channel's device must support
// it. All of this is checked before anything is recorded, so a rejected coupling changes no
// channel. Other attributes are recorded unchecked.
int32_t zv::simdaq::SetChannelAttribute(void* task, const char* channel, int32_t attribute, double value) {
  Task* t = g_tasks.Find(task);
  if (t == nullptr) return Status(zv::simdaq::Failure::kInvalidTask);
  std::vector<Channel*> matched = MatchChannels(t->channels, channel);
  if (matched.empty()) return Status(zv::simdaq::Failure::kUnknownChannel);
  if (attribute == DAQmx_AI_Coupling) {
    const int32_t bit = value == DAQmx_Val_AC      ? kCouplingBitAC
                        : value == DAQmx_Val_DC    ? kCouplingBitDC
                        : value == kCouplingGround ? kCouplingBitGround
                                                   : 0;
    if (bit == 0) return Status(zv::simdaq::Failure::kBadArgument);
    for (const Channel* c : matched) {
      if ((c->device->couplings & bit) == 0) return Status(zv::simdaq::Failure::kUnsupportedCoupling);
    }
  }
  for (Channel* c : matched) c->attributes.emplace_back(attribute, value);
  return 0;
}

// On failure the previous settings and tasks stay. On success every task is dropped, which also
// keeps Channel::device from pointing into the replaced device list.
ZV_EXPORT int32_t zv_daq_configure(const char* settings) {
  Settings parsed;
  if (settings == nullptr || !ParseSettings(settings, parsed))
    return Status(zv::simdaq::Failure::kBadSettings);
  g_settings = parsed;
  g_tasks.Clear();
  return 0;
}

// Status 0 and the known failure statuses get fixed texts; any other status is named by its
// number.
ZV_EXPORT int32_t DAQmxGetErrorString(int32_t status, char* buffer, uint32_t size) {
  const std::string failure = FailureText(status);
  const std::string text = status == 0        ? "No error."
                           : !failure.empty() ? "Fake driver: " + failure
                                              : "Fake driver: unknown status " + std::to_string(status) + ".";
  return CopyText(text, buffer, size);
}

ZV_EXPORT int32_t DAQmxCreateTask(const char* name, ZvDaqTaskHandle* task) {
  if (task == nullptr) return Status(zv::simdaq::Failure::kBadArgument);
  g_tasks.Add(name, task);
  return 0;
}

ZV_EXPORT int32_t DAQmxCreateAIVoltageChan(ZvDaqTaskHandle task, const char* physical, const char* name,
                                           int32_t terminal, double minValue, double maxValue, int32_t units,
                                           const char*) {
  return AddChannel(task, physical, name, terminal, minValue, maxValue, units, false);
}

ZV_EXPORT int32_t DAQmxCreateAIAccelChan(ZvDaqTaskHandle task, const char* physical, const char* name,
                                         int32_t terminal, double minValue, double maxValue, int32_t units,
                                         double, int32_t, int32_t, double excitation, const char*) {
  return AddChannel(task, physical, name, terminal, minValue, maxValue, units, true, excitation);
}

// Only the reference-trigger type is accepted, and its variadic value is read as an int32_t.
ZV_EXPORT int32_t DAQmxSetTrigAttribute(ZvDaqTaskHandle task, int32_t attribute, ...) {
  if (attribute != DAQmx_RefTrig_Type) return Status(zv::simdaq::Failure::kUnknownAttribute);
  va_list args;
  va_start(args, attribute);
  const int32_t value = va_arg(args, int32_t);
  va_end(args);
  return SetTrigAttribute(task, attribute, value);
}

ZV_EXPORT int32_t DAQmxGetTaskAttribute(ZvDaqTaskHandle task, int32_t attribute, void* value, ...) {
  return GetTaskAttribute(g_tasks.Find(task), attribute, value);
}

// The rate must be positive (NaN fails), and samples must be 1 to 2^28. Later calls overwrite
// earlier timing.
ZV_EXPORT int32_t DAQmxCfgSampClkTiming(ZvDaqTaskHandle task, const char*, double rate, int32_t edge,
                                        int32_t mode, uint64_t samples) {
  Task* t = g_tasks.Find(task);
  if (t == nullptr) return Status(zv::simdaq::Failure::kInvalidTask);
  if (!(rate > 0.0) || samples == 0 || samples > (1u << 28)) return Status(zv::simdaq::Failure::kBadArgument);
  t->timed = true;
  t->rate = rate;
  t->edge = edge;
  t->mode = mode;
  t->samples = samples;
  return 0;
}

ZV_EXPORT int32_t DAQmxGetSampClkRate(ZvDaqTaskHandle task, double* rate) {
  return GetSampleClockRate(g_tasks.Find(task), rate);
}

ZV_EXPORT int32_t DAQmxCfgAnlgEdgeRefTrig(ZvDaqTaskHandle task, const char* source, int32_t slope,
                                          double level, uint32_t pretrigger) {
  return SetReferenceTrigger(g_tasks.Find(task), source, slope, level, pretrigger);
}

// A task needs at least one channel to start; timing is not checked here.
ZV_EXPORT int32_t DAQmxStartTask(ZvDaqTaskHandle task) {
  Task* t = g_tasks.Find(task);
  if (t == nullptr) return Status(zv::simdaq::Failure::kInvalidTask);
  if (t->channels.empty()) return Status(zv::simdaq::Failure::kNotReady);
  t->running = true;
  return 0;
}

ZV_EXPORT int32_t DAQmxStopTask(ZvDaqTaskHandle task) {
  return StopTask(g_tasks.Find(task));
}

ZV_EXPORT int32_t DAQmxClearTask(ZvDaqTaskHandle task) {
  return g_tasks.Remove(task) ? 0 : Status(zv::simdaq::Failure::kInvalidTask);
}

// CheckRead runs before the configured readStatus, so that status is returned only for a read that
// is otherwise acceptable. A negative samplesPerChannel means the configured sample count.
ZV_EXPORT int32_t DAQmxReadAnalogF64(ZvDaqTaskHandle task, int32_t samplesPerChannel, double,
                                     uint32_t fillMode, double* values, uint32_t count, int32_t* samplesRead,
                                     uint32_t*) {
  Task* t = g_tasks.Find(task);
  if (const int32_t status = CheckRead(t, values, samplesRead); status != 0) return status;
  if (g_settings.readStatus != 0) return g_settings.readStatus;
  const uint64_t n = samplesPerChannel < 0 ? t->samples : static_cast<uint64_t>(samplesPerChannel);
  if (n > t->samples) return Status(zv::simdaq::Failure::kBadArgument);
  const uint64_t channels = t->channels.size();
  if (channels * n > count) return Status(zv::simdaq::Failure::kBufferTooSmall);
  for (uint64_t c = 0; c < channels; ++c) {
    for (uint64_t i = 0; i < n; ++i) {
      // With fillMode 0 the values are grouped by channel, otherwise interleaved. For 2 channels
      // and 3 samples, grouped gives 1.000 1.001 1.002 2.000 2.001 2.002 and interleaved gives
      // 1.000 2.000 1.001 2.001 1.002 2.002.
      const uint64_t at = fillMode == 0 ? c * n + i : i * channels + c;
      values[at] = static_cast<double>(c + 1) + static_cast<double>(i) / 1000.0;
    }
  }
  *samplesRead = static_cast<int32_t>(n);
  return 0;
}

// Builds the report in creation order; each channel's attributes follow its own line. Excitation
// goes through std::to_string (six decimals) while the other numbers use the stream's default
// format.
ZV_EXPORT int32_t zv_fake_daq_task_report(ZvDaqTaskHandle task, char* buffer, uint32_t size) {
  const Task* t = g_tasks.Find(task);
  if (t == nullptr) return Status(zv::simdaq::Failure::kInvalidTask);
  std::ostringstream out;
  out << "task " << t->name << "\n";
  for (const Channel& c : t->channels) {
    out << "channel " << c.name << " " << c.physical << " " << (c.accel ? "accel" : "voltage")
        << " term=" << c.terminal << " min=" << c.minValue << " max=" << c.maxValue << " units=" << c.units
        << (c.accel ? " exc=" + std::to_string(c.excitation) : std::string()) << "\n";
    for (const auto& [attribute, value] : c.attributes) {
      out << "chanattr " << c.name << " " << Hex(attribute) << "=" << value << "\n";
    }
  }
  // Timing and reference-trigger lines appear only once those were configured; trigger attributes
  // are listed in the order they were set.
  if (t->timed) {
    out << "timing rate=" << t->rate << " edge=" << t->edge << " mode=" << t->mode
        << " samples=" << t->samples << "\n";
  }
  if (t->refTrigger) {
    out << "reftrig source=" << t->trigSource << " slope=" << t->trigSlope << " level=" << t->trigLevel
        << " pretrigger=" << t->pretrigger << "\n";
  }
  for (const auto& [attribute, value] : t->trigAttributes)
    out << "trigattr " << Hex(attribute) << "=" << value << "\n";
  return CopyText(out.str(), buffer, size);
}
