#pragma once
/* The acquisition-driver table: the C interface between the program and a driver library that
 * it loads at run time. A driver library exports one C function named by ZV_DAQ_TABLE_SYMBOL
 * that returns a pointer to its table (static storage, valid while the library is loaded).
 * The table is ours, not a vendor's: the vendor's acquisition library is used through a thin
 * adapter library that exports this table and forwards each entry to the matching vendor call
 * (mapping attribute codes where they differ). The simulated device and the test driver are
 * libraries that implement the table directly.
 *
 * Conventions of every entry: status 0 success, negative error, positive warning. Text outputs
 * are NUL-terminated within the given size (an entry whose text does not fit fails). Array
 * outputs hold exactly count elements; unused elements are set to 0. Tasks are opaque non-zero
 * ids; 0 is no task. An entry may be null when the driver does not offer it.
 * Plain C: this header is meant to be included by adapters written in C as well. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZV_DAQ_ABI_VERSION 1u
#define ZV_DAQ_TABLE_SYMBOL "zv_daq_driver_table"

typedef uint64_t ZvDaqTask;

typedef struct ZvDaqDriverTable {
  uint32_t abiVersion; /* ZV_DAQ_ABI_VERSION of the header the driver was built with */
  uint32_t tableSize;  /* sizeof(ZvDaqDriverTable) of that header */

  /* Driver-specific settings as text (for test and simulated drivers; a hardware adapter may
   * leave it null). Replaces the previous settings; a rejected text keeps them. */
  int32_t (*configure)(const char* settings);
  /* Text of a status code. */
  int32_t (*getErrorString)(int32_t status, char* buffer, uint32_t size);

  /* Devices. Device attributes are read through the typed entries by attribute code. */
  int32_t (*getSysDevNames)(char* buffer, uint32_t size);
  int32_t (*getDeviceAttributeI32)(const char* device, int32_t attribute, int32_t* value);
  int32_t (*getDeviceAttributeF64)(const char* device, int32_t attribute, double* value);
  int32_t (*getDeviceAttributeText)(const char* device, int32_t attribute, char* buffer, uint32_t size);
  int32_t (*getDeviceAttributeF64Array)(const char* device, int32_t attribute, double* values,
                                        uint32_t count);

  /* Tasks and their channels. */
  int32_t (*createTask)(const char* name, ZvDaqTask* task);
  int32_t (*createAIVoltageChan)(ZvDaqTask task, const char* physicalChannel, const char* channelName,
                                 int32_t terminalConfig, double minValue, double maxValue, int32_t units,
                                 const char* customScale);
  int32_t (*createAIAccelChan)(ZvDaqTask task, const char* physicalChannel, const char* channelName,
                               int32_t terminalConfig, double minValue, double maxValue, int32_t units,
                               double sensitivity, int32_t sensitivityUnits, int32_t excitationSource,
                               double excitationValue, const char* customScale);
  /* channel: a virtual or physical channel name of the task; null or empty means every channel. */
  int32_t (*setChanAttributeI32)(ZvDaqTask task, const char* channel, int32_t attribute, int32_t value);
  int32_t (*setChanAttributeF64)(ZvDaqTask task, const char* channel, int32_t attribute, double value);
  int32_t (*setTrigAttributeI32)(ZvDaqTask task, int32_t attribute, int32_t value);
  int32_t (*setTrigAttributeF64)(ZvDaqTask task, int32_t attribute, double value);
  int32_t (*getTaskAttributeI32)(ZvDaqTask task, int32_t attribute, int32_t* value);

  /* Timing, triggering, running and reading. */
  int32_t (*cfgSampClkTiming)(ZvDaqTask task, const char* source, double rate, int32_t activeEdge,
                              int32_t sampleMode, uint64_t samplesPerChannel);
  int32_t (*getSampClkRate)(ZvDaqTask task, double* rate);
  int32_t (*cfgAnlgEdgeRefTrig)(ZvDaqTask task, const char* source, int32_t slope, double level,
                                uint32_t pretriggerSamples);
  int32_t (*startTask)(ZvDaqTask task);
  int32_t (*stopTask)(ZvDaqTask task);
  int32_t (*clearTask)(ZvDaqTask task);
  /* samplesPerChannel -1 reads the whole finite record; fillMode 0 groups by channel, 1 by scan. */
  int32_t (*readAnalogF64)(ZvDaqTask task, int32_t samplesPerChannel, double timeout, int32_t fillMode,
                           double* values, uint32_t count, int32_t* samplesPerChannelRead);
} ZvDaqDriverTable;

/* The exported function of a driver library. */
typedef const ZvDaqDriverTable* (*ZvDaqTableFunction)(void);

#ifdef __cplusplus
}
#endif
