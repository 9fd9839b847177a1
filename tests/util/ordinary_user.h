#pragma once
// Checks that need a user whom the system does not let write everywhere. Root may write in any
// folder, so a test that runs as root meets a folder it cannot write only after giving up root's
// rights; it does so in a child process, so that the test itself keeps them.

#include <functional>
#include <string>

namespace zv::test {

/// User and group of the unprivileged child (the system's "nobody").
inline constexpr unsigned kOrdinaryUserId = 65534;

/// What the child left: its exit status (-1 when it did not end normally) and its stderr.
struct ChildOutcome {
  int status = -1;
  std::string errors;
};

/// Runs `body` in a forked child whose stderr is captured; when this process runs as root, the
/// child first gives up root's rights for kOrdinaryUserId (status 3 when it cannot). The child
/// ends with the status `body` returns. The folders `body` works in must be reachable by that
/// user (a temporary folder is; a checkout may not be).
ChildOutcome RunAsOrdinaryUser(const std::function<int()>& body);

}  // namespace zv::test
