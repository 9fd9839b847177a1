// The IRF and Gabor panels on the demo's project as a user keeps them open while window A of the
// analysis page moves to another pair: by an import of a new measurement, with window B active,
// by a rename or removal of the measurement, by File > New. Each panel names the pair whose
// settings it shows, and its buttons change that pair and no other.

#include <array>
#include <map>
#include <string>
#include <tuple>

#include "analysis/panels/pair_analysis.h"
#include "numerics/nice_numbers.h"
#include "platform/ui/events.h"
#include "project/database.h"
#include "project/resource/gaborpnl.h"
#include "project/resource/hmsetup.h"
#include "project/resource/irfsetpnl.h"
#include "project/resource/mainmenu.h"
#include "project/resource/sasw.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;
using zv::project::PMeasInfo;
using namespace zv::res;

using Corners = std::array<double, 8>;
using PairKey = std::tuple<int, int, int>;  // key, channel A, channel B

constexpr int kFreqRespPhase = 3;
constexpr int kCoherence = 8;

class PanelsOnWindowAPair : public ProjectWindow {
 protected:
  static std::string Text(int slot, int control) {
    std::string text;
    zv::ui::GetCtrlVal(PanelHandle(slot), control, text);
    return text;
  }
  static double Number(int slot, int control) {
    double v = 0.0;
    zv::ui::GetCtrlVal(PanelHandle(slot), control, v);
    return v;
  }
  static std::string WindowAMeasurement() {
    const int sasw = PanelHandle(zv::project::kSlotSASW);
    int index = -1;
    std::string label;
    zv::ui::GetCtrlIndex(sasw, SASW_DISPAID, index);
    if (index >= 0) zv::ui::GetLabelFromIndex(sasw, SASW_DISPAID, index, label);
    return label;
  }
  static Corners CornersOf(const PMeasInfo& pair) {
    const zv::project::IrfParamSet& p = pair.IrfParam;
    return {p.BBT1, p.BBT2, p.BBT3, p.BBT4, p.SmT1, p.SmT2, p.SmT3, p.SmT4};
  }
  static PMeasInfo* Pair(const std::string& id, int chA = 0, int chB = 1) {
    return zv::analysis::FindPairRecord(zv::project::GetKeyFromID(zv::project::ProjID, id), chA, chB);
  }
  static std::map<PairKey, Corners> AllCorners() {
    std::map<PairKey, Corners> all;
    const auto* list = zv::project::DataBase->PMeasInfoList.get();
    for (int i = 1; i <= zv::lists::ListNumItems(list); ++i) {
      const PMeasInfo* pair = zv::lists::ListGetItem(list, i);
      all[{pair->Key, pair->ChA, pair->ChB}] = CornersOf(*pair);
    }
    return all;
  }

  // OK of the IRF panel: the pair the panel names takes the corner times its velocities give
  // over the pair's spacing, and no other pair changes or appears.
  void ExpectOkActsOnTheNamedPair() {
    const std::string named = Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID);
    ASSERT_FALSE(named.empty());
    const int key = zv::project::GetKeyFromID(zv::project::ProjID, named);
    const int chA = static_cast<int>(Number(zv::project::kSlotIRFSETPNL, IRFSETPNL_REFCHNL)) - 1;
    const int chB = static_cast<int>(Number(zv::project::kSlotIRFSETPNL, IRFSETPNL_DSPCHNL)) - 1;
    zv::analysis::PairData data;
    ASSERT_EQ(zv::analysis::FindPairData(zv::project::ProjID, named, chA, chB, data), 0) << named;
    const int fields[] = {IRFSETPNL_BBIRF_V1, IRFSETPNL_BBIRF_V2, IRFSETPNL_BBIRF_V3, IRFSETPNL_BBIRF_V4,
                          IRFSETPNL_SMIRF_V1, IRFSETPNL_SMIRF_V2, IRFSETPNL_SMIRF_V3, IRFSETPNL_SMIRF_V4};
    Corners shown{};
    for (std::size_t k = 0; k < 8; ++k)
      shown[k] = data.Spacing() / Number(zv::project::kSlotIRFSETPNL, fields[k]);
    std::map<PairKey, Corners> before = AllCorners();

    Click(zv::project::kSlotIRFSETPNL, IRFSETPNL_OK);
    const PMeasInfo* pair = zv::analysis::FindPairRecord(key, chA, chB);
    ASSERT_NE(pair, nullptr) << named;
    const Corners now = CornersOf(*pair);
    for (std::size_t k = 0; k < 8; ++k)
      EXPECT_NEAR(now[k], shown[k], 1e-12 * shown[k]) << named << ", corner " << k;
    before[{key, chA, chB}] = now;
    EXPECT_EQ(AllCorners(), before) << "OK changed or made a pair other than " << named;
  }
};

TEST_F(PanelsOnWindowAPair, AfterAnImportOfANewMeasurementOkActsOnThePairTheIrfPanelNames) {
  // Window A drawing a pair curve makes no record (only the pair's analysis does): the panel
  // follows the new pair, whose record OK makes; drawing the coherence, which is no pair curve,
  // leaves the panel on the pair it showed.
  for (const int type : {kFreqRespPhase, kCoherence}) {
    SCOPED_TRACE(type == kCoherence ? "window A draws the coherence" : "window A draws the phase");
    OpenDemoCopy();
    Type(zv::project::kSlotSASW, SASW_DISPATYPE, type);
    Click(zv::project::kSlotSASW, SASW_MASKINGLIST);
    ASSERT_EQ(Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID), "2-4m");
    // 2-4m's windows made unlike those a new pair gets from the site's velocities.
    Type(zv::project::kSlotIRFSETPNL, IRFSETPNL_SMIRF_V3, 40.0);
    ExpectOkActsOnTheNamedPair();
    ASSERT_NEAR(Pair("2-4m")->IrfParam.SmT3, 2.0 / 40.0, 1e-15);

    ImportDemoPair("8-16new", "pair3.hyx", 1.0, 8.0, 16.0);
    ASSERT_EQ(WindowAMeasurement(), "8-16new");
    EXPECT_EQ(Pair("8-16new"), nullptr);
    if (type == kFreqRespPhase) {
      EXPECT_EQ(Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID), "8-16new");
    }
    ExpectOkActsOnTheNamedPair();
    if (const PMeasInfo* imported = Pair("8-16new")) {
      EXPECT_EQ(imported->IrfParam.SmT3, zv::numerics::NiceNumber(8.0 / 35.0, 4)) << "the site's velocity";
    }
  }
}

TEST_F(PanelsOnWindowAPair, WithWindowBActiveTheIrfPanelsCommandsActOnThePairItNames) {
  OpenDemoCopy();
  ShowOnAnalysisPage(SASW_DISPBID, "8-16m");
  Click(zv::project::kSlotSASW, SASW_MASKINGLIST);
  Type(zv::project::kSlotSASW, SASW_TRACE_ONOFF, 1);
  const Corners corners816 = CornersOf(*Pair("8-16m"));

  // The IRF button shows window A's pair, which OK changes.
  ASSERT_EQ(Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID), "2-4m");
  Type(zv::project::kSlotIRFSETPNL, IRFSETPNL_SMIRF_V3, 40.0);
  ExpectOkActsOnTheNamedPair();
  EXPECT_EQ(CornersOf(*Pair("8-16m")), corners816);

  // A site category forces the windows of the pair the panel then shows, window A's.
  Type(zv::project::kSlotIRFSETPNL, IRFSETPNL_SITECAT, 1);
  EXPECT_EQ(Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID), "2-4m");
  EXPECT_EQ(Pair("2-4m")->IrfParam.BBT4, zv::numerics::NiceNumber(2.0 / 1500.0, 4));
  EXPECT_EQ(CornersOf(*Pair("8-16m")), corners816);

  // The menu command too shows window A's pair with window B active, and names it.
  Menu(MAINMENU_MASKING_IRF);
  EXPECT_EQ(Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID), "2-4m");
  Type(zv::project::kSlotIRFSETPNL, IRFSETPNL_SMIRF_V3, 520.0);  // between V2 and V4 of category 1
  ExpectOkActsOnTheNamedPair();
  EXPECT_NEAR(Pair("2-4m")->IrfParam.SmT3, 2.0 / 520.0, 1e-15);
  EXPECT_EQ(CornersOf(*Pair("8-16m")), corners816);
}

TEST_F(PanelsOnWindowAPair, AfterAnImportOfANewMeasurementTheGaborPanelShowsAndStoresItsPair) {
  OpenDemoCopy();
  Menu(MAINMENU_MASKING_GABOR);
  ASSERT_EQ(Text(zv::project::kSlotGABORPNL, GABORPNL_MEASID), "2-4m");
  Type(zv::project::kSlotGABORPNL, GABORPNL_TIMEDIV, 10);
  Click(zv::project::kSlotGABORPNL, GABORPNL_UPDATE);
  ASSERT_EQ(Pair("2-4m")->GaborConfig.TIMEDIV, 10);

  // The new pair has no record until it is analysed; the panel follows window A to it at once
  // with the settings its first analysis gets, which Update stores into the record it makes.
  ImportDemoPair("8-16new", "pair3.hyx", 1.0, 8.0, 16.0);
  EXPECT_EQ(Pair("8-16new"), nullptr);
  EXPECT_EQ(Text(zv::project::kSlotGABORPNL, GABORPNL_MEASID), "8-16new");
  const double timeDivisions = Number(zv::project::kSlotGABORPNL, GABORPNL_TIMEDIV);
  const double finalTime = Number(zv::project::kSlotGABORPNL, GABORPNL_FINALTIME);
  EXPECT_EQ(timeDivisions, 50.0);
  Click(zv::project::kSlotGABORPNL, GABORPNL_UPDATE);
  const PMeasInfo* imported = Pair("8-16new");
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->GaborConfig.TIMEDIV, timeDivisions);
  EXPECT_EQ(imported->GaborConfig.FINALTIME, finalTime);
  EXPECT_EQ(Pair("2-4m")->GaborConfig.TIMEDIV, 10);
}

TEST_F(PanelsOnWindowAPair, TheOpenPanelsFollowARenameARemovalAndFileNew) {
  // A renamed measurement is named by its new ID; after a removal both panels name the pair
  // window A shows instead (the demo's empty start measurement "measID"); after File > New,
  // neither names one.
  enum class Step { Rename, Remove, New };
  const struct {
    Step step;
    const char* name;
    std::string named, gaborNamed;
  } steps[] = {{Step::Rename, "Rename", "a[b", "a[b"},
               {Step::Remove, "Remove", "measID", "measID"},
               {Step::New, "File > New", "", ""}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    OpenDemoCopy();
    Click(zv::project::kSlotSASW, SASW_MASKINGLIST);
    Menu(MAINMENU_MASKING_GABOR);
    ASSERT_EQ(Text(zv::project::kSlotHMSETUP, HMSETUP_MEASID), "2-4m");
    switch (s.step) {
      case Step::Rename:
        popups.ExpectConfirm(1, "rename").ExpectPrompt("a[b");
        Click(zv::project::kSlotHMSETUP, HMSETUP_MEASUPDATE);
        break;
      case Step::Remove:
        popups.ExpectConfirm(1, "remove");
        Click(zv::project::kSlotHMSETUP, HMSETUP_MEASREMOVE_4);
        EXPECT_EQ(WindowAMeasurement(), s.named);
        break;
      case Step::New:
        popups.ExpectConfirm(1, "removed");
        Menu(MAINMENU_FILE_NEW);
        break;
    }
    ASSERT_TRUE(popups.Pending().empty());
    EXPECT_EQ(Text(zv::project::kSlotIRFSETPNL, IRFSETPNL_MEASID), s.named);
    EXPECT_EQ(Text(zv::project::kSlotGABORPNL, GABORPNL_MEASID), s.gaborNamed);
    if (s.step == Step::Rename) {
      Type(zv::project::kSlotIRFSETPNL, IRFSETPNL_SMIRF_V3, 40.0);
      ExpectOkActsOnTheNamedPair();
      EXPECT_NEAR(Pair("a[b")->IrfParam.SmT3, 2.0 / 40.0, 1e-15);
    }
  }
}

}  // namespace
}  // namespace zv::gui::testing
