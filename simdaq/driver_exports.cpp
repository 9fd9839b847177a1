// The device queries of the driver libraries, answered from the driver's device records, and
// the helpers their other exports share.

#include "simdaq/driver_exports.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <map>

#include "platform/daq/daqmx.h"
#include "platform/daq/driver_abi.h"

namespace zv::simdaq {

// Each failure lands below this library's own kStatusBase, so the same Failure gives a different
// code in each driver.
int32_t Status(Failure failure) {
  return StatusOf(kStatusBase, failure);
}

std::string FailureText(int32_t status) {
  static const std::map<Failure, const char*> texts = {
      {Failure::kUnknownDevice, "no such device."},
      {Failure::kUnknownAttribute, "attribute not known for this type."},
      {Failure::kBufferTooSmall, "the buffer is too small."},
      {Failure::kInvalidTask, "invalid task."},
      {Failure::kUnknownPhysicalChannel, "no such physical channel."},
      {Failure::kUnknownChannel, "no such channel in the task."},
      {Failure::kRateOutOfRange, "sample rate outside the device's limits."},
      {Failure::kNotReady, "the task is not ready for this operation."},
      {Failure::kBadArgument, "invalid argument."},
      {Failure::kBadSettings, "settings text rejected."},
      {Failure::kUnsupportedCoupling, "coupling not supported by the device."},
  };
  // Inverts StatusOf: for a base B, status B-3 gives offset 3, kBufferTooSmall.
  const int64_t offset = static_cast<int64_t>(kStatusBase) - status;
  // Success (offset 0) and codes outside the shared range give empty text without a lookup.
  if (offset < 1 || offset > static_cast<int64_t>(Failure::kUnsupportedCoupling)) return {};
  const auto found = texts.find(static_cast<Failure>(offset));
  return found != texts.end() ? found->second : std::string();
}

int32_t CopyText(const std::string& text, char* buffer, uint32_t size) {
  if (buffer == nullptr) return Status(Failure::kBadArgument);
  // size counts the NUL: a 5-character text needs size 6, and nothing is written when it does not
  // fit.
  if (text.size() + 1 > size) return Status(Failure::kBufferTooSmall);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

std::string Join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// Linear search by exact name; the pointer points into Devices() and stays valid only while that
// vector is unchanged.
const DeviceRecord* FindDevice(const char* name) {
  if (name == nullptr) return nullptr;
  for (const DeviceRecord& device : Devices()) {
    if (device.name == name) return &device;
  }
  return nullptr;
}

}  // namespace zv::simdaq

namespace {

// Reads the value a channel-attribute setter passes after attribute (an int32_t for the coupling
// and the filter switch, a double for the cut-off) into value; false for an attribute the
// drivers do not know.
bool ReadChanAttribute(int32_t attribute, va_list args, double& value) {
  using namespace zv::daq;
  // The attribute picks the type before va_arg, since reading an argument as the wrong type is
  // undefined.
  if (attribute == kAILowpassCutoffFreq) {
    value = va_arg(args, double);
    return true;
  }
  if (attribute != DAQmx_AI_Coupling && attribute != DAQmx_AI_Lowpass_Enable) return false;
  value = static_cast<double>(va_arg(args, int32_t));
  return true;
}

}  // namespace

using namespace zv::daq;
using zv::simdaq::DeviceRecord;
using zv::simdaq::Failure;
using zv::simdaq::Status;

ZV_EXPORT int32_t DAQmxGetSysDevNames(char* buffer, uint32_t size) {
  std::vector<std::string> names;
  // Names follow Devices() order; with no devices the empty text is copied, needing a size of at
  // least 1.
  for (const DeviceRecord& device : zv::simdaq::Devices()) names.push_back(device.name);
  return zv::simdaq::CopyText(zv::simdaq::Join(names), buffer, size);
}

// The trailing argument is read only for the two text attributes, where it is the buffer size;
// numeric attributes are written straight through value.
ZV_EXPORT int32_t DAQmxGetDeviceAttribute(const char* name, int32_t attribute, void* value, ...) {
  const DeviceRecord* device = zv::simdaq::FindDevice(name);
  if (device == nullptr) return Status(Failure::kUnknownDevice);
  if (value == nullptr) return Status(Failure::kBadArgument);
  switch (attribute) {
    case DAQmx_Dev_ProductCategory:
      *static_cast<int32_t*>(value) = device->category;
      return 0;
    case kDevAICouplings:
      *static_cast<int32_t*>(value) = device->couplings;
      return 0;
    case DAQmx_Dev_AI_MaxSingleChanRate:
      *static_cast<double*>(value) = device->maxRate;
      return 0;
    case DAQmx_Dev_AI_MinRate:
      *static_cast<double*>(value) = device->minRate;
      return 0;
    case DAQmx_Dev_ProductType:
    case kDevAIPhysicalChans: {
      va_list args;
      va_start(args, value);
      // Only these cases read the size, so the typed getters below may call without one for
      // numeric attributes.
      const uint32_t size = va_arg(args, uint32_t);
      va_end(args);
      // Physical channels come back as one ", "-separated text, the same form as the device-name
      // list.
      return zv::simdaq::CopyText(
          attribute == DAQmx_Dev_ProductType ? device->productType : zv::simdaq::Join(device->channels),
          static_cast<char*>(value), size);
    }
    default:
      return Status(Failure::kUnknownAttribute);
  }
}

// The typed getters forward to the generic query, which reads no further argument for their
// attributes.
ZV_EXPORT int32_t DAQmxGetDevProductCategory(const char* name, int32_t* value) {
  return ::DAQmxGetDeviceAttribute(name, DAQmx_Dev_ProductCategory, value);
}

ZV_EXPORT int32_t DAQmxGetDevAICouplings(const char* name, int32_t* value) {
  return ::DAQmxGetDeviceAttribute(name, kDevAICouplings, value);
}

ZV_EXPORT int32_t DAQmxGetDevAIMaxSingleChanRate(const char* name, double* value) {
  return ::DAQmxGetDeviceAttribute(name, DAQmx_Dev_AI_MaxSingleChanRate, value);
}

ZV_EXPORT int32_t DAQmxGetDevAIMinRate(const char* name, double* value) {
  return ::DAQmxGetDeviceAttribute(name, DAQmx_Dev_AI_MinRate, value);
}

ZV_EXPORT int32_t DAQmxGetDevAIPhysicalChans(const char* name, char* buffer, uint32_t size) {
  // Here the size follows the buffer and is read by the text case of the generic query.
  return ::DAQmxGetDeviceAttribute(name, kDevAIPhysicalChans, buffer, size);
}

ZV_EXPORT int32_t DAQmxGetDevAIVoltageRngs(const char* name, double* values, uint32_t count) {
  const DeviceRecord* device = zv::simdaq::FindDevice(name);
  if (device == nullptr) return Status(Failure::kUnknownDevice);
  if (values == nullptr) return Status(Failure::kBadArgument);
  // A buffer longer than the range list is zero-filled past the ranges; a shorter one is refused
  // with nothing written.
  if (device->ranges.size() > count) return Status(Failure::kBufferTooSmall);
  for (uint32_t i = 0; i < count; ++i) values[i] = i < device->ranges.size() ? device->ranges[i] : 0.0;
  return 0;
}

ZV_EXPORT int32_t DAQmxSetChanAttribute(ZvDaqTaskHandle task, const char* channel, int32_t attribute, ...) {
  va_list args;
  va_start(args, attribute);
  double value = 0.0;
  // The value is decoded before the task is looked up, so an unknown attribute fails even for a
  // bad task handle.
  const bool known = ReadChanAttribute(attribute, args, value);
  va_end(args);
  if (!known) return Status(Failure::kUnknownAttribute);
  // Both value types arrive as a double; every int32_t converts exactly.
  return zv::simdaq::SetChannelAttribute(task, channel, attribute, value);
}

ZV_EXPORT int32_t DAQmxSetAICoupling(ZvDaqTaskHandle task, const char* channel, int32_t coupling) {
  // Skips the variadic path: the coupling is widened to double and passed on directly.
  return zv::simdaq::SetChannelAttribute(task, channel, DAQmx_AI_Coupling, coupling);
}
