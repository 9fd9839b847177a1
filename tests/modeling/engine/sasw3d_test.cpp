/*
 * Tests the 3-D simulated surface-wave kernel in stages: sizing and placing the node grid,
 * unwrapping node phases, the rule that accepts or retries an apparent wavelength, the iteration
 * driven through solveHook with wave fields chosen by the test, and finally real profiles checked
 * against the Rayleigh velocity and the 2-D curve. Each test first gives a Sasw3DContext its
 * receiver slots through OnePoint, then runs FS_SASW3D through Simulate. Afterwards it reads the
 * counters the context keeps (nSolves, solvesReused, solvesComputed) to see how many solves a call
 * made or reused.
 */
#include "modeling/engine/sasw3d.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <numbers>

#include <gtest/gtest.h>

#include "modeling/engine/green.h"
#include "tests/modeling/engine/sasw3d_models.h"
#include "tests/util/test_util.h"

namespace zv::model {
namespace {

// Used both as a distance the grid must ignore and as bad model or run input.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rayleigh velocity over shear velocity for Poisson's ratio 0.25.
constexpr double kRayleighRatio = 0.919401686762;

// Sets up one point that evaluates the given slots, with explicit pairs 4.. at the distances
// of r1 and r2 (entry s - 4 for slot s).
void OnePoint(Sasw3DContext& ctx, const std::vector<int>& slots, const std::vector<double>& r1 = {},
              const std::vector<double>& r2 = {}) {
  // Slots 1 to 3 are the standard pairs and explicit pairs start at slot 4. For example, r1 = {10}
  // gives 4 slots, with R1[4] = 10.
  const int nSlots = 3 + static_cast<int>(r1.size());
  // One-based per point: the single point 1 evaluates slots.size() slots, and index 0 is padding.
  std::vector<int> count = {0, static_cast<int>(slots.size())};
  std::vector<int> slot = {0};
  slot.insert(slot.end(), slots.begin(), slots.end());
  // The standard slots keep distance 0 here; the node-grid test shows their receivers placed on
  // the grid by wavelength.
  std::vector<double> R1(nSlots + 1, 0.0), R2(nSlots + 1, 0.0);
  for (std::size_t i = 0; i < r1.size(); ++i) {
    R1[4 + i] = r1[i];
    R2[4 + i] = r2[i];
  }
  ASSERT_EQ(SetupReceiverSlots(ctx.receivers, 1, count.data(), slot.data(), nSlots, R1.data(), R2.data()), 0);
}

// The defaults of -1 differ from every value the kernel writes, so an output left untouched shows
// up. recvAmp is 1-based, one entry for each receiver of the pair.
struct Result {
  int rc = 0;
  double vel = -1.0;
  double ratio = -1.0;
  double recvAmp[3] = {0.0, -1.0, -1.0};
};

// FS_SASW3D for pair position pairPos of point 1 at frequency f, starting wavelength lambda0.
Result Simulate(const Sasw3DInputs& in, Sasw3DContext& ctx, double f, double lambda0, int pairPos = 1,
                int pointSel = -1) {
  // All arrays are 1-based with a padding entry 0. A pointSel of -1 names point 1, while -2 (not
  // set up) and a positive 1 are refused in the bad-input test.
  Result r;
  double freq[2] = {0.0, f};
  double vel[2] = {0.0, -1.0};
  double ratio[2] = {0.0, -1.0};
  double wavelength0[2] = {0.0, lambda0};
  numerics::DComplex buffer[4] = {};
  r.rc = FS_SASW3D(in, ctx, freq, vel, ratio, wavelength0, pointSel, pairPos, 1, 0, buffer, r.recvAmp);
  r.vel = vel[1];
  r.ratio = ratio[1];
  return r;
}

// The layer view points into p's arrays, so p must outlive the returned inputs. Tol3D is the
// relative tolerance on the apparent wavelength.
Sasw3DInputs Inputs(test::Profile3D& p, double tol = 0.2, int graded = 0) {
  Sasw3DInputs in;
  in.layers = p.View();
  in.mesh.Enhanced3D = graded;
  in.Tol3D = tol;
  return in;
}

// ---- node grid -------------------------------------------------------------------------

TEST(NodeGrid, TheGridReachesFourWavelengthsOrTheFarthestReceiver) {
  Sasw3DContext ctx;
  OnePoint(ctx, {3});
  // slotCount limits which slots the node count scans; with 3 only the standard pairs count.
  ctx.slotCount = 3;
  // Sixteen nodes span four wavelengths of 4 m at 1 m spacing. A receiver at 21.5 m stretches the
  // grid to 22 nodes, a NaN distance is skipped, and 1e9 m exceeds the node limit, giving -1.
  EXPECT_EQ(FS_GetNoSpatialNodes(ctx, 1.0, 4.0), 16);
  OnePoint(ctx, {4}, {10.0}, {21.5});
  ctx.slotCount = 4;
  EXPECT_EQ(FS_GetNoSpatialNodes(ctx, 1.0, 4.0), 22);
  ctx.receivers.R2Cur[4] = kNaN;  // not a distance: ignored
  EXPECT_EQ(FS_GetNoSpatialNodes(ctx, 1.0, 4.0), 16);
  ctx.receivers.R2Cur[4] = 1e9;  // beyond the node limit
  EXPECT_EQ(FS_GetNoSpatialNodes(ctx, 1.0, 4.0), -1);
}

TEST(NodeGrid, InsertionKeepsTheListAscendingAndGoesAfterEqualPositions) {
  auto list = LListAlloc<SpatialNode>();
  // The locator returns the node after which a new position goes: null on an empty list or before
  // the first node. For equal positions it returns the last of them, twoB, so the insertion keeps
  // equal nodes in arrival order.
  EXPECT_EQ(FS_LocateInsertNode(list.get(), 1.0), nullptr);
  LListNode<SpatialNode>* one = PtrEnlist(list.get(), SpatialNode{1.0, 0, 0});
  LListNode<SpatialNode>* twoA = PtrEnlist(list.get(), SpatialNode{2.0, 1, 1});
  LListNode<SpatialNode>* twoB = PtrEnlist(list.get(), SpatialNode{2.0, 0, 0});
  EXPECT_EQ(FS_LocateInsertNode(list.get(), 0.5), nullptr);
  EXPECT_EQ(FS_LocateInsertNode(list.get(), 1.5), one);
  EXPECT_EQ(FS_LocateInsertNode(list.get(), 2.0), twoB);
  EXPECT_EQ(FS_LocateInsertNode(list.get(), 9.0), twoB);
  EXPECT_NE(twoA, twoB);
}

TEST(NodeGrid, ReceiversOnTheGridShareItsNodesAndOthersGetTheirOwn) {
  // Wavelength 4: spacing 1, grid 1..16. Pair 4 at (5, 7.5): 5 is the grid node 5, 7.5 a node
  // of its own between 7 and 8.
  Sasw3DContext ctx;
  OnePoint(ctx, {3, 4}, {5.0}, {7.5});
  ctx.slotCount = 4;
  ctx.nSpatialNodes = FS_GetNoSpatialNodes(ctx, 1.0, 4.0);
  // 17 nodes: the 16 grid nodes plus 7.5, while 5 m reuses grid node 5.
  ASSERT_EQ(FS_SetUpNodes(ctx, 1, 1.0), 17);
  std::vector<double> expected = {1, 2, 3, 4, 5, 6, 7, 7.5, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::vector<double> pos(ctx.nodePos.base() + 1, ctx.nodePos.base() + 18);
  EXPECT_EQ(pos, expected);
  // nodeIndex holds a slot's first receiver at [s] and its second at [C + s], where C is
  // slotCount. The indices count positions in the sorted list, so 7.5 m is node 8 and 16 m is node
  // 17.
  const int C = 4;
  // Standard pairs at 2/4, 4/8 and 8/16 spacings; the pair of the point at its receivers.
  EXPECT_EQ(ctx.nodeIndex[1], 2);
  EXPECT_EQ(ctx.nodeIndex[C + 1], 4);
  EXPECT_EQ(ctx.nodeIndex[2], 4);
  EXPECT_EQ(ctx.nodeIndex[C + 2], 9);
  EXPECT_EQ(ctx.nodeIndex[3], 9);
  EXPECT_EQ(ctx.nodeIndex[C + 3], 17);
  EXPECT_EQ(ctx.nodeIndex[4], 5);
  EXPECT_EQ(ctx.nodeIndex[C + 4], 8);
  EXPECT_EQ(ctx.refNodeIndex, 17);
  // A point outside the set-up has no nodes.
  EXPECT_EQ(FS_SetUpNodes(ctx, 2, 1.0), -1);
}

TEST(NodeGrid, APairAtTheSourceIsNotPlaced) {
  Sasw3DContext ctx;
  // A receiver at distance 0 (the source) leaves both nodeIndex entries of the pair at 0, and the
  // grid keeps its 16 nodes.
  OnePoint(ctx, {4}, {0.0}, {3.0});
  ctx.slotCount = 4;
  ctx.nSpatialNodes = 16;
  ASSERT_EQ(FS_SetUpNodes(ctx, 1, 1.0), 16);
  EXPECT_EQ(ctx.nodeIndex[4], 0);
  EXPECT_EQ(ctx.nodeIndex[4 + 4], 0);
}

// ---- phases and the decision rule --------------------------------------------------------

TEST(PhaseUnwrapping, EveryDropToZeroOrBelowAddsOneTurn) {
  struct Case {
    const char* name;
    std::vector<double> wrapped, unwrapped;
  };
  const std::vector<Case> cases = {
      {"outgoing wave", {45, 135, -135, -45, 45, 135, -135}, {45, 135, 225, 315, 405, 495, 585}},
      {"first node at or below zero", {-90, 0, 90, 180, -90}, {270, 360, 450, 540, 630}},
      {"zero counts as the drop", {170, 0, 10}, {170, 360, 370}},
      {"staying negative adds once", {90, -170, -100, -10}, {90, 190, 260, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Index 0 is padding, since UnwrapNodePhases reads phases 1..n.
    std::vector<double> phase = {0.0};
    phase.insert(phase.end(), c.wrapped.begin(), c.wrapped.end());
    UnwrapNodePhases(phase.data(), static_cast<int>(c.wrapped.size()));
    EXPECT_EQ(std::vector<double>(phase.begin() + 1, phase.end()), c.unwrapped);
  }
}

TEST(PhaseUnwrapping, ThePhaseIsTheLagInDegrees) {
  // The phase is minus the argument in degrees: 1 gives 0 and -i gives 90. The tiny positive
  // imaginary part of -1 puts its argument at +180, so the lag is -180 rather than +180.
  const numerics::DComplex disp[4] = {{}, {1.0, 0.0}, {0.0, -1.0}, {-1.0, 1e-300}};
  double phase[4];
  NodePhases(disp, 3, phase);
  EXPECT_EQ(phase[1], 0.0);
  EXPECT_DOUBLE_EQ(phase[2], 90.0);
  EXPECT_DOUBLE_EQ(phase[3], -180.0);
}

TEST(ApparentWavelength, TheRelativeChangesDecide) {
  struct Case {
    const char* name;
    double L, lambda, lambda0, dPhase, tol;
    int counter;
    Sasw3DStep step;
    int counterAfter;
  };
  const auto kAccept = Sasw3DStep::kAccept;
  const auto kAgain = Sasw3DStep::kSolveAgain;
  const auto kNone = Sasw3DStep::kNoVelocity;
  // The relative change is |L - lambda| / lambda against tol: 10.5 gives 0.05 and is accepted, 12
  // gives 0.2 and is accepted, 13 gives 0.3 and is solved again. rel0 = |L - lambda0| / lambda0:
  // 60 against 10 gives 5 and stops, 59 gives 4.9 and goes on. A decreasing phase sets the counter
  // to 10.
  const std::vector<Case> cases = {
      {"within the tolerance", 10.5, 10.0, 10.0, 300.0, 0.2, 1, kAccept, 1},
      {"tolerance edge accepts", 12.0, 10.0, 10.0, 300.0, 0.2, 1, kAccept, 1},
      {"beyond the tolerance", 13.0, 10.0, 10.0, 300.0, 0.2, 1, kAgain, 1},
      {"fifth solve fails", 13.0, 10.0, 10.0, 300.0, 0.2, 5, kNone, 5},
      {"fourth solve may go on", 13.0, 10.0, 10.0, 300.0, 0.2, 4, kAgain, 4},
      {"inversion tolerance", 10.2, 10.0, 10.0, 300.0, 0.01, 1, kAgain, 1},
      {"phase decreasing", 10.0, 10.0, 10.0, -1.0, 0.2, 1, kNone, 10},
      {"rel0 exactly 5 stops", 60.0, 40.0, 10.0, 300.0, 0.2, 2, kNone, 2},
      {"rel0 above 5 is never accepted", 61.0, 60.0, 10.0, 300.0, 0.2, 2, kNone, 2},
      {"rel0 just below 5 goes on", 59.0, 40.0, 10.0, 300.0, 0.2, 2, kAgain, 2},
      {"no phase difference", std::numeric_limits<double>::infinity(), 10.0, 10.0, 0.0, 0.2, 1, kNone, 1},
      {"not a number", kNaN, 10.0, 10.0, kNaN, 0.2, 1, kNone, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int counter = c.counter;
    EXPECT_EQ(JudgeApparentWavelength(c.L, c.lambda, c.lambda0, c.dPhase, c.tol, counter), c.step);
    EXPECT_EQ(counter, c.counterAfter);
  }
}

// ---- the iteration, driven through the solve seam ----------------------------------------

// A wave field that the test chooses: U(r) = exp(-i phaseLag(r, lambda)) / sqrt(r), the phase
// lag in degrees as a function of distance and trial wavelength.
Sasw3DSolveHook Field(std::function<double(double, double)> phaseLag) {
  // Receives the node positions pos[1..n] and fills disp[1..n]. The lambda argument lets a field
  // depend on the trial wavelength, and returning 1 reports a successful solve.
  return [=](double, double lambda, double, const double* pos, int n, numerics::DComplex* disp) {
    for (int i = 1; i <= n; ++i) {
      const double arg = -phaseLag(pos[i], lambda) * std::numbers::pi / 180.0;
      disp[i] = numerics::RCmul(1.0 / std::sqrt(pos[i]), numerics::Complex(std::cos(arg), std::sin(arg)));
    }
    return 1;
  };
}

// An outgoing wave whose wavelength is wavelengthOf(trial wavelength).
Sasw3DSolveHook Wave(std::function<double(double)> wavelengthOf) {
  // The lag grows by 360 degrees per wavelength of distance, so the phase rises outward.
  return Field([=](double r, double lambda) { return 360.0 * r / wavelengthOf(lambda); });
}

TEST(Iteration, TheTrialWavelengthFollowsTheApparentOneUntilItAgrees) {
  test::Profile3D p = test::SoftOverStiff3D(0.0);
  const Sasw3DInputs in = Inputs(p);
  Sasw3DContext ctx;
  OnePoint(ctx, {3});
  // The field has a wavelength of 8 whatever the grid: from 12 the second solve agrees.
  ctx.solveHook = Wave([](double) { return 8.0; });
  // From 12 the first solve measures 8, a change of |8 - 12| / 12 = 0.33 > 0.2. The second solve
  // at 8 agrees, giving 8 x 25 = 200 m/s.
  Result r = Simulate(in, ctx, 25.0, 12.0);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(ctx.nSolves, 2);
  EXPECT_NEAR(r.vel, 8.0 * 25.0, 1e-9);
  EXPECT_NEAR(r.ratio, std::sqrt(0.5), 1e-12);  // receivers at 2 and 4 wavelengths
  // The receivers lie at 16 m and 32 m, two and four wavelengths of 8 m, so the amplitudes are
  // 1/sqrt(r).
  EXPECT_NEAR(r.recvAmp[1], 1.0 / std::sqrt(16.0), 1e-12);
  EXPECT_NEAR(r.recvAmp[2], 1.0 / std::sqrt(32.0), 1e-12);
  // Started at the field's wavelength, one solve suffices.
  EXPECT_NEAR(Simulate(in, ctx, 25.0, 8.0).vel, 8.0 * 25.0, 1e-9);
  // nSolves counts the solves of the latest call only.
  EXPECT_EQ(ctx.nSolves, 1);
}

TEST(Iteration, AnIterationThatDoesNotSettleGivesNoVelocity) {
  test::Profile3D p = test::SoftOverStiff3D(0.0);
  const Sasw3DInputs in = Inputs(p);
  Sasw3DContext ctx;
  OnePoint(ctx, {3});
  struct Case {
    const char* name;
    Sasw3DSolveHook field;
    int solves;
  };
  // With 1.3 lambda every solve differs by 30 %, so the counter reaches its limit after 5. With 2
  // lambda from 8, the measured wavelengths are 16, 32 and 64; the third gives rel0 = (64 - 8) / 8
  // = 7, beyond 5, so the iteration stops after 3 solves.
  const std::vector<Case> cases = {
      {"changes by 30 % every solve", Wave([](double lambda) { return 1.3 * lambda; }), 5},
      {"runs away beyond five starting wavelengths", Wave([](double lambda) { return 2.0 * lambda; }), 3},
      // A lag falling from 95 to 20 degrees over the 16 nodes: no turn is added.
      {"phase decreasing between the receivers",
       Field([](double r, double lambda) { return 100.0 - 20.0 * r / lambda; }), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx.solveHook = c.field;
    Result r = Simulate(in, ctx, 25.0, 8.0);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.vel, 0.0);
    EXPECT_EQ(r.ratio, 0.0);
    EXPECT_EQ(ctx.nSolves, c.solves);
  }
  // A failed solve ends the call and leaves the receiver amplitudes alone.
  ctx.solveHook = [](double, double, double, const double*, int, numerics::DComplex*) { return 0; };
  Result r = Simulate(in, ctx, 25.0, 8.0);
  EXPECT_EQ(r.vel, 0.0);
  EXPECT_EQ(r.recvAmp[1], -1.0);
  EXPECT_EQ(ctx.nSolves, 1);
}

// ---- the simulated test on real profiles -------------------------------------------------

TEST(Simulation, AHomogeneousHalfSpaceGivesTheRayleighVelocity) {
  test::Profile3D p = test::MakeProfile3D({0.0}, {200.0}, {0.25}, {1800.0}, 0.0);
  const double vR = 200.0 * kRayleighRatio;
  for (int graded : {0, 1}) {
    SCOPED_TRACE(graded);
    const Sasw3DInputs in = Inputs(p, 0.2, graded);
    Sasw3DContext ctx;
    OnePoint(ctx, {3});
    // The starting wavelength vR / 20 is already the expected one at 20 Hz, with both the uniform
    // and the graded mesh.
    Result r = Simulate(in, ctx, 20.0, vR / 20.0);
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(test::NearRel(vR, r.vel, 0.02));
    // Cylindrical spreading from 2 to 4 wavelengths: about 1/sqrt(2).
    EXPECT_NEAR(r.ratio, std::sqrt(0.5), 0.05);
    EXPECT_GT(r.recvAmp[1], r.recvAmp[2]);
  }
}

TEST(Simulation, PairsFarFromTheSourceApproachThe2DCurve) {
  // Soft over stiff with damping, at wavelengths of 1 and 2 m (the top layer is 2 m thick):
  // the standard pair at 2 and 4 wavelengths and a pair at 4 and 8 come within 1.5 % of the
  // plane-wave velocity, closer than the pair at half a wavelength and one, which the near
  // field of the source slows by 5 % and more.
  test::Profile3D p = test::SoftOverStiff3D(0.02);
  const Sasw3DInputs in = Inputs(p);
  for (double lambda : {1.0, 2.0}) {
    SCOPED_TRACE(lambda);
    Sasw3DContext ctx;
    // Pair positions 1, 2 and 3 of the point are slot 1 (half and one wavelength), slot 3 (two and
    // four) and slot 4 (four and eight).
    OnePoint(ctx, {1, 3, 4}, {4.0 * lambda}, {8.0 * lambda});
    const double v2d = test::Velocity2D(p, lambda);
    // The frequency v2d / lambda makes the 2-D wavelength equal to lambda, so each error is
    // relative to the plane-wave velocity.
    const double nearError = std::fabs(Simulate(in, ctx, v2d / lambda, lambda, 1).vel / v2d - 1.0);
    const double farError = std::fabs(Simulate(in, ctx, v2d / lambda, lambda, 2).vel / v2d - 1.0);
    const double fartherError = std::fabs(Simulate(in, ctx, v2d / lambda, lambda, 3).vel / v2d - 1.0);
    EXPECT_LT(farError, 0.015);
    EXPECT_LT(fartherError, 0.015);
    EXPECT_GT(nearError, 0.03);
  }
}

TEST(Simulation, EveryPairOfAPointSharesTheFirstSolveBitForBit) {
  test::Profile3D p = test::SoftOverStiff3D(0.02);
  // Tol3D 0.01 makes the iteration strict, so any difference from reusing the solve would show in
  // the bits.
  const Sasw3DInputs in = Inputs(p, 0.01);
  const double v2d = test::Velocity2D(p, 4.0);
  // Wavelength 4: slot 2 ends at node 9 (8 m); the pair at 3 and 9.5 m at node 10, which the
  // second call adds to the displacements of the first solve.
  Sasw3DContext both;
  OnePoint(both, {2, 4}, {3.0}, {9.5});
  const Result first = Simulate(in, both, v2d / 4.0, 4.0, 1);
  const Result second = Simulate(in, both, v2d / 4.0, 4.0, 2);
  // The second call reuses the first call's solve and extends it to 10 nodes instead of solving
  // again.
  EXPECT_EQ(both.solvesReused, 1);
  EXPECT_EQ(both.first.nDone, 10);
  Sasw3DContext alone;
  OnePoint(alone, {2, 4}, {3.0}, {9.5});
  const Result reference = Simulate(in, alone, v2d / 4.0, 4.0, 2);
  EXPECT_EQ(alone.solvesReused, 0);
  EXPECT_GT(second.vel, 0.0);
  // memcmp compares bits, so even a rounding difference between the reused and the fresh solve
  // fails.
  EXPECT_EQ(std::memcmp(&second.vel, &reference.vel, sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(&second.ratio, &reference.ratio, sizeof(double)), 0);
  EXPECT_EQ(both.nSolves, alone.nSolves);
  EXPECT_GT(first.vel, 0.0);
}

TEST(Simulation, DisplacementsEqualTheNodeByNodeSumOfTheDiskIntegrals) {
  test::Profile3D p = test::SoftOverStiff3D(0.02);
  ThinLayerContext ctx;
  ASSERT_GT(FS_PreMesh(ctx, p.View(), MeshSettings{8, 2.0, 0}, 4.0), 0);
  const double omega = 2.0 * std::numbers::pi * 40.0;
  ASSERT_EQ(ThinLayerSolveModes(ctx, omega * omega), 1);
  const double a = 4e-4;
  // Index 0 is padding; 0 is the source and 2e-4 lies inside the loaded disk of radius a = 4e-4.
  const std::vector<double> pos = {0.0, 0.0, 2e-4, 1.0, 2.5, 7.0};
  std::vector<numerics::DComplex> disp(pos.size());
  ASSERT_EQ(ThinLayerDisplacements(ctx, pos.data(), 5, a, 1, 1, disp.data()), 0);
  const int n = ctx.nDof;
  for (int i = 1; i <= 5; ++i) {
    numerics::DComplex sum{0.0, 0.0};
    for (int m = 1; m <= n; ++m) {
      numerics::DComplex I;
      FS_evint(I, ctx.wavenumbers[m], pos[i], a);
      const numerics::DComplex* phi = ctx.modeShapes.base() + (m - 1) * n;
      // Each mode adds the square of entry 2 of its shape block times its disk integral at that
      // distance.
      sum = numerics::Cadd(sum, Cmul(Cmul(phi[2], phi[2]), I));
    }
    const numerics::DComplex expected = numerics::RCmul(1.0 / (a * std::numbers::pi), sum);
    // A bitwise match holds only if the kernel sums the modes in this same order and scales by 1 /
    // (pi a).
    EXPECT_EQ(std::memcmp(&expected, &disp[i], sizeof(numerics::DComplex)), 0) << i;
  }
}

TEST(Simulation, BadInputGivesNoVelocity) {
  struct Case {
    const char* name;
    std::vector<double> h, vs, nu;
    double f, lambda0;
    int pointSel, pairPos;
    double r1, r2, tol;
    int nSubLayers;
  };
  const std::vector<Case> cases = {
      {"zero thickness", {0.0, 0.0}, {150, 400}, {0.3, 0.35}, 40, 4, -1, 1, 3, 6, 0.2, 16},
      {"Poisson's ratio 0.5", {2, 0}, {150, 400}, {0.5, 0.35}, 40, 4, -1, 1, 3, 6, 0.2, 16},
      {"Poisson's ratio above 0.5", {2, 0}, {150, 400}, {0.3, 0.6}, 40, 4, -1, 1, 3, 6, 0.2, 16},
      {"velocity not finite", {2, 0}, {kNaN, 400}, {0.3, 0.35}, 40, 4, -1, 1, 3, 6, 0.2, 16},
      {"infinite velocity", {2, 0}, {150, INFINITY}, {0.3, 0.35}, 40, 4, -1, 1, 3, 6, 0.2, 16},
      {"receiver at the source", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, -1, 1, 0, 6, 0.2, 16},
      {"both receivers at one place", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, -1, 1, 6, 6, 0.2, 16},
      {"receivers reversed", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, -1, 1, 6, 3, 0.2, 16},
      {"zero frequency", {2, 0}, {150, 400}, {0.3, 0.35}, 0, 4, -1, 1, 3, 6, 0.2, 16},
      {"negative frequency", {2, 0}, {150, 400}, {0.3, 0.35}, -40, 4, -1, 1, 3, 6, 0.2, 16},
      {"zero wavelength", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 0, -1, 1, 3, 6, 0.2, 16},
      {"wavelength not a number", {2, 0}, {150, 400}, {0.3, 0.35}, 40, kNaN, -1, 1, 3, 6, 0.2, 16},
      {"point not in the set-up", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, -2, 1, 3, 6, 0.2, 16},
      {"positive point selector", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, 1, 1, 3, 6, 0.2, 16},
      {"pair not at the point", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, -1, 2, 3, 6, 0.2, 16},
      {"tolerance not a number", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, -1, 1, 3, 6, kNaN, 16},
      {"no sublayers", {2, 0}, {150, 400}, {0.3, 0.35}, 40, 4, -1, 1, 3, 6, 0.2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Poisson's ratios are set after the profile is built, so the profile is built from valid
    // values and the kernel alone sees the bad ones.
    test::Profile3D p = test::MakeProfile3D(c.h, c.vs, {0.3, 0.3}, {1800.0, 2000.0}, 0.02);
    p.model.Nu[1] = c.nu[0];
    p.model.Nu[2] = c.nu[1];
    Sasw3DInputs in = Inputs(p, c.tol);
    in.mesh.nSubLayers = c.nSubLayers;
    Sasw3DContext ctx;
    OnePoint(ctx, {4}, {c.r1}, {c.r2});
    const Result r = Simulate(in, ctx, c.f, c.lambda0, c.pairPos, c.pointSel);
    EXPECT_EQ(r.rc, -1);
    EXPECT_EQ(r.vel, 0.0);
    EXPECT_EQ(r.ratio, 0.0);
    // Every case is refused before any solve is counted.
    EXPECT_EQ(ctx.nSolves, 0);
  }
  // Null result arrays are refused.
  test::Profile3D p = test::SoftOverStiff3D(0.0);
  Sasw3DContext ctx;
  OnePoint(ctx, {3});
  double freq[2] = {0.0, 40.0};
  double wavelength0[2] = {0.0, 4.0};
  // Null output arrays make the call return -1.
  EXPECT_EQ(FS_SASW3D(Inputs(p), ctx, freq, nullptr, nullptr, wavelength0, -1, 1, 1, 0, nullptr, nullptr),
            -1);
}

TEST(Simulation, SolvesThatCannotBeMadeGiveNoVelocityWithoutHanging) {
  test::Profile3D p = test::SoftOverStiff3D(0.02);
  // A receiver 10 km out at a wavelength of 1 m needs 40000 grid nodes.
  Sasw3DContext ctx;
  // Receivers 10 km out at a 1 m wavelength would need 40000 grid nodes.
  OnePoint(ctx, {4}, {5000.0}, {10000.0});
  Result r = Simulate(Inputs(p), ctx, 150.0, 1.0);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.vel, 0.0);
  EXPECT_EQ(ctx.nSolves, 1);
  // The solve counts as an attempt but is never computed, so the call returns no velocity instead
  // of running on.
  EXPECT_EQ(ctx.solvesComputed, 0);
  // A mesh beyond the table limit (a depth of 10^6 wavelengths).
  Sasw3DInputs deep = Inputs(p);
  // Asks for a mesh depth of 10^6 wavelengths.
  deep.mesh.fDispBulb = 1e6;
  OnePoint(ctx, {3});
  r = Simulate(deep, ctx, 40.0, 4.0);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.vel, 0.0);
  EXPECT_EQ(ctx.nSolves, 1);
}

}  // namespace
}  // namespace zv::model
