// The source check that keeps every file write of the product in the one safe writer
// (scripts/file-writes.awk, run by scripts/check-sources): on lines of every kind it knows, it
// reports each call that opens or creates a file for writing and none that only reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace zv::files {
namespace {

namespace fs = std::filesystem;

// Numbers of the lines of `text` that hold `mark`.
std::set<int> MarkedLines(const std::string& text, const std::string& mark) {
  std::set<int> lines;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.find(mark) != std::string::npos) lines.insert(number);
  }
  return lines;
}

// Line numbers of the check's reports "file:line: what: text".
std::set<int> ReportedLines(const std::string& reports) {
  std::set<int> lines;
  std::istringstream in(reports);
  for (std::string report; std::getline(in, report);) {
    const std::size_t first = report.find(':');
    lines.insert(std::stoi(report.substr(first + 1)));
  }
  return lines;
}

TEST(FileWritesCheck, EveryPlainOpenForWritingIsReportedAndNoRead) {
  const fs::path fixture = zv::test::DataPath("files/file_writes.txt");
  const fs::path script =
      fixture.parent_path().parent_path().parent_path().parent_path() / "scripts" / "file-writes.awk";
  zv::test::TempDir logs;
  const zv::test::ProgramRun run = zv::test::RunCaptured(
      "awk -f " + zv::test::ShellQuoted(script.string()) + " " + zv::test::ShellQuoted(fixture.string()),
      logs.path());
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string text = zv::test::ReadFileBytes(fixture);
  const std::set<int> writes = MarkedLines(text, "/* write */");
  ASSERT_GT(writes.size(), 25u);
  EXPECT_EQ(ReportedLines(run.out), writes) << run.out;
}

}  // namespace
}  // namespace zv::files
