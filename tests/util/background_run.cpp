/*
 * Forks a child that leads its own process group, restores the default stop signals, points stdin
 * at /dev/null and both output streams at the error file, then execs the program. The parent polls
 * the child without blocking until it exits or the deadline passes, and then kills the whole
 * group.
 */
#include "tests/util/background_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace zv::test {

pid_t StartInBackground(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                        const std::filesystem::path& errors) {
  const pid_t pid = ::fork();
  if (pid != 0) {
    // The parent sets the group as well, so a kill of -pid reaches the child even before the
    // child's own setpgid has run.
    if (pid > 0) ::setpgid(pid, pid);
    return pid;
  }
  ::setpgid(0, 0);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
  const int in = ::open("/dev/null", O_RDONLY);
  const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Exit 120 marks a failed setup and exit 121 a failed exec, kept apart from the program's own
  // codes.
  if (in < 0 || err < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
  ::dup2(in, 0);
  ::dup2(err, 1);
  ::dup2(err, 2);
  ::setenv("ZELVORA_DAQ_DRIVER", "/nonexistent/libnone.so", 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(121);
}

int WaitForBackground(pid_t pid, std::chrono::seconds limit, std::chrono::steady_clock::time_point from) {
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    // Once the deadline passes, the negative PID kills the whole group and waitpid reaps the
    // child; the status returned then shows SIGKILL.
    if (std::chrono::steady_clock::now() > from + limit) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the run did not end within " << limit.count() << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return status;
}

}  // namespace zv::test
