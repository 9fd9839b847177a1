// Regression pin of the 3-D mesh rules: the far pair (8 and 16 wavelengths) on the soft-top
// profile (2, 4 and 8 m at 80, 120 and 180 m/s over 360 m/s) with the record's default mesh
// (uniform, 16 sublayers, depth 1.75) against the 2-D curve at wavelengths 2-40 m. The
// expected deviations were measured with this code and are no independent truth: the test only
// shows when a change of the mesh, the solves or the iteration moves them. bench/
// mesh_accuracy_bench.cpp reports the same comparison for other profiles and settings.

#include <gtest/gtest.h>

#include <vector>

#include "tests/util/mesh_accuracy.h"

namespace zv::model {
namespace {

struct Pinned {
  double wavelength, deviation;  // (v3 - v2) / v2
};

TEST(MeshAccuracyRegressionPin, TheSoftTopFarPairOnTheDefaultMeshKeepsItsMeasuredDeviations) {
  const zv::test::MeshProfile profile = zv::test::MeshReportProfiles()[2];
  ASSERT_EQ(profile.name, "soft top");
  const MeshSettings mesh{16, 1.75, 0};
  struct Case {
    double damping;
    std::vector<Pinned> pinned;
  };
  const Case cases[] = {
      {0.0,
       {{2.0, 0.003683033627899809},
        {2.6260648689757677, 0.0058359643672327476},
        {3.4481083480343586, 0.0093484831808894175},
        {4.5274780985975491, 0.0093098629452942495},
        {5.9447255898921165, 0.0081130638108538253},
        {7.8056175136584667, 0.0072187622986636521},
        {10.249028966640239, 0.12947169700471867},
        {13.457307455204475, -0.013602037715730195},
        {17.669881169559083, 0.13869950913386922},
        {23.201127089177785, -0.019113965764137018},
        {30.46383238476589, 0.029094817010042059},
        {40.0, 0.18049646963797097}}},
      {0.02,
       {{2.0, 0.003701337485148747},
        {2.6260648689757677, 0.0073224118346888571},
        {3.4481083480343586, 0.01218647998218347},
        {4.5274780985975491, 0.0092358363017068755},
        {5.9447255898921165, 0.0041104139211196444},
        {7.8056175136584667, 0.0025390698125058583},
        {10.249028966640239, -0.0020074971082380752},
        {13.457307455204475, 0.068790264922421809},
        {17.669881169559083, 0.043185618219613274},
        {23.201127089177785, 0.28578455572952927},
        {30.46383238476589, 0.37215837057613543},
        {40.0, 0.31230181544448848}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damping);
    const std::vector<zv::test::FarPairPoint> points =
        zv::test::FarPairDeviations(profile, mesh, c.damping, zv::test::MeshReportWavelengths());
    ASSERT_EQ(points.size(), c.pinned.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE(points[i].wavelength);
      EXPECT_NEAR(points[i].wavelength, c.pinned[i].wavelength, 1e-12);
      EXPECT_GT(points[i].v3, 0.0) << "every wavelength has a 3-D velocity";
      EXPECT_NEAR(points[i].deviation, c.pinned[i].deviation, 1e-7);
    }
  }
}

}  // namespace
}  // namespace zv::model
