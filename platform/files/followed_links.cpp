#include "platform/files/followed_links.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <system_error>

#include "platform/files/file_names.h"
#include "platform/files/replace_file.h"
#include "numerics/outside_input.h"

namespace zv::files {

namespace fs = std::filesystem;

namespace {

// Links followed before the way counts as a loop (the system's own limit), which the system
// then refuses itself.
constexpr int kMaxLinks = 40;

}  // namespace

std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    return zv::numerics::QuotedInput(found->pw_name);
  return "user " + std::to_string(uid);
}

std::string RefusedLink(const std::string& link) {
  struct stat st {};
  if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid == ::geteuid()) return {};
  const fs::path folder = FolderOf(link);
  struct stat shared {};
  if (::stat(folder.c_str(), &shared) != 0) return {};
  if ((shared.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || shared.st_uid == st.st_uid) return {};
  return "the symbolic link " + zv::numerics::QuotedInput(link) + " belongs to another user (" +
         UserName(st.st_uid) + ") in the shared folder " + zv::numerics::QuotedInput(folder.string()) +
         ", and is not followed";
}

std::string RefusedLinkOnTheWay(const std::string& path) {
  fs::path given(path);
  if (given.is_relative()) {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error) return {};
    given = here / given;
  }
  const fs::path way = given.relative_path();
  std::deque<fs::path> steps(way.begin(), way.end());
  fs::path reached = given.root_path();
  for (int links = 0; !steps.empty();) {
    const fs::path step = steps.front();
    steps.pop_front();
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      reached = reached.parent_path();
      continue;
    }
    const fs::path next = reached / step;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0) return {};  // the rest of the way does not exist yet
    if (!S_ISLNK(st.st_mode)) {
      reached = next;
      continue;
    }
    if (std::string refused = RefusedLink(next.string()); !refused.empty()) return refused;
    std::error_code error;
    const fs::path to = fs::read_symlink(next, error);
    if (error || ++links > kMaxLinks) return {};
    if (to.is_absolute()) reached = to.root_path();
    const fs::path rest = to.relative_path();
    steps.insert(steps.begin(), rest.begin(), rest.end());
  }
  return {};
}

std::string KeptByStickyFolder(const std::string& file, const struct stat& st) {
  const uid_t user = ::geteuid();
  // The system lets root's rights (the owner's override) past the folder's rule.
  if (user == 0 || st.st_uid == user) return {};
  const fs::path folder = FolderOf(file);
  struct stat sticky {};
  if (::stat(folder.c_str(), &sticky) != 0 || (sticky.st_mode & S_ISVTX) == 0 || sticky.st_uid == user)
    return {};
  // Only a medium that shows this machine's owners tells whose the file is: on FUSE and network
  // media the owners are the server's, and the server judges the save.
  const int at = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const bool local = at < 0 || OnLocalFileSystem(at);
  if (at >= 0) ::close(at);
  if (!local) return {};
  return "the file belongs to another user (" + UserName(st.st_uid) + ") in the sticky folder " +
         zv::numerics::QuotedInput(folder.string()) +
         ", which lets only the file's owner or the folder's owner replace or remove it";
}

}  // namespace zv::files
