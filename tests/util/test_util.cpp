/*
 * Implements the shared test helpers: fixture and build paths joined from compile-time folders, a
 * uniquely named temporary folder removed with everything in it, tolerance checks returning gtest
 * assertion results, text and byte file helpers, a one-level folder snapshot for before-and-after
 * comparison, an environment variable restored at scope end, and the process's address space read
 * from /proc.
 */
#include "tests/util/test_util.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <unistd.h>

namespace zv::test {

std::filesystem::path DataPath(const std::string& relative) {
  std::filesystem::path p = std::filesystem::path(ZV_TEST_DATA_DIR) / relative;
  EXPECT_TRUE(std::filesystem::exists(p)) << "missing test fixture " << p;
  return p;
}

std::filesystem::path BinaryDir() {
  return std::filesystem::path(ZV_BINARY_DIR);
}

TempDir::TempDir() {
  // The process id, a counter shared by every TempDir in the process and a random number form the
  // name; create_directory returns false when the name already exists, so the loop tries again
  // until it makes a new folder.
  static std::atomic<int> counter{0};
  std::random_device rd;
  for (;;) {
    std::ostringstream name;
    name << "zv-test-" << ::getpid() << "-" << counter++ << "-" << rd();
    path_ = std::filesystem::temp_directory_path() / name.str();
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

::testing::AssertionResult NearAll(const std::vector<double>& expected, const std::vector<double>& actual,
                                   double relTol, double absTol) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure()
           << "size differs: expected " << expected.size() << ", actual " << actual.size();
  }
  std::ostringstream out;
  int failures = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const double e = expected[i];
    const double a = actual[i];
    // A NaN expected value matches only a NaN actual value; e.g. e = 100, relTol 1e-3, absTol 0
    // accepts |a - 100| <= 0.1.
    const bool ok = std::fabs(a - e) <= absTol + relTol * std::fabs(e) || (std::isnan(e) && std::isnan(a));
    if (!ok) {
      // Only the first ten differing points are printed, but every one is counted.
      if (failures < 10) {
        out.precision(17);
        out << "\n  [" << i << "] expected " << e << ", actual " << a << " (diff " << a - e << ")";
      }
      ++failures;
    }
  }
  if (failures == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << failures << " of " << expected.size() << " points differ (rel "
                                       << relTol << ", abs " << absTol << "):" << out.str();
}

::testing::AssertionResult NearRel(double expected, double actual, double relTol) {
  // A zero expected value turns relTol into an absolute bound: e = 0, relTol 1e-6 accepts |a| <=
  // 1e-6.
  const double scale = expected == 0.0 ? 1.0 : std::fabs(expected);
  if (std::fabs(actual - expected) <= relTol * scale) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out.precision(17);
  out << "expected " << expected << ", actual " << actual << ", relative difference "
      << std::fabs(actual - expected) / scale << " > " << relTol;
  return ::testing::AssertionFailure() << out.str();
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each '\n' but keeps a CR from a CRLF end; a final newline adds no empty line,
  // and empty text gives no lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string WithLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR directly before LF is dropped so a CRLF pair becomes one end, while a lone CR is kept;
    // e.g. "a\r\nb\n" with end "\r\n" gives "a\r\nb\r\n".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\n' ? end : std::string(1, text[i]);
  }
  return out;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // When the file cannot be opened, the stream is failed and the iterator range is empty, so the
  // result is an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// A short file as it is; a longer one by its size and hash, so that a failed comparison prints
// a few words, not megabytes.
std::string Fingerprint(const std::string& bytes) {
  constexpr std::size_t kShown = 256;
  if (bytes.size() <= kShown) return bytes;
  // std::hash is implementation-defined, so this fingerprint only compares within one build.
  return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
}

}  // namespace

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& skipped) {
  std::map<std::string, std::string> contents;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (std::any_of(skipped.begin(), skipped.end(),
                    [&name](const std::string& end) { return name.ends_with(end); }))
      continue;
    if (e.is_symlink())
      contents[name] = "link to " + std::filesystem::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      contents[name] = Fingerprint(ReadFileBytes(e.path()));
    else
      contents[name] = "not a file";
  }
  return contents;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // The value getenv points to is copied into old_ before setenv can change it.
  const char* old = std::getenv(name);
  hadOld_ = old != nullptr;
  if (hadOld_) old_ = old;
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (hadOld_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

long AddressSpaceKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
  return -1;
}

}  // namespace zv::test
