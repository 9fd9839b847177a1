#include "platform/files/file_access.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/file_names.h"

namespace zv::files {

namespace {

// An ACL, freed with it.
class Acl {
 public:
  explicit Acl(acl_t acl) : acl_(acl) {}
  ~Acl() {
    if (acl_ != nullptr) acl_free(acl_);
  }
  Acl(const Acl&) = delete;
  Acl& operator=(const Acl&) = delete;
  acl_t get() const { return acl_; }

 private:
  acl_t acl_;
};

// Whether `error` from an ACL call says that the medium keeps no ACLs.
bool NoAcls(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Sets the permission bits; a medium that cannot store them (FAT and exFAT refuse with EPERM, some
// of their FUSE drivers with ENOSYS) leaves the file with the mode it gives.
bool SetMode(int fd, mode_t mode) {
  return ::fchmod(fd, mode) == 0 || errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP;
}

// The read, write and execute bits (4, 2, 1) of `entry`.
unsigned PermsOf(acl_entry_t entry) {
  acl_permset_t set = nullptr;
  if (acl_get_permset(entry, &set) != 0) return 0;
  return (acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) | (acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
         (acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
}

void SetPerms(acl_entry_t entry, unsigned perms) {
  acl_permset_t set = nullptr;
  if (acl_get_permset(entry, &set) != 0) return;
  acl_clear_perms(set);
  if ((perms & 4u) != 0) acl_add_perm(set, ACL_READ);
  if ((perms & 2u) != 0) acl_add_perm(set, ACL_WRITE);
  if ((perms & 1u) != 0) acl_add_perm(set, ACL_EXECUTE);
  acl_set_permset(entry, set);
}

// Calls `change(tag, perms)` for each entry of `acl` and gives the entry the bits it returns.
template <class Change>
void ChangeEntries(acl_t acl, Change change) {
  acl_entry_t entry = nullptr;
  for (int at = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); at == 1;
       at = acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
    acl_tag_t tag = ACL_UNDEFINED_TAG;
    if (acl_get_tag_type(entry, &tag) == 0) SetPerms(entry, change(tag, PermsOf(entry)));
  }
}

bool HasMask(acl_t acl) {
  bool mask = false;
  ChangeEntries(acl, [&mask](acl_tag_t tag, unsigned perms) {
    mask = mask || tag == ACL_MASK;
    return perms;
  });
  return mask;
}

// Sets `acl` on `fd`; `mode` instead where the medium keeps no ACLs.
bool SetAcl(int fd, acl_t acl, mode_t mode) {
  if (acl_set_fd(fd, acl) == 0) return true;
  return NoAcls(errno) && SetMode(fd, mode);
}

}  // namespace

bool GiveAccess(int fd, const std::string& like, mode_t mode) {
  struct stat existing {};
  if (::stat(like.c_str(), &existing) != 0) {
    // A new file: what the folder's default ACL gives one made with 0666, as the system gives it.
    const Acl inherited(acl_get_file(FolderOf(like).c_str(), ACL_TYPE_DEFAULT));
    if (inherited.get() == nullptr || acl_entries(inherited.get()) <= 0) return SetMode(fd, mode);
    const bool masked = HasMask(inherited.get());
    ChangeEntries(inherited.get(), [masked](acl_tag_t tag, unsigned perms) {
      const bool limited =
          tag == ACL_USER_OBJ || tag == ACL_OTHER || tag == ACL_MASK || (tag == ACL_GROUP_OBJ && !masked);
      return limited ? perms & 6u : perms;
    });
    return SetAcl(fd, inherited.get(), mode);
  }
  const Acl replaced(acl_get_file(like.c_str(), ACL_TYPE_ACCESS));
  if (replaced.get() != nullptr && acl_equiv_mode(replaced.get(), nullptr) == 1) {
    // The group bits of a mode are the mask here, which stays as it is with every other entry.
    ChangeEntries(replaced.get(), [mode](acl_tag_t tag, unsigned perms) {
      if (tag == ACL_USER_OBJ) return (static_cast<unsigned>(mode) >> 6) & 7u;
      if (tag == ACL_OTHER) return static_cast<unsigned>(mode) & 7u;
      return perms;
    });
    return SetAcl(fd, replaced.get(), mode);
  }
  if (!SetMode(fd, mode)) return false;
  // A file made in a folder with a default ACL has that ACL's entries: they go.
  const Acl made(acl_get_fd(fd));
  if (made.get() == nullptr || acl_equiv_mode(made.get(), nullptr) != 1) return true;
  const Acl plain(acl_from_mode(mode));
  return plain.get() == nullptr || SetAcl(fd, plain.get(), mode);
}

}  // namespace zv::files
