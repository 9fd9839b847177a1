/*
 * Puts the program's own signatures in front of the acquisition driver's functions. Each wrapper
 * goes through Call, which looks up the bound function in the active driver's table. Call returns
 * the program's own status when no driver is loaded or when the table lacks the function. ReadText
 * and ReadValue let the driver write into scratch storage and copy to the caller only on a
 * non-negative status, so a failed call leaves those outputs as they were. Task handles are
 * converted at this boundary between the program's TaskHandle value and the driver's handle type.
 */
#include "platform/daq/daqmx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/daq/driver.h"

namespace zv::daq {
namespace {

// Gives the driver back the bit pattern that DAQmxCreateTask stored in the TaskHandle; the two
// conversions undo each other through std::uintptr_t.
ZvDaqTaskHandle Handle(TaskHandle task) {
  return reinterpret_cast<ZvDaqTaskHandle>(static_cast<std::uintptr_t>(task));
}

// Calls one bound function of the driver, or reports why there is none.
template <class Function, class... Args>
int Call(Function DriverFunctions::*function, Args... args) {
  // A missing driver and a driver without this function get two separate codes, and
  // DAQmxGetErrorString explains both in its own words.
  const DriverFunctions* driver = ActiveDriver();
  if (driver == nullptr) return kDaqErrorDriverNotLoaded;
  const Function bound = driver->*function;
  if (bound == nullptr) return kDaqErrorNotSupported;
  // The driver's status is returned unchanged.
  return bound(args...);
}

// Runs read(buffer, size) on a scratch buffer and copies the text out only when the status is
// not an error, so a failure leaves the caller's buffer as it was.
template <class Read>
int ReadText(char* out, std::uint32_t size, Read read) {
  // The driver test comes before the argument test, so a missing driver is reported as such even
  // when the buffer is null.
  if (ActiveDriver() == nullptr) return kDaqErrorDriverNotLoaded;
  if (out == nullptr || size == 0) return kDaqErrorBadArgument;
  // Scratch of the caller's size: the driver writes here, and the caller's text is replaced only
  // after the call succeeds.
  std::vector<char> scratch(size, '\0');
  const int status = read(scratch.data(), size);
  if (status < 0) return status;
  // The last byte is forced to NUL so strlen stays inside the buffer even if the driver filled all
  // of it; with a size of 8, at most 7 characters and the NUL are copied.
  scratch[size - 1] = '\0';
  std::memcpy(out, scratch.data(), std::strlen(scratch.data()) + 1);
  return status;
}

// The same for a scalar output.
template <class T, class Read>
int ReadValue(T& out, Read read) {
  // Value-initialised, so a driver that succeeds without writing still yields zero rather than an
  // indeterminate value.
  T value{};
  const int status = read(&value);
  if (status >= 0) out = value;
  return status;
}

// Value types of the device attributes the program reads. The driver's getter takes the value
// by attribute, without a type, so a request of the wrong type is refused here before the
// driver could write a text into a number or the reverse.
enum class AttributeType { kUnknown, kInt32, kDouble, kText };

// Only these six attributes are accepted; any other maps to kUnknown, and each typed getter then
// refuses it with kDaqErrorBadArgument.
AttributeType DeviceAttributeType(std::int32_t attribute) {
  switch (attribute) {
    case DAQmx_Dev_ProductCategory:
    case kDevAICouplings:
      return AttributeType::kInt32;
    case DAQmx_Dev_AI_MaxSingleChanRate:
    case DAQmx_Dev_AI_MinRate:
      return AttributeType::kDouble;
    case DAQmx_Dev_ProductType:
    case kDevAIPhysicalChans:
      return AttributeType::kText;
    default:
      return AttributeType::kUnknown;
  }
}

}  // namespace

int DAQmxGetSysDevNames(char* data, std::uint32_t bufferSize) {
  return ReadText(data, bufferSize,
                  [](char* b, std::uint32_t s) { return Call(&DriverFunctions::DAQmxGetSysDevNames, b, s); });
}

int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, std::int32_t& value) {
  if (ActiveDriver() == nullptr) return kDaqErrorDriverNotLoaded;
  // The type check refuses, for instance, DAQmx_Dev_ProductType asked for as an int32, before the
  // driver could write a text into a four-byte value.
  if (DeviceAttributeType(attribute) != AttributeType::kInt32) return kDaqErrorBadArgument;
  return ReadValue(value, [&](std::int32_t* v) {
    return Call(&DriverFunctions::DAQmxGetDeviceAttribute, device, attribute, static_cast<void*>(v));
  });
}

int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, double& value) {
  if (ActiveDriver() == nullptr) return kDaqErrorDriverNotLoaded;
  if (DeviceAttributeType(attribute) != AttributeType::kDouble) return kDaqErrorBadArgument;
  return ReadValue(value, [&](double* v) {
    return Call(&DriverFunctions::DAQmxGetDeviceAttribute, device, attribute, static_cast<void*>(v));
  });
}

int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, char* buffer,
                            std::uint32_t bufferSize) {
  if (ActiveDriver() == nullptr) return kDaqErrorDriverNotLoaded;
  if (DeviceAttributeType(attribute) != AttributeType::kText) return kDaqErrorBadArgument;
  return ReadText(buffer, bufferSize, [&](char* b, std::uint32_t s) {
    // Only the text variant passes the buffer size to the driver as a trailing argument; the
    // numeric variants pass none.
    return Call(&DriverFunctions::DAQmxGetDeviceAttribute, device, attribute, static_cast<void*>(b), s);
  });
}

// Unlike the generic getters, the dedicated ones leave the driver test to Call, which returns the
// same not-loaded code.
int DAQmxGetDevProductCategory(const char* device, std::int32_t& category) {
  return ReadValue(category, [&](std::int32_t* v) {
    return Call(&DriverFunctions::DAQmxGetDevProductCategory, device, v);
  });
}

int DAQmxGetDevAIMaxSingleChanRate(const char* device, double& rate) {
  return ReadValue(
      rate, [&](double* v) { return Call(&DriverFunctions::DAQmxGetDevAIMaxSingleChanRate, device, v); });
}

int DAQmxGetDevAIMinRate(const char* device, double& rate) {
  return ReadValue(rate, [&](double* v) { return Call(&DriverFunctions::DAQmxGetDevAIMinRate, device, v); });
}

int DAQmxGetDevAIPhysicalChans(const char* device, char* data, std::uint32_t bufferSize) {
  return ReadText(data, bufferSize, [&](char* b, std::uint32_t s) {
    return Call(&DriverFunctions::DAQmxGetDevAIPhysicalChans, device, b, s);
  });
}

int DAQmxGetDevAIVoltageRngs(const char* device, double* data, std::uint32_t arraySize) {
  if (ActiveDriver() == nullptr) return kDaqErrorDriverNotLoaded;
  if (data == nullptr || arraySize == 0) return kDaqErrorBadArgument;
  // Same scratch pattern: all arraySize values are copied into data only on success, so a failure
  // leaves the caller's array as it was.
  std::vector<double> scratch(arraySize, 0.0);
  const int status = Call(&DriverFunctions::DAQmxGetDevAIVoltageRngs, device, scratch.data(), arraySize);
  if (status >= 0) std::copy(scratch.begin(), scratch.end(), data);
  return status;
}

int DAQmxGetDevAICouplings(const char* device, std::int32_t& couplings) {
  return ReadValue(
      couplings, [&](std::int32_t* v) { return Call(&DriverFunctions::DAQmxGetDevAICouplings, device, v); });
}

int DAQmxCreateTask(const char* taskName, TaskHandle& task) {
  ZvDaqTaskHandle handle = nullptr;
  const int status = Call(&DriverFunctions::DAQmxCreateTask, taskName, &handle);
  // The caller's task is set only on success; on failure it keeps its previous value.
  if (status >= 0) task = static_cast<TaskHandle>(reinterpret_cast<std::uintptr_t>(handle));
  return status;
}

int DAQmxCreateAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* nameToAssign,
                             std::int32_t terminalConfig, double minVal, double maxVal, std::int32_t units,
                             const char* customScaleName) {
  return Call(&DriverFunctions::DAQmxCreateAIVoltageChan, Handle(task), physicalChannel, nameToAssign,
              terminalConfig, minVal, maxVal, units, customScaleName);
}

int DAQmxCreateAIAccelChan(TaskHandle task, const char* physicalChannel, const char* nameToAssign,
                           std::int32_t terminalConfig, double minVal, double maxVal, std::int32_t units,
                           double sensitivity, std::int32_t sensitivityUnits, std::int32_t excitationSource,
                           double excitationValue, const char* customScaleName) {
  return Call(&DriverFunctions::DAQmxCreateAIAccelChan, Handle(task), physicalChannel, nameToAssign,
              terminalConfig, minVal, maxVal, units, sensitivity, sensitivityUnits, excitationSource,
              excitationValue, customScaleName);
}

int DAQmxSetChanAttribute(TaskHandle task, const char* channel, std::int32_t attribute, std::int32_t value) {
  return Call(&DriverFunctions::DAQmxSetChanAttribute, Handle(task), channel, attribute, value);
}

int DAQmxSetChanAttribute(TaskHandle task, const char* channel, std::int32_t attribute, double value) {
  return Call(&DriverFunctions::DAQmxSetChanAttribute, Handle(task), channel, attribute, value);
}

int DAQmxSetAICoupling(TaskHandle task, const char* channel, std::int32_t coupling) {
  return Call(&DriverFunctions::DAQmxSetAICoupling, Handle(task), channel, coupling);
}

int DAQmxSetTrigAttribute(TaskHandle task, std::int32_t attribute, std::int32_t value) {
  return Call(&DriverFunctions::DAQmxSetTrigAttribute, Handle(task), attribute, value);
}

int DAQmxSetTrigAttribute(TaskHandle task, std::int32_t attribute, double value) {
  return Call(&DriverFunctions::DAQmxSetTrigAttribute, Handle(task), attribute, value);
}

int DAQmxCfgSampClkTiming(TaskHandle task, const char* source, double rate, std::int32_t activeEdge,
                          std::int32_t sampleMode, std::uint64_t sampsPerChan) {
  return Call(&DriverFunctions::DAQmxCfgSampClkTiming, Handle(task), source, rate, activeEdge, sampleMode,
              sampsPerChan);
}

int DAQmxGetSampClkRate(TaskHandle task, double& rate) {
  return ReadValue(rate,
                   [&](double* r) { return Call(&DriverFunctions::DAQmxGetSampClkRate, Handle(task), r); });
}

int DAQmxCfgAnlgEdgeRefTrig(TaskHandle task, const char* triggerSource, std::int32_t triggerSlope,
                            double triggerLevel, std::uint32_t pretriggerSamples) {
  return Call(&DriverFunctions::DAQmxCfgAnlgEdgeRefTrig, Handle(task), triggerSource, triggerSlope,
              triggerLevel, pretriggerSamples);
}

int DAQmxGetTaskAttribute(TaskHandle task, std::int32_t attribute, std::int32_t& value) {
  if (ActiveDriver() == nullptr) return kDaqErrorDriverNotLoaded;
  if (attribute != DAQmx_Task_NumChans) return kDaqErrorBadArgument;  // the only one read, an int32
  return ReadValue(value, [&](std::int32_t* v) {
    return Call(&DriverFunctions::DAQmxGetTaskAttribute, Handle(task), attribute, static_cast<void*>(v));
  });
}

int DAQmxStartTask(TaskHandle task) {
  return Call(&DriverFunctions::DAQmxStartTask, Handle(task));
}

int DAQmxStopTask(TaskHandle task) {
  return Call(&DriverFunctions::DAQmxStopTask, Handle(task));
}

int DAQmxClearTask(TaskHandle task) {
  return Call(&DriverFunctions::DAQmxClearTask, Handle(task));
}

int DAQmxReadAnalogF64(TaskHandle task, std::int32_t numSampsPerChan, double timeout, std::int32_t fillMode,
                       double* readArray, std::uint32_t arraySizeInSamps, std::int32_t& sampsPerChanRead) {
  if (ActiveDriver() == nullptr) return kDaqErrorDriverNotLoaded;
  if (readArray == nullptr || arraySizeInSamps == 0) return kDaqErrorBadArgument;
  // Only the count goes through ReadValue; the samples are written straight into readArray, with
  // no scratch storage.
  return ReadValue(sampsPerChanRead, [&](std::int32_t* n) {
    // fillMode is passed as an unsigned 32-bit value, and the last, reserved argument as a null
    // pointer.
    return Call(&DriverFunctions::DAQmxReadAnalogF64, Handle(task), numSampsPerChan, timeout,
                static_cast<std::uint32_t>(fillMode), readArray, arraySizeInSamps, n,
                static_cast<std::uint32_t*>(nullptr));
  });
}

int DAQmxGetErrorString(std::int32_t errorCode, char* errorString, std::uint32_t bufferSize) {
  std::string own;
  // The program's own codes are answered with its own text, so they can be explained even when no
  // driver is loaded, while asking the driver would fail then.
  switch (errorCode) {
    case kDaqErrorDriverNotLoaded:
      own = "The acquisition driver is not loaded";
      // When there is a recorded load failure, its text follows after a colon.
      if (!DriverLoadError().empty()) own += ": " + DriverLoadError();
      break;
    case kDaqErrorNotSupported:
      own = "The acquisition driver does not offer this operation";
      break;
    case kDaqErrorBadArgument:
      own = "An acquisition-driver operation was called without an output buffer";
      break;
    default:
      // Driver codes go through ReadText, so their text comes from the driver and needs it loaded.
      return ReadText(errorString, bufferSize, [&](char* b, std::uint32_t s) {
        return Call(&DriverFunctions::DAQmxGetErrorString, errorCode, b, s);
      });
  }
  // The own texts check the buffer only after the switch; the driver path does this check inside
  // ReadText.
  if (errorString == nullptr || bufferSize == 0) return kDaqErrorBadArgument;
  // Cut short to leave room for the NUL: a 10-byte buffer gets the first 9 characters.
  const std::size_t n = std::min<std::size_t>(own.size(), bufferSize - 1);
  std::memcpy(errorString, own.data(), n);
  errorString[n] = '\0';
  // Returns 0 even when the text was cut short.
  return 0;
}

}  // namespace zv::daq
