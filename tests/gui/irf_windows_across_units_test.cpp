// Text imports in feet and in metres on the demo's project, with the IRF panel open as a user
// keeps it, following window A: the panel's corner velocities are the pair's spacing over its
// corner times in the project's unit of the moment, so that OK with nothing typed keeps the pair's windows
// (they are times, in seconds); an import over a measurement gives its pair the windows of a fresh
// import at its new places, whatever the unit, and the smoothed phase the report prints with them.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/panels/pair_analysis.h"
#include "platform/ui/events.h"
#include "project/database.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using namespace zv::res;

constexpr double kFoot = 0.3048;

class IrfWindowsAcrossUnits : public ProjectWindow {
 protected:
  static zv::project::PMeasInfo& PairOf(const std::string& id) {
    zv::project::PMeasInfo* record =
        zv::analysis::FindPairRecord(zv::project::GetKeyFromID(zv::project::ProjID, id), 0, 1);
    EXPECT_NE(record, nullptr) << id;
    return *record;
  }
  static zv::project::PMeasInfo& Pair24() { return PairOf("2-4m"); }
  static std::array<double, 8> Corners(const zv::project::PMeasInfo& pair) {
    const zv::project::IrfParamSet& p = pair.IrfParam;
    return {p.BBT1, p.BBT2, p.BBT3, p.BBT4, p.SmT1, p.SmT2, p.SmT3, p.SmT4};
  }
  static std::array<double, 8> PanelVelocities() {
    std::array<double, 8> v{};
    const int fields[] = {IRFSETPNL_BBIRF_V1, IRFSETPNL_BBIRF_V2, IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4,
                          IRFSETPNL_SMIRF_V1, IRFSETPNL_SMIRF_V2, IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4};
    for (std::size_t k = 0; k < 8; ++k)
      zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotIRFSETPNL), fields[k], v[k]);
    return v;
  }
};

TEST_F(IrfWindowsAcrossUnits, OkOnTheOpenPanelKeepsThePairsWindowsThroughImportsInFeetAndMetres) {
  // The demo's window (mode 0: the smoothed velocities follow window A) and one of Default with
  // OK (mode 1: the backbone velocities follow it); either way the other window's velocities
  // are the ones a change of unit or spacing left behind.
  for (const bool defaults : {false, true}) {
    SCOPED_TRACE(defaults ? "Default, OK" : "the demo's window");
    OpenDemoCopy();
    ShowOnAnalysisPage(SASW_DISPAID, "2-4m");
    Menu(MAINMENU_MASKING_IRF);
    if (defaults) {
      Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_COMMANDBUTTON_3);
      Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_OK);
      ASSERT_EQ(Pair24().IrfParam.IRFMODE, 1);
    }
    const std::array<double, 8> corners = Corners(Pair24());

    // Another measurement in feet: the panel follows window A onto its pair (which has no record
    // until it is analysed), whose velocities it shows in ft/s over its spacing of 4 ft; OK makes
    // the pair's record with the windows shown and keeps 2-4m's, and OK again keeps both.
    ImportDemoPair("4-8ft", "pair2.hyx", kFoot, 4.0, 8.0);
    ASSERT_EQ(zv::project::LengthUnitFactor, kFoot);
    std::string named;
    zv::ui::GetCtrlVal(PanelHandle(zv::project::kSlotIRFSETPNL), IRFSETPNL_MEASID, named);
    EXPECT_EQ(named, "4-8ft");
    EXPECT_EQ(zv::analysis::FindPairRecord(zv::project::GetKeyFromID(zv::project::ProjID, "4-8ft"), 0, 1),
              nullptr);
    const std::array<double, 8> feet = PanelVelocities();
    Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_OK);
    const std::array<double, 8> corners48 = Corners(PairOf("4-8ft"));
    for (std::size_t k = 0; k < 8; ++k)
      EXPECT_NEAR(feet[k], 4.0 / corners48[k], 1e-9 * feet[k]) << "field " << k;
    Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_OK);
    const std::array<double, 8> kept48 = Corners(PairOf("4-8ft"));
    const std::array<double, 8> kept24 = Corners(Pair24());
    for (std::size_t k = 0; k < 8; ++k) {
      EXPECT_NEAR(kept48[k], corners48[k], 1e-12 * corners48[k]) << "4-8ft, corner " << k;
      EXPECT_EQ(kept24[k], corners[k]) << "2-4m, corner " << k;
    }

    // 2-4m again, in feet at its own places, at 2 and 4 ft, and in metres at 2 and 4 m: each
    // import gives the pair the windows of a fresh import at those places, which OK with nothing
    // typed keeps.
    const struct {
      const char* name;
      double factor, near, far;
    } imports[] = {{"in feet at 6.56 and 13.12 ft", kFoot, 2.0 / kFoot, 4.0 / kFoot},
                   {"in feet at 2 and 4 ft", kFoot, 2.0, 4.0},
                   {"in metres at 2 and 4 m", 1.0, 2.0, 4.0}};
    std::string fresh;
    for (const auto& step : imports) {
      SCOPED_TRACE(step.name);
      fresh = std::string("fresh ") + step.name;
      ImportDemoPair(fresh, "pair1.hyx", step.factor, step.near, step.far);
      Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_OK);  // the fresh pair's record, as shown
      const std::array<double, 8> expected = Corners(PairOf(fresh));
      ImportDemoPair("2-4m", "pair1.hyx", step.factor, step.near, step.far);
      Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_OK);
      const std::array<double, 8> now = Corners(Pair24());
      for (std::size_t k = 0; k < 8; ++k)
        EXPECT_NEAR(now[k], expected[k], 1e-12 * expected[k]) << "corner " << k;
    }
    // Back in metres at the demo's places: the smoothed phase of a fresh import there.
    const std::vector<double>& phase = Pair24().SmPhaseWrapped;
    const std::vector<double>& freshPhase = PairOf(fresh).SmPhaseWrapped;
    ASSERT_EQ(phase.size(), freshPhase.size());
    for (std::size_t i = 0; i < phase.size(); ++i) ASSERT_NEAR(phase[i], freshPhase[i], 1e-9) << "line " << i;
  }
}

}  // namespace
}  // namespace zv::gui::testing
