#pragma once
// Starting an external program with an argument vector (no shell): the program is looked up
// on PATH, inherits the standard streams and the environment, and is waited for.

#include <string>
#include <vector>

namespace zv::plot {

/// Runs argv[0] with the arguments argv[1..] and waits for it. Returns its exit status (0..255),
/// or -1 when it could not be started or did not exit normally (error then says why).
int RunProgram(const std::vector<std::string>& argv, std::string& error);

}  // namespace zv::plot
