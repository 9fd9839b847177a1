#pragma once
// Small helpers of the file layer's messages and names: the folder a file lies in and the kind of
// a name that is no regular file.

#include <sys/stat.h>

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

}  // namespace zv::files
