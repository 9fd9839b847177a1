#pragma once
// The measurement run: the acquisition task of the current measurement (CreateDAQTask), the
// record loop inside the start button's callback (PerformMeas) with pause, stop, preview,
// overload and time-outs, the spectral step of each record (CalcSpectralFns), and the
// run-state globals. One thread: the pause and stop buttons act through the event calls of
// the loop. Channels 0-based; samples per channel undecimated unless said otherwise.

#include "project/measurement_records.h"
#include "platform/daq/daqmx.h"

namespace zv::app {

/// Task of the running measurement; 0 when none.
extern zv::daq::TaskHandle MeasTaskHandle;
/// 1 while the pause toggle is on: the run starts no record.
extern int MeasPaused;
/// Records folded into the running means in this run; the number of averages wanted; the
/// averaging switch of the run (copied from the HWSetup when it starts).
extern int AvgCount;
extern int AvgTarget;
extern int AvgOn;
/// N = 2 x FullTimeLines(lines): the FFT length and the row length of the RawData arrays.
extern int FFTLength;

/// "Software configuation for the hardware was not completed."
inline constexpr const char* kHardwareNotConfigured =
    "Software configuation for the hardware was not completed.";
/// "Something wrong with the DSA card..."
inline constexpr const char* kDsaCardFailure = "Something wrong with the DSA card...";

/// True when hw can be run: configured (overSampling >= 1), a line count of FreqLinesTable, a
/// positive finite span and at least one channel with its per-channel arrays.
bool RunnableSetup(const project::HWSetup& hw);

/// Builds the task "DAQTask" of the current measurement (the IDs of HMSETUP) on the device
/// chosen in DEVPANEL and stores it through handle. Stops at the first driver step that fails:
/// the task is cleared, handle untouched, result -1. Also -1 (nothing created) without a device
/// or a runnable set-up, or when the task's channel count or oversampling differs from the
/// set-up's. On success: freqSpan from the rate read back (deltaT, deltaF and timeLength follow
/// it), SampsPerChan, NumChannels, and AcqBuffer sized to channels x samples per channel;
/// returns 0.
int CreateDAQTask(zv::daq::TaskHandle* handle);

/// The record loop of the measurement whose set-up is hw; returns 0. It ends by reaching the
/// averages, by Stop, and when the user interface quits or everything is released meanwhile.
int PerformMeas(const project::HWSetup& hw);

/// Processes the record in AcqBuffer: decimation into TimeData, the overload test, the preview,
/// and the running means of the running measurement (outside a run, of the current one).
/// Returns 0 when the record was used, -1 when it was not (rejected in the preview, overloaded,
/// or no records).
int CalcSpectralFns();

/// Ends the active run (argument 0): clears the task, LED off, MeasPaused and MeasRunning 0.
void StopProcedure(int mode);

/// Redraws the measurement page's windows A and B as time traces of channels 0 and 1 (channel
/// 0 in both for a one-channel measurement) of the current measurement.
void DoPreviewPlotting();

/// SASWSTART: runs the current measurement from its set-up until it ends; during a run (also
/// paused) "Measurement is running..." and nothing else.
int SASWStartCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int SASWPauseContCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int SASWstopCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// PREVIEW_ONOFF of HWSETUP: the switch's value into the preview switch of AcqConfig.
int PreviewOnoffCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);

// Offered by name and bound to no control: each does nothing and returns 0.
int RetrieveDataCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int AITimerCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
int SASWwriteCallback(int panel, int control, int event, void* data, int eventData1, int eventData2);
/// Returns 0; called by nobody.
int reserveFunction();

/// Registers the callbacks above by name; the first failed registration's status, else 0.
int RegisterMeasurementRunCallbacks();

}  // namespace zv::app
