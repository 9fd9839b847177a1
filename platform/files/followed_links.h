#pragma once
// The symbolic links the program follows itself, on the way to a file it writes. Where the
// system follows a link, it may refuse one that another user put in a shared folder; a link the
// program reads and follows on its own is judged by the same rule here. And the files of a sticky
// folder that only their owners may replace.

#include <sys/stat.h>

#include <string>

namespace zv::files {

/// Why this run does not follow the symbolic link `link`: it lies in a sticky folder that every
/// user may write and belongs to neither this run's user nor that folder's owner. Empty when it
/// may be followed, or is no link.
std::string RefusedLink(const std::string& link);

/// The reason (RefusedLink) of the first link on the way to `path`, at any of its steps (its
/// folders and its last name, and the links those lead to), that this run does not follow;
/// empty when the way holds none.
std::string RefusedLinkOnTheWay(const std::string& path);

/// The name of the user `uid` for a message (quoted), or "user <uid>" where the system has none.
std::string UserName(uid_t uid);

/// Why this run cannot replace or remove the file `file` (of the kind `st`, never followed through
/// a link): its folder is sticky, which lets only the file's owner and the folder's owner rename
/// or remove it, and it belongs to neither this run's user nor that folder's owner. Empty where
/// the run may, and on FUSE and network media, whose owners may be another machine's numbers (a
/// server's account of the user) and whose server judges the change itself.
std::string KeptByStickyFolder(const std::string& file, const struct stat& st);

}  // namespace zv::files
