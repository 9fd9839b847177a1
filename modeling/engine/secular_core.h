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

#include "modeling/toolkit/complex.h"

namespace zv::model::secular {

/// Exponent beyond which a layer counts as a half-space: once Re(k h r) or Re(k h s) exceeds it
/// the motion decays by more than e^18 (about 1.5e-8) across the layer, so nothing below it can
/// be seen at the surface and the layer itself is taken as the half-space.
inline constexpr double kStopExponent = 18.0;
/// Factor that moves a trial velocity off a layer's P- or S-wave velocity, where r or s is 0
/// and the stiffness is undefined. It is the float 0.9999f (0.999899983406067 as a double), the
/// value the published reference curves were computed with.
inline constexpr double kLowerFactor = static_cast<double>(0.9999f);
/// Safety bound on repeated lowering; one step always suffices for a finite positive velocity.
inline constexpr int kMaxLowering = 64;

/// Constants of one layer, formed once per model.
struct LayerConstants {
  double h = 0.0;          // thickness
  double alpha = 0.0;      // P-wave velocity from Poisson's ratio
  double beta = 0.0;       // S-wave velocity
  double alpha2 = 0.0;     // alpha^2
  double beta2 = 0.0;      // beta^2
  double mu = 0.0;         // shear modulus rho beta^2
};

/// alpha = beta sqrt(2 (1 - nu) / (1 - 2 nu)), mu = rho beta^2.
inline LayerConstants MakeLayer(double h, double vs, double nu, double rho) {
  LayerConstants ly;
  ly.h = h;
  ly.beta = vs;
  ly.alpha = vs * std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
  ly.alpha2 = ly.alpha * ly.alpha;
  ly.beta2 = vs * vs;
  ly.mu = rho * vs * vs;
  return ly;
}

/// Layer constants 1..n of a model held in the engine's 1-based arrays; models of up to
/// kInline - 1 layers stay on the stack.
class LayerTable {
 public:
  LayerTable(int n, const double* H, const double* Vs, const double* Nu, const double* Rho) : n_(n) {
    if (n + 1 > kInline) {
      heap_.resize(static_cast<std::size_t>(n) + 1);
      data_ = heap_.data();
    }
    for (int i = 1; i <= n; ++i) data_[i] = MakeLayer(H[i], Vs[i], Nu[i], Rho[i]);
  }
  /// A table of one layer (the half-space of a single material).
  explicit LayerTable(const LayerConstants& only) : n_(1) { data_[1] = only; }
  LayerTable(const LayerTable&) = delete;
  LayerTable& operator=(const LayerTable&) = delete;

  const LayerConstants* data() const { return data_; }
  const LayerConstants& operator[](int i) const { return data_[i]; }
  int size() const { return n_; }

 private:
  static constexpr int kInline = 48;
  int n_;
  LayerConstants inline_[kInline];
  std::vector<LayerConstants> heap_;
  LayerConstants* data_ = inline_;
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
/// shr = sinh(k h r) / r, for x = r^2 = 1 - c^2/v^2 of either sign (x != 0).
struct WaveFunctions {
  double ch;
  double rsh;
  double shr;
};

inline WaveFunctions Hyperbolic(double root, double arg) {
  const double e = std::exp(arg);
  const double ei = 1.0 / e;
  const double sh = (e - ei) * 0.5;
  return {(e + ei) * 0.5, root * sh, sh / root};
}

inline WaveFunctions Trigonometric(double root, double arg) {
  const double sn = std::sin(arg);
  const double cs = std::cos(arg);
  return {cs, -root * sn, sn / root};
}

/// Reports a zero divisor of the stiffness formulation as the toolkit's numerical failure.
[[noreturn]] inline void ZeroDivisor() {
  ComplexDivisionByZero();
}

/// Layer stage: stacks layers 1..n of L below the free surface at trial velocity c and angular
/// frequency omega into `out`. c may be lowered (kLowerFactor) where it equals a layer's P- or
/// S-wave velocity; the lowered value is returned through c. Returns 0 when every layer was
/// stacked, else the index of the layer at which stacking stopped (kStopExponent): that layer
/// was not added and serves as the half-space. A zero pivot or a zero D raises NumericalFailure.
inline int StackLayers(const LayerConstants* L, int n, double omega, double& c, Condensed& out) {
  double s11 = 0.0, s12 = 0.0, s22 = 0.0, z = 1.0;
  int stop = 0;
  for (int i = 1; i <= n; ++i) {
    const LayerConstants& ly = L[i];
    double c2 = c * c;
    double xr = 1.0 - c2 / ly.alpha2;
    double xs = 1.0 - c2 / ly.beta2;
    for (int guard = 0; (xr == 0.0 || xs == 0.0) && guard < kMaxLowering; ++guard) {
      c *= kLowerFactor;
      c2 = c * c;
      xr = 1.0 - c2 / ly.alpha2;
      xs = 1.0 - c2 / ly.beta2;
    }
    const double k = omega / c;
    const double kh = k * ly.h;
    const double r = std::sqrt(std::fabs(xr));
    const double s = std::sqrt(std::fabs(xs));
    const double a = kh * r;
    const double b = kh * s;
    // Re(a), Re(b) are 0 when r, s are imaginary.
    if ((xr > 0.0 && a > kStopExponent) || (xs > 0.0 && b > kStopExponent)) {
      stop = i;
      break;
    }
    const WaveFunctions p = xr > 0.0 ? Hyperbolic(r, a) : Trigonometric(r, a);
    const WaveFunctions q = xs > 0.0 ? Hyperbolic(s, b) : Trigonometric(s, b);
    const double kmu = k * ly.mu;
    // D = 2 (1 - Ca Cb) + (1/(r s) + r s) Sa Sb, P = k mu (1 - s^2) / D.
    const double cc = p.ch * q.ch;
    const double d = 2.0 * (1.0 - cc) + p.shr * q.shr + p.rsh * q.rsh;
    if (d == 0.0) ZeroDivisor();
    const double pf = (1.0 - xs) * kmu / d;
    const double k33 = pf * (p.ch * q.shr - p.rsh * q.ch);
    const double k44 = pf * (p.shr * q.ch - p.ch * q.rsh);
    const double k34 = kmu * (1.0 + xs) + pf * (1.0 - cc + p.rsh * q.rsh);
    const double k13 = pf * (p.rsh - q.shr);
    const double k14 = pf * (q.ch - p.ch);
    const double k24 = pf * (q.rsh - p.shr);
    // Assemble over the running S (upper triangle; K23 = -K14) and eliminate rows 1 and 2.
    double m11 = s11 + k33, m12 = s12 - k34, m13 = k13, m14 = k14;
    double m22 = s22 + k44, m23 = -k14, m24 = k24;
    double m33 = k33, m34 = k34, m44 = k44;
    if (m11 == 0.0) ZeroDivisor();
    const double inv1 = 1.0 / m11;
    double f = inv1 * m12;
    m22 -= m12 * f;
    m23 -= m13 * f;
    m24 -= m14 * f;
    f = inv1 * m13;
    m33 -= m13 * f;
    m34 -= m14 * f;
    f = inv1 * m14;
    m44 -= m14 * f;
    if (m22 == 0.0) ZeroDivisor();
    const double inv2 = 1.0 / m22;
    f = inv2 * m23;
    m33 -= m23 * f;
    m34 -= m24 * f;
    f = inv2 * m24;
    m44 -= m24 * f;
    z = z * m11 * m22;
    z = z / std::fabs(z);
    s11 = m33;
    s12 = m34;
    s22 = m44;
  }
  out.s11 = s11;
  out.s12 = s12;
  out.s22 = s22;
  out.z = z;
  return stop;
}

/// Half-space stage with complex S and pivot factor z: adds the half-space stiffness of layer
/// `ly` at trial velocity c (not lowered) to S and returns Re(z det) / |z det|, in [-1, 1]; NaN
/// when z det is 0. 1 - r s = 0 raises NumericalFailure (Zdiv).
inline double HalfSpaceValue(const LayerConstants& ly, double omega, double c, DComplex s11, DComplex s12,
                             DComplex s22, DComplex z) {
  const double c2 = c * c;
  const double xr = 1.0 - c2 / ly.alpha2;
  const double xs = 1.0 - c2 / ly.beta2;
  const double k = omega / c;
  const double kmu = k * ly.mu;
  const double num = (1.0 - xs) * kmu;
  if (xr >= 0.0 && xs >= 0.0 && s11.im == 0.0 && s12.im == 0.0 && s22.im == 0.0 && z.im == 0.0) {
    // Everything real: F = sign(z det).
    const double r = std::sqrt(xr);
    const double s = std::sqrt(xs);
    const double den = 1.0 - r * s;
    if (den == 0.0) ZeroDivisor();
    const double q = num / den;
    const double t11 = s11.re + r * q;
    const double t22 = s22.re + s * q;
    const double t12 = s12.re + (q - 2.0 * kmu);
    const double f = z.re * (t11 * t22 - t12 * t12);
    return f / std::fabs(f);
  }
  // r, s are the principal roots: real and non-negative, or i times a positive number.
  const DComplex r = xr >= 0.0 ? DComplex{std::sqrt(xr), 0.0} : DComplex{0.0, std::sqrt(-xr)};
  const DComplex s = xs >= 0.0 ? DComplex{std::sqrt(xs), 0.0} : DComplex{0.0, std::sqrt(-xs)};
  const DComplex rs = Cmul(r, s);
  const DComplex den{1.0 - rs.re, -rs.im};
  const DComplex numc{num, 0.0};
  DComplex qc;
  Zdiv(&qc, &numc, &den);
  const double q = qc.re;  // only the real part of the half-space factor is used
  const DComplex t11 = Cadd(s11, RCmul(q, r));
  const DComplex t22 = Cadd(s22, RCmul(q, s));
  const DComplex t12 = Cadd(s12, DComplex{q - 2.0 * kmu, 0.0});
  const DComplex det = Csub(Cmul(t11, t22), Cmul(t12, t12));
  const DComplex f = Cmul(z, det);
  return f.re / Zabs(&f);
}

/// Secular value at trial velocity c (possibly lowered on return) of the model whose layers
/// 1..hs-1 lie over layer hs taken as the half-space.
inline double SecularValue(const LayerConstants* L, int hs, double omega, double& c) {
  Condensed st;
  if (hs > 1) {
    const int stop = StackLayers(L, hs - 1, omega, c, st);
    if (stop != 0) hs = stop;
  }
  return HalfSpaceValue(L[hs], omega, c, {st.s11, 0.0}, {st.s12, 0.0}, {st.s22, 0.0}, {st.z, 0.0});
}

}  // namespace zv::model::secular
