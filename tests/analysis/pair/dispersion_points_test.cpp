#include "analysis/pair/dispersion_points.h"
#include "analysis/pair/mask_check.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zv::analysis {
namespace {

// One line of interest at 20 Hz (line 2 of 4, df 10 Hz), d = 5 and d_S = 8.
DispersionPointSet PointsAt20Hz(double phase, double wf, int mask = 0, int lastLine = 3) {
  const std::vector<double> phases = {0.0, 1e9, phase, -1.0};  // line 1 gives a tiny wavelength
  const std::vector<int> flags = {0, 1, mask, 0};              // line 1 is masked
  DispersionInput in;
  in.lines = 4;
  in.lastLine = lastLine;
  in.df = 10.0;
  in.spacing = 5.0;
  in.sourceDistance = 8.0;
  in.wavelengthFilter = wf;
  in.phase = phases.data();
  in.maskFlags = flags.data();
  return DispersionPoints(in);
}

TEST(DispersionPoints, WavelengthVelocityAndTheFilters) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double phase, wf;
    int mask, lastLine;
    bool point;
  };
  const Case cases[] = {
      {"WF 0.5 keeps lambda 10 (5 <= 8)", 180.0, 0.5, 0, 3, true},
      {"WF 1 drops lambda 10 (10 > 8)", 180.0, 1.0, 0, 3, false},
      {"WF 0 keeps every positive wavelength", 180.0, 0.0, 0, 3, true},
      {"a masked line gives no point", 180.0, 0.0, 1, 3, false},
      {"a phase of 0 gives no point, even with WF 0", 0.0, 0.0, 0, 3, false},
      {"a negative phase gives no point", -180.0, 0.0, 0, 3, false},
      {"a phase that is not a number gives no point", nan, 0.0, 0, 3, false},
      {"lines above the last line are left out", 180.0, 0.0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DispersionPointSet p = PointsAt20Hz(c.phase, c.wf, c.mask, c.lastLine);
    ASSERT_EQ(p.velocity.size(), c.point ? 1u : 0u);
    if (!c.point) continue;
    EXPECT_DOUBLE_EQ(p.frequency[0], 20.0);
    EXPECT_DOUBLE_EQ(p.wavelength[0], 10.0);
    EXPECT_DOUBLE_EQ(p.velocity[0], 200.0);
  }
  // Line 0 never gives a point, whatever its phase.
  const std::vector<double> phases = {90.0, 90.0};
  const std::vector<int> flags = {0, 0};
  DispersionInput in;
  in.lines = 2;
  in.lastLine = 1;
  in.df = 1.0;
  in.spacing = 1.0;
  in.phase = phases.data();
  in.maskFlags = flags.data();
  const DispersionPointSet p = DispersionPoints(in);
  ASSERT_EQ(p.frequency.size(), 1u);
  EXPECT_DOUBLE_EQ(p.frequency[0], 1.0);
  // With df 0 every line has frequency 0, and no point is made.
  in.df = 0.0;
  EXPECT_TRUE(DispersionPoints(in).frequency.empty());
}

TEST(DispersionPoints, EveryLineWithoutAPointIsCountedByItsReason) {
  // Lines 1..6: masked, phase 0, negative phase, wavelength 10 (filtered with WF 1, d_S 8),
  // wavelength 5 (kept), masked.
  const std::vector<double> phases = {0.0, 180.0, 0.0, -90.0, 180.0, 360.0, 180.0, 360.0};
  const std::vector<int> flags = {0, 1, 0, 0, 0, 0, 1, 0};
  DispersionInput in;
  in.lines = 8;
  in.lastLine = 6;
  in.df = 10.0;
  in.spacing = 5.0;
  in.sourceDistance = 8.0;
  in.wavelengthFilter = 1.0;
  in.phase = phases.data();
  in.maskFlags = flags.data();
  DispersionPointSet p = DispersionPoints(in);
  EXPECT_EQ(p.frequency, std::vector<double>{50.0});
  EXPECT_EQ(p.lines, 6);
  EXPECT_EQ(p.masked, 2);
  EXPECT_EQ(p.noWavelength, 2);
  EXPECT_EQ(p.filtered, 1);
  in.firstLine = 4;  // a band from line 4: lines 4..6, of which one is filtered and one masked
  p = DispersionPoints(in);
  EXPECT_EQ(p.frequency, std::vector<double>{50.0});
  EXPECT_EQ(p.first, 4);
  EXPECT_EQ(p.lines, 3);
  EXPECT_EQ(p.masked + p.noWavelength + p.filtered, 2);
  in.firstLine = 0;
  in.lastLine = 0;  // no line inside the band
  p = DispersionPoints(in);
  EXPECT_EQ(p.lines, 0);
  EXPECT_EQ(p.masked + p.noWavelength + p.filtered, 0);
}

TEST(CheckMaskingData, FlagsOfACandidateAgainstTheMasksOfItsPair) {
  // The existing mask has key 1, pair (0, 1), 15..30 Hz and 3 jumps.
  const project::MaskingInfo existing{1, 0, 1, 15.0, 30.0, 3, 0, 0};
  const project::MaskingInfo* masks[] = {&existing};
  struct Case {
    const char* name;
    double fi, ff;
    int jumps;
    int flags;
  };
  // Overlapping or containing the existing range, or having a final frequency not above the
  // initial one, gives kMaskBadRange, except when both are 0. A shared end adds its own flag, and
  // an equal jump count is flagged even without overlap.
  const Case cases[] = {
      {"overlapping from below", 10.0, 20.0, 1, kMaskBadRange},
      {"enclosing", 5.0, 40.0, 1, kMaskBadRange},
      {"same initial frequency", 15.0, 40.0, 1, kMaskSameInit | kMaskBadRange},
      {"same final frequency", 5.0, 30.0, 1, kMaskSameFinal | kMaskBadRange},
      {"same jumps alone", 40.0, 50.0, 3, kMaskSameJumps},
      {"equal ends", 40.0, 40.0, 1, kMaskBadRange},
      {"final below initial", 50.0, 45.0, 1, kMaskBadRange},
      {"both 0 pass the range rule", 0.0, 0.0, 1, 0},
      {"beside it", 31.0, 50.0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The final frequency is passed by reference and may be cut to the axis limit, the last
    // argument, so each case works on a copy.
    double ff = c.ff;
    EXPECT_EQ(CheckMaskingData(masks, c.jumps, c.fi, ff, 100.0), c.flags);
  }
  // The final frequency is cut to the axis before it is compared: 200 becomes 100.
  double ff = 200.0;
  EXPECT_EQ(CheckMaskingData(masks, 1, 40.0, ff, 100.0), 0);
  EXPECT_DOUBLE_EQ(ff, 100.0);
  ff = 200.0;
  EXPECT_EQ(CheckMaskingData({}, 1, 40.0, ff, 30.0), 0);  // no mask: only the cut
  EXPECT_DOUBLE_EQ(ff, 30.0);
}

}  // namespace
}  // namespace zv::analysis
