#pragma once
// The fake acquisition driver for tests: a driver library (exporting the functions of
// platform/daq/driver_abi.h by name) whose devices come from a settings text, and whose tasks keep
// what they were told and return simple deterministic records. Tests build it as the target
// zv_fake_daq; its path is the compile definition ZV_FAKE_DAQ_DRIVER of the test executables.
//
// Settings, given through its zv_daq_configure (zv::daq::ConfigureDriver) or, when the
// library is loaded, read from the file named by the environment variable
// ZELVORA_FAKE_DAQ_CONFIG (no devices without it):
//
//   # one section per device, listed in this order by the device-name query
//   [Dev1]
//   category = 14649               # product category
//   productType = PCI-4462
//   physicalChannels = Dev1/ai0, Dev1/ai1   # or: aiCount = 4 (gives Dev1/ai0 .. Dev1/ai3)
//   maxRate = 204800               # Hz
//   minRate = 1000                 # Hz
//   voltageRanges = -10 10 -1 1    # low/high pairs in volts
//   couplings = 3                  # kCouplingBit* set
//   [driver]
//   readStatus = -200284           # status of every read (0: records are returned)
//
// Unknown sections or keys, or malformed numbers, reject the whole text (configure returns a
// negative status and the previous settings stay).
//
// Tasks: a sample rate outside minRate..maxRate of the first channel's device makes the rate
// read-back fail; a read needs a started task with a sample clock and returns, for channel c
// (0-based, in creation order) and sample i, the value c + 1 + i / 1000.

#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "platform/daq/daqmx.h"

#ifndef ZV_FAKE_DAQ_DRIVER
#error "ZV_FAKE_DAQ_DRIVER (path of the fake driver library) must be defined by the build"
#endif

namespace zv::test {

inline constexpr const char* kFakeDaqDriver = ZV_FAKE_DAQ_DRIVER;
inline constexpr const char* kFakeDaqConfigSetting = "ZELVORA_FAKE_DAQ_CONFIG";
inline constexpr const char* kNotADriverLibrary = ZV_NOT_A_DRIVER_LIBRARY;

// Extra export of the fake (not a driver operation): a text report of what a task was
// told, one line per item:
//   task <name>
//   channel <virtual> <physical> <voltage|accel> term=<t> min=<v> max=<v> units=<u> [exc=<A>]
//   chanattr <virtual> <attribute hex>=<value>
//   timing rate=<Hz> edge=<e> mode=<m> samples=<n>
//   reftrig source=<s> slope=<e> level=<v> pretrigger=<n>
//   trigattr <attribute hex>=<value>
using FakeDaqTaskReportFunction = int32_t (*)(void*, char*, uint32_t);
inline constexpr const char* kFakeDaqTaskReportSymbol = "zv_fake_daq_task_report";

/// The report of task from the loaded fake driver; empty when the fake is not loaded or the
/// task is unknown.
inline std::string FakeDaqTaskReport(daq::TaskHandle task) {
  void* handle = dlopen(kFakeDaqDriver, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return {};
  std::string text;
  auto report = reinterpret_cast<FakeDaqTaskReportFunction>(dlsym(handle, kFakeDaqTaskReportSymbol));
  char buffer[4096] = {};
  if (report != nullptr &&
      report(reinterpret_cast<void*>(static_cast<std::uintptr_t>(task)), buffer, sizeof buffer) == 0)
    text = buffer;
  dlclose(handle);
  return text;
}

}  // namespace zv::test
