/*
 * Formats the .fdp, .fmp and .pfl blocks of one evaluation from the engine state (Eng,
 * RunSettings, INV) and hands each one whole to AppendResultFile. Every builder starts from
 * HeaderLine, so each block carries the iteration, RunLabel and velocity RMS. The FS_Save
 * functions only pair a builder with its extension. DspCurveBlock picks one of three layouts by
 * RunDispCurvType and AnalType; the array layout reads the composite-point table of the first
 * receiver set-up.
 */
#include "modeling/engine/result_writers.h"

#include <algorithm>
#include <cmath>

#include "project/text_format.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/sampling.h"
#include "modeling/records/inv_record.h"
#include "numerics/outside_input.h"

namespace zv::model {

// Set outside this file; HeaderLine prints it between the parentheses of every header, empty until
// then.
std::string RunLabel;

namespace {

using zv::project::Printf;

// Quotient written as 0 when the divisor is 0 or negative.
double Ratio(double a, double b) {
  // Serves velocity/frequency = wavelength and velocity/wavelength = frequency; a zero sampling
  // value prints 0 instead of dividing, e.g. Ratio(300, 0) gives 0.
  return b > 0.0 ? a / b : 0.0;
}

// Appends the block to the run's file of `ext`; false (after the run's message) when it cannot.
bool AppendBlock(const char* ext, const std::string& block) {
  return AppendResultFile(ext, block);
}

// Composite number of pair j at point p in the first set-up, read from CompPointNo at RSOffset[1]
// + (j - 1) RSNData[1] + p. For example, offset 0 with 5 points puts pair 2, point 3 at entry 8. A
// value of 0 means that pair has no datum there.
long CompNo(int j, int p) {
  return Eng.CompPointNo[Eng.RSOffset[1] + static_cast<long>(j - 1) * Eng.RSNData[1] + p];
}

// x value of point p: CompX of the first pair that has a datum there.
double PointX(int p, int nPairs) {
  for (int j = 1; j <= nPairs; ++j)
    if (const long e = CompNo(j, p); e > 0) return Eng.CompX[e];
  return 0.0;
}

void ArrayTables(std::string& out, const double* compvel, const double* compamp) {
  // Only the first set-up is read; without one nData and nPairs are 0 and only the headers and
  // blank lines are written.
  const RecSetup* rs = Eng.recSetups && Eng.recSetups->first ? Eng.recSetups->first->data.get() : nullptr;
  const int nData = rs ? rs->nData : 0;
  const int nPairs = rs ? rs->nPairs : 0;
  // An AmpScale of 0 is read as 1, so the amplitude division never divides by zero.
  const double scale = RunSettings.AmpScale != 0.0 ? RunSettings.AmpScale : 1.0;
  out += "      freq. ";
  for (int j = 1; j <= nPairs; ++j) out += "   vel(obs)    vel(cal) ";
  out += "\n";
  for (int i = 1; i <= nData; ++i) {
    out += Printf("%11.5lf ", PointX(i, nPairs));
    for (int j = 1; j <= nPairs; ++j) {
      const long e = CompNo(j, i);
      out += e > 0 ? Printf("%11.5lf %11.5lf ", Eng.CompVel[e], compvel[e]) : "       -           -    ";
    }
    out += "\n";
  }
  out += "\n\n";
  for (int j = 1; j <= nPairs; ++j) out += " waveL(obs)   vel(obs)  waveL(calc)   vel(calc)   ";
  out += "\n";
  for (int i = 1; i <= nData; ++i) {
    for (int j = 1; j <= nPairs; ++j) {
      const long e = CompNo(j, i);
      // Wavelength is velocity over x here, so x serves as frequency; Ratio prints 0 where x is 0.
      if (e > 0)
        out += Printf("%11.5lf %11.5lf %11.5lf %11.5lf   ", Ratio(Eng.CompVel[e], Eng.CompX[e]),
                      Eng.CompVel[e], Ratio(compvel[e], Eng.CompX[e]), compvel[e]);
      else
        out += "      -          -           -            -       ";
    }
    out += "\n";
  }
  out += "\n\n";
  out += "      freq. ";
  for (int j = 1; j <= nPairs; ++j) out += "   Amp(obs)    Amp(cal) ";
  out += "\n";
  for (int i = 1; i <= nData; ++i) {
    out += Printf("%11.5lf ", PointX(i, nPairs));
    for (int j = 1; j <= nPairs; ++j) {
      const long e = CompNo(j, i);
      // The observed amplitudes of composite points are not kept by the engine: 0.
      out += e > 0 ? Printf("%11.5lf %11.5lf ", 0.0 / scale, compamp[e] / scale) : "       -           -    ";
    }
    out += "\n";
  }
  out += "\n\n";
}

}  // namespace

std::string HeaderLine(int iteration, double rmsVel) {
  return Printf("Iteration no. : %2ld (%s) ... RMS error (Vel=%lg)\n", static_cast<long>(iteration),
                RunLabel.c_str(), rmsVel);
}

std::string DspCurveBlock(int iteration, const double* compvel, const double* compamp, double rmsVel) {
  std::string out = HeaderLine(iteration, rmsVel);
  // Global curve of a 2-D analysis (AnalType 2 or -2, negative in a forward run): one row per
  // sample by wavelength. Frequency is velocity over wavelength, e.g. 150 m/s at 10 m gives 15.
  if (RunSettings.RunDispCurvType == 1 && std::abs(RunSettings.AnalType) == 2) {
    out += "wavelength  freq(obs)   vel(obs)  freq(cal) vel(cal)   \n";
    for (int i = 1; i <= Eng.NSAMP; ++i) {
      const double wl = Eng.SampWaveL[i];
      out += Printf("%11.5lf %11.5lf %11.5lf ", wl, Ratio(Eng.SampVel[i], wl), Eng.SampVel[i]);
      out += Printf("%11.5lf %11.5lf   ", Ratio(compvel[i], wl), compvel[i]);
      out += "\n";
    }
  } else if (RunSettings.RunDispCurvType == 1) {
    out += "frequency wavel(obs)   vel(obs)  ";
    for (int s = 1; s <= Eng.NPAIR; ++s) out += "wavel(cal) vel(cal)   ";
    out += "\n";
    for (int i = 1; i <= Eng.NSAMP; ++i) {
      const double f = Eng.SampFreq[i];
      out += Printf("%11.5lf %11.5lf %11.5lf ", f, Ratio(Eng.SampVel[i], f), Eng.SampVel[i]);
      // One column pair per used slot, in UsedSlot order; FS_CheckRecNo gives sample i's value at
      // that slot, 0 when it has none.
      for (int u = 1; u <= Eng.NRECUSED; ++u) {
        const double v = FS_CheckRecNo(i, Eng.UsedSlot[u], compvel);
        out += Printf("%11.5lf %11.5lf  ", Ratio(v, f), v);
      }
      out += "\n";
    }
  } else {
    ArrayTables(out, compvel, compamp);
  }
  return out;
}

std::string ModelParBlock(int iteration, double rmsVel) {
  std::string out = HeaderLine(iteration, rmsVel);
  out +=
      "Layer No.    Depth       Thick.        Cp           Cs      Cs(Lower)   Cs(Upper)     Rho          Nu "
      "      "
      "damping\n";
  out +=
      "--------- ----------- ----------- ----------- ----------- ----------- ----------- ----------- "
      "----------- "
      "-----------\n";
  // Depth accumulates thicknesses, so each row shows its layer's top: thicknesses 2 and 3 give
  // depths 0, 2 and 5.
  double depth = 0.0;
  const InvAnalRecord* inv = INV.get();
  for (int i = 1; i <= Eng.NL; ++i) {
    double sd = 0.0;
    // The band is computed only for an iteration above 0 that the INV rows cover; otherwise sd
    // stays 0 and both band columns equal Cs.
    if (iteration > 0 && inv && iteration <= inv->rowVs.rhi() && i - 1 <= inv->rowVs.chi() &&
        i - 1 <= inv->rowResolution.chi()) {
      // A UF_VS above 1 is taken as the standard deviation itself; up to 1 it scales this layer's
      // Vs from row iteration - 1.
      const double s = inv->UF_VS > 1.0 ? inv->UF_VS : inv->UF_VS * inv->rowVs[iteration - 1][i - 1];
      // A resolution a rounding above 1 (no prior, a nearly singular update) leaves no spread.
      sd = std::sqrt(std::max(0.0, s * s * (1.0 - inv->rowResolution[iteration][i - 1])));
    }
    out += Printf("%5ld  ", static_cast<long>(i));
    // The band columns are Vs - 2 sd and Vs + 2 sd, e.g. Vs 200 with sd 10 gives 180 and 220.
    out += Printf("%11.3lf  %11.3lf %12.3lf%12.3lf%12.3lf%12.3lf %9.3lf %11.3lf %11.3lf\n", depth, Eng.H[i],
                  Eng.Vp[i], Eng.Vs[i], Eng.Vs[i] - 2.0 * sd, Eng.Vs[i] + 2.0 * sd, Eng.Rho[i], Eng.Nu[i],
                  Eng.damping[i]);
    depth += Eng.H[i];
  }
  out += "\n";
  return out;
}

std::string ProfileBlock(int iteration, double rmsVel) {
  std::string out = HeaderLine(iteration, rmsVel);
  out += "Velocity  Depth\n";
  double top = 0.0;
  // Each layer above the half-space gives its Vs at top and bottom, drawing a step. Three layers
  // with H 2 and 3 give (Vs1,0), (Vs1,2), (Vs2,2), (Vs2,5) and (Vs3,5).
  for (int i = 1; i < Eng.NL; ++i) {
    out += Printf("%12.5lf %12.5lf\n", Eng.Vs[i], top);
    out += Printf("%12.5lf %12.5lf\n", Eng.Vs[i], top + Eng.H[i]);
    top += Eng.H[i];
  }
  // The half-space has no thickness, so only its top is written; NL 0 writes no rows.
  if (Eng.NL >= 1) out += Printf("%12.5lf %12.5lf\n", Eng.Vs[Eng.NL], top);
  out += "\n";
  return out;
}

void FS_SaveDspCurve(int iteration, const double* compvel, const double* compamp, double rmsVel, double) {
  // FS_ReportTime(1) is called only when the block was appended.
  if (AppendBlock("fdp", DspCurveBlock(iteration, compvel, compamp, rmsVel))) FS_ReportTime(1);
}

void FS_SaveModelPar(int iteration, double rmsVel, double) {
  AppendBlock("fmp", ModelParBlock(iteration, rmsVel));
}

void FS_SaveProfile(int iteration, double rmsVel, double) {
  AppendBlock("pfl", ProfileBlock(iteration, rmsVel));
}

}  // namespace zv::model
