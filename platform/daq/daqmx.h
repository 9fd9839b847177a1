#pragma once
// The acquisition-driver operations, by their driver names, over the functions driver.h binds.
// Status: 0 success, negative error, positive warning. Without a driver every operation returns
// kDaqErrorDriverNotLoaded and writes nothing (so there are no devices); any negative status
// leaves the outputs as they were, except that a read's buffer is unusable after any non-zero
// status. Rates in Hz, limits in volts; texts NUL-terminated, lists separated by ", ".

#include <cstdint>

namespace zv::daq {

using TaskHandle = std::uint64_t;  // the driver's task handle as a number; 0 is no task

// ---- status codes of this layer (the driver's own codes are its business) -----------------
inline constexpr int kDaqErrorDriverNotLoaded = -190001;  // no driver library loaded
inline constexpr int kDaqErrorNotSupported = -190002;     // the driver lacks this operation
inline constexpr int kDaqErrorBadArgument = -190003;      // null buffer or zero size

// ---- product categories -------------------------------------------------------------------
inline constexpr std::int32_t DAQmx_Val_ESeriesDAQ = 14642;
inline constexpr std::int32_t DAQmx_Val_MSeriesDAQ = 14643;
inline constexpr std::int32_t DAQmx_Val_DynamicSignalAcquisition = 14649;
inline constexpr std::int32_t kCategorySSeriesDAQ = 14644;
inline constexpr std::int32_t kCategorySCSeriesDAQ = 14645;
inline constexpr std::int32_t kCategoryUSBDAQ = 14646;
inline constexpr std::int32_t kCategoryCompactDAQChassis = 14658;
inline constexpr std::int32_t kCategorySCXIModule = 14660;
inline constexpr std::int32_t kCategoryBSeriesDAQ = 14662;

// ---- device attributes --------------------------------------------------------------------
inline constexpr std::int32_t DAQmx_Dev_ProductCategory = 0x29A9;       // int32
inline constexpr std::int32_t DAQmx_Dev_ProductType = 0x0631;           // text
inline constexpr std::int32_t DAQmx_Dev_AI_MaxSingleChanRate = 0x298C;  // double, Hz
inline constexpr std::int32_t DAQmx_Dev_AI_MinRate = 0x298E;            // double, Hz
inline constexpr std::int32_t kDevAIPhysicalChans = 0x231E;             // text, ", "-separated
inline constexpr std::int32_t kDevAIVoltageRngs = 0x2990;               // double pairs (low, high)
inline constexpr std::int32_t kDevAICouplings = 0x2994;                 // int32 bit set below
inline constexpr std::int32_t kCouplingBitAC = 1;
inline constexpr std::int32_t kCouplingBitDC = 2;
inline constexpr std::int32_t kCouplingBitGround = 4;

// ---- task, channel and trigger attributes and values ----------------------------------------
inline constexpr std::int32_t DAQmx_Task_NumChans = 0x2181;
inline constexpr std::int32_t DAQmx_AI_Coupling = 100;           // 0x0064
inline constexpr std::int32_t DAQmx_AI_Lowpass_Enable = 0x1802;  // bool32
inline constexpr std::int32_t kAILowpassCutoffFreq = 0x1803;     // double, Hz
inline constexpr std::int32_t DAQmx_RefTrig_Type = 0x1419;
inline constexpr std::int32_t DAQmx_Val_AC = 10045;
inline constexpr std::int32_t DAQmx_Val_DC = 10050;
inline constexpr std::int32_t kCouplingGround = 10066;
inline constexpr std::int32_t DAQmx_Val_Diff = 10106;
inline constexpr std::int32_t DAQmx_Val_PseudoDiff = 12529;
inline constexpr std::int32_t DAQmx_Val_Volts = 10348;
inline constexpr std::int32_t DAQmx_Val_MetersPerSecondSquared = 12470;
inline constexpr std::int32_t DAQmx_Val_mVoltsPerG = 12509;
inline constexpr std::int32_t DAQmx_Val_Internal = 10200;
inline constexpr std::int32_t DAQmx_Val_Rising = 10280;
inline constexpr std::int32_t kFalling = 10171;
inline constexpr std::int32_t DAQmx_Val_FiniteSamps = 10178;
inline constexpr std::int32_t DAQmx_Val_None = 10230;
inline constexpr std::int32_t DAQmx_Val_Auto = -1;  // read every sample of the finite record
inline constexpr std::int32_t DAQmx_Val_GroupByChannel = 0;
inline constexpr std::int32_t kGroupByScanNumber = 1;

// ---- devices --------------------------------------------------------------------------------

/// Names of all devices into data, separated by ", "; empty text without devices.
int DAQmxGetSysDevNames(char* data, std::uint32_t bufferSize);

/// Product category of device (one of the categories above, or another code).
int DAQmxGetDevProductCategory(const char* device, std::int32_t& category);

/// Largest single-channel analog-input sample rate of device, Hz.
int DAQmxGetDevAIMaxSingleChanRate(const char* device, double& rate);

/// Smallest analog-input sample rate of device, Hz.
int DAQmxGetDevAIMinRate(const char* device, double& rate);

/// A device attribute by code, in the attribute's own type. Only the attributes named above are
/// read; another code or a mismatched type gives kDaqErrorBadArgument without a driver call.
int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, std::int32_t& value);
int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, double& value);
int DAQmxGetDeviceAttribute(const char* device, std::int32_t attribute, char* buffer,
                            std::uint32_t bufferSize);

/// Analog-input physical channel names of device ("Dev1/ai0, Dev1/ai1, ...").
int DAQmxGetDevAIPhysicalChans(const char* device, char* data, std::uint32_t bufferSize);

/// Analog-input voltage ranges of device as (low, high) pairs in volts into arraySize doubles;
/// the elements after the last pair are 0.0.
int DAQmxGetDevAIVoltageRngs(const char* device, double* data, std::uint32_t arraySize);

/// Analog-input couplings device supports, as a set of kCouplingBit* bits.
int DAQmxGetDevAICouplings(const char* device, std::int32_t& couplings);

// ---- tasks ----------------------------------------------------------------------------------

/// A new empty task named taskName into task.
int DAQmxCreateTask(const char* taskName, TaskHandle& task);

/// Adds a voltage channel reading physicalChannel (e.g. "Dev1/ai0") under nameToAssign (the
/// physical name when empty), limits minVal..maxVal in units; customScaleName empty for none.
int DAQmxCreateAIVoltageChan(TaskHandle task, const char* physicalChannel, const char* nameToAssign,
                             std::int32_t terminalConfig, double minVal, double maxVal, std::int32_t units,
                             const char* customScaleName);

/// Adds an accelerometer channel: as a voltage channel plus the sensitivity in its units and the
/// excitation source and current (A).
int DAQmxCreateAIAccelChan(TaskHandle task, const char* physicalChannel, const char* nameToAssign,
                           std::int32_t terminalConfig, double minVal, double maxVal, std::int32_t units,
                           double sensitivity, std::int32_t sensitivityUnits, std::int32_t excitationSource,
                           double excitationValue, const char* customScaleName);

/// Sets a channel attribute of the channel (virtual or physical name; empty or null: all).
int DAQmxSetChanAttribute(TaskHandle task, const char* channel, std::int32_t attribute, std::int32_t value);
int DAQmxSetChanAttribute(TaskHandle task, const char* channel, std::int32_t attribute, double value);

/// Sets the input coupling (DAQmx_Val_AC, DAQmx_Val_DC, kCouplingGround) of the channel.
int DAQmxSetAICoupling(TaskHandle task, const char* channel, std::int32_t coupling);

/// Sets a trigger attribute of the task.
int DAQmxSetTrigAttribute(TaskHandle task, std::int32_t attribute, std::int32_t value);
int DAQmxSetTrigAttribute(TaskHandle task, std::int32_t attribute, double value);

/// Sample clock: source empty for the onboard clock, rate in Hz, active edge, sample mode
/// (DAQmx_Val_FiniteSamps: sampsPerChan samples per channel per start).
int DAQmxCfgSampClkTiming(TaskHandle task, const char* source, double rate, std::int32_t activeEdge,
                          std::int32_t sampleMode, std::uint64_t sampsPerChan);

/// The sample rate the device really runs at, Hz; an error when the set-up is not possible.
int DAQmxGetSampClkRate(TaskHandle task, double& rate);

/// Reference trigger on the analog edge of triggerSource (a channel of the task) at
/// triggerLevel with triggerSlope; the record keeps pretriggerSamples samples before it.
int DAQmxCfgAnlgEdgeRefTrig(TaskHandle task, const char* triggerSource, std::int32_t triggerSlope,
                            double triggerLevel, std::uint32_t pretriggerSamples);

/// A task attribute (DAQmx_Task_NumChans: the number of channels).
int DAQmxGetTaskAttribute(TaskHandle task, std::int32_t attribute, std::int32_t& value);

/// Starts one record; stops the task; releases the task (the handle is then invalid).
int DAQmxStartTask(TaskHandle task);
int DAQmxStopTask(TaskHandle task);
int DAQmxClearTask(TaskHandle task);

/// Reads numSampsPerChan samples per channel (DAQmx_Val_Auto: the whole record), waiting at
/// most timeout s, grouped by channel (fillMode DAQmx_Val_GroupByChannel) or by scan, into
/// readArray of arraySizeInSamps doubles; sampsPerChanRead receives the samples per channel.
int DAQmxReadAnalogF64(TaskHandle task, std::int32_t numSampsPerChan, double timeout, std::int32_t fillMode,
                       double* readArray, std::uint32_t arraySizeInSamps, std::int32_t& sampsPerChanRead);

/// Text of a status code. The codes of this layer are explained without a driver (status 0);
/// other codes need the driver.
int DAQmxGetErrorString(std::int32_t errorCode, char* errorString, std::uint32_t bufferSize);

}  // namespace zv::daq
