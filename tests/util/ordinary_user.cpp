/*
 * Runs test code in a forked child under another identity and captures its stderr through a pipe.
 * RunAsUser forks. The child points stderr at the pipe, gives up root for the given groups, group
 * and user in that order, applies the umask and exits with the body's status. The parent meanwhile
 * reads the pipe to its end and then waits for the child. AsUser builds the same change as a
 * setpriv shell prefix. ProgramForEveryUser copies a program and the fault library into a
 * temporary folder every user may enter.
 */
#include "tests/util/ordinary_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace zv::test {

ChildOutcome RunAsOrdinaryUser(const std::function<int()>& body) {
  return RunAsUser(UserIdentity{}, body);
}

ChildOutcome RunAsUser(const UserIdentity& who, const std::function<int()>& body) {
  ChildOutcome outcome;
  int fds[2];
  if (::pipe(fds) != 0) return outcome;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return outcome;
  }
  if (child == 0) {
    ::close(fds[0]);
    ::dup2(fds[1], STDERR_FILENO);
    // A child that does not run as root, or is asked to stay root, skips this. Groups and group
    // are set before setuid, since a process no longer root cannot change them.
    if (::geteuid() == 0 && who.user != 0) {
      const std::vector<gid_t> groups(who.groups.begin(), who.groups.end());
      if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(who.group) != 0 ||
          ::setuid(who.user) != 0)
        ::_exit(3);
    }
    if (who.umask >= 0) ::umask(static_cast<mode_t>(who.umask));
    ::_exit(body());
  }
  ::close(fds[1]);
  char buffer[512];
  // Reading to end-of-file before waitpid keeps a child that writes more than the pipe holds from
  // blocking. The end comes when the child's write end closes at exit.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    outcome.errors.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  // A child ended by a signal leaves status at -1.
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

std::string AsUser(unsigned user, const std::vector<unsigned>& groups, unsigned mask) {
  std::string list;
  for (const unsigned group : groups) list += (list.empty() ? "" : ",") + std::to_string(group);
  char umask[8];
  // The umask is written in octal, e.g. mask 18 gives "022".
  std::snprintf(umask, sizeof umask, "%03o", mask);
  // The real group is given the same number as the user.
  return std::string("umask ") + umask + " && setpriv --reuid=" + std::to_string(user) +
         " --regid=" + std::to_string(user) + (list.empty() ? " --clear-groups" : " --groups=" + list) +
         " env";
}

ProgramForEveryUser::ProgramForEveryUser(const std::filesystem::path& program) {
  namespace fs = std::filesystem;
  program_ = dir_ / program.filename().string();
  library_ = dir_ / fs::path(ZV_FAULT_SHIM).filename();
  fs::copy_file(program, program_);
  fs::copy_file(ZV_FAULT_SHIM, library_);
  // 0755 lets every user enter the folder and run both copies.
  fs::permissions(dir_.path(), fs::perms(0755));
  fs::permissions(program_, fs::perms(0755));
  fs::permissions(library_, fs::perms(0755));
}

}  // namespace zv::test
