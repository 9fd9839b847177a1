// The dispersion points of an unattended "masking" run, made again in the window from the saved
// project: the project keeps every setting the points depend on (impulse-response windows, phase
// option, band and wavelength filter), so "Calc. Disp." on the reopened project gives the same
// points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/panels/pair_analysis.h"
#include "project/database.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "fileio/project_commands.h"
#include "platform/ui/events.h"
#include "platform/ui/runtime.h"
#include "tests/util/started_program.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

struct Points {
  std::vector<double> frequency, velocity, wavelength;
};

Points PointsOf(const zv::project::PMeasInfo& r) {
  const auto n = static_cast<std::ptrdiff_t>(r.NumDispPoints);
  return {{r.DispFreq.begin(), r.DispFreq.begin() + n},
          {r.DispVel.begin(), r.DispVel.begin() + n},
          {r.DispWavelength.begin(), r.DispWavelength.begin() + n}};
}

class ReopenedProject : public zv::test::StartedProgram {};

TEST_F(ReopenedProject, CalcDispGivesThePointsOfTheBatchMaskingThatSavedIt) {
  const fs::path examples = fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
  zv::test::TempDir temp;
  fs::copy_file(examples / "demo_start.da", temp / "site.da");
  fs::copy_file(examples / "pair1.hyx", temp / "pair1.hyx");
  // The import takes the text-import dialog's wavelength filter (0.25), which the program's
  // start-up value (0) differs from.
  zv::test::WriteFileBytes(temp / "cmd.txt", "import pair1 2-4m 2 4\nmasking 2-4m 0 2500 2400 35 30\n");
  const zv::test::ProgramRun run = zv::test::RunCaptured(
      "cd " + zv::test::ShellQuoted(temp.path().string()) + " && ZELVORA_NO_WINDOW=1 timeout 60 " +
          zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old site.da cmd.txt",
      temp.path());
  ASSERT_EQ(run.status, 0) << run.errors;

  ASSERT_EQ(zv::fileio::OpenFileProc((temp / "site.da").string()), 0);
  const int key = zv::project::GetKeyFromID("ProjID", "2-4m");
  zv::project::PMeasInfo* record = zv::analysis::FindPairRecord(key, 0, 1);
  ASSERT_NE(record, nullptr);
  const Points saved = PointsOf(*record);
  ASSERT_GT(saved.frequency.size(), 100u);

  // The user shows the pair in window A and presses "Calc. Disp.".
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  int count = 0;
  zv::ui::GetNumListItems(sasw, zv::res::SASW_DISPAID, count);
  int item = -1;
  for (int i = 0; i < count; ++i) {
    std::string label;
    zv::ui::GetLabelFromIndex(sasw, zv::res::SASW_DISPAID, i, label);
    if (label == "2-4m") item = i;
  }
  ASSERT_GE(item, 0);
  ASSERT_EQ(zv::ui::PostUserIndex(sasw, zv::res::SASW_DISPAID, item), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();
  ASSERT_EQ(zv::ui::PostUserClick(sasw, zv::res::SASW_MASKINGCALCDISP), zv::ui::kOk);
  zv::ui::ProcessSystemEvents();

  record = zv::analysis::FindPairRecord(key, 0, 1);
  ASSERT_NE(record, nullptr);
  const Points again = PointsOf(*record);
  EXPECT_EQ(again.frequency, saved.frequency);
  EXPECT_EQ(again.velocity, saved.velocity);
  EXPECT_EQ(again.wavelength, saved.wavelength);
}

}  // namespace
