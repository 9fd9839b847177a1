#include <vector>

#include <gtest/gtest.h>

#include "modeling/engine/sasw3d.h"
#include "tests/modeling/engine/sasw3d_models.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

TEST(UndampedSimulation, GradedMeshesOfProfilesWithoutDampingGiveThe2DVelocity) {
  // Profiles with a damping column of 0 on the graded mesh, at wavelengths whose modal solve
  // meets a root found before (a pass is repeated there): the standard pair at 2 and 4
  // wavelengths comes within 1.5 % of the 2-D fundamental-mode velocity, as damped ones do.
  struct Case {
    const char* name;
    test::Profile3D profile;
    double wavelength;
  };
  std::vector<Case> cases;
  cases.push_back({"soft over stiff", test::SoftOverStiff3D(0.0), 3.0});
  cases.push_back({"7-layer soil", test::SoilProfile3D(7, 0.0), 2.0});
  cases.push_back({"4-layer soil", test::SoilProfile3D(4, 0.0), 7.0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sasw3DInputs in;
    in.layers = c.profile.View();
    in.mesh.Enhanced3D = 1;
    Sasw3DContext ctx;
    const std::vector<int> count = {0, 1};
    const std::vector<int> slot = {0, 3};
    const std::vector<double> unused(4, 0.0);
    ASSERT_EQ(
        SetupReceiverSlots(ctx.receivers, 1, count.data(), slot.data(), 3, unused.data(), unused.data()), 0);
    const double v2d = test::Velocity2D(c.profile, c.wavelength);
    double freq[2] = {0.0, v2d / c.wavelength};
    double vel[2] = {0.0, -1.0};
    double ratio[2] = {0.0, -1.0};
    double wavelength0[2] = {0.0, c.wavelength};
    EXPECT_EQ(FS_SASW3D(in, ctx, freq, vel, ratio, wavelength0, -1, 1, 0, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(test::NearRel(v2d, vel[1], 0.015));
    EXPECT_GT(ratio[1], 0.0);
    EXPECT_GE(ctx.first.modes.work.solver.restarts, 1);
  }
}

}  // namespace
}  // namespace zv::model
