// zelvora4p1 run unattended on a project of a pure delay with one "masking" command: the run
// ends with status 0 and the saved project holds the dispersion points the delay gives.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/panels/pair_analysis.h"
#include "project/database.h"
#include "project/shell_globals.h"
#include "app/startup.h"
#include "fileio/project_commands.h"
#include "platform/daq/driver.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/util/pair_models.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

// Starts the program's state headless, runs `work`, releases everything.
template <class Work>
void InProgram(Work&& work) {
  // Resetting the interface and unloading any driver first lets StartUp begin from the same state
  // on each call, since this test calls InProgram twice in one process.
  zv::ui::ResetUserInterface();
  zv::daq::UnloadDriver();
  ASSERT_EQ(zv::app::StartUp(), 0);
  work();
  // Clearing memory afterwards means the second call sees only what the saved file holds.
  zv::app::ClearAllMemories();
  zv::ui::ResetUserInterface();
}

TEST(MaskingEndToEnd, AnUnattendedRunSavesThePointsOfAPureDelay) {
  zv::test::TempDir temp;
  const fs::path project = temp / "pure.da";
  InProgram([&] {
    const int key = zv::test::AddPairMeasurement({"pure", 2, 256, 1.0 / 1024.0, {8.0, 13.0}, 0.0});
    zv::test::SetPureDelay(key, 0, 1, 20);
    // SaveRawData writes to this path, the pure.da that the unattended run is then given.
    zv::project::CurrentProjectPath = project.string();
    ASSERT_EQ(zv::fileio::SaveRawData(), 0);
  });
  zv::test::WriteFileBytes(temp / "cmd.txt", "masking pure 0 1000 950 110 100\n");
  const zv::test::ProgramRun run =
      zv::test::RunCaptured("cd " + zv::test::ShellQuoted(temp.path().string()) +
                                " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so timeout 60 " +
                                zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old pure.da cmd.txt",
                            temp.path());
  const std::string& errors = run.errors;
  EXPECT_EQ(run.status, 0) << errors;
  // The run's stderr reports each command line by number; the 255 points span 2 to 510 Hz in 2 Hz
  // steps, as the loop below checks.
  EXPECT_NE(errors.find("line 1: masking pure: 255 dispersion points"), std::string::npos) << errors;

  InProgram([&] {
    ASSERT_EQ(zv::fileio::OpenFileProc(project.string()), 0);
    // The key is looked up again by ID rather than reusing the one from the first call.
    const int key = zv::project::GetKeyFromID("ProjID", "pure");
    const zv::project::PMeasInfo* record = zv::analysis::FindPairRecord(key, 0, 1);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->NumDispPoints, 255);
    const double tau = 20.0 / 1024.0;
    for (int p = 0; p < 255; ++p) {
      const double f = (p + 1) * 2.0;
      ASSERT_DOUBLE_EQ(record->DispFreq[static_cast<std::size_t>(p)], f);
      // A pure delay gives a flat velocity: tau = 20/1024 ≈ 0.01953 s, so 5/tau = 256 at every
      // frequency, and the wavelength at 2 Hz is 256/2 = 128.
      ASSERT_NEAR(record->DispVel[static_cast<std::size_t>(p)], 5.0 / tau, 1e-12 * 5.0 / tau) << f;
      ASSERT_NEAR(record->DispWavelength[static_cast<std::size_t>(p)], 5.0 / (f * tau),
                  1e-12 * 5.0 / (f * tau))
          << f;
    }
  });
}

}  // namespace
