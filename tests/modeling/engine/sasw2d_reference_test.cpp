// The independent motion-stress reference (rayleigh_reference.h), its own check, and the 2-D
// kernel compared with it on random normally dispersive models.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeling/engine/sasw2d.h"
#include "tests/modeling/engine/rayleigh_reference.h"
#include "tests/util/models.h"
#include "tests/util/test_util.h"

namespace zv::test {

namespace {

using Vec4 = std::array<double, 4>;
using Mat4 = std::array<Vec4, 4>;

Vec4 Apply(const Mat4& m, const Vec4& v) {
  Vec4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r[i] += m[i][j] * v[j];
  }
  return r;
}

Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int l = 0; l < 4; ++l) r[i][j] += a[i][l] * b[l][j];
    }
  }
  return r;
}

/// exp(m) by its Taylor series; m has a norm well below 1 here.
Mat4 Exponential(const Mat4& m) {
  Mat4 sum{}, term{};
  for (int i = 0; i < 4; ++i) sum[i][i] = term[i][i] = 1.0;
  for (int n = 1; n <= 40; ++n) {
    term = Multiply(term, m);
    double largest = 0.0;
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        term[i][j] /= n;
        sum[i][j] += term[i][j];
        largest = std::max(largest, std::fabs(term[i][j]));
      }
    }
    if (largest < 1e-18) break;
  }
  return sum;
}

double Dot(const Vec4& a, const Vec4& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

/// Gram-Schmidt on the pair: keeps their span and changes the surface determinant only by the
/// positive factor |v1| |v2'|.
void Orthonormalise(Vec4& v1, Vec4& v2) {
  const double n1 = std::sqrt(Dot(v1, v1));
  for (double& e : v1) e /= n1;
  const double p = Dot(v1, v2);
  for (int i = 0; i < 4; ++i) v2[i] -= p * v1[i];
  const double n2 = std::sqrt(Dot(v2, v2));
  for (double& e : v2) e /= n2;
}

}  // namespace

double ReferenceSecular(const std::vector<ReferenceLayer>& layers, double c, double k) {
  // Depth is measured in 1/k, stresses in mu k with mu the shear modulus of the layer at hand,
  // so that every entry of a layer's system is O(1); at each interface the stress components
  // are rescaled from one layer's modulus to the next.
  const ReferenceLayer& hs = layers.back();
  const double ra = std::sqrt(1.0 - c * c / (hs.vp * hs.vp));
  const double rb = std::sqrt(1.0 - c * c / (hs.vs * hs.vs));
  const double twoMinus = 2.0 - c * c / (hs.vs * hs.vs);
  // Solutions decaying with depth in the half-space: P (potential e^{-k ra z}) and SV.
  Vec4 p{1.0, ra, -2.0 * ra, -twoMinus};
  Vec4 s{rb, 1.0, -twoMinus, -2.0 * rb};
  double muBelow = hs.rho * hs.vs * hs.vs;
  for (int i = static_cast<int>(layers.size()) - 2; i >= 0; --i) {
    const ReferenceLayer& ly = layers[i];
    const double mu = ly.rho * ly.vs * ly.vs;
    for (Vec4* v : {&p, &s}) {
      (*v)[2] *= muBelow / mu;
      (*v)[3] *= muBelow / mu;
    }
    Orthonormalise(p, s);
    muBelow = mu;
    const double m = ly.rho * ly.vp * ly.vp;  // lambda + 2 mu
    const double lambda = m - 2.0 * mu;
    const double zeta = 4.0 * mu * (lambda + mu) / m;
    const double rc2 = ly.rho * c * c;
    const Mat4 a = {Vec4{0.0, 1.0, 1.0, 0.0}, Vec4{-lambda / m, 0.0, 0.0, mu / m},
                    Vec4{(zeta - rc2) / mu, 0.0, 0.0, lambda / m}, Vec4{0.0, -rc2 / mu, -1.0, 0.0}};
    double norm = 1.0;
    for (const Vec4& row : a) {
      for (double e : row) norm = std::max(norm, std::fabs(e));
    }
    // Steps short enough for the series (norm x step <= 0.5) and for the two solutions to stay
    // apart between re-orthonormalisations.
    const double thickness = k * ly.h;
    const int steps = std::max(1, static_cast<int>(std::ceil(2.0 * thickness * norm)));
    const double dxi = thickness / steps;
    Mat4 up{};
    for (int r = 0; r < 4; ++r) {
      for (int q = 0; q < 4; ++q) up[r][q] = -a[r][q] * dxi;  // upwards: z decreases
    }
    const Mat4 t = Exponential(up);
    for (int step = 0; step < steps; ++step) {
      p = Apply(t, p);
      s = Apply(t, s);
      Orthonormalise(p, s);
    }
  }
  return p[2] * s[3] - p[3] * s[2];
}

double ReferenceFundamental(const std::vector<ReferenceLayer>& layers, double wavelength) {
  const double k = 2.0 * std::numbers::pi / wavelength;
  double vMin = layers[0].vs;
  for (const ReferenceLayer& ly : layers) vMin = std::min(vMin, ly.vs);
  const double top = layers.back().vs * (1.0 - 1e-12);
  constexpr double kScanStep = 1.0 + 1e-3;  // relative step of the scan
  double c0 = 0.7 * vMin;
  double f0 = ReferenceSecular(layers, c0, k);
  while (c0 < top) {
    const double c1 = std::min(c0 * kScanStep, top);
    const double f1 = ReferenceSecular(layers, c1, k);
    if ((f0 < 0.0) != (f1 < 0.0)) {
      double lo = c0, hi = c1, flo = f0;
      while (hi - lo > 1e-13 * hi) {
        const double mid = 0.5 * (lo + hi);
        const double fm = ReferenceSecular(layers, mid, k);
        if ((fm < 0.0) == (flo < 0.0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      return 0.5 * (lo + hi);
    }
    c0 = c1;
    f0 = f1;
  }
  return 0.0;
}

std::vector<ReferenceLayer> ReferenceLayers(const LayeredModel& m) {
  std::vector<ReferenceLayer> layers;
  for (int i = 1; i <= m.nLayers; ++i) layers.push_back({m.H[i], m.Vp[i], m.Vs[i], m.Rho[i]});
  return layers;
}

double ReferenceAtWavelength(const std::vector<ReferenceLayer>& layers, double wavelength) {
  std::vector<ReferenceLayer> cut;
  double top = 0.0;
  for (const ReferenceLayer& ly : layers) {
    if (!cut.empty() && !(top < 2.0 * wavelength)) break;
    cut.push_back(ly);
    top += ly.h;
  }
  return ReferenceFundamental(cut, wavelength);
}

namespace {

TEST(RayleighReference, HomogeneousHalfSpaceRootIsTheRayleighVelocity) {
  // c / Vs of the Rayleigh wave for Poisson's ratio 0.25: the root of the Rayleigh equation.
  const double vp = 200.0 * std::sqrt(3.0);
  const std::vector<ReferenceLayer> layers = {{0.0, vp, 200.0, 1800.0}};
  EXPECT_TRUE(NearRel(0.919401686762 * 200.0, ReferenceFundamental(layers, 3.0), 1e-11));
  // A layer of the half-space's own material changes nothing.
  const std::vector<ReferenceLayer> split = {{2.5, vp, 200.0, 1800.0}, {0.0, vp, 200.0, 1800.0}};
  EXPECT_TRUE(NearRel(0.919401686762 * 200.0, ReferenceFundamental(split, 3.0), 1e-11));
}

TEST(Sasw2dAgainstReference, RandomNormallyDispersiveModelsAgreeAtEveryWavelength) {
  std::mt19937 random(20240607);  // fixed seed: the same models on every run
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  constexpr int kModels = 6;
  constexpr int kPoints = 14;
  for (int model = 0; model < kModels; ++model) {
    const int n = 2 + model % 5;
    std::vector<ReferenceLayer> layers;
    std::vector<double> h, vp, vs, rho;
    double v = 100.0 + 150.0 * unit(random);
    double depth = 0.0;
    for (int i = 0; i < n; ++i) {
      const double nu = 0.2 + 0.25 * unit(random);
      const double p = v * std::sqrt(2.0 * (1.0 - nu) / (1.0 - 2.0 * nu));
      const double thickness = i + 1 < n ? 1.0 + 7.0 * unit(random) : 0.0;
      layers.push_back({thickness, p, v, 1700.0 + 500.0 * unit(random)});
      h.push_back(thickness);
      vp.push_back(p);
      vs.push_back(v);
      rho.push_back(layers.back().rho);
      depth += thickness;
      v *= 1.05 + 0.45 * unit(random);
    }
    const std::vector<double> wavelengths = LogSpaced(0.3 * h[0], 6.0 * depth, kPoints);
    LayeredModel m = ModelFromVp(h, vp, vs, rho);
    std::vector<double> kernel;
    ASSERT_EQ(FundamentalCurve(m, wavelengths, &kernel), 0);
    std::vector<double> reference;
    for (double x : wavelengths) {
      reference.push_back(ReferenceAtWavelength(layers, x));
      ASSERT_GT(reference.back(), 0.0) << "no reference root at wavelength " << x;
    }
    SCOPED_TRACE("model " + std::to_string(model) + " with " + std::to_string(n) + " layers");
    // The kernel stops its bisection at a relative bracket of 1e-7.
    EXPECT_TRUE(NearAll(reference, kernel, 1e-6));
  }
}

}  // namespace
}  // namespace zv::test
