#pragma once
// Checks that need a user whom the system does not let write everywhere. Root may write in any
// folder, so a test that runs as root meets a folder it cannot write only after giving up root's
// rights; it does so in a child process, so that the test itself keeps them.

#include <functional>
#include <string>
#include <vector>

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

/// As RunAsOrdinaryUser, as `who` (root only; a child of root that is to stay root keeps its
/// rights and only takes the umask).
ChildOutcome RunAsUser(const UserIdentity& who, const std::function<int()>& body);

}  // namespace zv::test
