#pragma once
// Inline core of the Rayleigh secular function shared by secular.cpp and the 2-D kernel:
// per-layer constants, the layer stage (stiffness of each layer added from the free surface
// down, top interface condensed away) and the half-space stage. Layers are 1-based (entry 0
// unused); lengths in the model's unit, velocities in length units per second.
//
// Method: dynamic stiffness matrices of a layer and of a half-space for in-plane (P-SV) motion,
// E. Kausel and J. M. Roesset (1981), "Stiffness matrices for layered soils", Bulletin of the
// Seismological Society of America 71(6), 1743-1761, doi:10.1785/BSSA0710061743. They are the
// stiffness form of the layer transfer matrices of W. T. Thomson (1950), J. Appl. Phys. 21,
// 89-93, and N. A. Haskell (1953), Bull. Seismol. Soc. Am. 43(1), 17-34. The determinant of
// the assembled stiffness matrix vanishes at the Rayleigh modes; only its sign (its phase once
// the half-space radiates) is kept.
//
// Real arithmetic throughout the layer stage: for an undamped layer at a real trial velocity
// every stiffness entry is real. With r = sqrt(1 - c^2/alpha^2) and a = k h r, a layer needs
// only cosh a, r sinh a and sinh a / r (and the same for the S wave); when c exceeds the wave
// speed r = i|r| and these become cos|a|, -|r| sin|a| and sin|a| / |r|, still real. Only the
// half-space stage can be complex (a trial velocity above the half-space's S-wave velocity).

#include <cmath>
#include <vector>

#include "numerics/complex.h"

namespace zv::model::secular {

/// Exponent beyond which a layer counts as a half-space: once Re(k h r) or Re(k h s) exceeds it
/// the motion decays by more than e^18 (about 1.5e-8) across the layer, so nothing below it can
/// be seen at the surface and the layer itself is taken as the half-space.
inline constexpr double kStopExponent = 18.0;
/// Factor that moves a trial velocity off a layer's P- or S-wave velocity, where r or s is 0
/// and the stiffness is undefined. It is the float 0.9999f (0.999899983406067 as a double): the
/// single-precision value belongs to the method's definition, and the lowered velocity is what
/// the root search records.
inline constexpr double kLowerFactor = static_cast<double>(0.9999f);
/// Safety bound on repeated lowering; one step always suffices for a finite positive velocity.
inline constexpr int kMaxLowering = 64;

/// Constants of one layer, formed once per model.
struct LayerConstants {
  double h = 0.0;          // thickness
  double alpha = 0.0;      // P-wave velocity from Poisson's ratio
  double beta = 0.0;       // S-wave velocity
  double mu = 0.0;         // shear modulus rho beta^2
  double invAlpha2 = 0.0;  // 1 / alpha^2
  double invBeta2 = 0.0;   // 1 / beta^2
};

/// alpha = beta sqrt(2 (1 - nu) / (1 - 2 nu)), mu = rho beta^2.
inline LayerConstants MakeLayer(double h, double vs, double nu, double rho) {
  LayerConstants ly;
  ly.h = h;
  ly.beta = vs;
  ly.alpha = vs * std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
  ly.mu = rho * vs * vs;
  ly.invAlpha2 = 1.0 / (ly.alpha * ly.alpha);
  ly.invBeta2 = 1.0 / (vs * vs);
  return ly;
}

/// Stiffness entries of one layer at one trial velocity (the rest follow by symmetry:
/// K11 = K33, K22 = K44, K12 = -K34, K23 = -K14), and the intermediate values they are formed
/// from.
struct LayerStiffness {
  double k33, k44, k34, k13, k14, k24;
  double k, xr, xs, r, s, a, b;  // wavenumber, r^2, s^2, |r|, |s|, k h |r|, k h |s|
  double fa, ga, fb, gb;         // e^a and 0, or sin|a| and cos|a|; the same for b
};

/// Layer constants 1..n of a model held in the engine's 1-based arrays, with room for the
/// stiffness of every layer at one trial velocity; models of up to kInline - 1 layers stay on
/// the stack.
class LayerTable {
 public:
  LayerTable(int n, const double* H, const double* Vs, const double* Nu, const double* Rho) : n_(n) {
    Reserve(n);
    for (int i = 1; i <= n; ++i) data_[i] = MakeLayer(H[i], Vs[i], Nu[i], Rho[i]);
  }
  /// A table of one layer (the half-space of a single material).
  explicit LayerTable(const LayerConstants& only) : n_(1) { data_[1] = only; }
  LayerTable(const LayerTable&) = delete;
  LayerTable& operator=(const LayerTable&) = delete;

  const LayerConstants* data() const { return data_; }
  const LayerConstants& operator[](int i) const { return data_[i]; }
  int size() const { return n_; }
  /// Work space for the stiffness of layers 1..size() at the trial velocity of one lane
  /// (0..kLanes-1) of a batched evaluation.
  LayerStiffness* work(int lane = 0) const { return work_ + lane * stride_; }

  /// Trial velocities evaluated side by side by SecularValues.
  static constexpr int kLanes = 2;

 private:
  static constexpr int kInline = 48;
  void Reserve(int n) {
    if (n + 1 > kInline) {
      stride_ = n + 1;
      heap_.resize(static_cast<std::size_t>(stride_));
      heapWork_.resize(static_cast<std::size_t>(stride_) * kLanes);
      data_ = heap_.data();
      work_ = heapWork_.data();
    }
  }
  int n_;
  int stride_ = kInline;
  LayerConstants inline_[kInline];
  mutable LayerStiffness inlineWork_[kInline * kLanes];
  std::vector<LayerConstants> heap_;
  mutable std::vector<LayerStiffness> heapWork_;
  LayerConstants* data_ = inline_;
  LayerStiffness* work_ = inlineWork_;
};

/// Running condensed stiffness S (symmetric; S11, S12, S22) at the bottom of the stacked layers
/// and the sign of the product of the eliminated pivots (the pivot factor scaled to modulus 1).
struct Condensed {
  double s11 = 0.0;
  double s12 = 0.0;
  double s22 = 0.0;
  double z = 1.0;
};

/// The three wave functions of one wave type in a layer: ch = cosh(k h r), rsh = r sinh(k h r),
/// shr = sinh(k h r) / r, for x = r^2 = 1 - c^2/v^2 of either sign (x != 0); with r = i|r| they
/// are cos|a|, -|r| sin|a| and sin|a| / |r|.
struct WaveFunctions {
  double ch;
  double rsh;
  double shr;
};

/// Reports a zero divisor of the stiffness formulation as the toolkit's numerical failure.
[[noreturn]] inline void ZeroDivisor() {
  numerics::ComplexDivisionByZero();
}

/// Stiffness of layers 1..n of L at trial velocity c and angular frequency omega, into work[1..].
/// c is lowered (kLowerFactor) where it equals a layer's P- or S-wave velocity; the lowered
/// value is returned through c and holds for the layers below. Returns the number of layers
/// formed: n, or m - 1 when the motion decays by more than e^kStopExponent across layer m (that
/// layer then serves as the half-space). A zero D raises NumericalFailure.
inline int FormLayers(const LayerConstants* L, int n, double omega, double& c, LayerStiffness* work) {
  // Three passes over the layers, each with independent iterations, so that the work of several
  // layers overlaps in the processor: (1) trial velocity, r, s and the stop test (the only
  // pass that carries c from layer to layer), (2) the exponential or trigonometric functions,
  // (3) the stiffness entries.
  int formed = n;
  double k = omega / c;
  double c2 = c * c;
  for (int i = 1; i <= n; ++i) {
    const LayerConstants& ly = L[i];
    LayerStiffness& w = work[i];
    double xr = 1.0 - c2 * ly.invAlpha2;
    double xs = 1.0 - c2 * ly.invBeta2;
    if (xr == 0.0 || xs == 0.0 || c == ly.alpha || c == ly.beta) {
      for (int guard = 0; (xr == 0.0 || xs == 0.0 || c == ly.alpha || c == ly.beta) && guard < kMaxLowering;
           ++guard) {
        c *= kLowerFactor;
        c2 = c * c;
        xr = 1.0 - c2 * ly.invAlpha2;
        xs = 1.0 - c2 * ly.invBeta2;
      }
      k = omega / c;
    }
    const double kh = k * ly.h;
    w.k = k;
    w.xr = xr;
    w.xs = xs;
    w.r = std::sqrt(std::fabs(xr));
    w.s = std::sqrt(std::fabs(xs));
    w.a = kh * w.r;
    w.b = kh * w.s;
    // Re(a), Re(b) are 0 when r, s are imaginary.
    if ((xr > 0.0 && w.a > kStopExponent) || (xs > 0.0 && w.b > kStopExponent)) {
      formed = i - 1;
      break;
    }
  }
  for (int i = 1; i <= formed; ++i) {
    LayerStiffness& w = work[i];
    if (w.xr > 0.0) {
      w.fa = std::exp(w.a);
    } else {
      w.fa = std::sin(w.a);
      w.ga = std::cos(w.a);
    }
    if (w.xs > 0.0) {
      w.fb = std::exp(w.b);
    } else {
      w.fb = std::sin(w.b);
      w.gb = std::cos(w.b);
    }
  }
  for (int i = 1; i <= formed; ++i) {
    const LayerConstants& ly = L[i];
    LayerStiffness& w = work[i];
    const bool hypA = w.xr > 0.0;
    const bool hypB = w.xs > 0.0;
    const double r = w.r, s = w.s;
    // The reciprocals 1/r, 1/s and, where hyperbolic, e^-a, e^-b come from one division.
    const double ea = hypA ? w.fa : 1.0;
    const double eb = hypB ? w.fb : 1.0;
    const double inv = 1.0 / (r * ea * (s * eb));
    const double invR = s * eb * inv;  // 1 / (r e^a)
    const double invS = r * ea * inv;  // 1 / (s e^b)
    WaveFunctions p, q;
    if (hypA) {
      const double eai = r * invR;
      const double sh = (ea - eai) * 0.5;
      p = {(ea + eai) * 0.5, r * sh, sh * (ea * invR)};
    } else {
      p = {w.ga, -r * w.fa, w.fa * invR};
    }
    if (hypB) {
      const double ebi = s * invS;
      const double sh = (eb - ebi) * 0.5;
      q = {(eb + ebi) * 0.5, s * sh, sh * (eb * invS)};
    } else {
      q = {w.gb, -s * w.fb, w.fb * invS};
    }
    const double kmu = w.k * ly.mu;
    // D = 2 (1 - Ca Cb) + (1/(r s) + r s) Sa Sb, P = k mu (1 - s^2) / D.
    const double cc = p.ch * q.ch;
    const double d = 2.0 * (1.0 - cc) + p.shr * q.shr + p.rsh * q.rsh;
    if (d == 0.0) ZeroDivisor();
    const double pf = (1.0 - w.xs) * kmu / d;
    w.k33 = pf * (p.ch * q.shr - p.rsh * q.ch);
    w.k44 = pf * (p.shr * q.ch - p.ch * q.rsh);
    w.k34 = kmu * (1.0 + w.xs) + pf * (1.0 - cc + p.rsh * q.rsh);
    w.k13 = pf * (p.rsh - q.shr);
    w.k14 = pf * (q.ch - p.ch);
    w.k24 = pf * (q.rsh - p.shr);
  }
  return formed;
}

/// Adds one layer (stiffness w) below the running S and condenses its top interface away: with
/// T = S + K_tt (the top block over S) and K_tb the coupling block, the new S is
/// K_bb - K_tb' T^-1 K_tb, and the pivots of the elimination of rows 1 and 2 (T11, then
/// det T / T11) multiply to det T, whose sign joins z. A zero pivot raises NumericalFailure.
inline void CondenseStep(const LayerStiffness& w, Condensed& st) {
  const double t11 = st.s11 + w.k33;
  const double t12 = st.s12 - w.k34;
  const double t22 = st.s22 + w.k44;
  const double det = t11 * t22 - t12 * t12;
  if (t11 == 0.0 || det == 0.0) ZeroDivisor();
  // u = adj(T) K_tb, with K_tb = [k13 k14; -k14 k24].
  const double u11 = t22 * w.k13 + t12 * w.k14;
  const double u12 = t22 * w.k14 - t12 * w.k24;
  const double u21 = -t12 * w.k13 - t11 * w.k14;
  const double u22 = -t12 * w.k14 + t11 * w.k24;
  const double inv = 1.0 / det;
  st.s11 = w.k33 - (w.k13 * u11 - w.k14 * u21) * inv;
  st.s12 = w.k34 - (w.k13 * u12 - w.k14 * u22) * inv;
  st.s22 = w.k44 - (w.k14 * u12 + w.k24 * u22) * inv;
  const double z = st.z * det;
  st.z = z / std::fabs(z);
}

/// Layer stage: stacks layers 1..n of L below the free surface at trial velocity c (possibly
/// lowered on return) and angular frequency omega into `out`. Returns 0 when every layer was
/// stacked, else the index of the layer at which stacking stopped: that layer was not added and
/// serves as the half-space.
inline int StackLayers(const LayerConstants* L, int n, double omega, double& c, LayerStiffness* work,
                       Condensed& out) {
  const int formed = FormLayers(L, n, omega, c, work);
  out = Condensed{};
  for (int i = 1; i <= formed; ++i) CondenseStep(work[i], out);
  return formed == n ? 0 : formed + 1;
}

/// Half-space stage with complex S and pivot factor z: adds the half-space stiffness of layer
/// `ly` at trial velocity c (not lowered) to S and returns Re(z det) / |z det|, in [-1, 1]; NaN
/// when z det is 0. 1 - r s = 0 raises NumericalFailure (Zdiv).
inline double HalfSpaceValue(const LayerConstants& ly, double omega, double c, numerics::DComplex s11,
                             numerics::DComplex s12, numerics::DComplex s22, numerics::DComplex z) {
  const double c2 = c * c;
  const double xr = 1.0 - c2 * ly.invAlpha2;
  const double xs = 1.0 - c2 * ly.invBeta2;
  const double k = omega / c;
  const double kmu = k * ly.mu;
  const double num = (1.0 - xs) * kmu;
  // r, s are the principal roots: real and non-negative, or i times a positive number.
  const numerics::DComplex r =
      xr >= 0.0 ? numerics::DComplex{std::sqrt(xr), 0.0} : numerics::DComplex{0.0, std::sqrt(-xr)};
  const numerics::DComplex s =
      xs >= 0.0 ? numerics::DComplex{std::sqrt(xs), 0.0} : numerics::DComplex{0.0, std::sqrt(-xs)};
  const numerics::DComplex rs = Cmul(r, s);
  const numerics::DComplex den{1.0 - rs.re, -rs.im};
  const numerics::DComplex numc{num, 0.0};
  numerics::DComplex qc;
  numerics::Zdiv(&qc, &numc, &den);
  const double q = qc.re;  // only the real part of the half-space factor is used
  const numerics::DComplex t11 = Cadd(s11, RCmul(q, r));
  const numerics::DComplex t22 = Cadd(s22, RCmul(q, s));
  const numerics::DComplex t12 = Cadd(s12, numerics::DComplex{q - 2.0 * kmu, 0.0});
  const numerics::DComplex det = Csub(Cmul(t11, t22), Cmul(t12, t12));
  const numerics::DComplex f = Cmul(z, det);
  // The scaled modulus: |z det|^2 can overflow where z det itself does not.
  return f.re / Cabs(f);
}

/// The half-space stage over a real S and pivot sign (the layer stage's result). While c lies
/// below the half-space's wave speeds everything is real and F is the sign of z det, formed
/// here directly (the same value HalfSpaceValue gives); otherwise the complex form is used.
inline double HalfSpaceValueReal(const LayerConstants& ly, double omega, double c, const Condensed& st) {
  const double c2 = c * c;
  const double xr = 1.0 - c2 * ly.invAlpha2;
  const double xs = 1.0 - c2 * ly.invBeta2;
  if (!(xr >= 0.0 && xs >= 0.0)) {
    return HalfSpaceValue(ly, omega, c, {st.s11, 0.0}, {st.s12, 0.0}, {st.s22, 0.0}, {st.z, 0.0});
  }
  const double kmu = omega / c * ly.mu;
  const double r = std::sqrt(xr);
  const double s = std::sqrt(xs);
  const double den = 1.0 - r * s;
  if (den == 0.0) ZeroDivisor();
  const double q = (1.0 - xs) * kmu / den;
  const double t11 = st.s11 + r * q;
  const double t22 = st.s22 + s * q;
  const double t12 = st.s12 + (q - 2.0 * kmu);
  const double f = st.z * (t11 * t22 - t12 * t12);
  return f / std::fabs(f);
}

/// Secular values at N <= LayerTable::kLanes trial velocities c[0..N-1] (each possibly lowered
/// on return) with angular frequencies omega[], of the model whose layers 1..hs-1 lie over layer
/// hs taken as the half-space, into f[]. The lanes are independent; they run side by side so
/// that the processor overlaps their chains of dependent operations.
template <int N>
inline void SecularValues(const LayerTable& table, int hs, const double* omega, double* c, double* f) {
  static_assert(N >= 1 && N <= LayerTable::kLanes);
  const LayerConstants* L = table.data();
  int formed[N];
  const LayerStiffness* work[N];
  Condensed st[N];
  int common = hs;
  for (int lane = 0; lane < N; ++lane) {
    work[lane] = table.work(lane);
    formed[lane] = hs > 1 ? FormLayers(L, hs - 1, omega[lane], c[lane], table.work(lane)) : 0;
    common = formed[lane] < common ? formed[lane] : common;
  }
  // The lanes' condensation chains side by side over the layers they share, then each alone.
  for (int i = 1; i <= common; ++i) {
    for (int lane = 0; lane < N; ++lane) CondenseStep(work[lane][i], st[lane]);
  }
  for (int lane = 0; lane < N; ++lane) {
    for (int i = common + 1; i <= formed[lane]; ++i) CondenseStep(work[lane][i], st[lane]);
    // Stacking that stopped early leaves the stopping layer as the half-space.
    const int h = formed[lane] < hs - 1 ? formed[lane] + 1 : hs;
    f[lane] = HalfSpaceValueReal(L[h], omega[lane], c[lane], st[lane]);
  }
}

/// Secular value at trial velocity c (possibly lowered on return) of the model whose layers
/// 1..hs-1 lie over layer hs taken as the half-space.
inline double SecularValue(const LayerTable& table, int hs, double omega, double& c) {
  double f;
  SecularValues<1>(table, hs, &omega, &c, &f);
  return f;
}

}  // namespace zv::model::secular
