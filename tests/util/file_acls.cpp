/*
 * Wraps the POSIX ACL library. It parses text into an ACL and sets it on a file, reads ACLs back
 * as text with numeric ids, and sets a probe ACL to learn whether a file system keeps ACLs.
 */
#include "tests/util/file_acls.h"

#include <acl/libacl.h>
#include <sys/acl.h>

namespace zv::test {

bool SetAclText(const std::filesystem::path& path, const std::string& text, bool defaultAcl) {
  const acl_t acl = acl_from_text(text.c_str());
  if (acl == nullptr) return false;
  const bool set = acl_set_file(path.c_str(), defaultAcl ? ACL_TYPE_DEFAULT : ACL_TYPE_ACCESS, acl) == 0;
  acl_free(acl);
  return set;
}

std::string AclText(const std::filesystem::path& path) {
  const acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (acl == nullptr) return "(unreadable)";
  // Entries are separated by commas and ids are printed as numbers, so the result compares
  // directly with the text SetAclText takes.
  char* text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
  acl_free(acl);
  if (text == nullptr) return "(unreadable)";
  std::string out = text;
  acl_free(text);
  return out;
}

bool KeepsAcls(const std::filesystem::path& folder) {
  const acl_t before = acl_get_file(folder.c_str(), ACL_TYPE_ACCESS);
  if (before == nullptr) return false;
  const bool kept = SetAclText(folder, "user::rwx,user:65533:r-x,group::r-x,mask::r-x,other::r-x");
  // The original ACL is set back whether or not the probe took, so the folder ends as it began.
  acl_set_file(folder.c_str(), ACL_TYPE_ACCESS, before);
  acl_free(before);
  return kept;
}

}  // namespace zv::test
