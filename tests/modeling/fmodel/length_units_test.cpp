#include "modeling/fmodel/length_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "analysis/panels/unit_change.h"
#include "fileio/project_commands.h"
#include "project/shell_globals.h"
#include "tests/fileio/fixture_project.h"
#include "tests/util/started_program.h"

namespace zv::model {
namespace {

using zv::fileio::ByteBuffer;

// The double of 8 bytes at `at`.
double DoubleAt(const ByteBuffer& bytes, std::size_t at) {
  double v = 0.0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

// Two project images that differ at most in the last bits of some doubles: every byte that
// differs lies in an 8-byte field whose two values agree within 1e-12 relative.
void ExpectEqualWithinRounding(const ByteBuffer& a, const ByteBuffer& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    bool within = false;
    for (std::size_t start = i >= 7 ? i - 7 : 0; start <= i && start + 8 <= a.size() && !within; ++start) {
      const double x = DoubleAt(a, start), y = DoubleAt(b, start);
      within = std::isfinite(x) && std::isfinite(y) && x != 0.0 && std::fabs(x - y) <= 1e-12 * std::fabs(x);
    }
    ASSERT_TRUE(within) << "byte " << i << " differs beyond rounding";
  }
}

class StoredLengths : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    if (HasFatalFailure()) return;
    zv::fileio::test::FixtureProject p = zv::fileio::test::MakeFixtureProject();
    zv::project::DataBase = std::move(p.db);
    FModelParam = std::make_unique<FModelRecord>(std::move(p.fmodel));
    TheoDispInfo = std::make_unique<FModelRecord>(std::move(p.theo));
    SMP = std::make_unique<InvAnalRecord>(std::move(p.smp));
    INV = std::make_unique<InvAnalRecord>(std::move(p.inv));
    // A project in metres throughout.
    zv::project::LengthUnitFactor = 1.0;
    const auto* setups = zv::project::DataBase->MeasList.get();
    for (int i = 1; i <= zv::lists::ListNumItems(setups); ++i)
      zv::lists::ListGetItem(setups, i)->unitFactor = 1.0;
  }
  // The project's unit changed to `factor` as an import in that unit changes it.
  static void ChangeUnit(double factor) {
    const double old = zv::project::LengthUnitFactor;
    zv::project::LengthUnitFactor = factor;
    zv::analysis::UpdateMajorUnitRoutine(old, 0);
  }
};

// Absolute uncertainty factors (1 and above) are lengths and velocities like the bounds; relative
// ones are shares and stay. A change from metres to feet and back gives back every value the
// project file stores within rounding: no quantity goes one way only.
TEST_F(StoredLengths, AMetreToFeetToMetreRoundTripGivesBackEveryStoredValue) {
  INV->UF_VS = 20.0;
  INV->UF_H = 0.2;
  SMP->UF_H = 3.0;
  const ByteBuffer metres = zv::fileio::EncodeCurrentProject();
  ChangeUnit(0.3048);
  EXPECT_NEAR(INV->UF_VS, 20.0 / 0.3048, 1e-12);
  EXPECT_EQ(INV->UF_H, 0.2);
  EXPECT_NEAR(SMP->UF_H, 3.0 / 0.3048, 1e-12);
  EXPECT_EQ(SMP->UF_VS, 0.05);
  EXPECT_FALSE(zv::fileio::EncodeCurrentProject() == metres);
  ChangeUnit(1.0);
  ExpectEqualWithinRounding(zv::fileio::EncodeCurrentProject(), metres);
  EXPECT_EQ(INV->UF_VS, 20.0);
  EXPECT_GT(StoredLengthQuantities().size(), 10u);
}

}  // namespace
}  // namespace zv::model
