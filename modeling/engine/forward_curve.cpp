#include "modeling/engine/forward_curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/resource/exdthd.h"
#include "app/shell_globals.h"
#include "app/text_format.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/layer_model.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/sampling.h"
#include "modeling/engine/sasw2d.h"
#include "modeling/engine/sasw3d.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/toolkit/interpolation.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"

namespace zv::model {

namespace {

// Poisson's ratio a layer is moved to when its Vp / Vs gives none in [0, 0.5).
constexpr double kCappedNu = 0.497;

bool ForwardRun() {
  return RunSettings.ParamMode == 0;
}

void Progress(const std::string& text) {
  const int page = zv::app::PanelHandle(zv::app::kSlotEXDTHD);
  if (page > 0) zv::ui::ResetTextBox(page, zv::res::EXDTHD_PROCESSMSG, text);
}

// Lets pending events run; true when the user asked for a halt (the flag is then cleared).
bool Halted() {
  zv::ui::ProcessSystemEvents();
  if (HaltProcessFlag != 1) return false;
  HaltProcessFlag = 0;
  return true;
}

// Fundamental-mode 2-D velocity of the engine's layer model at one wavelength.
double Velocity2D(double wavelength) {
  int nl = Eng.NL;
  int one = 1;
  double x[2] = {0.0, wavelength};
  double v[2] = {0.0, 0.0};
  FS_SASW2D(&nl, Eng.H.base(), Eng.Vs.base(), Eng.Vp.base(), Eng.ShearMod.base(), Eng.Rho.base(),
            Eng.YoungMod.base(), Eng.Nu.base(), &one, x, v);
  return v[1];
}

// The 3-D kernel of one run: its inputs and its own context (one per point loop).
struct Kernel3D {
  Sasw3DInputs in;
  Sasw3DContext ctx;
  std::vector<DComplex> buffer;

  Kernel3D() {
    in.layers = LayerProfile{Eng.NL,         Eng.H.base(),  Eng.ShearMod.base(),
                             Eng.Rho.base(), Eng.Nu.base(), Eng.damping.base()};
    in.mesh = MeshSettings{RunSettings.nSubLayers, RunSettings.fDispBulb, RunSettings.Enhanced3D};
    in.Tol3D = RunSettings.Tol3D;
    buffer.assign(static_cast<std::size_t>(std::max(Eng.NRECLOC, 0)) + 2, DComplex{});
  }

  // Makes receiver set-up k current for the engine and this context.
  void Receivers(int k) {
    CurrentReceivers* contexts[] = {&ctx.receivers};
    FS_SetupReceivers(k, contexts);
  }

  // Velocity and amplitude ratio of `ordinal` at `point` at frequency f from wavelength0.
  void Point(int point, int ordinal, double f, double wavelength0, double& v, double& a) {
    double freq[2] = {0.0, f};
    double vel[2] = {0.0, 0.0};
    double amp[2] = {0.0, 0.0};
    double wl[2] = {0.0, wavelength0};
    FS_SASW3D(in, ctx, freq, vel, amp, wl, -point, ordinal, 1, 0, buffer.data(), nullptr);
    v = vel[1];
    a = amp[1];
  }
};

bool ThreeD() {
  const int type = std::abs(RunSettings.AnalType);
  return type == 3 || type == 4;
}

// 3-D velocities of every slot of every sampling point (the global curve), seeded with the
// 2-D wavelength SampVel / SampFreq; `line` formats the progress line.
int GlobalSlots3D(Kernel3D& k, double* compvel, double* compamp, bool withData, bool frequencyRoad) {
  FModelRecord& f = *FModelParam;
  const int n = withData ? Eng.NOBS : Eng.NSAMP;
  for (int i = 1; i <= n; ++i) {
    const double freq = Eng.SampFreq[i];
    const double v2 = Eng.SampVel[i];
    const double lambda = v2 / freq;
    for (int j = 1; j <= Eng.SampSlotCount[i]; ++j) {
      if (!withData && static_cast<std::size_t>(i - 1) < f.frequencyG.size()) {
        f.frequencyG[static_cast<std::size_t>(i - 1)] = freq;
        f.velocityG[static_cast<std::size_t>(i - 1)] = v2;
        f.wavelengthG[static_cast<std::size_t>(i - 1)] = lambda;
      }
      double v3 = 0.0, a = 0.0;
      k.Point(i, j, freq, lambda, v3, a);
      const long slotIndex = static_cast<long>(j - 1) * (withData ? Eng.NOBS : Eng.NSAMP) + i;
      Eng.CalcFailed[slotIndex] = v3 == 0.0 ? 1 : 0;
      compvel[slotIndex] = v3;
      Eng.CalcWaveL[slotIndex] = Eng.ObsWaveL[slotIndex] = v3 / freq;
      compamp[slotIndex] = a * RunSettings.AmpScale;
      if (ForwardRun()) {
        if (frequencyRoad)
          Progress(zv::app::Printf("F. Modeling: [F,V]=[%3d,%2d]   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf",
                                   i, j, freq, v3 / freq, v3));
        else
          Progress(zv::app::Printf("F. Modeling: [%3d]   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf", i, freq,
                                   v3 / freq, v3));
      }
      if (Halted()) return -1;
    }
  }
  return 0;
}

// 3-D velocities of the composite points of every receiver set-up, seeded with CompVel / CompX.
int CompositePoints3D(Kernel3D& k, double* compvel, double* compamp, bool roundBrackets) {
  for (int rs = 1; rs <= Eng.NRS; ++rs) {
    const int first = Eng.RSFirst[rs];
    const int last = Eng.RSLast[rs];
    const int count = std::max(last - first + 1, 0);
    std::vector<double> kv(static_cast<std::size_t>(count)), ka(static_cast<std::size_t>(count));
    k.Receivers(rs);
    for (int e = first; e <= last; ++e) {
      const double freq = Eng.CompX[e];
      const double lambda = Eng.CompVel[e] / freq;
      int point = 0, ordinal = 0;
      FS_GetFreqIDAndRecPairID(rs, e, &point, &ordinal);
      double v3 = 0.0, a = 0.0;
      k.Point(point, ordinal, freq, lambda, v3, a);
      kv[static_cast<std::size_t>(e - first)] = v3;
      ka[static_cast<std::size_t>(e - first)] = a * RunSettings.AmpScale;
      Eng.CalcFailed[e] = v3 == 0.0 ? 1 : 0;
      if (ForwardRun()) {
        const char* format = roundBrackets
                                 ? "F. Modeling: [F,D]=(%3d,%2d)   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf"
                                 : "F. Modeling: [F,D]=[%d,%d]   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf";
        Progress(zv::app::Printf(format, point, ordinal, freq, v3 / freq, v3));
      }
      if (Halted()) return -1;
    }
    for (int e = first; e <= last; ++e) {
      compvel[e] = kv[static_cast<std::size_t>(e - first)];
      compamp[e] = ka[static_cast<std::size_t>(e - first)];
    }
  }
  return 0;
}

int WavelengthRoad(double* compvel, double* compamp) {
  for (int i = 1; i <= Eng.NOBS; ++i) {
    const double lambda = Eng.CalcWaveL[i];
    const double v = Velocity2D(lambda);
    Eng.SampVel[i] = compvel[i] = v;
    Eng.ObsFreq[i] = Eng.SampFreq[i] = v / lambda;
    if (Halted()) return -1;
  }
  if (!ThreeD()) return 0;
  Kernel3D k;
  k.Receivers(0);
  return GlobalSlots3D(k, compvel, compamp, false, false);
}

int NoVelocities() {
  ShowEngineMessage(kNoVelocitiesTitle, kNoVelocitiesText);
  return -1;
}

bool PositiveFinite(double x) {
  return std::isfinite(x) && x > 0.0;
}

int FrequencyRoad(double* compvel, double* compamp) {
  FModelRecord& f = *FModelParam;
  const bool arrayCurves = f.dispCurvType == 2;
  double fmin = f.xMinGlobal, fmax = f.xMaxGlobal;
  int count = f.nDispPointsG;
  if (arrayCurves) {
    fmin = 1e36;
    fmax = 0.0;
    for (int c = 0; c < f.nDispCurves; ++c) {
      fmin = std::min(fmin, f.pairXMin[static_cast<std::size_t>(c)]);
      fmax = std::max(fmax, f.pairXMax[static_cast<std::size_t>(c)]);
    }
    count = f.nDispPoints;
  }
  count = std::clamp(count, 0, Eng.NSAMP);
  if (!PositiveFinite(fmin) || !PositiveFinite(fmax)) return NoVelocities();
  double vsMin = Eng.Vs[1], vsMax = Eng.Vs[1];
  for (int i = 2; i <= Eng.NL; ++i) {
    vsMin = std::min(vsMin, Eng.Vs[i]);
    vsMax = std::max(vsMax, Eng.Vs[i]);
  }

  // Bracket: the shortest wavelength reaches fmax, the longest falls below fmin.
  double lambdaMin = 1.1 * vsMin / fmax;
  for (int trial = 1;; ++trial) {
    if (trial > kMaxBracketTrials) return NoVelocities();
    lambdaMin *= 0.7;
    const double v = Velocity2D(lambdaMin);
    if (Halted()) return -1;
    if (v == 0.0) return NoVelocities();
    if (v / lambdaMin >= fmax) break;
  }
  double lambdaMax = 1.1 * vsMax / fmin;
  for (int trial = 1;; ++trial) {
    if (trial > kMaxBracketTrials) return NoVelocities();
    lambdaMax *= 1.3;
    const double v = Velocity2D(lambdaMax);
    if (Halted()) return -1;
    if (v == 0.0) return NoVelocities();
    if (v / lambdaMax < fmin) break;
  }

  // Trial table: point 1 the longest wavelength, point 100 the shortest.
  std::vector<double> Vt(kTrialTablePoints + 1), Ft(kTrialTablePoints + 1);
  const double d = (std::log10(lambdaMax) - std::log10(lambdaMin)) / (kTrialTablePoints - 1);
  for (int k = 1; k <= kTrialTablePoints; ++k) {
    const double lambda = std::pow(10.0, std::log10(lambdaMin) + (kTrialTablePoints - k) * d);
    Vt[static_cast<std::size_t>(k)] = Velocity2D(lambda);
    Ft[static_cast<std::size_t>(k)] = Vt[static_cast<std::size_t>(k)] / lambda;
    if (Halted()) return -1;
    if (Vt[static_cast<std::size_t>(k)] == 0.0) return NoVelocities();
  }

  // Neville interpolation through ten table points around each sampling frequency.
  std::vector<double> R(static_cast<std::size_t>(count) + 1);
  for (int m = 1; m <= count; ++m) {
    const double ft = Eng.SampFreq[m];
    const int s = TrialWindowStart(Ft.data(), ft);
    R[static_cast<std::size_t>(m)] = FS_polint(Ft.data() + s - 1, Vt.data() + s - 1, 10, ft).y;
  }

  if (arrayCurves) {
    Eng.NCOMP = 0;
    for (int p = 1; p <= f.nDispPoints && p <= count; ++p) {
      const double rp = R[static_cast<std::size_t>(p)];
      const double xp = f.xArray[static_cast<std::size_t>(p - 1)];
      for (int c = 1; c <= f.nDispCurves; ++c) {
        const std::size_t entry = static_cast<std::size_t>(p - 1) * f.nDispCurves + (c - 1);
        if (f.velocityA[entry] != 0.0 && Eng.NCOMP < Eng.room.composite) {
          f.velocityA[entry] = rp;
          f.wavelengthA[entry] = rp / xp;
          const int n = ++Eng.NCOMP;
          Eng.CompPointNo[Eng.RSOffset[1] + static_cast<long>(c - 1) * Eng.RSNData[1] + p] = n;
          Eng.CompVel[n] = rp;
          Eng.CompX[n] = xp;
          Eng.CompStd[n] = 0.01;
        } else {
          f.velocityA[entry] = 0.0;
          f.wavelengthA[entry] = 0.0;
        }
      }
    }
    Kernel3D k;
    k.Receivers(0);
    return CompositePoints3D(k, compvel, compamp, true);
  }

  for (int i = 1; i <= count; ++i) {
    const double ri = R[static_cast<std::size_t>(i)];
    const double freq = Eng.SampFreq[i];
    Eng.SampVel[i] = compvel[i] = ri;
    // The sampling wavelength follows the interpolated velocity, so that the curve and the
    // result files of a 2-D run on this road carry it.
    Eng.SampWaveL[i] = ri / freq;
    f.frequencyG[static_cast<std::size_t>(i - 1)] = freq;
    f.wavelengthG[static_cast<std::size_t>(i - 1)] = ri / freq;
    Eng.ObsFreq[i] = freq;
  }
  if (!ThreeD()) return 0;
  Kernel3D k;
  k.Receivers(0);
  return GlobalSlots3D(k, compvel, compamp, false, true);
}

}  // namespace

int TrialWindowStart(const double* Ft, double ft) {
  int k = kTrialTablePoints;
  for (int t = 1; t < kTrialTablePoints; ++t) {
    if ((ft - Ft[t]) * (ft - Ft[t + 1]) <= 0.0) {
      k = t;
      break;
    }
  }
  return std::clamp(k - 4, 1, kTrialTablePoints - 9);
}

void FS_PrepareLayers(bool capPoisson) {
  for (int i = 1; i <= Eng.NL; ++i) {
    if (Eng.RhoEstimated[i] == 1) Eng.Rho[i] = UnitWeightDensity(Eng.Vs[i]);
    Eng.ShearMod[i] = Eng.Rho[i] * Eng.Vs[i] * Eng.Vs[i];
    if (Eng.NuGiven[i] == 1) {
      const double nu = Eng.Nu[i];
      Eng.Vp[i] = Eng.Vs[i] * std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
    } else {
      const double r = Eng.Vp[i] / Eng.Vs[i];
      Eng.Nu[i] = (r * r - 2.0) / (2.0 * (r * r - 1.0));
      if (capPoisson && (Eng.Nu[i] >= 0.5 || Eng.Nu[i] < 0.0)) {
        Eng.Nu[i] = kCappedNu;
        Eng.Vs[i] = Eng.Vp[i] * std::sqrt((1.0 - 2.0 * kCappedNu) / (2.0 - 2.0 * kCappedNu));
      }
    }
    Eng.YoungMod[i] = 2.0 * Eng.ShearMod[i] * (1.0 + Eng.Nu[i]);
  }
}

int FS_rWave3D_F(double* compvel, double* compamp) {
  FS_PrepareLayers(false);
  FS_SetupReceivers(0);
  return RunSettings.SamplingQty == 1 ? WavelengthRoad(compvel, compamp) : FrequencyRoad(compvel, compamp);
}

int FS_rWave3D(double* compvel, double* compamp) {
  if (ForwardRun()) Progress("Performing F. Modeling Analysis ...");
  FS_PrepareLayers(true);
  if (std::abs(RunSettings.AnalType) == 2) {
    FS_SetupReceivers(0);
    for (int i = 1; i <= Eng.NOBS; ++i) Eng.CalcWaveL[i] = Eng.obsvel[i] / Eng.ObsFreq[i];
    for (int i = 1; i <= Eng.NOBS; ++i) {
      const double v = Velocity2D(Eng.CalcWaveL[i]);
      Eng.CalcFailed[i] = v == 0.0 ? 1 : 0;
      compvel[i] = v;
      Eng.CalcWaveL[i] = v / Eng.ObsFreq[i];
      if (Halted()) return -1;
    }
    return 0;
  }
  Kernel3D k;
  if (RunSettings.RunDispCurvType == 1) {
    k.Receivers(0);
    return GlobalSlots3D(k, compvel, compamp, true, false);
  }
  return CompositePoints3D(k, compvel, compamp, false);
}

void FS_RMSerror(const double* compvel, const double* /*compamp*/, double* rmsVel, double* rmsAmp) {
  double sum = 0.0;
  int n = 0;
  for (int i = 1; i <= Eng.NOBS; ++i) {
    if (compvel[i] == 0.0) continue;
    ++n;
    const double d = compvel[i] - Eng.obsvel[i];
    sum += d * d;
  }
  if (n == 0) {
    *rmsVel = -1.0;
    *rmsAmp = -1.0;
    return;
  }
  *rmsVel = std::sqrt(sum / n);
  *rmsAmp = 0.0;
}

}  // namespace zv::model
