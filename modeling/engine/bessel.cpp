#include "modeling/engine/bessel.h"

#include <cmath>
#include <limits>

using zv::numerics::Cadd;
using zv::numerics::Cdiv;
using zv::numerics::Complex;
using zv::numerics::Csub;
using zv::numerics::DComplex;

// Sources of the methods:
//  - ascending series of J0, J1 and of Y0, Y1 (hence H = J -/+ iY): Abramowitz & Stegun (1964),
//    section 9.1 (9.1.10, 9.1.11, 9.1.13), equivalently DLMF 10.2.2, 10.8.1 and 10.8.2;
//  - Hankel's expansion for large |z|: Abramowitz & Stegun section 9.2 (9.2.5 to 9.2.10),
//    DLMF 10.17.1 to 10.17.6; the coefficients a_k(n) are built by their ratio
//    a_(k+1)/a_k = (4n^2 - (2k+1)^2) / (8 (k+1));
//  - continuation of H^(2) into the upper half-plane (and of H^(1) into the lower):
//    Abramowitz & Stegun 9.1.35 to 9.1.39, DLMF 10.11.5 and 10.11.6 with m = 1:
//    H_n^(2)(z) = (-1)^n [2 H_n^(2)(-z) + H_n^(1)(-z)].
// The switch-over at |z| = 10 balances the two errors: the series loses about e^(2|Im z|) x
// 1e-16 to cancellation (worst on the imaginary axis), and the asymptotic series cannot do
// better than its smallest term, about e^(-2|z|) (about 2e-9 just above |z| = 10).

namespace zv::model {
namespace {

// Literal constants of the expansions (double precision or better):
constexpr double kTermTolerance = 1e-16;              // |Re| + |Im| of the last term kept
constexpr double kInvSqrtPi = 0.56418958354776;       // 1/sqrt(pi)
constexpr double kSqrtTwoOverPi = 0.797884560802865;  // sqrt(2/pi)
constexpr double kQuarterPi = 0.785398163397448;      // pi/4
constexpr double kEulerGamma = 0.577215664901533;     // Euler's constant
constexpr double kTwoOverPi = 0.636619772367582;      // 2/pi
constexpr double kInvPi = 0.3183098861837907;         // 1/pi
constexpr double kContinuationAngle = 1.57;           // just below pi/2: continue from -z
// Bounds on the summations. The ascending series needs about 30 terms at |z| = 10 (its terms
// fall below 1e-16 near k = 28), so 100 is never reached for a finite argument. The
// asymptotic series is cut at its smallest term, near order 2|z|; 100 caps that order for
// huge arguments, whose terms reach 1e-16 long before.
constexpr int kMaxSeriesTerms = 100;
constexpr int kMaxAsymptoticOrder = 100;

// First coefficients of the two asymptotic series, with t = -/+ i/(8z):
//   order 0: T0 = 1, T1 = t, T2 = 4.5 t^2;  order 1: U0 = 1, U1 = -3 t, U2 = -7.5 t^2.
constexpr double kAsymT2 = 4.5;
constexpr double kAsymU1 = -3.0;
constexpr double kAsymU2 = -7.5;
constexpr double kAsymStep = 0.125;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline double Norm1(DComplex z) {
  return std::fabs(z.re) + std::fabs(z.im);
}

inline DComplex DivReal(DComplex z, double d) {
  return {z.re / d, z.im / d};
}

inline bool Finite(DComplex z) {
  return std::isfinite(z.re) && std::isfinite(z.im);
}

// Highest order of the asymptotic series: trunc(2|z|), capped (also guards the conversion of
// a huge modulus to int).
inline int AsymptoticOrderLimit(double modulus) {
  const double limit = 2.0 * modulus;
  return limit >= kMaxAsymptoticOrder ? kMaxAsymptoticOrder : static_cast<int>(limit);
}

// Next terms of the two asymptotic series: T_(k+1) = T_k t (4k + 1/(k+1)) for order 0 and
// U_(k+1) = U_k t (4k - 3/(k+1)) for order 1.
inline void NextAsymptoticTerms(DComplex t, int k, DComplex& T, DComplex& U) {
  const double kp1 = k + 1.0;
  T = Cmul(T, RCmul(4.0 * k + 1.0 / kp1, t));
  U = Cmul(U, RCmul(4.0 * k - 3.0 / kp1, t));
}

void BesselSeries(DComplex z, DComplex& J0, DComplex& J1, DComplex& R) {
  const DComplex w = RCmul(0.5, z);
  const DComplex q = RCmul(-1.0, Cmul(w, w));
  DComplex s0{1.0, 0.0};
  DComplex s1{1.0, 0.0};
  DComplex t{1.0, 0.0};
  for (int k = 1; k <= kMaxSeriesTerms; ++k) {
    t = Cmul(t, q);  // q^k / (k!)^2
    s0 = Cadd(s0, t);
    t = DivReal(t, k + 1.0);  // q^k / (k! (k+1)!)
    s1 = Cadd(s1, t);
    t = DivReal(t, k + 1.0);  // q^k / ((k+1)!)^2
    if (Norm1(t) <= kTermTolerance) break;
  }
  const DComplex ws1 = Cmul(w, s1);
  J0 = s0;
  J1 = ws1;
  R = Cdiv(s0, ws1);
}

void BesselAsymptotic(DComplex z, double modulus, DComplex& J0, DComplex& J1, DComplex& R) {
  // J0 is even and J1 odd: work in the right half-plane.
  const bool reflected = z.re < 0.0;
  const double x = reflected ? -z.re : z.re;
  const double y = reflected ? -z.im : z.im;
  const double theta = std::atan2(y, x);
  const int nmax = AsymptoticOrderLimit(modulus);
  const DComplex t = Cdiv(Complex(0.0, -kAsymStep), Complex(x, y));

  // Even orders go to P (order 0) and P1 (order 1), odd orders to Qi and Q1i.
  DComplex T = RCmul(kAsymT2, Cmul(t, t));
  DComplex U = RCmul(kAsymU2, Cmul(t, t));
  DComplex p0 = Cadd(Complex(1.0, 0.0), T);
  DComplex qi0 = t;
  DComplex p1 = Cadd(Complex(1.0, 0.0), U);
  DComplex qi1 = RCmul(kAsymU1, t);
  int k = 2;
  while (Norm1(U) > kTermTolerance && k < nmax) {
    NextAsymptoticTerms(t, k, T, U);  // odd order k+1
    qi0 = Cadd(qi0, T);
    qi1 = Cadd(qi1, U);
    NextAsymptoticTerms(t, k + 1, T, U);  // even order k+2
    p0 = Cadd(p0, T);
    p1 = Cadd(p1, U);
    k += 2;
  }

  // cos and sin of x + iy over cosh(y), with F = cosh(y)/sqrt(pi z).
  const double s = std::sin(x);
  const double c = std::cos(x);
  const double th = std::tanh(y);
  const double scale = std::cosh(y) / std::sqrt(modulus) * kInvSqrtPi;
  const DComplex F{scale * std::cos(0.5 * theta), -scale * std::sin(0.5 * theta)};
  const DComplex j0 = Cadd(Cmul(p0, Complex(c + s, -th * (s - c))), Cmul(qi0, Complex(-(c + s) * th, s - c)));
  DComplex j1 = Csub(Cmul(p1, Complex(s - c, th * (c + s))), Cmul(qi1, Complex((s - c) * th, c + s)));
  if (reflected) j1 = RCmul(-1.0, j1);
  R = Cdiv(j0, j1);
  J0 = Cmul(F, j0);
  J1 = Cmul(F, j1);
}

// Ascending series of J_n - i sg Y_n (sg = +1: second kind, -1: first kind), n = 0, 1.
void HankelSeries(DComplex z, double modulus, double sg, DComplex& H0, DComplex& H1) {
  const double thetaS = std::atan2(sg * z.im, z.re);
  const DComplex w = RCmul(0.5, z);
  const DComplex q = RCmul(-1.0, Cmul(w, w));
  // c_k = 1 - (2 i sg/pi)(ln(z/2) + gamma - H_k), H_k the k-th harmonic number.
  DComplex ck{1.0 + kTwoOverPi * thetaS, -sg * kTwoOverPi * (std::log(0.5 * modulus) + kEulerGamma)};
  const DComplex iOverPi{0.0, sg * kInvPi};
  DComplex h0 = ck;
  DComplex h1 = Cadd(ck, Cmul(iOverPi, Csub(Complex(1.0, 0.0), Cdiv(Complex(1.0, 0.0), q))));
  DComplex term{1.0, 0.0};
  for (int k = 1; k <= kMaxSeriesTerms; ++k) {
    ck.im += sg * kTwoOverPi / k;
    term = Cmul(term, q);  // q^k / (k!)^2
    h0 = Cadd(h0, Cmul(ck, term));
    const double kp1 = k + 1.0;
    term = DivReal(term, kp1 * kp1);  // q^k / ((k+1)!)^2
    h1 = Cadd(h1, Cmul(Cadd(RCmul(kp1, ck), iOverPi), term));
    if (Norm1(term) <= kTermTolerance) break;
  }
  H0 = h0;
  H1 = Cmul(w, h1);
  // On the ray where the function is exactly imaginary (H0) or real (H1) drop the rounding
  // residue of the other part.
  if (z.re == 0.0 && thetaS <= 0.0) {
    H0.re = 0.0;
    H1.im = 0.0;
  }
}

// Hankel's expansion of H_n^(kind) at z, n = 0, 1, without continuation.
void HankelAsymptoticAt(DComplex z, double modulus, int nmax, double sg, DComplex& H0, DComplex& H1) {
  const double x = z.re;
  const double y = z.im;
  const double thetaS = std::atan2(sg * y, x);
  const DComplex t = Cdiv(Complex(0.0, kAsymStep * sg), z);
  DComplex T = RCmul(kAsymT2, Cmul(t, t));
  DComplex U = RCmul(kAsymU2, Cmul(t, t));
  DComplex sum0 = Cadd(Cadd(Complex(1.0, 0.0), t), T);
  DComplex sum1 = Cadd(Cadd(Complex(1.0, 0.0), RCmul(kAsymU1, t)), U);
  int k = 2;
  while (Norm1(U) > kTermTolerance && k < nmax) {
    NextAsymptoticTerms(t, k, T, U);
    sum0 = Cadd(sum0, T);
    sum1 = Cadd(sum1, U);
    ++k;
  }
  // F = sqrt(2/(pi z)) e^(-/+ i (z - pi/4)).
  const double phi = sg * (kQuarterPi - x - 0.5 * thetaS);
  const double scale = kSqrtTwoOverPi / std::sqrt(modulus) * std::exp(sg * y);
  DComplex F{scale * std::cos(phi), scale * std::sin(phi)};
  if (x == 0.0 && thetaS <= 0.0) F.re = 0.0;
  H0 = Cmul(F, sum0);
  H1 = Cmul(Cmul(F, sum1), Complex(0.0, sg));
}

void SetNaN(DComplex& a, DComplex& b, DComplex& c) {
  a = b = c = DComplex{kNaN, kNaN};
}

}  // namespace

int Bessel(DComplex z, DComplex& J0, DComplex& J1, DComplex& R) {
  if (!Finite(z)) {
    SetNaN(J0, J1, R);
    return -1;
  }
  const double modulus = std::sqrt(z.re * z.re + z.im * z.im);
  if (modulus <= kBesselSeriesLimit) {
    BesselSeries(z, J0, J1, R);
  } else {
    BesselAsymptotic(z, modulus, J0, J1, R);
  }
  return 0;
}

int Hankel(DComplex z, DComplex& H0, DComplex& H1, DComplex& R, int kind) {
  if (!Finite(z) || (z.re == 0.0 && z.im == 0.0)) {
    SetNaN(H0, H1, R);
    return -1;
  }
  const double sg = kind == 1 ? -1.0 : 1.0;
  const double modulus = std::sqrt(z.re * z.re + z.im * z.im);
  if (modulus <= kBesselSeriesLimit) {
    HankelSeries(z, modulus, sg, H0, H1);
  } else {
    const int nmax = AsymptoticOrderLimit(modulus);
    if (std::atan2(sg * z.im, z.re) >= kContinuationAngle) {
      // Near and beyond the imaginary axis on the side where this kind grows, the expansion
      // at z is poor; continue from -z with both kinds there.
      const DComplex mz{-z.re, -z.im};
      DComplex a0, a1, b0, b1;
      HankelAsymptoticAt(mz, modulus, nmax, sg, a0, a1);
      HankelAsymptoticAt(mz, modulus, nmax, -sg, b0, b1);
      H0 = Cadd(RCmul(2.0, a0), b0);
      H1 = RCmul(-1.0, Cadd(RCmul(2.0, a1), b1));
    } else {
      HankelAsymptoticAt(z, modulus, nmax, sg, H0, H1);
    }
  }
  R = Cdiv(H0, H1);
  return 0;
}

}  // namespace zv::model
