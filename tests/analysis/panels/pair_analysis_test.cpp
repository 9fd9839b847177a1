/*
 * Tests the life of a pair record. SetupPMeasDataNode builds the record of a channel pair from a
 * measurement's cross powers. UpdatePMeasDataNode refreshes it from new spectra, and
 * UpdatePairMeasArrays resizes it after a hardware change; both keep the fields a user set. The
 * fixture builds each measurement with a pure delay of m samples, so the transfer function, phase
 * and impulse response have exact expected values. Other tests check that a pair the data cannot
 * support gets no record and every entry point returns -1, and that CalcSpectralData writes caller
 * arrays only when it accepts a request.
 */
#include "analysis/panels/pair_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "analysis/panels/dispersion_commands.h"
#include "project/records/display_settings.h"
#include "project/measurement_setup.h"
#include "tests/analysis/panels/pair_fixture.h"

namespace zv::analysis {
namespace {

class PairRecordLife : public PairAnalysisProgram {
 protected:
  // Counts the records in the database's PMeasInfoList; tests compare it before and after a call
  // to show that the call added exactly one record or none.
  int PairCount() const { return zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList); }
};

// Pairing a channel with itself divides a cross power by itself, so H is 1 on every line and the
// wrapped phase is 0, whatever delay was set.
TEST_F(PairRecordLife, ANewRecordTakesItsDefaultsAndASameChannelPairIsUnity) {
  // Three channels, 64 lines, a sample interval of 1/256 s, and receivers at 2, 4 and 6.
  const int key = AddMeasurement({"m", 3, 64, 1.0 / 256.0, {2.0, 4.0, 6.0}, 0.0});
  SetPureDelay(key, 0, 1, 3);
  ShowPairInWindowA("m", 1, 1);
  // The display option set before the record exists becomes the new record's PhaseOption, as the
  // check below shows.
  zv::ui::SetCtrlVal(Sasw(), zv::res::SASW_DISPCURV_OPTION, 2);
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(SetupPMeasDataNode("ProjID", "m", 1, 1, r), 0);
  EXPECT_EQ(r->Key, key);
  EXPECT_EQ(r->PhaseOption, 2);
  EXPECT_EQ(r->Included, 1);
  EXPECT_EQ(r->Marker, 12);
  EXPECT_EQ(r->Color, -1);
  EXPECT_DOUBLE_EQ(r->GaborConfig.BETA, 3.0);
  EXPECT_DOUBLE_EQ(r->GaborConfig.BAND, 0.5);
  EXPECT_DOUBLE_EQ(r->GaborConfig.CNTTHRESHOLD, project::GaborColorScale.defaultThreshold);
  for (int i = 0; i < 64; ++i) {
    EXPECT_NEAR(r->TransRe[static_cast<std::size_t>(i)], 1.0, 1e-15);
    EXPECT_NEAR(r->PhaseWrapped[static_cast<std::size_t>(i)], 0.0, 1e-12);
  }
  // Coinciding receivers: both windows take the complement of the middle of the record.
  EXPECT_EQ(r->IrfParam.IRFMODE, 1);
  // 64 lines give 128 samples at 1/256 s, a span of 127/256 s, and SmT1 is 0.4 of that span.
  EXPECT_DOUBLE_EQ(r->IrfParam.SmT1, 0.4 * 127.0 / 256.0);
  EXPECT_EQ(PairCount(), 1);
}

// With 256 lines and dt = 1/1024 s the record has 512 samples and 2 Hz per line; the delay moves
// from sample 20 to 30 between setup and refresh.
TEST_F(PairRecordLife, ARefreshFollowsNewSpectraAndKeepsCornerTimesMasksAndPoints) {
  const int key = AddMeasurement({"m", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});
  SetPureDelay(key, 0, 1, 20);
  ShowPairInWindowA("m", 0, 1);
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(SetupPMeasDataNode("ProjID", "m", 0, 1, r), 0);
  ASSERT_EQ(CalcButtonDispersion({"ProjID", "m", zv::res::SASW_DISPLAY_A, 0, 1}), 0);
  const int points = r->NumDispPoints;
  ASSERT_GT(points, 0);
  // Corner times edited by hand must survive the refresh, while the spectra and impulse response
  // are recomputed.
  r->IrfParam.SmT1 = 0.001;
  r->IrfParam.SmT4 = 0.2;
  // The mask is added after the dispersion calculation, so the refresh is what applies it to
  // MaskFlag.
  zv::lists::ListInsertItem(
      zv::project::DataBase->MaskingInfoList,
      std::make_unique<project::MaskingInfo>(project::MaskingInfo{key, 0, 1, 10.0, 20.0, 0, 0, 0}),
      zv::lists::kEndOfList);
  SetPureDelay(key, 0, 1, 30);  // new averages
  ASSERT_EQ(UpdatePMeasDataNode("ProjID", "m", 0, 1, *r), 0);
  // The impulse now sits at the new delay, which shows the arrays were rebuilt from the new
  // averages rather than kept.
  EXPECT_NEAR(r->IrRe[30], 1.0, 1e-12);
  EXPECT_NEAR(r->IrRe[20], 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(r->IrfParam.SmT1, 0.001);
  EXPECT_DOUBLE_EQ(r->IrfParam.SmT4, 0.2);
  EXPECT_EQ(r->MaskFlag[5], 1);  // 10..20 Hz at 2 Hz per line
  EXPECT_EQ(r->MaskFlag[10], 1);
  EXPECT_EQ(r->MaskFlag[11], 0);
  EXPECT_EQ(r->NumDispPoints, points);
  EXPECT_EQ(PairCount(), 1);
}

TEST_F(PairRecordLife, AHardwareReconfigurationKeepsThePairsSettings) {
  const int key = AddMeasurement({"m", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});
  SetPureDelay(key, 0, 1, 20);
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(SetupPMeasDataNode("ProjID", "m", 0, 1, r), 0);
  r->IrfParam.SmT2 = 0.0123;
  r->PhaseOption = 1;
  r->Included = 0;
  r->Color = 5;
  r->PolyOrder = 2;
  // Resizing to 512 lines gives 1024 entries in TransRe, so the arrays hold two entries per line;
  // the pair's settings and channels stay as they were.
  ASSERT_EQ(zv::project::UpdatePairMeasArrays(key, 512), 0);
  EXPECT_EQ(r->TransRe.size(), 1024u);
  EXPECT_DOUBLE_EQ(r->IrfParam.SmT2, 0.0123);
  EXPECT_EQ(r->PhaseOption, 1);
  EXPECT_EQ(r->Included, 0);
  EXPECT_EQ(r->Color, 5);
  EXPECT_EQ(r->PolyOrder, 2);
  EXPECT_EQ(r->ChB, 1);
}

// Each case damages one input the record needs; every entry point must then return -1 and leave
// the pair count unchanged.
TEST_F(PairRecordLife, APairTheDataCannotSupportGetsNoRecordAndNoWork) {
  struct Case {
    const char* name;
    void (*damage)(int key);
    int chA, chB;
  };
  const Case cases[] = {
      {"channel B beyond the count", [](int) {}, 0, 2},
      {"negative channel A", [](int) {}, -1, 1},
      {"no set-up",
       [](int key) {
         auto& list = zv::project::DataBase->MeasList;
         // Walks the 1-based list from the last position down, so removing an item does not shift
         // a position not yet visited.
         for (int p = zv::lists::ListNumItems(list); p >= 1; --p)
           if (zv::lists::ListGetItem(list, p)->key == key) zv::lists::ListRemoveItem(list, p);
       },
       0, 1},
      {"no raw data",
       [](int key) {
         auto& list = zv::project::DataBase->RawDataList;
         for (int p = zv::lists::ListNumItems(list); p >= 1; --p)
           if (zv::lists::ListGetItem(list, p)->key == key) zv::lists::ListRemoveItem(list, p);
       },
       0, 1},
      {"no hardware set-up",
       [](int key) {
         auto& list = zv::project::DataBase->HWSetupList;
         for (int p = zv::lists::ListNumItems(list); p >= 1; --p)
           if (zv::lists::ListGetItem(list, p)->key == key) zv::lists::ListRemoveItem(list, p);
       },
       0, 1},
      {"no lines",
       [](int key) {
         zv::project::HWSetup* hw = nullptr;
         zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), key, hw);
         // With no frequency lines the hardware set-up cannot describe any spectrum.
         hw->nLines = 0;
       },
       0, 1},
      {"raw-data rows shorter than the lines",
       [](int key) {
         zv::project::HWSetup* hw = nullptr;
         zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), key, hw);
         // 4096 lines is more than the 64-line raw data rows hold.
         hw->nLines = 4096;
       },
       0, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own measurement ID, so damage done in one case cannot reach the next.
    const std::string id = "bad" + std::to_string(++n);
    const int key = AddMeasurement({id, 2, 64, 1.0 / 256.0, {2.0, 4.0}, 0.0});
    c.damage(key);
    ShowPairInWindowA(id, 0, 1);
    const int before = PairCount();
    project::PMeasInfo* r = nullptr;
    EXPECT_EQ(SetupPMeasDataNode("ProjID", id, c.chA, c.chB, r), -1);
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(PairCount(), before);
    EXPECT_EQ(CalcPairIRF(1, "ProjID", id, c.chA, c.chB), -1);
    EXPECT_EQ(CalcButtonDispersion({"ProjID", id, zv::res::SASW_DISPLAY_A, c.chA, c.chB}), -1);
    EXPECT_EQ(CalcMenuDispersion({"ProjID", id, zv::res::SASW_DISPLAY_A, c.chA, c.chB}), -1);
    // A record that is not in the database; a refused update must leave its arrays empty.
    project::PMeasInfo stranger;
    EXPECT_EQ(UpdatePMeasDataNode("ProjID", id, c.chA, c.chB, stranger), -1);
    EXPECT_TRUE(stranger.TransRe.empty());
  }
  project::PMeasInfo* r = nullptr;
  EXPECT_EQ(SetupPMeasDataNode("ProjID", "", 0, 1, r), -1);  // no measurement selected
}

// Channel B three samples behind channel A over 128 bins: H(i) = e^(-i 2 pi 3 i / 128), whose
// inverse transform is 1 at sample 3 and 0 elsewhere.
TEST_F(PairRecordLife, EverySelectorGivesItsSpectrumOfTheMeasurementsCrossPowers) {
  AddMeasurement({"m", 2, 64, 1.0 / 256.0, {2.0, 4.0}, 0.0});
  SetPureDelay(zv::project::GetKeyFromID("ProjID", "m"), 0, 1, 3);
  const double pi = 3.141592653589793;
  // The phase in radians of a delay of 3 samples out of 128 at line i.
  auto angle = [pi](int i) { return -2.0 * pi * 3.0 * i / 128.0; };
  struct Case {
    const char* name;
    int selector;
    int values;
    std::function<double(int)> first;
    std::function<double(int)> second;  // null: out2 is not written
  };
  const Case cases[] = {
      {"complex response", kSpectralResponse, 64, [&](int i) { return std::cos(angle(i)); },
       [&](int i) { return std::sin(angle(i)); }},
      {"magnitude", kSpectralMagnitude, 64, [](int) { return 1.0; }, nullptr},
      {"wrapped phase", kSpectralPhase, 64,
       [&](int i) { return std::atan2(std::sin(angle(i)), std::cos(angle(i))) * 180.0 / pi; }, nullptr},
      {"impulse response", kSpectralImpulse, 128, [](int k) { return k == 3 ? 1.0 : 0.0; },
       [](int) { return 0.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Prefilled with 7.0 so the checks can tell written entries from untouched ones.
    std::vector<double> out1(128, 7.0), out2(128, 7.0);
    ASSERT_EQ(CalcSpectralData(c.selector, "ProjID", "m", 0, 1, out1.data(), out2.data()), 0);
    for (int i = 0; i < c.values; ++i) {
      EXPECT_NEAR(out1[static_cast<std::size_t>(i)], c.first(i), 1e-12) << i;
      if (c.second) {
        EXPECT_NEAR(out2[static_cast<std::size_t>(i)], c.second(i), 1e-12) << i;
      }
    }
    // The entry just after the last expected value must still hold 7.0.
    if (c.values < 128) {
      EXPECT_EQ(out1[static_cast<std::size_t>(c.values)], 7.0) << "nothing beyond the lines";
    }
    if (!c.second) {
      EXPECT_EQ(out2[0], 7.0) << "one output only";
    }
  }
}

TEST_F(PairRecordLife, AZeroReferenceLineGivesZerosAndARefusedRequestWritesNothing) {
  const int key = AddMeasurement({"m", 2, 64, 1.0 / 256.0, {2.0, 4.0}, 0.0});
  SetPureDelay(key, 0, 1, 3);
  zv::project::RawData* raw = nullptr;
  zv::project::FindFirstByKey(zv::project::DataBase->RawDataList.get(), key, raw);
  raw->CrossPowerRe[5] = 0.0;  // G_A of line 5
  // Magnitude and phase arrays have one entry per line, 64 here, because those selectors write a
  // single output.
  std::vector<double> re(128, 7.0), im(128, 7.0), magnitude(64, 7.0), phase(64, 7.0);
  ASSERT_EQ(CalcSpectralData(kSpectralResponse, "ProjID", "m", 0, 1, re.data(), im.data()), 0);
  ASSERT_EQ(CalcSpectralData(kSpectralMagnitude, "ProjID", "m", 0, 1, magnitude.data(), nullptr), 0);
  ASSERT_EQ(CalcSpectralData(kSpectralPhase, "ProjID", "m", 0, 1, phase.data(), nullptr), 0);
  EXPECT_EQ(re[5], 0.0);
  EXPECT_EQ(im[5], 0.0);
  EXPECT_EQ(magnitude[5], 0.0);
  EXPECT_EQ(phase[5], 0.0);
  // Only the zeroed line is forced to zero; its neighbour keeps the unit magnitude of the pure
  // delay.
  EXPECT_NEAR(magnitude[6], 1.0, 1e-12);

  struct Refused {
    const char* name;
    int selector;
    const char* measID;
    int chB;
    bool second;
  };
  // Selector 5 matches none of the selector constants used above.
  const Refused refused[] = {
      {"unknown selector", 5, "m", 1, true},
      {"unknown measurement", kSpectralMagnitude, "none", 1, true},
      {"channel beyond the count", kSpectralMagnitude, "m", 2, true},
      {"no second array for two outputs", kSpectralResponse, "m", 1, false},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    std::vector<double> out1(128, 7.0), out2(128, 7.0);
    EXPECT_EQ(CalcSpectralData(c.selector, "ProjID", c.measID, 0, c.chB, out1.data(),
                               c.second ? out2.data() : nullptr),
              -1);
    // A refused request must leave both outputs exactly as filled, even when a second array was
    // passed.
    EXPECT_EQ(out1, std::vector<double>(128, 7.0));
    EXPECT_EQ(out2, std::vector<double>(128, 7.0));
  }
}

TEST_F(PairRecordLife, AOneLineRecordAndAZeroSampleIntervalStayInsideTheirArrays) {
  const int one = AddMeasurement({"one", 2, 1, 1.0 / 2.0, {2.0, 4.0}, 0.0});
  SetPureDelay(one, 0, 1, 0);
  project::PMeasInfo* r = nullptr;
  ASSERT_EQ(SetupPMeasDataNode("ProjID", "one", 0, 1, r), 0);
  // The popup is scripted before the call because the fixture requires every popup to be expected.
  popups.ExpectMessage("No dispersion point for one[1:2]: no frequency line lies inside the analysis band");
  ASSERT_EQ(CalcMenuDispersion({"ProjID", "one", zv::res::SASW_DISPLAY_A, 0, 1}), 0);
  EXPECT_EQ(r->NumDispPoints, 0);
  // A pair that yields no dispersion point ends up excluded.
  EXPECT_EQ(r->Included, 0);

  const int flat = AddMeasurement({"flat", 2, 64, 1.0 / 256.0, {2.0, 4.0}, 0.0});
  SetPureDelay(flat, 0, 1, 4);
  zv::project::HWSetup* hw = nullptr;
  zv::project::FindFirstByKey(zv::project::DataBase->HWSetupList.get(), flat, hw);
  // A zero sample interval must still give finite impulse response values.
  hw->deltaT = 0.0;
  project::PMeasInfo* z = nullptr;
  ASSERT_EQ(SetupPMeasDataNode("ProjID", "flat", 0, 1, z), 0);
  for (double v : z->BBIrRe) EXPECT_TRUE(std::isfinite(v));
  // Masks read from files may hold any frequency.
  for (double f : {-1e300, 1e300, std::numeric_limits<double>::quiet_NaN()})
    zv::lists::ListInsertItem(
        zv::project::DataBase->MaskingInfoList,
        std::make_unique<project::MaskingInfo>(project::MaskingInfo{flat, 0, 1, f, -f, 2, 0, 0}),
        zv::lists::kEndOfList);
  // Masks at -1e300, 1e300 and NaN must not stop the IRF calculation from succeeding.
  EXPECT_EQ(CalcPairIRF(0, "ProjID", "flat", 0, 1), 0);
}

}  // namespace
}  // namespace zv::analysis
