#pragma once
// Faults injected into runs of the real program: the tests' preloaded library
// (tests/fakes/fault_shim.cpp) makes chosen system calls fail with a given error, stall or kill
// the run, as a medium, a share or a power cut would.

#include <filesystem>
#include <string>

namespace zv::test {

/// Environment assignments to put before a program in a shell command line, so that the run
/// meets the faults `rules` ("call:when:action[:condition]" separated by ';', e.g.
/// "rename:3:EBUSY" or "fchmod:*:EPERM"; see the library for the whole syntax). When `log` is
/// given, every call of the kinds the library knows is appended to it as a line ("rename <from>
/// <to>", ...), so that a test can count the calls a run makes. The sanitizer's check that its
/// runtime is loaded first is turned off for the run, since the library is loaded before it.
/// `library` is a copy of the library to load instead of the build's (ProgramForEveryUser).
std::string WithFaults(const std::string& rules, const std::filesystem::path& log = {},
                       const std::filesystem::path& library = {});

/// The lines of a call log (WithFaults) that start with `call` followed by a blank.
int CountCalls(const std::filesystem::path& log, const std::string& call);

}  // namespace zv::test
