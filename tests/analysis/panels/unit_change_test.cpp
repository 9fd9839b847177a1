/*
 * Checks the length-unit change. The fixture builds two measurements, one receiver pair with
 * dispersion points, a global curve, an array curve and eight IRF panel velocities. Take gathers
 * every length, and every value that must stay put, into a Snapshot. Change stores a new
 * LengthUnitFactor and then calls UpdateMajorUnitRoutine with the old one. The tests compare
 * snapshots taken before and after a change.
 */
#include "analysis/panels/unit_change.h"

#include <array>

#include "project/resource/hmsetup.h"
#include "project/resource/irfsetpnl.h"
#include "tests/analysis/panels/dispersion_fixture.h"

namespace zv::analysis {
namespace {

namespace ui = zv::ui;

class UnitChange : public zv::test::DispersionProject {
 protected:
  void SetUp() override {
    DispersionProject::SetUp();
    // key is the first measurement's key, and the pair, the array and the later FindFirstByKey
    // lookups all refer to it.
    key = AddMeasurement("mA", {2.0, 4.0, 8.0});
    AddMeasurement("mB", {1.0, 3.0});
    AddPair(key, 0, 1, 5.0, 6.0);
    // A nonzero Position gives the global curve a length whose conversion can be seen in the
    // snapshot.
    AddGlobal(3).Position = 10.0;
    AddArray(key, 0, 1, 3);
    // The corner velocities the IRF panel shows for some pair.
    for (std::size_t k = 0; k < kIrfVelocityFields.size(); ++k)
      ui::SetCtrlVal(Irf(), kIrfVelocityFields[k], 100.0 * static_cast<double>(k + 1));
  }

  // SetUp fills these eight controls with 100 to 800, and Take reads them back in this order.
  static constexpr std::array<int, 8> kIrfVelocityFields = {
      zv::res::IRFSETPNL_BBIRF_V1, zv::res::IRFSETPNL_BBIRF_V2, zv::res::IRFSETPNL_BBIRF_V3,
      zv::res::IRFSETPNL_BBIRF_V4, zv::res::IRFSETPNL_SMIRF_V1, zv::res::IRFSETPNL_SMIRF_V2,
      zv::res::IRFSETPNL_SMIRF_V3, zv::res::IRFSETPNL_SMIRF_V4};
  static int Irf() { return zv::project::PanelHandle(zv::project::kSlotIRFSETPNL); }

  /// Every value the change converts, and the frequencies it must leave.
  struct Snapshot {
    std::vector<double> lengths;
    // Besides frequencies, this also holds curve amplitudes and their SDs, which a length change
    // must leave alone.
    std::vector<double> frequencies;
  };
  Snapshot Take() const {
    Snapshot s;
    // The measurement list is 1-based, so positions run from 1 to ListNumItems inclusive.
    for (int p = 1; p <= zv::lists::ListNumItems(Db().MeasList.get()); ++p) {
      const zv::project::MeasSetup* m = zv::lists::ListGetItem(Db().MeasList.get(), p);
      s.lengths.push_back(m->sourceLoc);
      s.lengths.insert(s.lengths.end(), m->recLoc.begin(), m->recLoc.end());
    }
    const project::PMeasInfo& pair = Pair(1);
    s.lengths.insert(s.lengths.end(), pair.DispVel.begin(), pair.DispVel.end());
    s.lengths.insert(s.lengths.end(), pair.DispWavelength.begin(), pair.DispWavelength.end());
    s.frequencies = pair.DispFreq;
    for (int field : kIrfVelocityFields) {
      double v = 0.0;
      ui::GetCtrlVal(Irf(), field, v);
      s.lengths.push_back(v);
    }
    for (auto* list : {Db().GDispList.get(), Db().ADispList.get()}) {
      const project::DispCurveRecord& c = *zv::lists::ListGetItem(list, 1);
      s.lengths.push_back(c.Position);
      for (int i = 1; i <= c.NumPoints; ++i) {
        s.lengths.insert(s.lengths.end(), {c.Vel[i], c.WaveL[i], c.VelSD[i]});
        s.frequencies.insert(s.frequencies.end(), {c.Freq[i], c.Amp[i], c.AmpSD[i]});
      }
    }
    return s;
  }

  void Change(double factor) {
    // The old factor is read before it is overwritten, so the routine can scale from the old unit
    // to the new one.
    const double old = zv::project::LengthUnitFactor;
    zv::project::LengthUnitFactor = factor;
    UpdateMajorUnitRoutine(old, 0);
  }

  int key = 0;
};

TEST_F(UnitChange, MetresToFeetAndBackRestoresEveryValue) {
  const Snapshot metres = Take();
  Change(0.3048);
  const Snapshot feet = Take();
  EXPECT_EQ(feet.frequencies, metres.frequencies);
  for (std::size_t i = 0; i < metres.lengths.size(); ++i)
    EXPECT_DOUBLE_EQ(feet.lengths[i], metres.lengths[i] / 0.3048) << i;
  zv::project::MeasSetup* m = nullptr;
  zv::project::FindFirstByKey(Db().MeasList.get(), key, m);
  // The measurement record keeps the factor it was converted with.
  EXPECT_EQ(m->unitFactor, 0.3048);
  Change(1.0);
  const Snapshot back = Take();
  for (std::size_t i = 0; i < metres.lengths.size(); ++i) {
    // The tolerance is relative with a floor of 1, so values near zero are held to an absolute
    // 1e-12, and a value of 800 is allowed 8e-10.
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(metres.lengths[i]));
    EXPECT_NEAR(back.lengths[i], metres.lengths[i], tolerance) << i;
  }
}

TEST_F(UnitChange, TheWorkedExamplesHold) {
  zv::project::MeasSetup* m = nullptr;
  zv::project::FindFirstByKey(Db().MeasList.get(), key, m);
  m->sourceLoc = 10.0;
  Pair(1).DispVel[0] = 300.0;
  const double f = Pair(1).DispFreq[0];
  Change(0.3048);
  // 10 / 0.3048 = 32.8084 and 300 / 0.3048 = 984.252, while the frequency keeps its exact value.
  EXPECT_NEAR(m->sourceLoc, 32.8084, 1e-4);
  EXPECT_NEAR(Pair(1).DispVel[0], 984.252, 1e-3);
  EXPECT_EQ(Pair(1).DispFreq[0], f);
}

TEST_F(UnitChange, AnUnknownMeasurementInTheSetUpWindowStillConverts) {
  // The set-up window names a measurement ID that none of the project's measurements carry.
  ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_MEASID, "nobody");
  const Snapshot before = Take();
  Change(0.01);
  // front is the first measurement's source location, and back is the last value Take gathered
  // from the array curve.
  EXPECT_DOUBLE_EQ(Take().lengths.front(), before.lengths.front() / 0.01);
  EXPECT_DOUBLE_EQ(Take().lengths.back(), before.lengths.back() / 0.01);
  // The change leaves measID on the measurement of the last pair record, whatever the window
  // showed.
  EXPECT_EQ(zv::project::measID, "mA") << "the last pair record's measurement";
}

}  // namespace
}  // namespace zv::analysis
