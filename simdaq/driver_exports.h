#pragma once
// What the driver libraries in this tree (the simulated device and the test driver) have in
// common: the device description every device query answers from, the status codes of the
// failures they share, the device queries themselves (exported from driver_exports.cpp) and the
// small helpers of their own exports. The source is compiled into each driver library; each
// driver defines Devices() and kStatusBase for it.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// Makes a function one of the library's exports (the libraries are built with hidden visibility).
#define ZV_EXPORT extern "C" __attribute__((visibility("default")))

namespace zv::daqdriver {

/// A device as the device queries describe it.
struct DeviceRecord {
  std::string name;
  int32_t category = 0;  ///< product category code
  std::string productType;
  std::vector<std::string> channels;  ///< physical channel names
  double maxRate = 0.0;               ///< Hz
  double minRate = 0.0;               ///< Hz
  std::vector<double> ranges;         ///< input ranges as low/high pairs, volts
  int32_t couplings = 0;              ///< kCouplingBit* set
};

/// Failures every driver reports; a driver's status for one is its kStatusBase less the value.
enum class Failure : int32_t {
  kUnknownDevice = 1,
  kUnknownAttribute,
  kBufferTooSmall,
  kInvalidTask,
  kUnknownPhysicalChannel,
  kUnknownChannel,
  kRateOutOfRange,
  kNotReady,
  kBadArgument,
  kBadSettings,
  kUnsupportedCoupling,
};

constexpr int32_t StatusOf(int32_t base, Failure failure) {
  return base - static_cast<int32_t>(failure);
}

// ---- defined by each driver -------------------------------------------------------------
/// The driver's status codes count down from here.
extern const int32_t kStatusBase;
/// The devices the driver has now, in the order the device-name query lists them.
const std::vector<DeviceRecord>& Devices();

// ---- shared helpers ----------------------------------------------------------------------
/// The driver's status for a failure.
int32_t Status(Failure failure);

/// The text of a shared failure's status, without the driver's name ("no such device."); empty
/// for any other status.
std::string FailureText(int32_t status);

/// Copies text with its NUL into buffer of size bytes; a status when it does not fit.
int32_t CopyText(const std::string& text, char* buffer, uint32_t size);

/// The items separated by ", ".
std::string Join(const std::vector<std::string>& items);

/// The device named name; null when there is none.
const DeviceRecord* FindDevice(const char* name);

/// Reads the value a channel-attribute setter passes after attribute (an int32_t for the
/// coupling and the filter switch, a double for the cut-off) into value; false for an attribute
/// the drivers do not know.
bool ReadChanAttribute(int32_t attribute, va_list args, double& value);

/// Task handles carry the key of the driver's task in the pointer.
inline uint64_t Key(void* task) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(task));
}
inline void* Handle(uint64_t key) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(key));
}

/// The channels of a task that channel names, by virtual or physical name (null or empty: all).
template <typename ChannelT>
std::vector<ChannelT*> MatchChannels(std::vector<ChannelT>& channels, const char* channel) {
  std::vector<ChannelT*> matched;
  for (ChannelT& c : channels) {
    if (channel == nullptr || *channel == '\0' || c.name == channel || c.physical == channel)
      matched.push_back(&c);
  }
  return matched;
}

}  // namespace zv::daqdriver
