/*
 * Spawns gs with an argument vector and captures its standard output and error in one pipe, then
 * ScanGhostscriptOutput sets the error and font flags from that text. Each Render function passes
 * a different device and options to the same capture. RenderCountingPages also counts bounding-box
 * lines, and RenderPostScriptText first writes its text to a temporary file. RendersCleanly turns
 * a result into a gtest assertion that carries the whole output.
 */
#include "tests/util/ghostscript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/util/test_util.h"

extern char** environ;

namespace zv::test {

namespace {

bool ContainsNoCase(const std::string& text, const std::string& what) {
  // The bytes are compared through unsigned char because tolower on a negative char is undefined.
  const auto it = std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

// Runs argv with standard output and error into one pipe; returns the exit status or -1.
int RunCaptured(const std::vector<std::string>& argv, std::string& output) {
  int fds[2];
  // O_CLOEXEC keeps the pipe ends out of the child after exec; the dup2 actions still give the
  // child copies as descriptors 1 and 2.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    output = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    output = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A gs ended by a signal gives -1, the same value as one that could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void ScanGhostscriptOutput(GhostscriptResult& result) {
  // Any case of "error" anywhere sets the flag, so words such as "errors" in the messages count
  // too.
  result.errorReported = ContainsNoCase(result.output, "error");
  result.fontSubstituted = ContainsNoCase(result.output, "Substituting font") ||
                           ContainsNoCase(result.output, "Didn't find this font") ||
                           ContainsNoCase(result.output, "Can't find (or can't open) font");
}

GhostscriptResult RenderPostScriptFile(const std::filesystem::path& file) {
  GhostscriptResult result;
  std::string name = file.string();
  // gs would take a name starting with '-' as an option, so it becomes a relative path: "-a.ps"
  // becomes "./-a.ps".
  if (!name.empty() && name[0] == '-') name = "./" + name;
  result.exitStatus =
      RunCaptured({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", name}, result.output);
  ScanGhostscriptOutput(result);
  return result;
}

GhostscriptResult RenderCountingPages(const std::filesystem::path& file) {
  GhostscriptResult result;
  std::string name = file.string();
  if (!name.empty() && name[0] == '-') name = "./" + name;
  result.exitStatus =
      RunCaptured({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", name}, result.output);
  ScanGhostscriptOutput(result);
  result.pages = 0;
  // Each search starts one past the previous match, so every %%BoundingBox line counts once: a
  // three-page file gives 3.
  for (std::size_t at = result.output.find("%%BoundingBox:"); at != std::string::npos;
       at = result.output.find("%%BoundingBox:", at + 1))
    ++result.pages;
  return result;
}

GhostscriptResult RenderFirstPageToPng(const std::filesystem::path& file, const std::filesystem::path& png,
                                       int dpi) {
  GhostscriptResult result;
  std::string name = file.string();
  if (!name.empty() && name[0] == '-') name = "./" + name;
  result.exitStatus =
      RunCaptured({"gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dFirstPage=1", "-dLastPage=1",
                   "-sDEVICE=png16m", "-r" + std::to_string(dpi), "-sOutputFile=" + png.string(), name},
                  result.output);
  ScanGhostscriptOutput(result);
  return result;
}

GhostscriptResult RenderPostScriptText(const std::string& text) {
  TempDir dir;
  const std::filesystem::path file = dir / "document.ps";
  WriteFileBytes(file, text);
  return RenderPostScriptFile(file);
}

::testing::AssertionResult RendersCleanly(const GhostscriptResult& result) {
  if (result.Clean()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "Ghostscript exit status " << result.exitStatus
         << (result.errorReported ? ", error reported" : "")
         << (result.fontSubstituted ? ", font substituted" : "") << "; output:\n"
         << result.output;
}

}  // namespace zv::test
