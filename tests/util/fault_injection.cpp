/*
 * Builds the shell prefix that preloads the fault library for one command, and counts the lines of
 * the call log that library writes.
 */
#include "tests/util/fault_injection.h"

#include <cstdlib>
#include <fstream>

#include "tests/util/program_run.h"

namespace zv::test {

std::string WithFaults(const std::string& rules, const std::filesystem::path& log,
                       const std::filesystem::path& library) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  // ASAN_OPTIONS that are already set are kept, with the link-order check appended after a colon:
  // "detect_leaks=0" becomes "detect_leaks=0:verify_asan_link_order=0".
  std::string options = asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string();
  options += "verify_asan_link_order=0";
  std::string assignments =
      "LD_PRELOAD=" + ShellQuoted(library.empty() ? std::string(ZV_FAULT_SHIM) : library.string()) +
      " ZV_FAULTS=" + ShellQuoted(rules) + " ASAN_OPTIONS=" + ShellQuoted(options) + " ";
  if (!log.empty()) assignments += "ZV_FAULT_LOG=" + ShellQuoted(log.string()) + " ";
  return assignments;
}

int CountCalls(const std::filesystem::path& log, const std::string& call) {
  std::ifstream in(log);
  int count = 0;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(call + " ")) ++count;
  return count;
}

}  // namespace zv::test
