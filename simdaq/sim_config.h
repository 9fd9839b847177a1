#pragma once
// Settings of the simulated acquisition device (a text of sections and keys, see
// sim/site_settings.h for the format and the [site] keys):
//   [driver]
//   devices = 1          number of devices Sim1, Sim2, ... (0: no device)
//   timeouts = 0         reads of each task that time out before records come
//   readStatus = 0       status of every read when not 0 (no record is returned)
//   pacing = 0           1: a read takes the record's duration, as a real device
//   [Sim1]               a device's own keys (optional section; defaults by kind)
//   kind = dsa           dsa: Dynamic Signal Acquisition (default), em: M series, differential
//   channels = 4         physical analog inputs (default dsa 4, em 16)
//   minRate = 2000       Hz (em: 1)      maxRate = 102400   Hz (em: 250000)
//   ranges = 0.1 1 10    symmetric input ranges, volts
//   [site]               the synthetic site (sim/site_settings.h)

#include <string>
#include <vector>

#include "sim/site_model.h"

namespace zv::simdaq {

enum class DeviceKind { kDSA, kEM };

struct DeviceConfig {
  std::string name;  ///< "Sim1", "Sim2", ...
  DeviceKind kind = DeviceKind::kDSA;
  int channels = 4;
  double minRate = 2000.0;
  double maxRate = 102400.0;
  std::vector<double> ranges = {0.1, 1.0, 10.0};

  int Category() const;             ///< product category code
  std::string ProductType() const;  ///< "Simulated DSA" or "Simulated M Series"
  /// Physical channel names ("Sim1/ai0", ...).
  std::vector<std::string> PhysicalChannels() const;
  /// The receiver a physical input measures (E/M: ai8..ai15 are the negative inputs of
  /// ai0..ai7, so ai16 is receiver 8); -1 when the name is not one of the device's inputs.
  int ReceiverOf(const std::string& physical) const;
};

struct DriverConfig {
  std::vector<DeviceConfig> devices;
  int timeouts = 0;
  int readStatus = 0;
  bool pacing = false;
  sim::SiteSettings site;
};

/// The device configuration without settings: one DSA device Sim1 and the reference site.
DriverConfig DefaultConfig();

/// Parses a settings text onto the defaults. Returns 0, or -1 with the reason in message (the
/// whole text is then refused).
int ParseConfig(const std::string& text, DriverConfig& config, std::string& message);

}  // namespace zv::simdaq
