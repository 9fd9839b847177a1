#include "platform/daq/daqmx.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/daq/driver.h"

namespace zv::daq {
namespace {

// Calls one entry of the driver table, or reports why there is none.
template <class Entry, class... Args>
int Call(Entry ZvDaqDriverTable::*entry, Args... args) {
  const ZvDaqDriverTable* table = ActiveDriverTable();
  if (table == nullptr) return kDaqErrorDriverNotLoaded;
  const Entry function = table->*entry;
  if (function == nullptr) return kDaqErrorNotSupported;
  return function(args...);
}

// Runs read(buffer, size) on a scratch buffer and copies the text out only when the status is
// not an error, so a failure leaves the caller's buffer as it was.
template <class Read>
int ReadText(char* out, std::uint32_t size, Read read) {
  if (ActiveDriverTable() == nullptr) return kDaqErrorDriverNotLoaded;
  if (out == nullptr || size == 0) return kDaqErrorBadArgument;
  std::vector<char> scratch(size, '\0');
  const int status = read(scratch.data(), size);
  if (status < 0) return status;
  scratch[size - 1] = '\0';
  std::memcpy(out, scratch.data(), std::strlen(scratch.data()) + 1);
  return status;
}

// The same for a scalar output.
template <class T, class Read>
int ReadValue(T& out, Read read) {
  T value{};
  const int status = read(&value);
  if (status >= 0) out = value;
  return status;
}

}  // namespace

int DAQmxGetSysDevNames(char* data, std::uint32_t bufferSize) {
  return ReadText(data, bufferSize,
                  [](char* b, std::uint32_t s) { return Call(&ZvDaqDriverTable::getSysDevNames, b, s); });
}

int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, std::int32_t& value) {
  return ReadValue(value, [&](std::int32_t* v) {
    return Call(&ZvDaqDriverTable::getDeviceAttributeI32, device, attribute, v);
  });
}

int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, double& value) {
  return ReadValue(
      value, [&](double* v) { return Call(&ZvDaqDriverTable::getDeviceAttributeF64, device, attribute, v); });
}

int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, char* buffer,
                            std::uint32_t bufferSize) {
  return ReadText(buffer, bufferSize, [&](char* b, std::uint32_t s) {
    return Call(&ZvDaqDriverTable::getDeviceAttributeText, device, attribute, b, s);
  });
}

int DAQmxGetDevProductCategory(const char* device, std::int32_t& category) {
  return DAQmxGetDeviceAttribute(device, DAQmx_Dev_ProductCategory, category);
}

int DAQmxGetDevAIMaxSingleChanRate(const char* device, double& rate) {
  return DAQmxGetDeviceAttribute(device, DAQmx_Dev_AI_MaxSingleChanRate, rate);
}

int DAQmxGetDevAIMinRate(const char* device, double& rate) {
  return DAQmxGetDeviceAttribute(device, DAQmx_Dev_AI_MinRate, rate);
}

int DAQmxGetDevAIPhysicalChans(const char* device, char* data, std::uint32_t bufferSize) {
  return DAQmxGetDeviceAttribute(device, kDevAIPhysicalChans, data, bufferSize);
}

int DAQmxGetDevAIVoltageRngs(const char* device, double* data, std::uint32_t arraySize) {
  if (ActiveDriverTable() == nullptr) return kDaqErrorDriverNotLoaded;
  if (data == nullptr || arraySize == 0) return kDaqErrorBadArgument;
  std::vector<double> scratch(arraySize, 0.0);
  const int status = Call(&ZvDaqDriverTable::getDeviceAttributeF64Array, device, kDevAIVoltageRngs,
                          scratch.data(), arraySize);
  if (status >= 0) std::copy(scratch.begin(), scratch.end(), data);
  return status;
}

int DAQmxGetDevAICouplings(const char* device, std::int32_t& couplings) {
  return DAQmxGetDeviceAttribute(device, kDevAICouplings, couplings);
}

int DAQmxCreateTask(const char* taskName, TaskHandle& task) {
  return ReadValue(task, [&](TaskHandle* t) { return Call(&ZvDaqDriverTable::createTask, taskName, t); });
}

int DAQmxCreateAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* nameToAssign,
                             std::int32_t terminalConfig, double minVal, double maxVal, std::int32_t units,
                             const char* customScaleName) {
  return Call(&ZvDaqDriverTable::createAIVoltageChan, task, physicalChannel, nameToAssign, terminalConfig,
              minVal, maxVal, units, customScaleName);
}

int DAQmxCreateAIAccelChan(TaskHandle task, const char* physicalChannel, const char* nameToAssign,
                           std::int32_t terminalConfig, double minVal, double maxVal, std::int32_t units,
                           double sensitivity, std::int32_t sensitivityUnits, std::int32_t excitationSource,
                           double excitationValue, const char* customScaleName) {
  return Call(&ZvDaqDriverTable::createAIAccelChan, task, physicalChannel, nameToAssign, terminalConfig,
              minVal, maxVal, units, sensitivity, sensitivityUnits, excitationSource, excitationValue,
              customScaleName);
}

int DAQmxSetChanAttribute(TaskHandle task, const char* channel, std::int32_t attribute, std::int32_t value) {
  return Call(&ZvDaqDriverTable::setChanAttributeI32, task, channel, attribute, value);
}

int DAQmxSetChanAttribute(TaskHandle task, const char* channel, std::int32_t attribute, double value) {
  return Call(&ZvDaqDriverTable::setChanAttributeF64, task, channel, attribute, value);
}

int DAQmxSetAICoupling(TaskHandle task, const char* channel, std::int32_t coupling) {
  return DAQmxSetChanAttribute(task, channel, DAQmx_AI_Coupling, coupling);
}

int DAQmxSetTrigAttribute(TaskHandle task, std::int32_t attribute, std::int32_t value) {
  return Call(&ZvDaqDriverTable::setTrigAttributeI32, task, attribute, value);
}

int DAQmxSetTrigAttribute(TaskHandle task, std::int32_t attribute, double value) {
  return Call(&ZvDaqDriverTable::setTrigAttributeF64, task, attribute, value);
}

int DAQmxCfgSampClkTiming(TaskHandle task, const char* source, double rate, std::int32_t activeEdge,
                          std::int32_t sampleMode, std::uint64_t sampsPerChan) {
  return Call(&ZvDaqDriverTable::cfgSampClkTiming, task, source, rate, activeEdge, sampleMode, sampsPerChan);
}

int DAQmxGetSampClkRate(TaskHandle task, double& rate) {
  return ReadValue(rate, [&](double* r) { return Call(&ZvDaqDriverTable::getSampClkRate, task, r); });
}

int DAQmxCfgAnlgEdgeRefTrig(TaskHandle task, const char* triggerSource, std::int32_t triggerSlope,
                            double triggerLevel, std::uint32_t pretriggerSamples) {
  return Call(&ZvDaqDriverTable::cfgAnlgEdgeRefTrig, task, triggerSource, triggerSlope, triggerLevel,
              pretriggerSamples);
}

int DAQmxGetTaskAttribute(TaskHandle task, std::int32_t attribute, std::int32_t& value) {
  return ReadValue(value, [&](std::int32_t* v) {
    return Call(&ZvDaqDriverTable::getTaskAttributeI32, task, attribute, v);
  });
}

int DAQmxStartTask(TaskHandle task) {
  return Call(&ZvDaqDriverTable::startTask, task);
}

int DAQmxStopTask(TaskHandle task) {
  return Call(&ZvDaqDriverTable::stopTask, task);
}

int DAQmxClearTask(TaskHandle task) {
  return Call(&ZvDaqDriverTable::clearTask, task);
}

int DAQmxReadAnalogF64(TaskHandle task, std::int32_t numSampsPerChan, double timeout, std::int32_t fillMode,
                       double* readArray, std::uint32_t arraySizeInSamps, std::int32_t& sampsPerChanRead) {
  if (ActiveDriverTable() == nullptr) return kDaqErrorDriverNotLoaded;
  if (readArray == nullptr || arraySizeInSamps == 0) return kDaqErrorBadArgument;
  return ReadValue(sampsPerChanRead, [&](std::int32_t* n) {
    return Call(&ZvDaqDriverTable::readAnalogF64, task, numSampsPerChan, timeout, fillMode, readArray,
                arraySizeInSamps, n);
  });
}

int DAQmxGetErrorString(std::int32_t errorCode, char* errorString, std::uint32_t bufferSize) {
  std::string own;
  switch (errorCode) {
    case kDaqErrorDriverNotLoaded:
      own = "The acquisition driver is not loaded";
      if (!DriverLoadError().empty()) own += ": " + DriverLoadError();
      break;
    case kDaqErrorNotSupported:
      own = "The acquisition driver does not offer this operation";
      break;
    case kDaqErrorBadArgument:
      own = "An acquisition-driver operation was called without an output buffer";
      break;
    default:
      return ReadText(errorString, bufferSize, [&](char* b, std::uint32_t s) {
        return Call(&ZvDaqDriverTable::getErrorString, errorCode, b, s);
      });
  }
  if (errorString == nullptr || bufferSize == 0) return kDaqErrorBadArgument;
  const std::size_t n = std::min<std::size_t>(own.size(), bufferSize - 1);
  std::memcpy(errorString, own.data(), n);
  errorString[n] = '\0';
  return 0;
}

}  // namespace zv::daq
