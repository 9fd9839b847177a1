#pragma once
// The waveform-generation panel PULSE and its record PulseParm: a source shape (0: a source
// function read from a file), a frequency, the frequency span and the number of points, with
// the time step 0.5 / span (seconds) and the record length step x points shown as texts. The
// waveform computation itself does not exist: its commands do nothing. The panel's display
// windows A and B belong to the display windows of the shell (display_windows.h).

#include <string>

namespace zv::model {

struct PulseParmRecord {
  int shape = 1;             ///< source shape; 0 a source function read from sourceFile
  std::string sourceFile;    ///< path of the source function (shape 0), at most 259 characters
  double cFreq = 100.0;      ///< frequency entered in CFREQ (Hz; kept and shown only)
  double freqSpan = 1000.0;  ///< frequency span (Hz)
  int nPoints = 1024;        ///< number of points of the waveform
  double deltaT = 0.0;       ///< time step (s): 0.5 / freqSpan
  double totalT = 0.0;       ///< record length (s): deltaT x nPoints
};

/// The waveform parameters; set to their start-up values by InitializePulseParm.
extern PulseParmRecord PulseParm;
/// The path chosen with BROWSE (kept apart from PulseParm.sourceFile).
extern std::string PulseSourcePath;

/// Shape 1, no source file, 100 Hz, a span of 1,000 Hz and 1,024 points.
void InitializePulseParm();

/// "%.2lf sec" for t >= 1 s, "%.2lf msec" (t x 1000) from 1 ms, "%.2lf usec" (t x 1e6) below.
std::string GetNiceTimeStr(double seconds);

/// PulseParm to PULSE, with the time step and record length recomputed and shown.
void SetPulseParm();

/// PULSE to PulseParm: SHAPE, FILE (only when the shape read is 0; at most 259 characters),
/// CFREQ, FREQSPAN and NPOINTS.
void GetPulseParm();

/// Takes the chosen source-function path; nothing is loaded.
void LoadSrcFunction(const std::string& path);

int Pulse_SrcShapeCallback(int panel, int control, int event, void* callbackData, int eventData1,
                           int eventData2);
int Pulse_NPointsCallback(int panel, int control, int event, void* callbackData, int eventData1,
                          int eventData2);
/// BROWSE: a file dialog; an existing file goes to LoadSrcFunction, a new name gives "File
/// does not exist.", a cancelled dialog does nothing.
int Pulse_SrcFileBrowseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                int eventData2);
/// PRF_RECV: the forward-modeling panel filled from FModelParam, shown and made active.
int Pulse_OpenProfileRecCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
int Pulse_RunWaveFormGenCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
int Pulse_SaveResultsCallback(int panel, int control, int event, void* callbackData, int eventData1,
                              int eventData2);
int Pulse_CloseCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
/// "Waveform and Parameters": SetPulseParm, the pages SASW, DISPCURV, EXDTHD and MEASSETUP
/// hidden, PULSE shown with its display windows set up for the current measurement and drawn.
void Pulse_WaveformMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
void Pulse_LayeringRecMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
void Pulse_RunFullWaveMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);
void Pulse_SaveResultsMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the callbacks of the waveform panel and its menu. Returns 0 or the first failure.
int RegisterPulseCallbacks();

}  // namespace zv::model
