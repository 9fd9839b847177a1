#include "platform/daq/driver.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/daq/daqmx.h"

namespace zv::daq {
namespace {

struct DriverState {
  DriverState() = default;
  DriverState(const DriverState&) = delete;
  DriverState& operator=(const DriverState&) = delete;
  ~DriverState() { Close(); }

  void Close() {
    table = nullptr;
    if (handle != nullptr) dlclose(handle);
    handle = nullptr;
  }

  void* handle = nullptr;
  const ZvDaqDriverTable* table = nullptr;
  bool attempted = false;  // a load was tried (automatic loading happens at most once)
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

}  // namespace

std::string DriverLibraryFromSetting() {
  const char* value = std::getenv(kDriverSetting);
  return (value != nullptr && *value != '\0') ? value : kDefaultDriverLibrary;
}

int LoadDriver(const std::string& library) {
  DriverState& state = State();
  state.Close();
  state.attempted = true;
  state.error.clear();
  if (library.empty()) {
    state.error = "no driver library named";
    return -1;
  }
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    state.error = DlError();
    return -1;
  }
  dlerror();  // clear any earlier message
  void* symbol = dlsym(handle, ZV_DAQ_TABLE_SYMBOL);
  const ZvDaqDriverTable* table = nullptr;
  if (symbol == nullptr) {
    state.error = library + " is not an acquisition driver: " + DlError();
  } else {
    table = reinterpret_cast<ZvDaqTableFunction>(symbol)();
    if (table == nullptr) {
      state.error = library + " gave no driver table";
    } else if (table->abiVersion != ZV_DAQ_ABI_VERSION || table->tableSize < sizeof(ZvDaqDriverTable)) {
      state.error = library + " has driver table version " + std::to_string(table->abiVersion) + " (size " +
                    std::to_string(table->tableSize) + "), expected version " +
                    std::to_string(ZV_DAQ_ABI_VERSION);
      table = nullptr;
    }
  }
  if (table == nullptr) {
    dlclose(handle);
    return -1;
  }
  state.handle = handle;
  state.table = table;
  return 0;
}

int LoadDriverFromSetting() {
  return LoadDriver(DriverLibraryFromSetting());
}

void UnloadDriver() {
  DriverState& state = State();
  state.Close();
  state.attempted = true;
  state.error = "the driver was unloaded";
}

bool DriverLoaded() {
  return State().table != nullptr;
}

std::string DriverLoadError() {
  return State().error;
}

const ZvDaqDriverTable* ActiveDriverTable() {
  DriverState& state = State();
  if (!state.attempted) LoadDriverFromSetting();
  return state.table;
}

int ConfigureDriver(const std::string& settings) {
  const ZvDaqDriverTable* table = ActiveDriverTable();
  if (table == nullptr) return kDaqErrorDriverNotLoaded;
  if (table->configure == nullptr) return kDaqErrorNotSupported;
  return table->configure(settings.c_str());
}

}  // namespace zv::daq
