#pragma once
// Fuzz body of the simulated device's settings reader, shared by the libFuzzer entry point and
// the regression test over the committed inputs. Any bytes are read as a settings text: a
// refused text leaves the configuration as it was and says why in a short message; an accepted
// one describes devices and a site the device can use, its [site] section written again reads
// back to the same text, and the site is set up as the device does when it loads.

#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "numerics/outside_input.h"
#include "sim/site_model.h"
#include "sim/site_settings.h"
#include "simdaq/sim_config.h"

namespace zv::simdaq::fuzz {

inline void SettingsCheck(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    __builtin_trap();
  }
}

// A refusal quotes a key and a value at most: each whole up to kQuotedWholeLength bytes (an
// escape takes at most four bytes a byte), else shortened.
inline constexpr std::size_t kLongestMessage = 2 * 4 * zv::numerics::kQuotedWholeLength + 200;

inline void FuzzSimSettings(std::span<const unsigned char> bytes) {
  const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  DriverConfig config = DefaultConfig();
  config.timeouts = -1;  // a marker that a refused text must leave in place
  std::string message;
  if (ParseConfig(text, config, message) != 0) {
    SettingsCheck(config.timeouts == -1, "a refused text leaves the configuration");
    SettingsCheck(!message.empty() && message.size() <= kLongestMessage, "a short reason");
    return;
  }
  SettingsCheck(config.devices.size() <= 16 && config.timeouts >= 0, "driver keys within their ranges");
  for (const DeviceConfig& device : config.devices) {
    SettingsCheck(device.channels >= 1 && device.channels <= 64, "channels within their range");
    SettingsCheck(device.minRate > 0.0 && device.minRate <= device.maxRate && std::isfinite(device.maxRate),
                  "positive finite rates in order");
    SettingsCheck(!device.ranges.empty(), "input ranges");
  }
  SettingsCheck(config.site.Validate().empty(), "a valid site");

  const std::string site = sim::SiteSettingsText(config.site);
  DriverConfig again = DefaultConfig();
  SettingsCheck(ParseConfig(site, again, message) == 0 && sim::SiteSettingsText(again.site) == site,
                "the [site] section reads back");

  sim::Site simulated;
  if (simulated.Setup(config.site, message) == 0) {
    for (const double f : {1.0, 10.0, 100.0})
      SettingsCheck(std::isfinite(simulated.PhaseVelocity(f)), "a finite phase velocity");
  }
}

}  // namespace zv::simdaq::fuzz
