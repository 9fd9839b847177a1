#pragma once
// Small helpers of the file layer's messages and names: the folder a file lies in, the kind of
// a name that is no regular file, names spelled alike, and the digest of a name or of bytes.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zv::files {

/// The folder of `path` ("." for a bare name).
inline std::filesystem::path FolderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
}

/// What a name of the kind `mode` is, for a message ("a folder", "a pipe", ...).
inline const char* KindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something other than a file";
}

/// Whether `a` and `b` are spelled alike but for the case of ASCII letters.
inline bool SameAsciiLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

/// The FNV-1a digest of `size` bytes added to `hash` (kDigestStart for the first bytes).
inline constexpr std::uint64_t kDigestStart = 14695981039346656037ull;
inline std::uint64_t DigestAdd(std::uint64_t hash, const unsigned char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace zv::files
