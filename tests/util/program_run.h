#pragma once
// Runs of the real program (and of the scripts that run it) from the tests: a shell command line
// with stdin closed and its stdout and stderr captured. Every run checks what the program wrote
// to stderr: a raw control byte there (any but the line end) fails the test, since a terminal
// would act on it.

#include <filesystem>
#include <string>
#include <vector>

namespace zv::test {

/// What a run left: its exit status (-1 when it did not end normally), stdout and stderr.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string errors;
};

/// Exit status of timeout(1) when its limit was reached.
inline constexpr int kTimedOut = 124;

/// `text` in single quotes for the shell; a single quote inside becomes '\''.
std::string ShellQuoted(const std::string& text);

/// Runs `command` (a bash command line) with stdin closed, its stdout and stderr written to
/// stdout.log and stderr.log in `logFolder` and read back. Adds a test failure when stderr holds
/// a raw control byte.
ProgramRun RunCaptured(const std::string& command, const std::filesystem::path& logFolder);

/// Runs the demo (examples/run-demo) with `program` into `folder`, without a driver, for at most
/// `limitSeconds`; its exit status.
int RunDemoInto(const std::filesystem::path& program, const std::filesystem::path& folder, int limitSeconds);

/// Puts the project of the finished demo in `demo` (RunDemoInto), its backup, the result files of
/// its inversion and its report, fresh into `folder` (made when missing; what it held removed
/// first), written plainly (a FUSE driver may not take a copy's system calls).
void PutFinishedDemo(const std::filesystem::path& demo, const std::filesystem::path& folder);

/// The names of the program's own making in `folder` (temporaries, kept names, records; lock names
/// too unless `locks` is false).
std::vector<std::string> OwnNames(const std::filesystem::path& folder, bool locks = true);

/// Adds a test failure for every line of `errors` that holds a control byte other than the line
/// end (C0 controls, DEL, and C1 controls, raw or encoded in UTF-8).
void ExpectNoRawControlBytes(const std::string& errors);

}  // namespace zv::test
