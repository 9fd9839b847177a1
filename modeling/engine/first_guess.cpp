#include "modeling/engine/first_guess.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "modeling/engine/engine_state.h"
#include "modeling/engine/layer_model.h"
#include "modeling/engine/run_settings.h"
#include "modeling/engine/secular.h"

using zv::numerics::DComplex;

namespace zv::model {

namespace {

// Local 1-based copies of the eight layer arrays, for profiles built beside the given model.
struct LayerWork {
  explicit LayerWork(long n)
      : H(n + 1, 0.0),
        Vs(n + 1, 0.0),
        Vp(n + 1, 0.0),
        ShearMod(n + 1, 0.0),
        YoungMod(n + 1, 0.0),
        Rho(n + 1, 0.0),
        Nu(n + 1, 0.0),
        damping(n + 1, 0.0) {}
  LayerArrays Arrays() {
    return {H.data(),        Vs.data(),  Vp.data(), ShearMod.data(),
            YoungMod.data(), Rho.data(), Nu.data(), damping.data()};
  }
  std::vector<double> H, Vs, Vp, ShearMod, YoungMod, Rho, Nu, damping;
};

// A working copy of the engine's layers 1..NL.
LayerWork CopyOfEngineLayers() {
  LayerWork w(Eng.NL);
  for (int i = 1; i <= Eng.NL; ++i) {
    w.H[i] = Eng.H[i];
    w.Vs[i] = Eng.Vs[i];
    w.Vp[i] = Eng.Vp[i];
    w.ShearMod[i] = Eng.ShearMod[i];
    w.YoungMod[i] = Eng.YoungMod[i];
    w.Rho[i] = Eng.Rho[i];
    w.Nu[i] = Eng.Nu[i];
    w.damping[i] = Eng.damping[i];
  }
  return w;
}

void WriteBack(const LayerWork& w) {
  for (int i = 1; i <= Eng.NL; ++i) {
    Eng.H[i] = w.H[i];
    Eng.Vs[i] = w.Vs[i];
    Eng.Vp[i] = w.Vp[i];
    Eng.ShearMod[i] = w.ShearMod[i];
    Eng.YoungMod[i] = w.YoungMod[i];
    Eng.Rho[i] = w.Rho[i];
    Eng.Nu[i] = w.Nu[i];
    Eng.damping[i] = w.damping[i];
  }
}

// Completes layer i of out with vs from layer s of the given model. The given values are read
// before anything is written, so out may be the engine's own arrays.
void CompleteLayer(int i, double vs, int s, const LayerArrays& out) {
  const int nuGiven = Eng.NuGiven[s];
  const int rhoEstimated = Eng.RhoEstimated[s];
  const double nuS = Eng.Nu[s];
  const double vpS = Eng.Vp[s];
  const double rhoS = Eng.Rho[s];
  const double dampS = Eng.damping[s];
  const double rho = rhoEstimated == 1 ? UnitWeightDensity(vs) : rhoS;
  double nu = nuS;
  double vp = vpS;
  if (nuGiven == 1) {
    vp = vs * std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
  } else {
    const double r2 = (vp / vs) * (vp / vs);
    nu = (r2 - 2.0) / (r2 - 1.0) / 2.0;
    if (nu >= 0.5 || nu < 0.0) {
      nu = kPoissonCap;
      vs = vp * std::sqrt(kPoissonCapFactor);
    }
  }
  out.Vs[i] = vs;
  out.Vp[i] = vp;
  out.Nu[i] = nu;
  out.Rho[i] = rho;
  out.damping[i] = dampS;
  out.ShearMod[i] = rho * vs * vs;
  out.YoungMod[i] = 2.0 * out.ShearMod[i] * (1.0 + nu);
}

// The given model, each layer completed with its own Vs.
void CompleteGivenModel() {
  const LayerArrays engine = EngineLayerArrays();
  for (int i = 1; i <= Eng.NL; ++i) CompleteLayer(i, Eng.Vs[i], i, engine);
}

bool Usable(double x) {
  return std::isfinite(x) && x > 0.0;
}

// Layer stripping: the generated layers and their half-space into g (1-based); returns the
// number of generated entries (the half-space last), 0 when no layer was found.
class Stripper {
 public:
  Stripper(const std::vector<int>& points, double alpha)
      : pts_(points), alpha_(alpha), g_(points.size() + 2) {
    gArrays_ = g_.Arrays();
    double vmax = 0.0;
    double vmin = 1e300;
    for (const int k : pts_) {
      vmax = std::max(vmax, Eng.obsvel[k]);
      vmin = std::min(vmin, Eng.obsvel[k]);
    }
    vmax_ = 1.2 * vmax;
    vmin_ = 0.5 * vmin;
  }

  int Run() {
    const int m = static_cast<int>(pts_.size());
    int k = 1;
    double v = V(1);
    double step = 0.1 * V(1);
    SetPoint(1);
    for (;;) {
      Search(k, v, step);
      // Points that deepen the last layer, or leave the stack unchanged, until one starts a
      // new search; the last point never builds a layer.
      for (;;) {
        ++k;
        if (k >= m) return HalfSpace();
        if (last_ > 0 && 0.95 * vLast_ < V(k) && V(k) < 1.05 * vLast_) {
          Deepen(k);
          continue;
        }
        SetPoint(k);
        if (status_ != 0 && last_ > 0) {
          Deepen(k);
          continue;
        }
        v = vmax_;
        step = -static_cast<double>(0.1f) * vmax_;
        break;
      }
    }
  }

  const LayerWork& profile() const { return g_; }

 private:
  double V(int k) const { return Eng.obsvel[pts_[static_cast<std::size_t>(k - 1)]]; }
  double F(int k) const { return Eng.ObsFreq[pts_[static_cast<std::size_t>(k - 1)]]; }
  double Lambda(int k) const { return Eng.ObsWaveL[pts_[static_cast<std::size_t>(k - 1)]]; }

  // The layer matrices of the accepted layers at point k.
  void SetPoint(int k) {
    omega_ = 6.28318 * F(k);
    c_ = V(k);
    int n = last_;
    FS_strat_(M_, &omega_, &c_, g_.H.data(), g_.Vs.data(), g_.Nu.data(), g_.Rho.data(), &n, &status_, &z_);
  }

  // Dispersion function with layer L as the half-space at Vs v.
  double Value(double v) {
    FS_PropLayer(top_, top_, L_, v, gArrays_);
    DComplex f{0.0, 0.0};
    double c = c_;
    int layer = L_;
    FS_hspace_(M_, &omega_, &c, &layer, g_.Vs.data(), g_.Nu.data(), g_.Rho.data(), &f, &z_);
    return f.re;
  }

  bool Outside(double v) const { return v < vmin_ || v > vmax_; }

  void Search(int k, double v, double step) {
    double fPrev = Value(v);
    for (;;) {
      v += step;
      if (Outside(v)) return;
      const double fv = Value(v);
      const double p = fv * fPrev;
      if (p == 0.0) return Accept(k, v, step);
      if (p < 0.0) break;
      fPrev = fv;
    }
    for (;;) {
      double fv = 0.0;
      for (;;) {
        step *= 0.5;
        if (std::fabs(step) < 1e-5 * v) return Accept(k, v, step);
        v -= step;
        fv = Value(v);
        if (!(fv * fPrev < 0.0)) break;
      }
      if (fv * fPrev == 0.0) return Accept(k, v, step);
      fPrev = fv;
      v += step;
      if (Outside(v)) return;
    }
  }

  void Accept(int k, double v, double step) {
    v -= 2.0 * step;
    FS_PropLayer(top_, top_, L_, v, gArrays_);
    const double bottom = alpha_ * Lambda(k);
    g_.H[static_cast<std::size_t>(L_)] = bottom - top_;
    top_ = bottom;
    vLast_ = V(k);
    last_ = L_;
    ++L_;
  }

  void Deepen(int k) {
    const double bottom = alpha_ * Lambda(k);
    const std::size_t l = static_cast<std::size_t>(last_);
    g_.H[l] = bottom - (top_ - g_.H[l]);
    top_ = bottom;
  }

  int HalfSpace() {
    if (last_ == 0) return 0;
    const std::size_t l = static_cast<std::size_t>(last_);
    double vs = g_.Vs[l];
    if (last_ > 1) vs = std::max(2.0 * g_.Vs[l] - g_.Vs[l - 1], 0.5 * g_.Vs[l]);
    g_.H[static_cast<std::size_t>(L_)] = 1e6 * top_;
    FS_PropLayer(top_, top_, L_, vs, gArrays_);
    return L_;
  }

  const std::vector<int>& pts_;
  double alpha_;
  LayerWork g_;
  LayerArrays gArrays_;
  double vmax_ = 0.0;
  double vmin_ = 0.0;
  DComplex M_[16] = {};
  DComplex z_{1.0, 0.0};
  double omega_ = 0.0;
  double c_ = 0.0;
  int status_ = 0;
  int L_ = 1;     // layer under construction
  int last_ = 0;  // last accepted layer, 0 none
  double top_ = 0.0;
  double vLast_ = 0.0;
};

// The first of n stacked intervals (thickness[1..n], the first from depth 0) whose range top <=
// depth < top + thickness holds the depth, looking at intervals 1..n-1; otherwise n.
int IntervalAtDepth(double depth, const double* thickness, int n) {
  double top = 0.0;
  for (int i = 1; i < n; ++i) {
    if (top <= depth && depth < top + thickness[i]) return i;
    top += thickness[i];
  }
  return n;
}

}  // namespace

LayerArrays EngineLayerArrays() {
  return {Eng.H.base(),        Eng.Vs.base(),  Eng.Vp.base(), Eng.ShearMod.base(),
          Eng.YoungMod.base(), Eng.Rho.base(), Eng.Nu.base(), Eng.damping.base()};
}

int FS_GetLayerID(double depth) {
  return IntervalAtDepth(depth, Eng.H.base(), Eng.NL);
}

int FS_GetStrataID(double depth) {
  // No run fills a table of strata, so the lookup runs over an empty one.
  return IntervalAtDepth(depth, nullptr, 0);
}

int FS_PropLayer(double top, double /*mid*/, int i, double vs, const LayerArrays& out) {
  int s = RunSettings.StartProfileMode == 2 ? FS_GetLayerID(top) : i;
  if (s < 1 || s > Eng.NL) s = std::clamp(i, 1, std::max(Eng.NL, 1));
  CompleteLayer(i, vs, s, out);
  return 0;
}

int FS_EmpPrePrf() {
  LayerWork w = CopyOfEngineLayers();
  const LayerArrays out = w.Arrays();
  const int n = Eng.NOBS;
  int next = 1;
  double top = 0.0;
  for (int j = 1; j <= Eng.NL; ++j) {
    const double bottom = top + Eng.H[j];
    double sum = 0.0;
    int count = 0;
    while (next <= n && (j == Eng.NL || Eng.ObsWaveL[next] / 3.0 <= bottom)) {
      sum += Eng.obsvel[next];
      ++count;
      ++next;
    }
    double vs = Eng.Vs[j];
    if (count > 0) {
      vs = static_cast<double>(1.1f) * (sum / count);
    } else if (j > 1) {
      vs = w.Vs[static_cast<std::size_t>(j - 1)];
    }
    FS_PropLayer(top, top + 0.5 * Eng.H[j], j, vs, out);
    top = bottom;
  }
  WriteBack(w);
  return 0;
}

int FS_AnalPrePrf(double alpha) {
  std::vector<int> points;
  for (int k = 1; k <= Eng.NOBS; ++k)
    if (Usable(Eng.obsvel[k]) && Usable(Eng.ObsFreq[k]) && Usable(Eng.ObsWaveL[k])) points.push_back(k);
  if (points.size() < 2) {
    CompleteGivenModel();
    return 0;
  }
  Stripper stripper(points, alpha);
  const int nGen = stripper.Run();
  if (nGen == 0) {
    CompleteGivenModel();
    return 0;
  }
  MapOntoGivenLayers(nGen, stripper.profile().H.data(), stripper.profile().Vs.data());
  return 0;
}

double MappedHalfSpaceThickness(double depth) {
  return 100.0 * depth;
}

void MapOntoGivenLayers(int nGen, const double* gH, const double* gVs) {
  LayerWork w = CopyOfEngineLayers();
  const LayerArrays out = w.Arrays();
  double top = 0.0;
  for (int i = 1; i < Eng.NL; ++i) {
    const double bottom = top + Eng.H[i];
    double thickness = 0.0;
    double slowness = 0.0;
    double gTop = 0.0;
    for (int g = 1; g <= nGen; ++g) {
      const double gBottom = gTop + gH[g];
      const double part = std::min(bottom, gBottom) - std::max(top, gTop);
      if (part > 0.0) {
        thickness += part;
        slowness += part / gVs[g];
      }
      gTop = gBottom;
    }
    double vs = i > 1 ? w.Vs[static_cast<std::size_t>(i - 1)] : gVs[1];
    if (thickness > 0.0) vs = thickness / slowness;
    FS_PropLayer(top, top + 0.5 * Eng.H[i], i, vs, out);
    top = bottom;
  }
  if (Eng.NL >= 1) {
    w.H[static_cast<std::size_t>(Eng.NL)] = MappedHalfSpaceThickness(top);
    FS_PropLayer(top, top, Eng.NL, gVs[nGen], out);
  }
  WriteBack(w);
}

}  // namespace zv::model
