#include "modeling/engine/green.h"

#include <cmath>

#include "modeling/engine/bessel.h"

using zv::numerics::Complex;
using zv::numerics::DComplex;

// Green's functions of the thin-layer method by modal superposition: Kausel and Peek, "Dynamic
// loads in the interior of a layered stratum: an explicit solution", BSSA 72(5), 1982; the
// vertical surface displacement of a point load is sum_m (c/(2 pi)) phi_m^2 H0^(2)(k_m r),
// c/(2 pi) = -i/4, and a load spread over a disk of radius a replaces H0^(2)(k r) outside the
// disk by (2/(k a)) J1(k a) H0^(2)(k r), which tends to it for k a -> 0.

namespace zv::model {
namespace {

// -pi/2 i to seven digits, the value the results of this engine have always used outside the
// disk; there the truncation scales every displacement by 1 - 2e-7 and leaves phases and
// amplitude ratios unchanged.
constexpr DComplex kDiskConstant{0.0, -1.570796};
// -pi/2 i to full precision for the inside of the disk: there c H1^(2)(k a) contains
// c (2i/(pi k a)) = 1/(k a), which the -1/(k a) term must cancel; the seven-digit value would
// leave 2e-7/(k a) behind, an error of about 15 % of the integral at k a = 6e-4 (the radius is
// 1e-4 wavelengths).
constexpr DComplex kDiskConstantInside{0.0, -1.5707963267948966};

inline bool Finite(DComplex z) {
  return std::isfinite(z.re) && std::isfinite(z.im);
}

// The two branches of the disk-load integral from the functions of k a (cJ1 = c J1(k a),
// H1a = H1^(2)(k a), inverseKa = 1/(k a)) and those of k r (H0 = H0^(2)(k r), J0 = J0(k r)).
inline DComplex OutsideIntegral(DComplex cJ1, DComplex H0, DComplex k) {
  return Cdiv(Cmul(cJ1, H0), k);
}
inline DComplex InsideIntegral(DComplex J0, DComplex H1a, DComplex inverseKa, DComplex k) {
  return Cdiv(Csub(Cmul(Cmul(kDiskConstantInside, J0), H1a), inverseKa), k);
}

// J0(k r), with J0(0) = 1 without evaluation.
inline DComplex BesselJ0(DComplex k, double r) {
  if (r == 0.0) return {1.0, 0.0};
  DComplex J0, J1, ratio;
  Bessel(RCmul(r, k), J0, J1, ratio);
  return J0;
}

}  // namespace

void FS_evint(DComplex& I, DComplex k, double r, double a) {
  DComplex J0, J1, H0, H1, ratio;
  const DComplex ka = RCmul(a, k);
  if (r > a) {
    Bessel(ka, J0, J1, ratio);
    Hankel(RCmul(r, k), H0, H1, ratio, 2);
    I = OutsideIntegral(Cmul(kDiskConstant, J1), H0, k);
    return;
  }
  Hankel(ka, H0, H1, ratio, 2);
  I = InsideIntegral(BesselJ0(k, r), H1, Cdiv(Complex(1.0, 0.0), ka), k);
}

int FS_Green(const double* nodePos, int nNodes, const DComplex* wavenumbers, const DComplex* modeShapes,
             double a, int n, int loadNode, int responseNode, DComplex* nodeDisp) {
  if (!std::isfinite(a) || !(a > 0.0) || n < 2 || n % 2 != 0 || loadNode < 1 || 2 * loadNode > n ||
      responseNode < 1 || 2 * responseNode > n || nNodes < 0) {
    return -1;
  }
  bool outside = false;
  bool inside = false;
  for (int i = 1; i <= nNodes; ++i) {
    if (!(nodePos[i] >= 0.0) || !std::isfinite(nodePos[i])) return -1;
    (nodePos[i] > a ? outside : inside) = true;
  }
  // Mode by mode, so that the functions of k a are evaluated once per mode; every node still
  // sums its modes in the order m = 1..n, with the operations of FS_evint, so the results are
  // those of summing FS_evint node by node.
  for (int i = 1; i <= nNodes; ++i) nodeDisp[i] = {0.0, 0.0};
  for (int m = 1; m <= n; ++m) {
    const DComplex* phi = modeShapes + (m - 1) * n;
    const DComplex weight = Cmul(phi[2 * responseNode], phi[2 * loadNode]);
    const DComplex k = wavenumbers[m];
    const DComplex ka = RCmul(a, k);
    DComplex J0, J1, H0, H1, ratio;
    DComplex cJ1{}, H1a{}, inverseKa{};  // functions of k a, evaluated once per mode
    if (outside) {
      Bessel(ka, J0, J1, ratio);
      cJ1 = Cmul(kDiskConstant, J1);
    }
    if (inside) {
      Hankel(ka, H0, H1a, ratio, 2);
      inverseKa = Cdiv(Complex(1.0, 0.0), ka);
    }
    for (int i = 1; i <= nNodes; ++i) {
      const double r = nodePos[i];
      DComplex integral;
      if (r > a) {
        Hankel(RCmul(r, k), H0, H1, ratio, 2);
        integral = OutsideIntegral(cJ1, H0, k);
      } else {
        integral = InsideIntegral(BesselJ0(k, r), H1a, inverseKa, k);
      }
      nodeDisp[i] = Cadd(nodeDisp[i], Cmul(weight, integral));
    }
  }
  const double factor = 1.0 / (a * std::acos(-1.0));
  int result = 0;
  for (int i = 1; i <= nNodes; ++i) {
    nodeDisp[i] = RCmul(factor, nodeDisp[i]);
    if (!Finite(nodeDisp[i])) result = -1;
  }
  return result;
}

}  // namespace zv::model
