#pragma once
// Loading of the acquisition driver: a shared library exporting the functions of
// platform/daq/driver_abi.h under their C names, opened at run time and bound name by name.
// A library lacking a required name is no driver: the load fails, and one line
// "<library>: missing <name>" goes to stderr. A successful load says on stderr which library
// is in use. The library is named by the environment
// variable ZELVORA_DAQ_DRIVER (a file name searched on the library path, or a path); when the
// variable is unset or empty the vendor driver's usual library name, libnidaqmx.so, is used.
// The first acquisition operation loads the driver from that setting; when it cannot be
// loaded there is no driver and every operation fails (see daqmx.h). User-interface thread only.

#include <string>

#include "platform/daq/driver_abi.h"

namespace zv::daq {

inline constexpr const char* kDriverSetting = "ZELVORA_DAQ_DRIVER";
inline constexpr const char* kDefaultDriverLibrary = "libnidaqmx.so";

/// The library the setting names (kDefaultDriverLibrary when ZELVORA_DAQ_DRIVER is unset or empty).
std::string DriverLibraryFromSetting();

/// The functions of the loaded driver, bound by name; optional ones may be null.
struct DriverFunctions {
#define ZV_DAQ_FIELD(name) decltype(&::name) name = nullptr;
  ZV_DAQ_REQUIRED_FUNCTIONS(ZV_DAQ_FIELD)
  ZV_DAQ_OPTIONAL_FUNCTIONS(ZV_DAQ_FIELD)
#undef ZV_DAQ_FIELD
};

/// Unloads the current driver, then loads library and binds every function by name. Returns 0,
/// or -1 with no driver loaded; DriverLoadError() then says why.
int LoadDriver(const std::string& library);

/// LoadDriver(DriverLibraryFromSetting()).
int LoadDriverFromSetting();

/// Unloads the driver; until the next LoadDriver every operation reports "not loaded" (no
/// automatic reload from the setting).
void UnloadDriver();

/// True when a driver table is in use.
bool DriverLoaded();

/// Why the last load failed (empty after a successful load).
std::string DriverLoadError();

/// Passes driver-specific settings text to the driver's zv_daq_configure (test and simulated
/// drivers). Returns the driver's status, or the layer's negative codes of daqmx.h when there
/// is no driver or it does not export that function.
int ConfigureDriver(const std::string& settings);

/// The functions of the loaded driver, loading from the setting on first use; null without
/// driver.
const DriverFunctions* ActiveDriver();

/// The library the loaded driver came from; empty without driver.
std::string LoadedDriverLibrary();

}  // namespace zv::daq
