#include "modeling/engine/forward_curve.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "project/text_format.h"
#include "modeling/engine/engine_progress.h"
#include "modeling/engine/engine_messages.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/layer_model.h"
#include "modeling/engine/parallel_points.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/sampling.h"
#include "modeling/engine/sasw2d.h"
#include "modeling/engine/sasw3d.h"
#include "modeling/records/fmodel_record.h"
#include "numerics/interpolation.h"

using zv::numerics::DComplex;

namespace zv::model {

namespace {

// Poisson's ratio a layer is moved to when its Vp / Vs gives none in [0, 0.5).
constexpr double kCappedNu = 0.497;

bool ForwardRun() {
  return RunSettings.ParamMode == 0;
}

// Lets pending events run; true when the user asked for a halt (the flag is then cleared, and
// the run is marked as halted).
bool Halted() {
  EngineSink().ProcessEvents();
  if (HaltProcessFlag != 1) return false;
  HaltProcessFlag = 0;
  LastRunHalted = 1;
  return true;
}

PointVelocitySeam velocitySeam;

// Takes up the calculated velocity v of point `index` (of compvel and CalcFailed): the test seam
// first, then a point without a velocity is marked. A mark is only ever set here: it is cleared
// at the start of a run, so a point that failed in any evaluation of the run stays out of it.
double TakeUp(long index, double v) {
  if (velocitySeam) velocitySeam(index, v);
  if (v == 0.0) Eng.CalcFailed[index] = 1;
  return v;
}

// The engine's layer model as the kernels read it, copied at the start of an evaluation so
// that the workers read nothing the calling thread writes (1-based, NL layers).
struct LayerCopy {
  int NL = 0;
  std::vector<double> H, Vs, Vp, ShearMod, Rho, YoungMod, Nu, damping;

  LayerCopy() : NL(Eng.NL) {
    const auto copy = [this](const EDArray& from, std::vector<double>& to) {
      to.assign(static_cast<std::size_t>(std::max(NL, 0)) + 1, 0.0);
      for (int i = 1; i <= NL; ++i) to[static_cast<std::size_t>(i)] = from[i];
    };
    copy(Eng.H, H);
    copy(Eng.Vs, Vs);
    copy(Eng.Vp, Vp);
    copy(Eng.ShearMod, ShearMod);
    copy(Eng.Rho, Rho);
    copy(Eng.YoungMod, YoungMod);
    copy(Eng.Nu, Nu);
    copy(Eng.damping, damping);
  }
  LayerCopy(const LayerCopy&) = delete;
  LayerCopy& operator=(const LayerCopy&) = delete;

  // Fundamental-mode 2-D velocity at one wavelength. Re-entrant: any thread.
  double Velocity2D(double wavelength) const {
    int nl = NL;
    int one = 1;
    double x[2] = {0.0, wavelength};
    double v[2] = {0.0, 0.0};
    // The kernel takes the arrays by non-const pointer but does not write them.
    auto* self = const_cast<LayerCopy*>(this);
    FS_SASW2D(&nl, self->H.data(), self->Vs.data(), self->Vp.data(), self->ShearMod.data(), self->Rho.data(),
              self->YoungMod.data(), self->Nu.data(), &one, x, v);
    return v[1];
  }
};

// The idle call of a point loop: pending events run; a halt asked for stops the handing out
// (the flag stays set for the next point's halt test).
bool HaltRequested() {
  EngineSink().ProcessEvents();
  return HaltProcessFlag == 1;
}

// Runs `count` points: solve(worker, index) on the workers, apply(index) in order here.
bool RunPoints(int count, std::function<void(int, int)> solve, std::function<bool(int)> apply) {
  PointLoop loop;
  loop.count = count;
  loop.solve = std::move(solve);
  loop.apply = std::move(apply);
  loop.idle = HaltRequested;
  return RunPointLoop(PointThreads(), loop);
}

// The 3-D kernel of one evaluation: its inputs (on a copy of the layers) and one context per
// worker thread, each with the current receiver set-up.
struct Kernel3D {
  LayerCopy layers;
  Sasw3DInputs in;
  std::vector<Sasw3DContext> ctx;
  std::vector<std::vector<DComplex>> buffer;

  Kernel3D() {
    in.layers = LayerProfile{layers.NL,         layers.H.data(),  layers.ShearMod.data(),
                             layers.Rho.data(), layers.Nu.data(), layers.damping.data()};
    in.mesh = MeshSettings{RunSettings.nSubLayers, RunSettings.fDispBulb, RunSettings.Enhanced3D};
    in.Tol3D = RunSettings.Tol3D;
    const int threads = PointThreads();
    ctx.resize(static_cast<std::size_t>(threads));
    buffer.assign(static_cast<std::size_t>(threads),
                  std::vector<DComplex>(static_cast<std::size_t>(std::max(Eng.NRECLOC, 0)) + 2, DComplex{}));
  }

  // Makes receiver set-up k current for the engine and every context.
  void Receivers(int k) {
    std::vector<CurrentReceivers*> contexts;
    for (Sasw3DContext& c : ctx) contexts.push_back(&c.receivers);
    FS_SetupReceivers(k, contexts);
  }

  // Velocity and amplitude ratio of `ordinal` at `point` at frequency f from wavelength0, on
  // the context of `worker`.
  void Point(int worker, int point, int ordinal, double f, double wavelength0, double& v, double& a) {
    const auto w = static_cast<std::size_t>(worker);
    double freq[2] = {0.0, f};
    double vel[2] = {0.0, 0.0};
    double amp[2] = {0.0, 0.0};
    double wl[2] = {0.0, wavelength0};
    FS_SASW3D(in, ctx[w], freq, vel, amp, wl, -point, ordinal, 1, 0, buffer[w].data(), nullptr);
    v = vel[1];
    a = amp[1];
  }
};

bool ThreeD() {
  const int type = std::abs(RunSettings.AnalType);
  return type == 3 || type == 4;
}

// 3-D velocities of every slot of every sampling point (the global curve), seeded with the
// 2-D wavelength SampVel / SampFreq. The slots of one point are solved together on one worker.
int GlobalSlots3D(Kernel3D& k, double* compvel, double* compamp, bool withData, bool frequencyRoad) {
  FModelRecord& f = *FModelParam;
  const int n = withData ? Eng.NOBS : Eng.NSAMP;
  struct Slots {
    double freq = 0.0, v2 = 0.0, lambda = 0.0;
    std::vector<double> v3, a;  // per slot
  };
  std::vector<Slots> points(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 1; i <= n; ++i) {
    Slots& p = points[static_cast<std::size_t>(i - 1)];
    p.freq = Eng.SampFreq[i];
    p.v2 = Eng.SampVel[i];
    p.lambda = p.v2 / p.freq;
    p.v3.assign(static_cast<std::size_t>(std::max(Eng.SampSlotCount[i], 0)), 0.0);
    p.a = p.v3;
  }
  const auto solve = [&](int worker, int index) {
    Slots& p = points[static_cast<std::size_t>(index)];
    for (std::size_t j = 0; j < p.v3.size(); ++j)
      k.Point(worker, index + 1, static_cast<int>(j) + 1, p.freq, p.lambda, p.v3[j], p.a[j]);
  };
  const auto apply = [&](int index) {
    const Slots& p = points[static_cast<std::size_t>(index)];
    const int i = index + 1;
    for (std::size_t s = 0; s < p.v3.size(); ++s) {
      const int j = static_cast<int>(s) + 1;
      if (!withData && static_cast<std::size_t>(i - 1) < f.frequencyG.size()) {
        f.frequencyG[static_cast<std::size_t>(i - 1)] = p.freq;
        f.velocityG[static_cast<std::size_t>(i - 1)] = p.v2;
        f.wavelengthG[static_cast<std::size_t>(i - 1)] = p.lambda;
      }
      const long slotIndex = static_cast<long>(j - 1) * n + i;
      const double v3 = TakeUp(slotIndex, p.v3[s]);
      compvel[slotIndex] = v3;
      Eng.CalcWaveL[slotIndex] = Eng.ObsWaveL[slotIndex] = v3 / p.freq;
      compamp[slotIndex] = p.a[s] * RunSettings.AmpScale;
      if (ForwardRun()) {
        if (frequencyRoad)
          EngineSink().Process(
              zv::project::Printf("F. Modeling: [F,V]=[%3d,%2d]   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf",
                                  i, j, p.freq, v3 / p.freq, v3));
        else
          EngineSink().Process(zv::project::Printf(
              "F. Modeling: [%3d]   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf", i, p.freq, v3 / p.freq, v3));
      }
      if (Halted()) return false;
    }
    return true;
  };
  return RunPoints(n, solve, apply) ? 0 : -1;
}

// 3-D velocities of the composite points of every receiver set-up, seeded with CompVel / CompX.
// The composite points of one frequency (a run of equal point numbers) are solved together on
// one worker.
int CompositePoints3D(Kernel3D& k, double* compvel, double* compamp, bool roundBrackets) {
  struct Entry {
    int point = 0, ordinal = 0;
    double freq = 0.0, lambda = 0.0, v3 = 0.0, a = 0.0;
  };
  for (int rs = 1; rs <= Eng.NRS; ++rs) {
    const int first = Eng.RSFirst[rs];
    const int last = Eng.RSLast[rs];
    const int count = std::max(last - first + 1, 0);
    std::vector<Entry> entries(static_cast<std::size_t>(count));
    std::vector<int> groupStart;  // first entry of each group, then `count`
    for (int e = first; e <= last; ++e) {
      Entry& x = entries[static_cast<std::size_t>(e - first)];
      x.freq = Eng.CompX[e];
      x.lambda = Eng.CompVel[e] / x.freq;
      FS_GetFreqIDAndRecPairID(rs, e, &x.point, &x.ordinal);
      if (e == first || x.point != entries[static_cast<std::size_t>(e - first - 1)].point)
        groupStart.push_back(e - first);
    }
    groupStart.push_back(count);
    k.Receivers(rs);
    const auto solve = [&](int worker, int group) {
      for (int m = groupStart[static_cast<std::size_t>(group)];
           m < groupStart[static_cast<std::size_t>(group) + 1]; ++m) {
        Entry& x = entries[static_cast<std::size_t>(m)];
        k.Point(worker, x.point, x.ordinal, x.freq, x.lambda, x.v3, x.a);
      }
    };
    const auto apply = [&](int group) {
      for (int m = groupStart[static_cast<std::size_t>(group)];
           m < groupStart[static_cast<std::size_t>(group) + 1]; ++m) {
        Entry& x = entries[static_cast<std::size_t>(m)];
        x.v3 = TakeUp(first + m, x.v3);
        if (ForwardRun()) {
          const char* format =
              roundBrackets ? "F. Modeling: [F,D]=(%3d,%2d)   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf"
                            : "F. Modeling: [F,D]=[%d,%d]   Freq=%-12.4lf WaveL=%-12.4lf Vel=%-12.4lf";
          EngineSink().Process(zv::project::Printf(format, x.point, x.ordinal, x.freq, x.v3 / x.freq, x.v3));
        }
        if (Halted()) return false;
      }
      return true;
    };
    if (!RunPoints(static_cast<int>(groupStart.size()) - 1, solve, apply)) return -1;
    for (int e = first; e <= last; ++e) {
      const Entry& x = entries[static_cast<std::size_t>(e - first)];
      compvel[e] = x.v3;
      compamp[e] = x.a * RunSettings.AmpScale;
    }
  }
  return 0;
}

// 2-D velocities at wavelengths[0..n-1] into v[0..n-1] on the workers; apply(index) takes each
// up in order. False when apply stopped the loop.
bool Points2D(const LayerCopy& layers, const std::vector<double>& wavelengths, std::vector<double>& v,
              const std::function<bool(int)>& apply) {
  v.assign(wavelengths.size(), 0.0);
  const auto solve = [&](int, int index) {
    v[static_cast<std::size_t>(index)] = layers.Velocity2D(wavelengths[static_cast<std::size_t>(index)]);
  };
  return RunPoints(static_cast<int>(wavelengths.size()), solve, apply);
}

int WavelengthRoad(double* compvel, double* compamp) {
  const LayerCopy layers;
  std::vector<double> lambda(static_cast<std::size_t>(std::max(Eng.NOBS, 0))), v;
  for (int i = 1; i <= Eng.NOBS; ++i) lambda[static_cast<std::size_t>(i - 1)] = Eng.CalcWaveL[i];
  const bool done = Points2D(layers, lambda, v, [&](int index) {
    const int i = index + 1;
    const double vi = v[static_cast<std::size_t>(index)];
    Eng.SampVel[i] = compvel[i] = vi;
    Eng.ObsFreq[i] = Eng.SampFreq[i] = vi / lambda[static_cast<std::size_t>(index)];
    return !Halted();
  });
  if (!done) return -1;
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

  const LayerCopy layers;
  // Bracket: the shortest wavelength reaches fmax, the longest falls below fmin.
  double lambdaMin = 1.1 * vsMin / fmax;
  for (int trial = 1;; ++trial) {
    if (trial > kMaxBracketTrials) return NoVelocities();
    lambdaMin *= 0.7;
    const double v = layers.Velocity2D(lambdaMin);
    if (Halted()) return -1;
    if (v == 0.0) return NoVelocities();
    if (v / lambdaMin >= fmax) break;
  }
  double lambdaMax = 1.1 * vsMax / fmin;
  for (int trial = 1;; ++trial) {
    if (trial > kMaxBracketTrials) return NoVelocities();
    lambdaMax *= 1.3;
    const double v = layers.Velocity2D(lambdaMax);
    if (Halted()) return -1;
    if (v == 0.0) return NoVelocities();
    if (v / lambdaMax < fmin) break;
  }

  // Trial table: point 1 the longest wavelength, point 100 the shortest.
  std::vector<double> Vt(kTrialTablePoints + 1), Ft(kTrialTablePoints + 1);
  const double d = (std::log10(lambdaMax) - std::log10(lambdaMin)) / (kTrialTablePoints - 1);
  std::vector<double> tableLambda(kTrialTablePoints), tableV;
  for (int k = 1; k <= kTrialTablePoints; ++k)
    tableLambda[static_cast<std::size_t>(k - 1)] =
        std::pow(10.0, std::log10(lambdaMin) + (kTrialTablePoints - k) * d);
  bool noVelocity = false;
  const bool tableDone = Points2D(layers, tableLambda, tableV, [&](int index) {
    const auto k = static_cast<std::size_t>(index + 1);
    Vt[k] = tableV[k - 1];
    Ft[k] = Vt[k] / tableLambda[k - 1];
    if (Halted()) return false;
    noVelocity = Vt[k] == 0.0;
    return !noVelocity;
  });
  if (noVelocity) return NoVelocities();
  if (!tableDone) return -1;

  // Neville interpolation through ten table points around each sampling frequency.
  std::vector<double> R(static_cast<std::size_t>(count) + 1);
  for (int m = 1; m <= count; ++m) {
    const double ft = Eng.SampFreq[m];
    const int s = TrialWindowStart(Ft.data(), ft);
    R[static_cast<std::size_t>(m)] = numerics::FS_polint(Ft.data() + s - 1, Vt.data() + s - 1, 10, ft).y;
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

PointVelocitySeam SetPointVelocitySeam(PointVelocitySeam seam) {
  std::swap(seam, velocitySeam);
  return seam;
}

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
  if (ForwardRun()) EngineSink().Process("Performing F. Modeling Analysis ...");
  FS_PrepareLayers(true);
  if (std::abs(RunSettings.AnalType) == 2) {
    FS_SetupReceivers(0);
    const LayerCopy layers;
    std::vector<double> lambda(static_cast<std::size_t>(std::max(Eng.NOBS, 0))), v;
    for (int i = 1; i <= Eng.NOBS; ++i)
      lambda[static_cast<std::size_t>(i - 1)] = Eng.obsvel[i] / Eng.ObsFreq[i];
    for (int i = 1; i <= Eng.NOBS; ++i) Eng.CalcWaveL[i] = lambda[static_cast<std::size_t>(i - 1)];
    const bool done = Points2D(layers, lambda, v, [&](int index) {
      const int i = index + 1;
      const double vi = TakeUp(i, v[static_cast<std::size_t>(index)]);
      compvel[i] = vi;
      Eng.CalcWaveL[i] = vi / Eng.ObsFreq[i];
      return !Halted();
    });
    return done ? 0 : -1;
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
