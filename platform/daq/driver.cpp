/*
 * Opens the driver library with dlopen at run time and binds each name of the required and
 * optional lists into one process-wide DriverState. LoadDriver first closes any earlier library,
 * then binds by name; a missing required name discards the new library and leaves the reason in
 * the state's error text. ActiveDriver loads from the setting on its first call; after a failed
 * load or UnloadDriver it returns null until LoadDriver is called again.
 */
#include "platform/daq/driver.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "numerics/outside_input.h"
#include "platform/daq/daqmx.h"

namespace zv::daq {
namespace {

struct DriverState {
  DriverState() = default;
  DriverState(const DriverState&) = delete;
  DriverState& operator=(const DriverState&) = delete;
  ~DriverState() { Close(); }

  void Close() {
    loaded = false;
    // The table is emptied before dlclose, so no kept field points into an unloaded library.
    functions = DriverFunctions{};
    library.clear();
    if (handle != nullptr) dlclose(handle);
    handle = nullptr;
  }

  void* handle = nullptr;
  DriverFunctions functions;
  bool loaded = false;
  bool attempted = false;  // a load was tried (automatic loading happens at most once)
  std::string library;
  std::string error;
};

DriverState& State() {
  static DriverState state;
  return state;
}

std::string DlError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown error";
}

// Binds one function by name into field; a missing required name ends the binding with its
// name in missing.
template <class Function>
void Bind(void* handle, const char* name, Function& field, bool required, std::string& missing) {
  // After the first missing required name, later fields stay null; the whole table is then
  // discarded.
  if (!missing.empty()) return;
  dlerror();
  void* symbol = dlsym(handle, name);
  field = reinterpret_cast<Function>(symbol);
  if (symbol == nullptr && required) missing = name;
}

}  // namespace

std::string DriverLibraryFromSetting() {
  const char* value = std::getenv(kDriverSetting);
  return (value != nullptr && *value != '\0') ? value : kDefaultDriverLibrary;
}

int LoadDriver(const std::string& library) {
  DriverState& state = State();
  // Closing first means a failed load leaves no driver at all, not the previous one.
  state.Close();
  state.attempted = true;
  state.error.clear();
  if (library.empty()) {
    state.error = "no driver library named";
    return -1;
  }
  // RTLD_NOW resolves the library's own dependencies at open, so a broken library fails here
  // rather than at a later call.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    state.error = zv::numerics::QuotedInput(DlError());
    return -1;
  }
  DriverFunctions functions;
  std::string missing;
#define ZV_DAQ_BIND_REQUIRED(name) Bind(handle, #name, functions.name, true, missing);
#define ZV_DAQ_BIND_OPTIONAL(name) Bind(handle, #name, functions.name, false, missing);
  ZV_DAQ_REQUIRED_FUNCTIONS(ZV_DAQ_BIND_REQUIRED)
  ZV_DAQ_OPTIONAL_FUNCTIONS(ZV_DAQ_BIND_OPTIONAL)
#undef ZV_DAQ_BIND_REQUIRED
#undef ZV_DAQ_BIND_OPTIONAL
  if (!missing.empty()) {
    state.error = zv::numerics::QuotedInput(library) + ": missing " + missing;
    std::fprintf(stderr, "%s\n", state.error.c_str());
    dlclose(handle);
    return -1;
  }
  // The state is filled only after every required name bound, so loaded is never true with a
  // required field null.
  state.handle = handle;
  state.functions = functions;
  state.loaded = true;
  state.library = library;
  std::fprintf(stderr, "Acquisition driver: %s\n", zv::numerics::QuotedInput(library).c_str());
  return 0;
}

int LoadDriverFromSetting() {
  return LoadDriver(DriverLibraryFromSetting());
}

void UnloadDriver() {
  DriverState& state = State();
  state.Close();
  // attempted stays true so that ActiveDriver does not reload from the setting.
  state.attempted = true;
  state.error = "the driver was unloaded";
}

bool DriverLoaded() {
  return State().loaded;
}

std::string DriverLoadError() {
  return State().error;
}

std::string LoadedDriverLibrary() {
  return State().library;
}

const DriverFunctions* ActiveDriver() {
  DriverState& state = State();
  // With ZELVORA_DAQ_DRIVER unset the first call tries libnidaqmx.so once; if that fails, later
  // calls return null without retrying.
  if (!state.attempted) LoadDriverFromSetting();
  return state.loaded ? &state.functions : nullptr;
}

int ConfigureDriver(const std::string& settings) {
  const DriverFunctions* driver = ActiveDriver();
  if (driver == nullptr) return kDaqErrorDriverNotLoaded;
  if (driver->zv_daq_configure == nullptr) return kDaqErrorNotSupported;
  return driver->zv_daq_configure(settings.c_str());
}

}  // namespace zv::daq
