// A shared library that exports only some of the driver's functions: loading it as the
// acquisition driver must fail, naming the first one missing.

#include "platform/daq/driver_abi.h"

extern "C" __attribute__((visibility("default"))) int32_t DAQmxGetSysDevNames(char* data, uint32_t size) {
  if (data != nullptr && size > 0) data[0] = '\0';
  return 0;
}

extern "C" __attribute__((visibility("default"))) int zv_not_a_driver(void) {
  return 42;
}
