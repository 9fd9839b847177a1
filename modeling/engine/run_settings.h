#pragma once
// Run settings of the engine by run mode (1 forward run, 2 inversion run) and the receiver
// geometry of the run: FS_RetrieveSystemPM fixes the settings, creates the run's result files
// and reads the receivers of FModelParam into the engine state.

namespace zv::model {

struct RunSettingsRecord {
  int ParamMode = 0;         ///< 0 forward run, 1 inversion run
  int ObsDataGiven = 0;      ///< 1 when the run compares with experimental data
  int Enhanced3D = 0;        ///< 1 for the enhanced 3-D simulation
  int StartProfileMode = 0;  ///< 0 given model, 1 empirical, 2 analytical first guess
  int nSubLayers = 0;        ///< thin sublayers per quarter reference length (0 in the record: 16)
  double fDispBulb = 0.0;    ///< mesh depth in quarter reference lengths (0 in the record: 4.0)
  int RunDispCurvType = 0;   ///< 1 global curve, 2 array curves
  int AnalType = 0;          ///< analysis type, negated in a forward run (set by the run set-up)
  int SamplingQty = 0;       ///< 1 wavelength, otherwise frequency sampling
  double Tol3D = 0.0;        ///< relative tolerance of the 3-D wavelength iteration
  double RMSTol = 0.0;       ///< RMS error at which an inversion stops
  double AmpScale = 0.0;     ///< factor of calculated amplitude ratios
  double GStepFactor[4] = {0.0, 0.0, 0.0, 0.0};  ///< derivative step: thickness, Vs, Vp, density
  int nFileFlag = 0;                             ///< create the .n result file
  int rFileFlag = 0;                             ///< create the .r result file
};

/// The settings of the current run; they hold until the next FS_RetrieveSystemPM.
extern RunSettingsRecord RunSettings;

/// Text of a refused receiver set-up.
inline constexpr char kReceiverSetupText[] = "Please configure the receiver setup properly.";

/// Run settings for runMode (1 forward: from FModelParam; 2 inversion: the curve type from
/// TheoDispInfo), the run's result files (FS_OpenFiles, BaseFileName set by the caller), then
/// the receiver geometry (FS_ReadReceiverSetup). A 2-D run with observed data runs on the
/// global curve (RunDispCurvType 1). Returns 0; -1 when the receivers are refused, the run's
/// temporaries then being removed.
int FS_RetrieveSystemPM(int runMode, int startProfileMode);

/// Receiver geometry of FModelParam by its curve type: array curves give NRECLOC receivers,
/// NPAIR = pairs + 3 and the distances of each pair in slots 4..NPAIR, the nearer receiver as
/// R1; the global curve gives NPAIR 3 (GlobalRecType 3) or 4 with slot 4 at the two global
/// distances (GlobalRecType 4). Returns 0; -1 after showing kReceiverSetupText when a pair's
/// receiver number lies outside 1..nReceivers.
int FS_ReadReceiverSetup();

}  // namespace zv::model
