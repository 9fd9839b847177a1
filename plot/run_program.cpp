/*
 * Starts an external program with posix_spawnp, which searches PATH, passing on the current
 * environment, then blocks until it ends and turns the outcome into its exit status or -1 with a
 * message.
 */
#include "plot/run_program.h"

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zv::plot {

int RunProgram(const std::vector<std::string>& argv, std::string& error) {
  error.clear();
  if (argv.empty() || argv[0].empty()) {
    error = "no program given";
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The c_str pointers stay valid while argv lives; the cast is there only because posix_spawnp
  // takes non-const strings.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  int status = 0;
  // A wait interrupted by a signal is simply retried.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string("cannot wait for ") + argv[0] + ": " + std::strerror(errno);
      return -1;
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  error = argv[0] + " did not exit normally";
  return -1;
}

}  // namespace zv::plot
