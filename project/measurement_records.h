#pragma once
// The records of one measurement, tied to it by its key: the identity (IDInfo), the
// acquisition settings (HWSetup), the test geometry (MeasSetup) and the averaged raw data
// (RawData). Per-channel arrays are indexed by the 0-based channel. Frequencies in Hz, times in
// seconds, ranges in volts, trigger level in mV, lengths in the current length unit. The project
// file stores the HWSetup fields in an order of its own (fileio/setup_section.h), without
// refChannel and sensorType.

#include <vector>

#include "project/records/text_field.h"

namespace zv::project {

struct IDInfo {
  int key = 0;         ///< positive, unique in IDList
  TextField ProjID{};  ///< project ID (at most 247 characters)
  TextField measID{};  ///< measurement ID (at most 255 characters)
};

struct HWSetup {
  int key = 0;
  int nChannels = 0;               ///< number of channels
  int refChannel = 0;              ///< reference channel, 0-based
  int nLines = 0;                  ///< frequency lines
  double freqSpan = 0.0;           ///< span (Hz); negative: spectra imported from files, no time data
  double timeLength = 0.0;         ///< record length (s)
  double deltaF = 0.0;             ///< frequency step (Hz)
  double deltaT = 0.0;             ///< sample interval (s)
  double freqStart = 0.0;          ///< frequency of the first spectral line (Hz); 0 for acquired data
  double freqEnd = 0.0;            ///< last frequency of interest (Hz); 0 = all lines
  int bandOffset = 0;              ///< 1 when the spectra start above 0 Hz
  int overSampling = 0;            ///< oversampling factor; 0 until the hardware is configured
  std::vector<int> coupling;       ///< per channel: 0 AC, 1 DC
  std::vector<int> groundFloat;    ///< per channel: 1 floating, 0 grounded
  std::vector<double> inputRange;  ///< per channel: input range (V)
  double spareFactor = 0.0;        ///< kept in the project file; nothing reads it
  int trigChannel = 0;             ///< trigger channel, -1 free run
  int trigSlope = 0;               ///< trigger slope
  double trigDelay = 0.0;          ///< pretrigger share (% of the record)
  double trigLevel = 0.0;          ///< trigger level (mV)
  int averageOnOff = 0;            ///< 1 averaging on
  int spareFlag = 0;               ///< kept in the project file; nothing else uses it
  int nAverages = 0;               ///< number of averages
  int sensorType = 0;              ///< 0 voltage, 1 IEPE 4 mA, other IEPE 2.1 mA
};

struct MeasSetup {
  int key = 0;
  double sourceLoc = 0.0;      ///< source location
  std::vector<double> recLoc;  ///< receiver location per channel
  int spareInt = 0;            ///< kept in the project file; nothing else uses it
  double unitFactor = 0.0;     ///< metres per unit of these locations
};

/// Six arrays of nChannels x N doubles, the row of channel c starting at c x N, where N = 2 x
/// FullTimeLines(nLines) is the FFT length of the measurement.
struct RawData {
  int key = 0;
  std::vector<double> TimeData;   ///< decimated time samples
  std::vector<double> LinSpecRe;  ///< running mean of the linear spectrum
  std::vector<double> LinSpecIm;
  std::vector<double> AutoPower;     ///< running mean of the auto power spectrum
  std::vector<double> CrossPowerRe;  ///< running mean of the cross power against channel 0
  std::vector<double> CrossPowerIm;
};

}  // namespace zv::project
