#pragma once
// What the hardware set-up and the acquisition share about building a driver task: the
// effective span and oversampling factor of a requested span on a device (GetEffectiveDAQParam),
// the physical channel of each task channel, the channel-building step that the trial
// configuration and the measurement task both use (CreateDAQChannels), the input-range choice
// for "All Channels", and the trial configuration itself (DetermineDAQParam). Rates and spans
// in Hz, times in seconds, ranges in volts (a range r means limits -r..+r), channels 0-based.
// Nothing here shows a popup; DetermineDAQParam reads DEVPANEL for the chosen device.

#include <span>
#include <string>

#include "platform/daq/daqmx.h"

namespace zv::app {

/// GetEffectiveDAQParam's outputs.
struct EffectiveDAQParam {
  int lines = 0;         ///< the given line count
  double span = 0.0;     ///< min(|span|, maxRate / 2)
  int overSampling = 1;  ///< ceil(minRate / 2 / span') when minRate / 2 exceeds span', else 1
};

/// The span a device can acquire and the oversampling factor that lifts a span below half the
/// minimum rate to a legal rate. Returns 0, or -1 (out unchanged) when the span is not a
/// positive finite number or the rates give no positive effective span.
int GetEffectiveDAQParam(int lines, double span, double minRate, double maxRate, EffectiveDAQParam& out);

/// Excitation current of an IEPE sensor type: 0 gives 0.0 (voltage input), 1 gives 0.004 A,
/// any other value 0.0021 A.
double ExcitationCurrent(int sensorType);

/// The physical channel of task channel `channel`: entry `channel` of the ", "-separated list.
/// For E and M series devices the number after the last "/ai" is rewritten to `channel` below 8
/// and `channel` + 8 from 8 on (the inputs ai8..ai15 are the negative inputs of ai0..ai7).
/// Empty when the list has no such entry, or an E/M entry has no "/ai<number>".
std::string PhysicalChannelName(const std::string& physChans, int channel, int category);

/// True when every channel 0..nChannels-1 has a physical channel that the list holds.
bool PhysicalChannelsAvailable(const std::string& physChans, int nChannels, int category);

/// How the channels of a task are built.
struct ChannelRequest {
  int category = 0;                ///< device product category
  std::string physChans;           ///< the device's physical channels
  int sensorType = 0;              ///< 0 voltage; 1 IEPE 4 mA; other IEPE 2.1 mA (DSA devices only)
  std::span<const double> ranges;  ///< per channel
  std::span<const int> couplings;  ///< per channel: 0 AC, else DC (DSA devices only)
  bool trial = false;              ///< DSA voltage channels get the fixed limits -0.1..0.1 V
};

/// Adds channels 0..nChannels-1 to `task`, named "0", "1", ...: on a DSA device pseudo-
/// differential accelerometer (sensor type not 0; 1000 mV/g, internal excitation) or voltage
/// channels with their coupling; on any other device differential voltage channels with the
/// low-pass filter on and DC coupling. Stops at the first failed driver step and returns its
/// status; kDaqErrorBadArgument when a channel has no physical channel or the arrays are short;
/// 0 when every step succeeded.
int CreateDAQChannels(zv::daq::TaskHandle task, int nChannels, const ChannelRequest& request);

/// The range "All Channels" takes for a requested range: the smallest positive range limit
/// among the first 100 entries of `deviceRanges` not below the request, else the largest of
/// them; the request itself when the device lists no positive limit.
double ChooseInputRange(std::span<const double> deviceRanges, double request);

/// A fixed test task "DAQ2" on the device Dev1: pseudo-differential voltage channels Dev1/ai0
/// (+-1 V), ai1 (+-0.1 V), ai2 (+-3 V), ai3 (+-1 V) and ai4 (+-10 V), each AC-coupled, and a
/// finite sample clock of 20000 Hz with 2000 samples per channel. Each step runs only while the
/// one before gave no error. Returns the status of the last step that ran: the task is stored
/// through handle when none failed, else cleared and handle left as it was. Called by nobody.
int CreateDAQ2(zv::daq::TaskHandle* handle);

/// DetermineDAQParam's outputs, from the rate the trial read back.
struct TrialResult {
  double span = 0.0;        ///< rate / 2
  double deltaT = 0.0;      ///< 0.5 / span
  double rate = 0.0;        ///< the rate read back
  double timeLength = 0.0;  ///< (2 lines - 1) deltaT
  int overSampling = 1;     ///< as GetEffectiveDAQParam gives it
};

/// The trial configuration: takes the device chosen in DEVPANEL (refreshing its rates, channel
/// list and ranges), refuses (kDaqErrorBadArgument, before any task) a span that is not positive
/// and finite, more channels than DeviceChannelCount, a channel without a physical channel or
/// short per-channel arrays; otherwise builds a trial task "DAQTask" with CreateDAQChannels and a
/// finite sample clock of 2 x span x ovs Hz with 2 x lines x ovs samples per channel, and reads
/// the rate back. Returns 0 when every step succeeded (outputs filled), else the status of the
/// first failed step (outputs untouched). The trial task is always stopped and cleared.
int DetermineDAQParam(int nChannels, double span, int lines, int sensorType, std::span<const double> ranges,
                      std::span<const int> couplings, TrialResult& out);

}  // namespace zv::app
