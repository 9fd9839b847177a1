#include "modeling/engine/bessel.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zv::model {
namespace {

enum class Fn { J0, J1, H0, H1 };

// Relative accuracy the two expansions reach at z (against the modulus of the value), from
// their error sources:
//  - |z| <= 10, ascending series: J to about 1e-13 (1e-11 allowed); H = J -/+ iY to about
//    1e-11, plus the cancellation where the function decays (Im z < 0 for the second kind,
//    Im z > 0 for the first): J and Y are about e^|y| there while H is about e^-|y|, which costs
//    about 2e-15 e^(2|y|) (3e-7 measured at z = -10i);
//  - |z| > 10, asymptotic series: its smallest term, about e^(-2|z|) (2e-8 measured just above
//    |z| = 10), with a floor of 1e-11 for the rounding of cos and sin of large arguments.
double Tolerance(numerics::DComplex z, Fn fn, int kind) {
  const double modulus = std::sqrt(z.re * z.re + z.im * z.im);  // as the switch computes it
  if (modulus > kBesselSeriesLimit) return std::fmax(1e-11, 5e-8 * std::exp(-2.0 * (modulus - 10.0)));
  if (fn == Fn::J0 || fn == Fn::J1) return 1e-11;
  const double decay = kind == 1 ? z.im : -z.im;
  return 4e-11 + 2e-15 * std::exp(2.0 * std::fmax(0.0, decay));
}

numerics::DComplex Eval(Fn fn, numerics::DComplex z, int kind) {
  numerics::DComplex a, b, r;
  if (fn == Fn::J0 || fn == Fn::J1) {
    Bessel(z, a, b, r);
  } else {
    Hankel(z, a, b, r, kind);
  }
  return (fn == Fn::J0 || fn == Fn::H0) ? a : b;
}

double Distance(numerics::DComplex a, numerics::DComplex b) {
  return std::hypot(a.re - b.re, a.im - b.im);
}

struct Reference {
  const char* name;
  Fn fn;
  int kind;
  numerics::DComplex z;
  numerics::DComplex value;
};

// The first nine are the published check values; the others were computed to 50 digits and
// cover each branch: the asymptotic J of a reflected argument, H^(2) continued from -z
// (angle >= 1.57), H^(2) on the negative imaginary axis beyond 10, the first kind.
const Reference kReferences[] = {
    {"J0(1)", Fn::J0, 2, {1.0, 0.0}, {0.7651976865579666, 0.0}},
    {"J1(1)", Fn::J1, 2, {1.0, 0.0}, {0.4400505857449335, 0.0}},
    {"H0(2)(1)", Fn::H0, 2, {1.0, 0.0}, {0.7651976865579666, -0.08825696421567696}},
    {"H1(2)(1)", Fn::H1, 2, {1.0, 0.0}, {0.4400505857449335, 0.7812128213002887}},
    {"J0(5-0.1i)", Fn::J0, 2, {5.0, -0.1}, {-0.1781573467832783, -0.03281408766012091}},
    {"H0(2)(12-0.24i)", Fn::H0, 2, {12.0, -0.24}, {0.0357331699298423, 0.1774891777595418}},
    {"H1(2)(20)", Fn::H1, 2, {20.0, 0.0}, {0.06683312417585005, 0.1655116143625213}},
    {"J0(-0.5i)", Fn::J0, 2, {0.0, -0.5}, {1.063483370741324, 0.0}},
    {"H0(2)(-3i)", Fn::H0, 2, {0.0, -3.0}, {0.0, 0.02211585537455569}},
    {"J0(-15+2i)", Fn::J0, 2, {-15.0, 2.0}, {-0.10246827747721027, 0.7375897696750036}},
    {"J1(-15+2i)", Fn::J1, 2, {-15.0, 2.0}, {-0.75913341907093362, -0.12623171752681542}},
    {"J1(-11-3i)", Fn::J1, 2, {-11.0, -3.0}, {1.9272038623502894, 1.3554566087153324}},
    {"J0(3+4i)", Fn::J0, 2, {3.0, 4.0}, {-8.8121437936979055, -4.5984378997430351}},
    {"H0(2)(-11+3i)", Fn::H0, 2, {-11.0, 3.0}, {-2.9306130180408293, -3.7484207493164842}},
    {"H1(2)(-11+3i)", Fn::H1, 2, {-11.0, 3.0}, {3.8619483302001331, -2.7017325812745753}},
    {"H0(2)(0.5+14i)", Fn::H0, 2, {0.5, 14.0}, {229294.9259612182, -119900.34029697263}},
    {"H1(2)(-20+0.5i)", Fn::H1, 2, {-20.0, 0.5}, {-0.19209765730507933, 0.069474984862727951}},
    {"H1(2)(7-2i)", Fn::H1, 2, {7.0, -2.0}, {-0.0064959368525225405, 0.040177649980261424}},
    {"H0(2)(-15i)", Fn::H0, 2, {0.0, -15.0}, {0.0, 6.2513110801783786e-8}},
    {"H1(2)(-15i)", Fn::H1, 2, {0.0, -15.0}, {-6.4564254427915571e-8, 0.0}},
    {"H0(2)(-3+i)", Fn::H0, 2, {-3.0, 1.0}, {-0.991589636806368, 0.59281978043842044}},
    {"H0(1)(2-i)", Fn::H0, 1, {2.0, -1.0}, {0.26349227836885551, 1.4466205555639747}},
    {"H1(1)(25-3i)", Fn::H1, 1, {25.0, -3.0}, {-2.382279025994327, -2.1200401190099399}},
    {"H0(1)(-12-i)", Fn::H0, 1, {-12.0, -1.0}, {0.18295277968406083, 0.43921389161621256}},
};

TEST(BesselHankel, ReferenceValuesAgreeWithinTheAccuracyOfTheirBranch) {
  for (const Reference& ref : kReferences) {
    SCOPED_TRACE(ref.name);
    const numerics::DComplex got = Eval(ref.fn, ref.z, ref.kind);
    const double scale = std::hypot(ref.value.re, ref.value.im);
    const double tol = Tolerance(ref.z, ref.fn, ref.kind);
    EXPECT_LE(Distance(got, ref.value), tol * scale)
        << "got " << got.re << " " << got.im << ", tolerance " << tol << " of " << scale;
  }
}

// Arguments on rays at several moduli, both sides of the switch-over, all four quadrants.
std::vector<numerics::DComplex> GridArguments() {
  std::vector<numerics::DComplex> grid;
  const double moduli[] = {0.05, 0.7, 2.5, 6.0, 9.5, 10.0, 10.5, 12.0, 17.0, 35.0};
  const double pi = std::acos(-1.0);
  for (double r : moduli) {
    for (int deg = -175; deg <= 180; deg += 15) {
      const double t = deg * pi / 180.0;
      grid.push_back({r * std::cos(t), r * std::sin(t)});
    }
    grid.push_back({0.0, -r});  // the negative imaginary axis itself
  }
  return grid;
}

TEST(BesselHankel, WronskianHoldsOverAGridForBothKinds) {
  // J1 H0^(2) - J0 H1^(2) = -2i/(pi z) and J1 H0^(1) - J0 H1^(1) = +2i/(pi z).
  const double pi = std::acos(-1.0);
  for (const numerics::DComplex z : GridArguments()) {
    numerics::DComplex J0, J1, R;
    ASSERT_EQ(Bessel(z, J0, J1, R), 0);
    for (int kind : {1, 2}) {
      SCOPED_TRACE("z = " + std::to_string(z.re) + " " + std::to_string(z.im) + ", kind " +
                   std::to_string(kind));
      numerics::DComplex H0, H1;
      ASSERT_EQ(Hankel(z, H0, H1, R, kind), 0);
      const numerics::DComplex a = Cmul(J1, H0);
      const numerics::DComplex b = Cmul(J0, H1);
      const double sign = kind == 1 ? 1.0 : -1.0;
      const numerics::DComplex exact = Cdiv(numerics::Complex(0.0, sign * 2.0 / pi), z);
      const double scale = Cabs(a) + Cabs(b);
      const double tol = std::fmax(Tolerance(z, Fn::J0, kind), Tolerance(z, Fn::H0, kind));
      EXPECT_LE(Distance(Csub(a, b), exact), tol * scale);
    }
  }
}

TEST(BesselHankel, SeriesAndAsymptoticBranchesMeetAtModulusTen) {
  const double pi = std::acos(-1.0);
  for (int deg = -180; deg < 180; deg += 10) {
    const double t = deg * pi / 180.0;
    const numerics::DComplex unit{std::cos(t), std::sin(t)};
    const numerics::DComplex inner = RCmul(10.0 * (1.0 - 1e-15), unit);
    const numerics::DComplex outer = RCmul(10.0 * (1.0 + 1e-12), unit);
    for (Fn fn : {Fn::J0, Fn::J1, Fn::H0, Fn::H1}) {
      for (int kind : {1, 2}) {
        SCOPED_TRACE("angle " + std::to_string(deg) + ", function " + std::to_string(static_cast<int>(fn)) +
                     ", kind " + std::to_string(kind));
        const numerics::DComplex a = Eval(fn, inner, kind);
        const numerics::DComplex b = Eval(fn, outer, kind);
        const double tol = Tolerance(inner, fn, kind) + Tolerance(outer, fn, kind) + 1e-11;
        EXPECT_LE(Distance(a, b), tol * Cabs(a));
      }
    }
  }
}

TEST(BesselHankel, SymmetriesHoldExactlyWhereTheAlgorithmPromisesThem) {
  for (double x : {0.3, 4.0, 10.0, 15.0}) {
    SCOPED_TRACE(x);
    numerics::DComplex J0, J1, R, H0a, H1a, H0b, H1b;
    Bessel({x, 0.0}, J0, J1, R);
    EXPECT_EQ(J0.im, 0.0);
    EXPECT_EQ(J1.im, 0.0);
    // Real argument: H^(1) and H^(2) are conjugates with J as their real part.
    Hankel({x, 0.0}, H0a, H1a, R, 1);
    Hankel({x, 0.0}, H0b, H1b, R, 2);
    EXPECT_NEAR(H0a.re, H0b.re, 1e-12);
    EXPECT_NEAR(H0a.im, -H0b.im, 1e-12);
    EXPECT_NEAR(H0b.re, J0.re, 1e-11);
    EXPECT_NEAR(H1b.re, J1.re, 1e-11);
    // Negative imaginary axis: H0^(2) purely imaginary and H1^(2) purely real, in both branches.
    Hankel({0.0, -x}, H0b, H1b, R, 2);
    EXPECT_EQ(H0b.re, 0.0);
    EXPECT_EQ(H1b.im, 0.0);
    EXPECT_GT(H0b.im, 0.0);
    EXPECT_LT(H1b.re, 0.0);
  }
  // Asymptotic branch with Re z < 0: J0 even, J1 odd.
  const numerics::DComplex z{12.5, -1.5};
  numerics::DComplex J0p, J1p, J0m, J1m, R;
  Bessel(z, J0p, J1p, R);
  Bessel({-z.re, -z.im}, J0m, J1m, R);
  EXPECT_EQ(J0m.re, J0p.re);
  EXPECT_EQ(J0m.im, J0p.im);
  EXPECT_EQ(J1m.re, -J1p.re);
  EXPECT_EQ(J1m.im, -J1p.im);
}

TEST(BesselHankel, RatiosAreTheQuotientsOfTheValues) {
  for (const numerics::DComplex z :
       {numerics::DComplex{0.8, -0.3}, numerics::DComplex{-13.0, 4.0}, numerics::DComplex{2.0, 9.0}}) {
    numerics::DComplex a, b, r;
    Bessel(z, a, b, r);
    EXPECT_LE(Distance(r, Cdiv(a, b)), 1e-13 * Cabs(r));
    Hankel(z, a, b, r, 2);
    EXPECT_LE(Distance(r, Cdiv(a, b)), 1e-13 * Cabs(r));
  }
}

TEST(BesselHankel, BadArgumentsGiveNotANumberAndFailureWithoutHanging) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const numerics::DComplex z :
       {numerics::DComplex{nan, 0.0}, numerics::DComplex{1.0, inf}, numerics::DComplex{-inf, -inf}}) {
    numerics::DComplex a, b, r;
    EXPECT_EQ(Bessel(z, a, b, r), -1);
    EXPECT_TRUE(std::isnan(a.re) && std::isnan(b.im) && std::isnan(r.re));
    EXPECT_EQ(Hankel(z, a, b, r, 2), -1);
    EXPECT_TRUE(std::isnan(a.re) && std::isnan(b.im) && std::isnan(r.re));
  }
  numerics::DComplex a, b, r;
  EXPECT_EQ(Hankel({0.0, 0.0}, a, b, r, 2), -1);
  EXPECT_TRUE(std::isnan(a.re));
  // z = 0 is a regular point of J: J0 = 1, J1 = 0.
  EXPECT_EQ(Bessel({0.0, 0.0}, a, b, r), 0);
  EXPECT_EQ(a.re, 1.0);
  EXPECT_EQ(b.re, 0.0);
  // Huge finite arguments end (the asymptotic order is capped) with finite or overflowed values.
  EXPECT_EQ(Bessel({1e300, 0.0}, a, b, r), 0);
  EXPECT_EQ(Hankel({1e300, 1e300}, a, b, r, 2), 0);
}

}  // namespace
}  // namespace zv::model
