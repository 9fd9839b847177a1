#pragma once
// The access a new file gets that the writer puts in place of another (or makes new): the
// permission bits its rule gives, and the access ACL of the file it replaces, where the medium
// keeps ACLs. With an ACL, the group bits of a mode are the ACL's mask.

#include <sys/types.h>

#include <string>

namespace zv::files {

/// Gives the new file open as `fd` the access of the file `like` it takes the place of:
/// - `like` has an ACL with named users or groups: that ACL, its named entries, its owning
///   group's entry and its mask as they are, and the owner's and the others' entries as `mode`
///   gives them (whose group bits, the mask's, are not used);
/// - `like` has none: `mode` and no ACL, whatever the folder's default ACL gives new files;
/// - `like` does not exist and its folder has a default ACL: what that ACL gives a file made
///   there with the mode 0666 (as a shell makes one), whatever the umask and `mode`;
/// - else `mode`.
/// A medium that keeps no ACLs gets `mode`, and one that keeps no permission bits either (FAT,
/// exFAT) gives its own. Returns true; false with errno set when the medium refused (an I/O error).
bool GiveAccess(int fd, const std::string& like, mode_t mode);

}  // namespace zv::files
