#pragma once
// Processes the tests start and do not wait for at once (to signal them, or to run two at a time):
// started as a shell starts a job in the foreground, waited for with a bound so that a hang fails
// the test instead of holding it up.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace zv::test {

/// Starts `argv` (argv[0] the program, looked up in PATH) in `folder` as the leader of a process
/// group of its own, with the stop signals at their defaults, stdin closed, stdout and stderr into
/// `errors` and no acquisition driver. Returns its process ID.
pid_t StartInBackground(const std::filesystem::path& folder, const std::vector<std::string>& argv,
                        const std::filesystem::path& errors);

/// Waits for a process StartInBackground started, at most `limit` after `from` (then kills its
/// group and adds a test failure): its wait status.
int WaitForBackground(pid_t pid, std::chrono::seconds limit,
                      std::chrono::steady_clock::time_point from = std::chrono::steady_clock::now());

}  // namespace zv::test
