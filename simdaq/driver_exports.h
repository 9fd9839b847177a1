#pragma once
// What the driver libraries in this tree (the simulated device and the test driver) have in
// common: the device description every device query answers from, the status codes of the
// failures they share, the device queries themselves (exported from driver_exports.cpp) and the
// small helpers of their own exports. The source is compiled into each driver library; each
// driver defines kStatusBase, Devices() and SetChannelAttribute() for it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/daq/daqmx.h"

// Makes a function one of the library's exports (the libraries are built with hidden visibility).
#define ZV_EXPORT extern "C" __attribute__((visibility("default")))

namespace zv::simdaq {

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
/// Sets a channel attribute (the coupling, the filter switch or its cut-off; value is the
/// int32_t or double the caller passed) on the channels of task that channel names.
int32_t SetChannelAttribute(void* task, const char* channel, int32_t attribute, double value);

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

/// A driver's tasks by handle: a handle carries its task's key in the pointer, keys count up
/// from 1 and are never given twice.
template <typename TaskT>
class TaskTable {
 public:
  /// A new task named name (null: no name); its handle in handle.
  TaskT& Add(const char* name, void** handle) {
    const uint64_t key = next_++;
    TaskT& task = tasks_[key];
    task.name = name != nullptr ? name : "";
    *handle = reinterpret_cast<void*>(static_cast<uintptr_t>(key));
    return task;
  }
  /// The task of handle; null when there is none.
  TaskT* Find(void* handle) {
    const auto found = tasks_.find(Key(handle));
    return found == tasks_.end() ? nullptr : &found->second;
  }
  /// Removes the task of handle; false when there is none.
  bool Remove(void* handle) { return tasks_.erase(Key(handle)) == 1; }
  void Clear() { tasks_.clear(); }

 private:
  static uint64_t Key(void* handle) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle)); }

  std::map<uint64_t, TaskT> tasks_;
  uint64_t next_ = 1;
};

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

/// The name a new channel of channels gets: name, or physical when name is null or empty;
/// nothing when a channel of the task has that name already.
template <typename ChannelT>
std::optional<std::string> NewChannelName(const std::vector<ChannelT>& channels, const char* physical,
                                          const char* name) {
  std::string chosen = (name != nullptr && *name != '\0') ? name : physical;
  for (const ChannelT& c : channels) {
    if (c.name == chosen) return std::nullopt;
  }
  return chosen;
}

// The task queries, the same for every driver's task type TaskT: a task has name, channels
// (each with name, physical and device, the device with minRate and maxRate), timed, rate,
// refTrigger, trigSource, trigSlope, trigLevel, pretrigger and running. t is null for an
// unknown handle.

/// DAQmxGetTaskAttribute: the number of channels is the one attribute.
template <typename TaskT>
int32_t GetTaskAttribute(const TaskT* t, int32_t attribute, void* value) {
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (value == nullptr) return Status(Failure::kBadArgument);
  if (attribute != zv::daq::DAQmx_Task_NumChans) return Status(Failure::kUnknownAttribute);
  *static_cast<int32_t*>(value) = static_cast<int32_t>(t->channels.size());
  return 0;
}

/// DAQmxGetSampClkRate: the rate set, when the first channel's device can sample at it.
template <typename TaskT>
int32_t GetSampleClockRate(const TaskT* t, double* rate) {
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (rate == nullptr) return Status(Failure::kBadArgument);
  if (!t->timed || t->channels.empty()) return Status(Failure::kNotReady);
  const auto* device = t->channels.front().device;
  if (t->rate > device->maxRate || t->rate < device->minRate) return Status(Failure::kRateOutOfRange);
  *rate = t->rate;
  return 0;
}

/// DAQmxCfgAnlgEdgeRefTrig: source must be one of the task's channels; accept, when given,
/// judges slope and level.
template <typename TaskT>
int32_t SetReferenceTrigger(TaskT* t, const char* source, int32_t slope, double level, uint32_t pretrigger,
                            bool (*accept)(int32_t slope, double level) = nullptr) {
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (source == nullptr || *source == '\0' || MatchChannels(t->channels, source).empty())
    return Status(Failure::kUnknownChannel);
  if (accept != nullptr && !accept(slope, level)) return Status(Failure::kBadArgument);
  t->refTrigger = true;
  t->trigSource = source;
  t->trigSlope = slope;
  t->trigLevel = level;
  t->pretrigger = pretrigger;
  return 0;
}

/// What DAQmxReadAnalogF64 checks first: a known, started task with a sample clock, and places
/// for the values and their count. 0 when the read may go on.
template <typename TaskT>
int32_t CheckRead(const TaskT* t, const double* values, const int32_t* samplesRead) {
  if (t == nullptr) return Status(Failure::kInvalidTask);
  if (values == nullptr || samplesRead == nullptr) return Status(Failure::kBadArgument);
  if (!t->running || !t->timed) return Status(Failure::kNotReady);
  return 0;
}

/// DAQmxStopTask.
template <typename TaskT>
int32_t StopTask(TaskT* t) {
  if (t == nullptr) return Status(Failure::kInvalidTask);
  t->running = false;
  return 0;
}

}  // namespace zv::simdaq
