/*
 * Formats and appends the inversion's result blocks. ParmTable maps a kind and a layer to a
 * model-parameter number, or 0 for none, with NL entries per kind. Parm and KindUsed read it, so
 * each block lists only the kinds and layers that have parameters. SMPBlock and PostMParBlock
 * build text from the engine's layer arrays and the InvH and Cm matrices. FS_SaveGaussParam
 * derives data and model resolution from the reduced sensitivities and Weight, writes .n and .r
 * when their flags are set, and stores the Vs diagonal in INV.
 */
#include "modeling/engine/inversion_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "project/text_format.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/model_bounds.h"
#include "modeling/engine/result_files.h"
#include "modeling/engine/result_writers.h"
#include "modeling/engine/run_settings.h"
#include "modeling/records/inv_record.h"
#include "numerics/outside_input.h"
#include "numerics/run_error.h"

using zv::numerics::WriteEngineOutput;

namespace zv::model {

namespace {

using zv::project::Printf;

// Appends the block to the run's file of `ext` (a failure shows the run's message and ends it).
void Append(const char* ext, const std::string& block) {
  AppendResultFile(ext, block);
}

int Parm(int kind, int i) {
  // Kind-major, 1-based: with NL = 5, kind 2, layer 3 is entry 8.
  return Eng.ParmTable[static_cast<long>(kind - 1) * Eng.NL + i];
}

bool KindUsed(int kind) {
  for (int i = 1; i <= Eng.NL; ++i)
    if (Parm(kind, i) != 0) return true;
  return false;
}

double LayerValue(int kind, int i) {
  // Kinds 1 to 3 read H, Vs and Nu; 4 and any other kind read Rho.
  switch (kind) {
    case 1:
      return Eng.H[i];
    case 2:
      return Eng.Vs[i];
    case 3:
      return Eng.Nu[i];
    default:
      return Eng.Rho[i];
  }
}

// x of observed point i in the .n file.
double PointX(int i) {
  // With RunDispCurvType 1, x is the sampling wavelength (AnalType ±2) or frequency; otherwise it
  // is the computed point's CompX.
  if (RunSettings.RunDispCurvType == 1)
    return std::abs(RunSettings.AnalType) == 2 ? Eng.SampWaveL[i] : Eng.SampFreq[i];
  return Eng.CompX[i];
}

}  // namespace

std::string SMPBlock(int iteration, double rmsVel) {
  std::string out = HeaderLine(iteration, rmsVel);
  for (int i = 1; i <= Eng.NL; ++i)
    out +=
        Printf("%14.5lf %14.5lf %14.5lf %14.5lf %14.5lf %14.5lf\n", Eng.H[i],
               Eng.NuGiven[i] == 0 ? Eng.Vp[i] : 0.0, Eng.Vs[i], Eng.RhoEstimated[i] == 0 ? Eng.Rho[i] : 0.0,
               Eng.NuGiven[i] == 1 ? Eng.Nu[i] : 0.0, Eng.damping[i]);
  return out + "\n";
}

std::string PostMParBlock(int iteration, double rmsVel) {
  static constexpr const char* kTitles[] = {
      "", "Model Parameter : Thickness\n", "Model Parameter : Shear Wave Velocity\n",
      "Model Parameter : Poisson's Ratio\n", "Model Parameter : Mass Density\n"};
  std::string out = HeaderLine(iteration, rmsVel);
  for (int kind = 1; kind <= 4; ++kind) {
    if (!KindUsed(kind)) continue;
    out += kTitles[kind];
    out += "Layer   postV/priV      Var.       Std Dev. L.Bound(95%)  U.Bound(95%)\n";
    for (int i = 1; i <= Eng.NL; ++i) {
      const int k = Parm(kind, i);
      if (k == 0) continue;
      // The InvH diagonal is the posterior variance and the Cm diagonal the prior. The ratio is 0
      // when the prior is not positive. The bounds are value ± 2 sd: Vs 200 with sd 15 gives 170
      // to 230.
      const double var = Eng.InvH(k, k);
      const double prior = Eng.Cm(k, k);
      const double sd = std::sqrt(std::max(var, 0.0));  // a nearly singular update may leave var < 0
      const double value = LayerValue(kind, i);
      out += Printf("%3ld %12.5lf %12.5lf %12.5lf %12.5lf %12.5lf\n", static_cast<long>(i),
                    prior > 0.0 ? var / prior : 0.0, var, sd, value - 2.0 * sd, value + 2.0 * sd);
    }
  }
  return out + "\n";
}

void FS_SaveSMPfile(int iteration, double rmsVel, double /*rmsAmp*/) {
  Append("fsp", SMPBlock(iteration, rmsVel));
  FS_ReportTime(1);
}

void FS_SavePostMPar(int iteration, double rmsVel, double /*rmsAmp*/) {
  Append("pcm", PostMParBlock(iteration, rmsVel));
}

void FS_SaveGaussParam(const ReducedData& data, const double* compvel) {
  const int nd = data.nData;
  const int np = Eng.NP;
  // G holds nd entries per parameter column: entry m of parameter p is at (p - 1) × nd + m, with m
  // from 1.
  auto gr = [&](int m, int p) { return data.G[static_cast<std::size_t>(p - 1) * nd + m]; };
  for (int m = 1; m <= nd; ++m) {
    double s = 0.0;
    // DataRes[m] is the diagonal of G·Weight, the data resolution of reduced point m.
    for (int p = 1; p <= np; ++p) s += gr(m, p) * Eng.Weight(p, m);
    Eng.DataRes[m] = s;
  }
  if (RunSettings.nFileFlag != 0) {
    std::string out = Printf("\n\nIteration no. : %2ld ...\n", static_cast<long>(iCurIterNo));
    for (int m = 1; m <= nd; ++m) {
      // data.point maps reduced index m to the point's number in the run, which indexes PointX and
      // compvel.
      const int i = data.point[static_cast<std::size_t>(m)];
      const double x = PointX(i);
      out +=
          Printf("%4ld %15.7le %15.7le %15.7le\n", static_cast<long>(i), x, compvel[i] / x, Eng.DataRes[m]);
    }
    Append("n", out + "\n");
  }
  // ModelRes = Weight·G is np × np and is reshaped at every call before it is filled.
  Eng.ModelRes.Shape(np, np);
  for (int j = 1; j <= np; ++j)
    for (int i = 1; i <= np; ++i) {
      double s = 0.0;
      for (int m = 1; m <= nd; ++m) s += Eng.Weight(i, m) * gr(m, j);
      Eng.ModelRes(i, j) = s;
    }

  // Titles are indexed by kind; entry 0 is never used.
  static constexpr const char* kTitles[] = {
      "", "Model Parameter = Thickness\n", "Model Parameter = Shear Wave Velocity\n",
      "Model Parameter = Unit Weight\n", "Model Parameter = Poisson's Ratio\n"};
  static constexpr char kColumns[] =
      " No.\t      Depth\t   G(maxWaveL)\t   G(diagonal)\t    Diagonal\t Backus-Gilbert\t    Dirichlet\n";
  std::string out = Printf("\n\nIteration no. : %2ld ... \n", static_cast<long>(iCurIterNo));
  for (int kind = 1; kind <= 4; ++kind) {
    if (!KindUsed(kind)) continue;
    out += kTitles[kind];
    out += kColumns;
    // Only kind 4's headings are also sent to the engine output.
    if (kind == 4) {
      WriteEngineOutput(kTitles[kind]);
      WriteEngineOutput(kColumns);
    }
    double depth = 0.0, sumBG = 0.0, sumDIR = 0.0;
    for (int i = 1; i <= Eng.NL; ++i) {
      const int k = Parm(kind, i);
      if (k == 0) continue;
      double norm = 0.0;
      // The norm is the Euclidean length of parameter k's sensitivity column over all reduced
      // data.
      for (int m = 1; m <= nd; ++m) norm += gr(m, k) * gr(m, k);
      double bg = 0.0, dir = 0.0;
      for (int j = 1; j <= Eng.NL; ++j) {
        const int kj = Parm(kind, j);
        if (kj == 0) continue;
        const double r = Eng.ModelRes(k, kj);
        // Backus-Gilbert weights each resolution entry by the squared layer distance. Dirichlet
        // measures the distance from the identity: a diagonal of 0.8 contributes 0.04.
        bg += static_cast<double>(i - j) * (i - j) * r * r;
        dir += j == i ? (r - 1.0) * (r - 1.0) : r * r;
      }
      out += Printf("%3ld\t%15.7le\t%15.7le\t%15.7le\t%15.7le\t%15.7le\t%15.7le\n", static_cast<long>(i),
                    depth, nd > 0 ? gr(nd, k) : 0.0, std::sqrt(norm), Eng.ModelRes(k, k), bg, dir);
      // Depth accumulates only over layers with a parameter of this kind, since the others are
      // skipped before it.
      depth += Eng.H[i];
      sumBG += bg;
      sumDIR += dir;
    }
    out += Printf("Backus-Gilbert spread function ... %15.7le\n", sumBG);
    out += Printf("Dirichlet spread function  ....... %15.7le\n", sumDIR);
  }
  if (RunSettings.rFileFlag != 0) Append("r", out + "\n\n");

  InvAnalRecord* inv = INV.get();
  // Written only when row iCurIterNo exists in rowResolution, and only up to its column room.
  if (inv && iCurIterNo >= 0 && iCurIterNo <= inv->rowResolution.rhi())
    for (int i = 1; i <= Eng.NL && i - 1 <= inv->rowResolution.chi(); ++i) {
      const int k = Parm(2, i);
      inv->rowResolution[iCurIterNo][i - 1] = k != 0 ? Eng.ModelRes(k, k) : 1.0;
    }
}

}  // namespace zv::model
