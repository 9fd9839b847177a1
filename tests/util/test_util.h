#pragma once
// Shared test helpers: element-wise comparison of numeric sequences that prints expected and
// actual values, temporary folders removed at scope end, and the paths of committed fixtures.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zv::test {

/// True in the sanitizer trees. A test that repeats one path over many seeded inputs may run a
/// few of them there; the normal build runs them all.
#ifdef ZV_SANITIZER_BUILD
inline constexpr bool kSanitizerBuild = true;
#else
inline constexpr bool kSanitizerBuild = false;
#endif

/// Path of a committed fixture under tests/data; a missing fixture fails the calling test.
std::filesystem::path DataPath(const std::string& relative);

/// Build folder of the current build tree (for artefacts such as screenshots).
std::filesystem::path BinaryDir();

/// A fresh empty folder under the system temp folder, removed with its contents on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// Every |actual[i] - expected[i]| <= absTol + relTol * |expected[i]|; on failure lists the
/// first differing points with both values.
::testing::AssertionResult NearAll(const std::vector<double>& expected, const std::vector<double>& actual,
                                   double relTol, double absTol = 0.0);

/// Relative agreement of two scalars: |a - e| <= relTol * |e| (or <= relTol when e == 0).
::testing::AssertionResult NearRel(double expected, double actual, double relTol);

/// The lines of a text, without their line ends.
std::vector<std::string> TextLines(const std::string& text);

/// The text with every line end (LF, or CRLF) written as `end` ("\r\r\n": a CRLF text passed
/// once more through a text-mode writer).
std::string WithLineEnds(const std::string& text, const std::string& end);

/// Reads a whole file as bytes (empty when it cannot be read).
std::string ReadFileBytes(const std::filesystem::path& path);

/// Writes bytes to a file, creating or truncating it.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

/// Every entry of a folder (not of its subfolders) by name: a file's bytes (beyond 256 bytes its
/// size and hash), "link to <target>" for a symbolic link, "not a file" for any other kind. Names ending in
/// one of `skipped` (a run's logs, say) are left out. Two states compare equal when nothing was written,
/// replaced or left behind.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& skipped = {});

/// Sets (or, for a null value, removes) an environment variable for the scope and restores the
/// old value at its end.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool hadOld_ = false;
};

/// The process's address space in kB (VmSize of /proc/self/status); -1 where it cannot be read.
long AddressSpaceKb();

}  // namespace zv::test
