/*
 * Checks the sensitivity matrix that FS_Gmatrix writes to Eng.G against the test's own finite
 * differences of the forward velocities, and against identities that follow from how the
 * velocities scale. Each test builds an inversion with the InversionRun fixture's SetUpInversion,
 * calls FS_Gmatrix, then reads velocities from FS_rWave3D for the layers currently held in Eng.
 * Curve and Derivative read and perturb Eng's layer arrays in place, so Derivative must restore
 * each property before the next column is checked. The last test loads the UI panels so that the
 * update switch and the length unit reach FS_Gmatrix.
 */
#include "modeling/engine/sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/meas_setup_panel.h"
#include "app/callbacks.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/meassetup.h"
#include "project/resource/resource.h"
#include "project/shell_globals.h"
#include "modeling/engine/engine_state.h"
#include "modeling/engine/forward_curve.h"
#include "modeling/engine/run_settings.h"
#include "platform/ui/runtime.h"
#include "tests/modeling/engine/inversion_fixture.h"
#include "tests/util/models.h"

namespace zv::model {
namespace {

class Sensitivity : public InversionRun {
 protected:
  // Velocities at the observed points of the current layers.
  std::vector<double> Curve() {
    // Arrays are 1-based: entries 1..NOBS hold the observed points and entry 0 stays unused; a is
    // a second output that is discarded.
    std::vector<double> v(static_cast<std::size_t>(Eng.NOBS) + 1, 0.0), a(v);
    EXPECT_EQ(FS_rWave3D(v.data(), a.data()), 0);
    return v;
  }
  // The test's own central difference of the velocities by a relative step of 1e-3.
  std::vector<double> Derivative(double& property) {
    const double value = property;
    // The step scales with the property, e.g. 0.15 for Vs = 150 and 0.0023 for H = 2.3.
    const double d = 1e-3 * value;
    property = value + d;
    const std::vector<double> plus = Curve();
    property = value - d;
    const std::vector<double> minus = Curve();
    // Restoring the exact value keeps later columns and the caller's Curve on the unperturbed
    // model.
    property = value;
    std::vector<double> g(plus.size(), 0.0);
    // A central difference has an error of order d squared, small enough for the 3 % tolerances
    // used below.
    for (std::size_t n = 1; n < g.size(); ++n) g[n] = (plus[n] - minus[n]) / (2.0 * d);
    return g;
  }
  // Seven observed points; each wavelength pairs with the velocity at the same index.
  const std::vector<double> wavelengths = {1.1, 2.1, 4.1, 7.1, 12.1, 20.1, 35.1};
  const std::vector<double> velocities = {150, 160, 180, 210, 250, 300, 350};
};

TEST_F(Sensitivity, ColumnsMatchCentralDifferencesInTheOrderOfTheParameterTable) {
  SetUpInversion({{2.3, 0, 150, 1.8, 0.3}, {4.7, 0, 250, 1.8, 0.3}, {0, 0, 400, 1.9, 0.3}}, 3, velocities,
                 wavelengths);
  ASSERT_EQ(Eng.NP, 5);  // H1, Vs1, H2, Vs2, Vs3
  ASSERT_EQ(FS_Gmatrix(), 0);
  const std::vector<double> v = Curve();
  struct Column {
    int k;
    double* property;
    bool thickness;
  };
  // k is the column of Eng.G that the parameter table gives to the pointed-to property.
  const Column columns[] = {{1, &Eng.H[1], true},
                            {2, &Eng.Vs[1], false},
                            {3, &Eng.H[2], true},
                            {4, &Eng.Vs[2], false},
                            {5, &Eng.Vs[3], false}};
  for (const Column& c : columns) {
    const std::vector<double> own = Derivative(*c.property);
    for (int n = 1; n <= Eng.NOBS; ++n) {
      // Derivatives by a velocity are dimensionless, so they get an absolute 0.03; derivatives by
      // a thickness have units of velocity per length, so 3 % of v/H is used, e.g. v = 150 and H =
      // 2.3 give about 1.96.
      const double tolerance = c.thickness ? 0.03 * v[n] / *c.property : 0.03;
      EXPECT_NEAR(Eng.G(n, c.k), own[static_cast<std::size_t>(n)], tolerance)
          << "column " << c.k << " datum " << n;
    }
  }
}

TEST_F(Sensitivity, AHomogeneousProfileHasTheRayleighRatioAsItsTotalDerivative) {
  SetUpInversion({{3.3, 0, 200, 1.8, 0.3}, {0, 0, 200, 1.8, 0.3}}, 1, velocities, wavelengths);
  ASSERT_EQ(Eng.NP, 2);
  ASSERT_EQ(FS_Gmatrix(), 0);
  const std::vector<double> v = Curve();
  for (int n = 1; n <= Eng.NOBS; ++n) {
    EXPECT_NEAR(v[n], v[1], 1e-3 * v[1]) << "no dispersion in a homogeneous profile";
    // Scaling every Vs scales the velocity, so the column sum is v/Vs; with Vs = 200 it is the
    // Rayleigh-to-shear ratio, a little below 1.
    EXPECT_NEAR(Eng.G(n, 1) + Eng.G(n, 2), v[n] / 200.0, 0.03) << n;
  }
  EXPECT_GT(Eng.G(1, 1), Eng.G(1, 2)) << "the shortest wavelength senses the top layer most";
  EXPECT_LT(Eng.G(Eng.NOBS, 1), Eng.G(Eng.NOBS, 2)) << "the longest senses the half-space most";
}

TEST_F(Sensitivity, TheVsColumnsOfAFiveLayerProfileSatisfyEulersIdentity) {
  // Velocities scale with the S-wave velocities at fixed thicknesses and Poisson's ratios, so
  // the sum over the layers of Vs_i times the velocity's derivative by Vs_i is the velocity.
  const std::vector<double> w = zv::test::LogSpaced(1.0, 60.0, 50);
  SetUpInversion({{1.5, 0, 150, 1.8, 0.3333},
                  {3.0, 0, 220, 1.8, 0.3333},
                  {5.0, 0, 300, 1.8, 0.3333},
                  {8.0, 0, 420, 1.8, 0.3333},
                  {0, 0, 600, 1.8, 0.3333}},
                 1, std::vector<double>(w.size(), 300.0), w);
  ASSERT_EQ(Eng.NP, 5);
  ASSERT_EQ(FS_Gmatrix(), 0);
  const std::vector<double> v = Curve();
  for (int n = 1; n <= Eng.NOBS; ++n) {
    double sum = 0.0;
    // ParmTable is read in blocks of NL entries per property; the block at offset NL gives the
    // column of layer i's Vs.
    for (int i = 1; i <= 5; ++i) sum += Eng.Vs[i] * Eng.G(n, Eng.ParmTable[Eng.NL + i]);
    // The 6 % tolerance absorbs the numerical steps of G summed over five columns at each of the
    // 50 wavelengths.
    EXPECT_NEAR(sum, v[static_cast<std::size_t>(n)], 0.06 * v[static_cast<std::size_t>(n)]) << n;
  }
}

TEST_F(Sensitivity, DerivedPropertiesGiveZeroColumns) {
  SetUpInversion({{3, 0, 200, 1.8, 0.3}, {0, 0, 300, 1.8, 0.3}}, 1, velocities, wavelengths);
  // Vp of a layer with its Poisson's ratio given follows Vs at every evaluation.
  Eng.ParmTable[2 * Eng.NL + 1] = 1;  // Vp of layer 1
  Eng.ParmTable[1 * Eng.NL + 1] = 0;
  // Step factor for the property in the Vp block.
  RunSettings.GStepFactor[2] = 6e-6;
  ASSERT_EQ(FS_Gmatrix(), 0);
  // Vp is recomputed from Vs and the Poisson's ratio, so a perturbation of it leaves the
  // velocities unchanged and the column exactly zero.
  for (int n = 1; n <= Eng.NOBS; ++n) EXPECT_EQ(Eng.G(n, 1), 0.0) << n;
  EXPECT_NE(Eng.G(Eng.NOBS - 1, 2), 0.0);
}

TEST_F(Sensitivity, TheSwitchResetsDensityAndPoissonRatioFromVsInTheLengthUnit) {
  zv::ui::ResetUserInterface();
  ASSERT_EQ(zv::app::RegisterProgramCallbacks(), 0);
  ASSERT_EQ(zv::res::RegisterResource(), zv::ui::kOk);
  zv::project::PanelHandles = std::make_unique<zv::project::PanelHandleTable>();
  zv::project::PanelHandles->fill(0);
  auto& slots = *zv::project::PanelHandles;
  slots[zv::project::kSlotHMSETUP] = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::HMSETUP);
  ASSERT_EQ(zv::ui::GetPanelHandleFromTabPage(slots[zv::project::kSlotHMSETUP], zv::res::HMSETUP_TAB, 1,
                                              slots[zv::project::kSlotMEASSETUP]),
            zv::ui::kOk);
  slots[zv::project::kSlotINVERSION] = zv::ui::LoadPanel(0, zv::res::kResourceFile, zv::res::INVERSION);
  zv::app::FillLengthUnitRing();
  // Density here is in units per cubic foot, which is why 0.0035 and 0.004 are plausible inputs.
  zv::ui::SetCtrlIndex(slots[zv::project::kSlotMEASSETUP], zv::res::MEASSETUP_LENGTHUNIT, 2);  // ft
  SetUpInversion({{10, 0, 1000, 0.0035, 0.25}, {0, 0, 1500, 0.004, 0.25}}, 1, {900, 1000, 1200}, {5, 20, 60});
  for (int on = 0; on <= 1; ++on) {
    SCOPED_TRACE(on);
    zv::ui::SetCtrlVal(slots[zv::project::kSlotINVERSION], zv::res::INVERSION_UPDATERHONU, on);
    ASSERT_EQ(FS_Gmatrix(), 0);
    if (on == 0) {
      EXPECT_EQ(Eng.Rho[1], 0.0035);
      EXPECT_EQ(Eng.Nu[2], 0.25);
    } else {
      // 16.019 converts kg/m^3 to lb/ft^3, so 1800 kg/m^3 becomes about 112.4 in the foot unit.
      EXPECT_EQ(Eng.Rho[1], 1800.0 / 16.019);
      EXPECT_EQ(Eng.Nu[1], 0.3333333);
      EXPECT_EQ(Eng.Rho[2], 2400.0 / 16.019);
      EXPECT_EQ(Eng.Nu[2], 0.2);
    }
  }
  // Releasing the panels keeps later tests from seeing this UI state.
  zv::project::PanelHandles.reset();
  zv::ui::ResetUserInterface();
}

}  // namespace
}  // namespace zv::model
