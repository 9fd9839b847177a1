/*
 * Decodes a finished project file and checks its SMP and INV inversion records. It then checks the
 * order and the ending of the results report, and that each result file exists and is not empty.
 * Checks are recorded through gtest; an ASSERT that fails returns from ExpectInversionOutcome
 * early and leaves `inverted` unset.
 */
#include "tests/util/inversion_checks.h"

#include <gtest/gtest.h>

#include <span>

#include "fileio/project_file.h"
#include "tests/util/test_util.h"

namespace zv::test {

double TimeAveragedVs(const LayerProfile& profile, double z) {
  double slowness = 0.0;
  double top = 0.0;
  // Each layer adds its thickness over its velocity until depth z, and the last layer is stretched
  // to z. For example, with 10 m at 200 m/s over 300 m/s and z = 30, the slowness is 0.05 + 20/300
  // ≈ 0.1167, which gives about 257 m/s.
  for (std::size_t i = 0; i < profile.vs.size() && top < z; ++i) {
    const bool last = i + 1 == profile.vs.size();
    const double bottom = last ? z : std::min(z, top + profile.thickness[i]);
    slowness += (bottom - top) / profile.vs[i];
    top = bottom;
  }
  // A z of 0 or less, or an empty profile, leaves the slowness at 0 and gives 0 instead of
  // dividing by zero.
  return slowness > 0.0 ? z / slowness : 0.0;
}

LayerProfile HistoryProfile(const zv::model::InvAnalRecord& record, int row) {
  LayerProfile p;
  for (int i = 0; i < record.nLayers; ++i) {
    p.thickness.push_back(record.rowH[row][i]);
    p.vs.push_back(record.rowVs[row][i]);
  }
  return p;
}

int LastInversionRow(const zv::model::InvAnalRecord& inv) {
  int last = -1;
  // The scan stops at the first row whose RMS is not above 0 (NaN included) and never passes
  // runCount or the record's highest row index.
  for (int k = 0; k <= std::min<long>(inv.runCount, inv.rowRMS.hi()); ++k) {
    if (!(inv.rowRMS[k] > 0.0)) break;
    last = k;
  }
  return last;
}

void ExpectInversionOutcome(const std::filesystem::path& folder, const std::string& project,
                            const std::string& results, const std::string& projectId, int candidates,
                            LayerProfile& inverted) {
  const std::string bytes = ReadFileBytes(folder / project);
  const zv::fileio::ProjectDecode decoded = zv::fileio::DecodeProject(
      std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  ASSERT_EQ(decoded.status, zv::fileio::ReadStatus::Ok) << decoded.message;
  ASSERT_TRUE(decoded.data.model.smp && decoded.data.model.inv) << "the project holds the inversion records";
  const zv::model::InvAnalRecord& smp = *decoded.data.model.smp;
  const zv::model::InvAnalRecord& inv = *decoded.data.model.inv;
  EXPECT_EQ(smp.runCount, candidates);
  ASSERT_GT(smp.nLayers, 0);
  for (int k = 1; k <= candidates; ++k) {
    EXPECT_GT(smp.rowRMS[k], 0.0) << "SMP row " << k;
    EXPECT_GT(smp.rowVs[k][0], 0.0) << "SMP row " << k;
  }
  const int last = LastInversionRow(inv);
  ASSERT_GE(last, 1) << "at least one iteration";
  // The last iteration must end with a smaller RMS error than the starting model in row 0.
  EXPECT_LT(inv.rowRMS[last], inv.rowRMS[0]);
  inverted = HistoryProfile(inv, last);

  const std::string report = ReadFileBytes(folder / results);
  std::size_t at = 0;
  for (const char* section :
       {"Layer No.    Depth", "    Velocity    Upper V.", "vel(obs)", "     Layer   Resolution"}) {
    const std::size_t found = report.find(section, at);
    EXPECT_NE(found, std::string::npos) << section << "\n" << report;
    // Each section is searched for from where the previous one was found, so the sections must
    // appear in this order.
    if (found != std::string::npos) at = found;
  }
  std::size_t ends = 0;
  // Each search resumes past the three line ends it found, so a longer run of blank lines is not
  // counted twice. At least four runs are required, and the report must end with one.
  for (std::size_t p = report.find("\n\n\n"); p != std::string::npos; p = report.find("\n\n\n", p + 3))
    ++ends;
  EXPECT_GE(ends, 4u);
  EXPECT_TRUE(report.ends_with("\n\n\n"));

  for (const char* ext : {"fdp", "fmp", "pfl", "pcm", "fsp"}) {
    const std::filesystem::path file = folder / (projectId + "." + ext);
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    if (std::filesystem::exists(file)) {
      EXPECT_GT(std::filesystem::file_size(file), 0u) << file;
    }
  }
}

}  // namespace zv::test
