#pragma once
// The simulated acquisition device for tests: its library path (the build's ZV_SIMDAQ_DRIVER)
// and its records report, read through the library's extra export.

#include <dlfcn.h>

#include <cstdint>
#include <string>

#ifndef ZV_SIMDAQ_DRIVER
#error "ZV_SIMDAQ_DRIVER (path of the simulated driver library) must be defined by the build"
#endif

namespace zv::test {

inline constexpr const char* kSimDaqDriver = ZV_SIMDAQ_DRIVER;
inline constexpr const char* kSimDaqConfigSetting = "ZELVORA_SIMDAQ_CONFIG";

/// "started=<n> read=<n> timedout=<n> failed=<n>" of the loaded simulated device; empty when
/// it is not loaded.
inline std::string SimDaqReport() {
  void* handle = dlopen(kSimDaqDriver, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return {};
  using Report = int32_t (*)(char*, uint32_t);
  auto report = reinterpret_cast<Report>(dlsym(handle, "zv_simdaq_report"));
  char buffer[256] = {};
  std::string text;
  if (report != nullptr && report(buffer, sizeof buffer) == 0) text = buffer;
  dlclose(handle);
  return text;
}

}  // namespace zv::test
