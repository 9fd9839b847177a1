#pragma once
// Blocks of the forward-run result files, appended after each evaluation: the observed and
// calculated curves (.fdp), the layer table (.fmp) and the step profile (.pfl). Each block is
// formatted in memory and appended to the run's file (result_files.h) in one write; a file
// that cannot be written is reported there ("Error in writing file <name>: <reason>") and gets
// no block. Every block opens with the header line of HeaderLine.

#include <string>

namespace zv::model {

/// Label of the last inversion run, written into every block header ("" before any).
extern std::string RunLabel;

/// "Iteration no. : %2ld (%s) ... RMS error (Vel=%lg)\n".
std::string HeaderLine(int iteration, double rmsVel);

/// The .fdp block of the run's curve type: global 2-D by sampling wavelength, global 3-D by
/// frequency with one column pair per used slot, or the three tables of the array curves.
std::string DspCurveBlock(int iteration, const double* compvel, const double* compamp, double rmsVel);
/// The .fmp block: the layer table with depths and the 2-sigma band of Vs (0 for k <= 0).
std::string ModelParBlock(int iteration, double rmsVel);
/// The .pfl block: two lines per layer and one for the half-space.
std::string ProfileBlock(int iteration, double rmsVel);

/// Append the blocks above; FS_SaveDspCurve then stops the run clock (FS_ReportTime(1)) when
/// its block was written.
void FS_SaveDspCurve(int iteration, const double* compvel, const double* compamp, double rmsVel,
                     double rmsAmp);
void FS_SaveModelPar(int iteration, double rmsVel, double rmsAmp);
void FS_SaveProfile(int iteration, double rmsVel, double rmsAmp);

}  // namespace zv::model
