// zelvora4p1 started without a window on the simulated acquisition device, and on a library
// that is no acquisition driver: stderr names the library loaded, or the function it lacks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/util/simdaq.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace zv::test {
namespace {

// Runs the program without a window and without arguments, with the driver setting given;
// returns its stderr (and the exit status through status).
std::string RunWithDriver(const std::string& driver, int& status) {
  TempDir temp;
  const ProgramRun run = RunCaptured("cd " + ShellQuoted(temp.path().string()) +
                                         " && ZELVORA_NO_WINDOW=1 ZELVORA_DAQ_DRIVER=" + ShellQuoted(driver) +
                                         " " + ShellQuoted(ZV_PROGRAM_PATH),
                                     temp.path());
  status = run.status;
  return run.errors;
}

TEST(SimulatedDeviceProgram, TheProgramSaysOnceWhichDriverLibraryItLoaded) {
  ScopedEnv noFile(kSimDaqConfigSetting, nullptr);
  int status = -1;
  const std::string errors = RunWithDriver(kSimDaqDriver, status);
  EXPECT_EQ(status, 0) << errors;
  std::string expected = "Acquisition driver: ";
  expected.append(kSimDaqDriver).append("\n");
  EXPECT_EQ(errors, expected);
}

TEST(SimulatedDeviceProgram, ALibraryThatIsNoDriverIsNamedWithWhatItLacksAndTheProgramRunsWithoutDevice) {
  int status = -1;
  // The C library exports none of the driver's functions.
  const std::string errors = RunWithDriver("libc.so.6", status);
  EXPECT_EQ(status, 0) << errors;
  EXPECT_EQ(errors, "libc.so.6: missing DAQmxGetSysDevNames\n");
}

}  // namespace
}  // namespace zv::test
