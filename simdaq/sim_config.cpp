/*
 * Turns a settings text into a DriverConfig for the simulated driver. ParseConfig works in stages:
 * it splits the text with sim::ParseSections, refuses values with ambiguous number notation,
 * applies the [driver] keys that fix the device count, checks that every other section is [site]
 * or Sim1..SimN, and builds each device from its kind's defaults. It then applies and validates
 * the [site] keys. All work goes into a local copy, so config changes only when every step
 * succeeds. DeviceConfig's methods give the channel names, category and product text of a device
 * and map a physical channel to its receiver.
 */
#include "simdaq/sim_config.h"

#include <cmath>
#include <optional>

#include "numerics/outside_input.h"
#include "platform/daq/daqmx.h"
#include "sim/site_settings.h"

namespace zv::simdaq {
namespace {

// A whole number in lo..hi from text.
bool ParseCount(const std::string& text, int lo, int hi, int& value) {
  double v = 0.0;
  // Goes through ParseNumber, so surrounding blanks are allowed; value is written only when the
  // number is whole and within lo..hi.
  if (!sim::ParseNumber(text, v)) return false;
  const std::optional<int> n = numerics::WholeNumberTo<int>(v);
  if (!n || *n < lo || *n > hi) return false;
  value = *n;
  return true;
}

// "line N: bad [section] key name = value", the key and the value quoted as far as they are short.
std::string BadKey(const std::string& section, const sim::SettingsEntry& e) {
  return "line " + std::to_string(e.line) + ": bad [" + section + "] key " + numerics::QuotedInput(e.key) +
         " = " + numerics::QuotedInput(e.value);
}

int ApplyDriverKey(DriverConfig& config, int& deviceCount, const sim::SettingsEntry& e,
                   std::string& message) {
  int flag = 0;
  // A key counts only when its value also parses in range; a known key with a bad value gets the
  // same message as an unknown one.
  if (e.key == "devices" && ParseCount(e.value, 0, 16, deviceCount)) return 0;
  if (e.key == "timeouts" && ParseCount(e.value, 0, 1000000, config.timeouts)) return 0;
  // The range stops one above the most negative int32_t.
  if (e.key == "readStatus" && ParseCount(e.value, -2147483647, 2147483647, config.readStatus)) return 0;
  // pacing takes only 0 or 1.
  if (e.key == "pacing" && ParseCount(e.value, 0, 1, flag)) {
    config.pacing = flag == 1;
    return 0;
  }
  message = BadKey("driver", e);
  return -1;
}

int ApplyDeviceKey(DeviceConfig& device, const sim::SettingsEntry& e, bool& kindSet, std::string& message) {
  // kind must be exactly "dsa" or "em"; kindSet records that it was given.
  if (e.key == "kind" && (e.value == "dsa" || e.value == "em")) {
    device.kind = e.value == "dsa" ? DeviceKind::kDSA : DeviceKind::kEM;
    kindSet = true;
    return 0;
  }
  if (e.key == "channels" && ParseCount(e.value, 1, 64, device.channels)) return 0;
  // A zero or negative rate is written into device before being refused; the error ends
  // ParseConfig, whose work is on a copy.
  if (e.key == "minRate" && sim::ParseNumber(e.value, device.minRate) && device.minRate > 0.0) return 0;
  if (e.key == "maxRate" && sim::ParseNumber(e.value, device.maxRate) && device.maxRate > 0.0) return 0;
  // ParseNumberList clears ranges first; every range must then be positive.
  if (e.key == "ranges" && sim::ParseNumberList(e.value, device.ranges) && !device.ranges.empty()) {
    bool positive = true;
    for (double r : device.ranges) positive = positive && r > 0.0;
    if (positive) return 0;
  }
  // The device's name is its section's name, so the message names that section.
  message = BadKey(device.name, e);
  return -1;
}

DeviceConfig DefaultDevice(const std::string& name, DeviceKind kind) {
  DeviceConfig device;
  device.name = name;
  device.kind = kind;
  // A DSA device keeps DeviceConfig's own defaults; an EM device gets 16 inputs sampling from 1 Hz
  // to 250 kHz.
  if (kind == DeviceKind::kEM) {
    device.channels = 16;
    device.minRate = 1.0;
    device.maxRate = 250000.0;
  }
  return device;
}

}  // namespace

int DeviceConfig::Category() const {
  return kind == DeviceKind::kDSA ? daq::DAQmx_Val_DynamicSignalAcquisition : daq::DAQmx_Val_MSeriesDAQ;
}

std::string DeviceConfig::ProductType() const {
  return kind == DeviceKind::kDSA ? "Simulated DSA" : "Simulated M Series";
}

std::vector<std::string> DeviceConfig::PhysicalChannels() const {
  std::vector<std::string> names;
  // Names run from name/ai0 to name/ai{channels-1}, e.g. Sim2/ai0..Sim2/ai3 for 4 inputs.
  for (int i = 0; i < channels; ++i) names.push_back(name + "/ai" + std::to_string(i));
  return names;
}

// Gives -1 for another device's channel or an input outside 0..channels-1. DSA inputs map one to
// one; for EM, ai0..ai7 are receivers 0..7, ai8..ai15 give -1, and from ai16 the count goes on at
// 8, so ai20 is receiver 12.
int DeviceConfig::ReceiverOf(const std::string& physical) const {
  const std::string prefix = name + "/ai";
  if (physical.compare(0, prefix.size(), prefix) != 0) return -1;
  int input = 0;
  if (!ParseCount(physical.substr(prefix.size()), 0, channels - 1, input)) return -1;
  if (kind == DeviceKind::kDSA) return input;
  if (input < 8) return input;
  return input >= 16 ? input - 8 : -1;  // ai8..ai15: negative inputs of a differential pair
}

DriverConfig DefaultConfig() {
  DriverConfig config;
  // One DSA device named Sim1, matching the device count of 1 that ParseConfig assumes when no
  // devices key is given.
  config.devices.push_back(DefaultDevice("Sim1", DeviceKind::kDSA));
  return config;
}

int ParseConfig(const std::string& text, DriverConfig& config, std::string& message) {
  std::vector<std::string> sections;
  std::vector<sim::SettingsEntry> entries;
  // Syntax errors come back from ParseSections with their line already in message.
  if (sim::ParseSections(text, sections, entries, message) != 0) return -1;
  // A number written with a decimal comma, thousands separators or semicolons would read as other
  // numbers (a comma separates the numbers of a list): refused at its line, named.
  for (const sim::SettingsEntry& e : entries) {
    // Only these keys take lists, where a comma between digits separates two numbers instead of
    // marking a decimal.
    const bool list = e.key == "ranges" || e.key == "layers" || e.key == "receivers";
    if (const std::string fault = sim::NumberNotationFault(e.value, list); !fault.empty()) {
      message = "line " + std::to_string(e.line) + ": [" + numerics::QuotedInput(e.section) + "] " +
                numerics::QuotedInput(e.key) + ": " + fault;
      return -1;
    }
  }
  // Starting from the defaults keeps the default driver and site fields for every key the text
  // omits.
  DriverConfig parsed = DefaultConfig();
  int deviceCount = 1;
  for (const sim::SettingsEntry& e : entries) {
    // All [driver] keys are applied before any device is built, so devices decides which Sim
    // sections may exist even when it comes later in the text.
    if (e.section == "driver" && ApplyDriverKey(parsed, deviceCount, e, message) != 0) return -1;
  }
  // Device sections: "Sim<n>" with n in 1..devices; each starts from the defaults of its kind.
  parsed.devices.clear();
  for (int n = 1; n <= deviceCount; ++n)
    parsed.devices.push_back(DefaultDevice("Sim" + std::to_string(n), DeviceKind::kDSA));
  for (const std::string& section : sections) {
    if (section == "driver" || section == "site") continue;
    int n = 0;
    // rfind at position 0 tests the prefix; with devices = 2, [Sim0] and [Sim3] are refused.
    if (section.rfind("Sim", 0) != 0 || !ParseCount(section.substr(3), 1, deviceCount, n)) {
      message = "unknown section [" + numerics::QuotedInput(section) + "]";
      return -1;
    }
  }
  for (DeviceConfig& device : parsed.devices) {
    // Two passes: the first reads only kind, so the second can restart from that kind's defaults
    // and apply every key in text order. With kind = em after channels = 8, the device still gets
    // 8 channels and EM's rates.
    bool kindSet = false;
    DeviceConfig own = device;
    for (const sim::SettingsEntry& e : entries) {
      if (e.section == device.name && e.key == "kind" && ApplyDeviceKey(own, e, kindSet, message) != 0)
        return -1;
    }
    own = DefaultDevice(device.name, own.kind);
    for (const sim::SettingsEntry& e : entries) {
      if (e.section == device.name && ApplyDeviceKey(own, e, kindSet, message) != 0) return -1;
    }
    // Rates are compared only after all keys, so minRate and maxRate may come in either order.
    if (own.minRate > own.maxRate) {
      message = "[" + device.name + "] minRate is above maxRate";
      return -1;
    }
    device = own;
  }
  for (const sim::SettingsEntry& e : entries) {
    if (e.section == "site" && sim::ApplySiteKey(parsed.site, e.key, e.value, message) != 0) {
      // ApplySiteKey's reason gets the entry's line and section in front.
      message = "line " + std::to_string(e.line) + ": [site] " + message;
      return -1;
    }
  }
  // An empty text from Validate means the site passed; anything else is its reason.
  message = parsed.site.Validate();
  if (!message.empty()) {
    message = "[site] " + message;
    return -1;
  }
  // Reached only when every check passed; on each earlier return config is left as it was.
  config = parsed;
  return 0;
}

}  // namespace zv::simdaq
