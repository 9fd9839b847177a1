// The demo as the README's run command shows it: examples/run-demo with the built program, in a
// fresh folder, stdin closed and a time limit. Each command of the demo's command file writes
// one line to stderr, every pair is imported and gets its dispersion points, and the run ends
// with status 0.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimeLimitSeconds = 120;
constexpr int kTimedOut = 124;  // exit status of timeout(1) when the limit was reached

fs::path SourceFolder() {
  return fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path();
}

// The command lines of the demo's command file (neither comments nor blank), up to a blank line.
std::vector<std::string> CommandLines() {
  std::vector<std::string> commands;
  std::istringstream in(zv::test::ReadFileBytes(SourceFolder() / "examples" / "demo.cmd"));
  for (std::string line; std::getline(in, line);) {
    const std::size_t start = line.find_first_not_of(" ,\t\r");
    if (start == std::string::npos) break;
    if (line[start] != '*') commands.push_back(line.substr(start));
  }
  return commands;
}

TEST(Demo, RunDemoImportsAndMasksEveryPairWithOneStderrLinePerCommandAndEndsWithStatusZero) {
  zv::test::TempDir temp;
  const fs::path folder = temp / "demo";
  const std::string command = "ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so timeout " +
                              std::to_string(kTimeLimitSeconds) + " '" +
                              (SourceFolder() / "examples" / "run-demo").string() + "' '" + ZV_PROGRAM_PATH +
                              "' '" + folder.string() + "' </dev/null >'" + (temp / "out.log").string() +
                              "' 2>'" + (temp / "err.log").string() + "'";
  const int raw = std::system(command.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const std::string out = zv::test::ReadFileBytes(temp / "out.log");
  const std::string errors = zv::test::ReadFileBytes(temp / "err.log");
  ASSERT_NE(status, kTimedOut) << "the demo did not end";
  EXPECT_EQ(status, 0) << out << errors;

  const std::vector<std::string> commands = CommandLines();
  ASSERT_FALSE(commands.empty());
  const std::regex commandLine("^line [0-9]+: .*$", std::regex::multiline);
  const auto lines =
      std::distance(std::sregex_iterator(errors.begin(), errors.end(), commandLine), std::sregex_iterator());
  EXPECT_EQ(lines, static_cast<long>(commands.size())) << errors;
  EXPECT_NE(errors.find("zelvora4p1: " + std::to_string(commands.size()) + " commands run, 0 failed"),
            std::string::npos)
      << errors;
  // Every pair is imported: 401 lines from 0 to 200 Hz.
  for (const char* pair : {"import pair1 2-4m: 512 lines, 401 rows with data\n",
                           "import pair2 4-8m: 512 lines, 401 rows with data\n",
                           "import pair3 8-16m: 512 lines, 401 rows with data\n",
                           "import pair4 16-32m: 512 lines, 401 rows with data\n"})
    EXPECT_NE(errors.find(pair), std::string::npos) << pair << "\n" << errors;
  // Every pair gets dispersion points.
  for (const char* id : {"2-4m", "4-8m", "8-16m", "16-32m"}) {
    const std::regex points(std::string("masking ") + id + ": ([0-9]+) dispersion points\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(errors, m, points)) << id << "\n" << errors;
    EXPECT_GT(std::stoi(m[1]), 100) << id;
  }
  EXPECT_NE(out.find((folder / "demo.da").string()), std::string::npos) << "the files written are listed\n"
                                                                        << out;
  EXPECT_TRUE(fs::exists(folder / "demo.da"));
}

}  // namespace
