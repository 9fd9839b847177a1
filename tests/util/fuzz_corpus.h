#pragma once
// The committed inputs of a fuzz target (tests/data/fuzz/<name>: its minimised seed corpus and
// the inputs that once crashed it), for the tests that run them through the target's fuzz body.

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/util/test_util.h"

namespace zv::test {

/// Runs `body` over every file of tests/data/fuzz/<name>, each under a trace of its path; a
/// missing or empty folder fails the calling test. A body that finds a broken invariant traps.
template <class Body>
void RunFuzzCorpus(const std::string& name, Body&& body) {
  const std::filesystem::path folder = DataPath("fuzz/" + name);
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  ASSERT_FALSE(files.empty()) << "no committed inputs in " << folder;
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::string bytes = ReadFileBytes(file);
    body(std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  }
}

}  // namespace zv::test
