#pragma once
// POSIX ACLs of files and folders for the tests, in the short text form with numeric ids
// ("user::rw-,user:65533:rw-,group::r--,mask::rw-,other::---"), through the system's ACL library.

#include <filesystem>
#include <string>

namespace zv::test {

/// Whether the file system of `folder` keeps ACLs (it takes one with a named entry on `folder`,
/// which is then set back).
bool KeepsAcls(const std::filesystem::path& folder);

/// Sets the access ACL of `path` (or its default ACL, a folder's) from `text`; false when it cannot.
bool SetAclText(const std::filesystem::path& path, const std::string& text, bool defaultAcl = false);

/// The access ACL of `path` as text (a file without one gives the entries of its mode); "(unreadable)"
/// where it cannot be read.
std::string AclText(const std::filesystem::path& path);

}  // namespace zv::test
