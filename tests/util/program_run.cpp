/*
 * Runs shell commands for the tests with their output captured in files, and checks stderr for
 * terminal control bytes. RunCaptured wraps the command in bash -c with every path shell-quoted
 * and runs it through std::system. It then reads both logs back and hands stderr to
 * ExpectNoRawControlBytes, which fails each offending line once. RunDemoInto builds such a command
 * for the demo script. PutFinishedDemo copies a demo's files byte for byte, and OwnNames lists the
 * program's ".zelvora-" files.
 */
#include "tests/util/program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "numerics/outside_input.h"
#include "tests/util/test_util.h"

namespace zv::test {

namespace {

// True for a byte a terminal acts on: a C0 control but the line end, DEL, or a C1 control,
// raw (a byte 0x80 to 0x9F that follows no other byte of a character) or encoded in UTF-8
// (0xC2 before it).
bool IsControlAt(const std::string& text, std::size_t at) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b = byte(at);
  // The newline is the only C0 byte let through; tab and carriage return count as controls.
  if (b < 0x20) return b != '\n';
  if (b == 0x7F) return true;
  if (b < 0x80 || b > 0x9F) return false;
  // A byte 0x80 to 0x9F after another byte of 0x80 or more is a UTF-8 continuation byte. It counts
  // only after 0xC2, where C2 80 to C2 9F encode U+0080 to U+009F.
  return at == 0 || byte(at - 1) < 0x80 || byte(at - 1) == 0xC2;
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Each quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramRun RunCaptured(const std::string& command, const std::filesystem::path& logFolder) {
  const std::filesystem::path out = logFolder / "stdout.log";
  const std::filesystem::path errors = logFolder / "stderr.log";
  const std::string line = "bash -c " + ShellQuoted(command) + " </dev/null >" + ShellQuoted(out.string()) +
                           " 2>" + ShellQuoted(errors.string());
  const int raw = std::system(line.c_str());
  ProgramRun run;
  // std::system returns -1 when it cannot run the shell. A command ended by a signal also yields
  // -1.
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFileBytes(out);
  run.errors = ReadFileBytes(errors);
  // Every captured run is checked here, so callers need no check of their own.
  ExpectNoRawControlBytes(run.errors);
  return run;
}

void ExpectNoRawControlBytes(const std::string& errors) {
  std::size_t lineStart = 0;
  for (std::size_t at = 0; at < errors.size(); ++at) {
    if (errors[at] == '\n') {
      lineStart = at + 1;
    } else if (IsControlAt(errors, at)) {
      const std::size_t lineEnd = errors.find('\n', at);
      ADD_FAILURE() << "a raw control byte 0x" << std::hex
                    << static_cast<int>(static_cast<unsigned char>(errors[at])) << " on stderr, in the line: "
                    << zv::numerics::QuotedInput(
                           std::string_view(errors).substr(lineStart, lineEnd - lineStart));
      if (lineEnd == std::string::npos) return;
      // The scan jumps to the line end, so a line with several control bytes fails only once.
      at = lineEnd;
      lineStart = lineEnd + 1;
    }
  }
}

int RunDemoInto(const std::filesystem::path& program, const std::filesystem::path& folder, int limitSeconds) {
  // The source tree lies two levels above ZV_TEST_DATA_DIR. The logs go into folder's parent,
  // beside the demo folder.
  const std::filesystem::path source = std::filesystem::path(ZV_TEST_DATA_DIR).parent_path().parent_path();
  // A driver path to a nonexistent library runs the demo without a device. timeout ends it at the
  // limit with kTimedOut.
  const std::string command = "ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so timeout " +
                              std::to_string(limitSeconds) + " " +
                              ShellQuoted((source / "examples" / "run-demo").string()) + " " +
                              ShellQuoted(program.string()) + " " + ShellQuoted(folder.string());
  return RunCaptured(command, folder.parent_path()).status;
}

void PutFinishedDemo(const std::filesystem::path& demo, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Emptying the folder first leaves nothing of an earlier copy.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    std::filesystem::remove_all(entry.path());
  for (const auto& entry : std::filesystem::directory_iterator(demo)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("demo.da") || name.starts_with("ProjID.") || name == "demo_f.results")
      WriteFileBytes(folder / name, ReadFileBytes(entry.path()));
  }
}

std::vector<std::string> OwnNames(const std::filesystem::path& folder, bool locks) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // With locks false, names ending ".lock" are left out.
    if (name.starts_with(".zelvora-") && (locks || !name.ends_with(".lock"))) names.push_back(name);
  }
  return names;
}

}  // namespace zv::test
