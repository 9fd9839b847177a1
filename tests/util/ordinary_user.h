#pragma once
// Checks that need a user whom the system does not let write everywhere. Root may write in any
// folder, so a test that runs as root meets a folder it cannot write only after giving up root's
// rights; it does so in a child process, so that the test itself keeps them.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/util/test_util.h"

namespace zv::test {

/// User and group of the unprivileged child (the system's "nobody").
inline constexpr unsigned kOrdinaryUserId = 65534;

/// What the child left: its exit status (-1 when it did not end normally) and its stderr.
struct ChildOutcome {
  int status = -1;
  std::string errors;
};

/// A user a child process becomes: its user and group, the further groups it is a member of, and
/// the umask it runs with (a negative one keeps the parent's).
struct UserIdentity {
  unsigned user = kOrdinaryUserId;
  unsigned group = kOrdinaryUserId;
  std::vector<unsigned> groups;
  int umask = -1;
};

/// Runs `body` in a forked child whose stderr is captured; when this process runs as root, the
/// child first gives up root's rights for kOrdinaryUserId (status 3 when it cannot). The child
/// ends with the status `body` returns. The folders `body` works in must be reachable by that
/// user (a temporary folder is; a checkout may not be).
ChildOutcome RunAsOrdinaryUser(const std::function<int()>& body);

/// Shell words that run the command after them (a program and its arguments, environment
/// assignments first if any) as the user `user`, whose own group is `user` and who is a member of
/// `groups` besides, with the umask `mask`. For root only.
std::string AsUser(unsigned user, const std::vector<unsigned>& groups, unsigned mask);

/// A copy of a program, and of the tests' fault library, in a folder every user may enter, for
/// runs as another user (the build tree may lie in a folder only its owner may enter).
class ProgramForEveryUser {
 public:
  explicit ProgramForEveryUser(const std::filesystem::path& program);
  const std::filesystem::path& path() const { return program_; }
  /// The fault library's copy, for WithFaults.
  const std::filesystem::path& faultLibrary() const { return library_; }

 private:
  TempDir dir_;
  std::filesystem::path program_;
  std::filesystem::path library_;
};

/// As RunAsOrdinaryUser, as `who` (root only; a child of root that is to stay root keeps its
/// rights and only takes the umask).
ChildOutcome RunAsUser(const UserIdentity& who, const std::function<int()>& body);

}  // namespace zv::test
