#pragma once
/* The C functions an acquisition-driver library exports, under the names the vendor's library
 * exports them, declared from what the program passes and relies on (nothing is taken from a
 * vendor header). The program binds each of them by name when it loads a driver library
 * (driver.h); the test driver and the simulated device define exactly these prototypes, so the
 * compiler checks them against the declarations here.
 *
 * Conventions: status 0 success, negative error, positive warning. Texts are NUL-terminated
 * within the given size. A task handle is an opaque non-null pointer. Functions ending in an
 * ellipsis take the value by attribute: a getter passes a pointer to the attribute's type and,
 * for a text attribute, the buffer size as uint32_t; a setter passes an int32_t or a double.
 * Plain C, so that a driver written in C can include it. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* ZvDaqTaskHandle;

/* ---- operations every driver library must export ------------------------------------------ */
int32_t DAQmxGetSysDevNames(char* data, uint32_t bufferSize);
int32_t DAQmxGetDevProductCategory(const char* device, int32_t* data);
int32_t DAQmxGetDevAIMaxSingleChanRate(const char* device, double* data);
int32_t DAQmxGetDevAIMinRate(const char* device, double* data);
int32_t DAQmxGetDeviceAttribute(const char* device, int32_t attribute, void* value, ...);
int32_t DAQmxGetDevAIPhysicalChans(const char* device, char* data, uint32_t bufferSize);
int32_t DAQmxGetDevAIVoltageRngs(const char* device, double* data, uint32_t arraySizeInElements);
int32_t DAQmxCreateTask(const char* taskName, ZvDaqTaskHandle* taskHandle);
int32_t DAQmxCreateAIVoltageChan(ZvDaqTaskHandle taskHandle, const char* physicalChannel,
                                 const char* nameToAssignToChannel, int32_t terminalConfig, double minVal,
                                 double maxVal, int32_t units, const char* customScaleName);
int32_t DAQmxCreateAIAccelChan(ZvDaqTaskHandle taskHandle, const char* physicalChannel,
                               const char* nameToAssignToChannel, int32_t terminalConfig, double minVal,
                               double maxVal, int32_t units, double sensitivity, int32_t sensitivityUnits,
                               int32_t currentExcitSource, double currentExcitVal,
                               const char* customScaleName);
int32_t DAQmxSetChanAttribute(ZvDaqTaskHandle taskHandle, const char* channel, int32_t attribute, ...);
int32_t DAQmxSetAICoupling(ZvDaqTaskHandle taskHandle, const char* channel, int32_t data);
int32_t DAQmxSetTrigAttribute(ZvDaqTaskHandle taskHandle, int32_t attribute, ...);
int32_t DAQmxCfgSampClkTiming(ZvDaqTaskHandle taskHandle, const char* source, double rate, int32_t activeEdge,
                              int32_t sampleMode, uint64_t sampsPerChan);
int32_t DAQmxGetSampClkRate(ZvDaqTaskHandle taskHandle, double* data);
int32_t DAQmxCfgAnlgEdgeRefTrig(ZvDaqTaskHandle taskHandle, const char* triggerSource, int32_t triggerSlope,
                                double triggerLevel, uint32_t pretriggerSamples);
int32_t DAQmxGetTaskAttribute(ZvDaqTaskHandle taskHandle, int32_t attribute, void* value, ...);
int32_t DAQmxStartTask(ZvDaqTaskHandle taskHandle);
int32_t DAQmxStopTask(ZvDaqTaskHandle taskHandle);
int32_t DAQmxClearTask(ZvDaqTaskHandle taskHandle);
/* reserved: pass null. */
int32_t DAQmxReadAnalogF64(ZvDaqTaskHandle taskHandle, int32_t numSampsPerChan, double timeout,
                           uint32_t fillMode, double* readArray, uint32_t arraySizeInSamps,
                           int32_t* sampsPerChanRead, uint32_t* reserved);

/* ---- operations a driver library may export ---------------------------------------------- */
int32_t DAQmxGetErrorString(int32_t errorCode, char* errorString, uint32_t bufferSize);
int32_t DAQmxGetDevAICouplings(const char* device, int32_t* data);
/* Our own extra for the test driver and the simulated device: replaces the driver's settings
 * with the given text; a rejected text keeps the previous settings. */
int32_t zv_daq_configure(const char* settings);

#ifdef __cplusplus
}
#endif

/* The names above as X-macro lists: X(name) for every required and every optional function. */
#define ZV_DAQ_REQUIRED_FUNCTIONS(X) \
  X(DAQmxGetSysDevNames)             \
  X(DAQmxGetDevProductCategory)      \
  X(DAQmxGetDevAIMaxSingleChanRate)  \
  X(DAQmxGetDevAIMinRate)            \
  X(DAQmxGetDeviceAttribute)         \
  X(DAQmxGetDevAIPhysicalChans)      \
  X(DAQmxGetDevAIVoltageRngs)        \
  X(DAQmxCreateTask)                 \
  X(DAQmxCreateAIVoltageChan)        \
  X(DAQmxCreateAIAccelChan)          \
  X(DAQmxSetChanAttribute)           \
  X(DAQmxSetAICoupling)              \
  X(DAQmxSetTrigAttribute)           \
  X(DAQmxCfgSampClkTiming)           \
  X(DAQmxGetSampClkRate)             \
  X(DAQmxCfgAnlgEdgeRefTrig)         \
  X(DAQmxGetTaskAttribute)           \
  X(DAQmxStartTask)                  \
  X(DAQmxStopTask)                   \
  X(DAQmxClearTask)                  \
  X(DAQmxReadAnalogF64)

#define ZV_DAQ_OPTIONAL_FUNCTIONS(X) \
  X(DAQmxGetErrorString)             \
  X(DAQmxGetDevAICouplings)          \
  X(zv_daq_configure)
