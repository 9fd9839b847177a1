#include "platform/files/commit_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "numerics/outside_input.h"
#include "platform/files/descriptor_io.h"
#include "platform/files/file_hold.h"
#include "platform/files/file_names.h"
#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"

namespace zv::files {

namespace fs = std::filesystem;

namespace {

constexpr char kRecordPrefix[] = ".zelvora-";
constexpr char kRecordSuffix[] = ".journal";
// A record being written, before it is given its name; also the name of a probe of the owner the
// medium gives to new files.
constexpr char kUnfinishedSuffix[] = ".journal-new";
constexpr char kKeptSuffix[] = ".kept";
constexpr char kRecordHead[] = "zelvora commit record 2";
// The longest name a folder takes, and path the system takes.
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kLongestPath = 4096;

void NoticeToStderr(const std::string& text) {
  std::cerr << "zelvora4p1: " << text << "\n";
}

void (*repairNotice)(const std::string&) = NoticeToStderr;

std::string ErrnoText(int error) {
  return std::strerror(error);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == '\\' || byte == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out.empty() ? std::string("\\-") : out;
}

bool Unescaped(std::string_view text, std::string& out) {
  out.clear();
  if (text == "\\-") return true;
  if (text.empty()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 3 >= text.size() || text[i + 1] != 'x') return false;
    unsigned value = 0;
    for (std::size_t k = i + 2; k < i + 4; ++k) {
      const char h = text[k];
      if (!std::isxdigit(static_cast<unsigned char>(h)) || std::isupper(static_cast<unsigned char>(h)))
        return false;
      value = value * 16 + static_cast<unsigned>(h >= 'a' ? h - 'a' + 10 : h - '0');
    }
    out += static_cast<char>(value);
    i += 3;
  }
  return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t blank = line.find(' ');
    fields.push_back(line.substr(0, blank));
    if (blank == std::string_view::npos) return fields;
    line.remove_prefix(blank + 1);
  }
}

// `text` whole as a decimal number.
template <typename Integer>
bool Number(std::string_view text, Integer& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && at == end;
}

std::string IdentityText(const FileIdentity& id) {
  if (!id.known) return "-";
  std::string text = std::to_string(id.inode) + ":" + std::to_string(id.owner) + ":" +
                     std::to_string(id.size) + ":" + std::to_string(id.seconds) + ":" +
                     std::to_string(id.nanoseconds);
  if (id.digested) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(id.digest));
    text += std::string(":") + hex;
  }
  return text;
}

bool ParseIdentity(std::string_view text, FileIdentity& id) {
  id = FileIdentity{};
  if (text == "-") return true;
  std::string_view part[6];
  int parts = 0;
  while (parts < 6) {
    const std::size_t colon = text.find(':');
    part[parts++] = text.substr(0, colon);
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  if (parts < 5 || (parts == 6 && text.size() != part[5].size())) return false;
  if (parts == 6) {
    const char* end = part[5].data() + part[5].size();
    unsigned long long digest = 0;
    const auto [at, error] = std::from_chars(part[5].data(), end, digest, 16);
    if (part[5].size() != 16 || error != std::errc() || at != end) return false;
    id.digest = digest;
    id.digested = true;
  }
  unsigned long long nanoseconds = 0;
  id.known = Number(part[0], id.inode) && Number(part[1], id.owner) && Number(part[2], id.size) &&
             Number(part[3], id.seconds) && Number(part[4], nanoseconds) && id.size >= 0 &&
             nanoseconds < 1000000000ull;
  id.nanoseconds = static_cast<long long>(nanoseconds);
  return id.known;
}

// A name in its own folder: not empty, no '/', not "." or "..", no NUL, not longer than a name.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos && name.size() <= kLongestName;
}

bool Digits(std::string_view text) {
  return !text.empty() && text.size() <= 20 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ".zelvora-<16 hex>-<pid>-<n>" (a temporary), with `suffix` after it (a kept name).
bool OwnFileName(std::string_view name, std::string_view suffix) {
  if (!name.starts_with(kRecordPrefix) || !name.ends_with(suffix)) return false;
  name.remove_prefix(std::strlen(kRecordPrefix));
  name.remove_suffix(suffix.size());
  if (name.size() < 17 || name[16] != '-') return false;
  for (std::size_t i = 0; i < 16; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) ||
        std::isupper(static_cast<unsigned char>(name[i])))
      return false;
  name.remove_prefix(17);
  const std::size_t dash = name.find('-');
  return dash != std::string_view::npos && Digits(name.substr(0, dash)) && Digits(name.substr(dash + 1));
}

// ".zelvora-<pid>-<n>.journal" (`suffix` another ending).
bool RecordName(std::string_view name, std::string_view suffix = kRecordSuffix) {
  if (!name.starts_with(kRecordPrefix) || !name.ends_with(suffix)) return false;
  name.remove_prefix(std::strlen(kRecordPrefix));
  name.remove_suffix(suffix.size());
  const std::size_t dash = name.find('-');
  return dash != std::string_view::npos && Digits(name.substr(0, dash)) && Digits(name.substr(dash + 1));
}

std::string Text(const CommitRecord& commit) {
  std::ostringstream out;
  out << kRecordHead << "\n";
  for (std::size_t i = 0; i < commit.folders.size(); ++i) {
    const OpenFolder& folder = *commit.folders[i];
    out << "folder " << folder.device << " " << folder.inode << " " << (folder.numbersKept ? 1 : 0) << " "
        << Escaped(folder.absolute) << " " << Escaped(commit.records[i]) << "\n";
  }
  for (const CommitStep& step : commit.steps)
    out << "step " << step.folder << " " << (step.remove ? "remove" : "replace") << " " << Escaped(step.name)
        << " " << Escaped(step.temporary) << " " << IdentityText(step.newFile) << " " << Escaped(step.keep)
        << " " << IdentityText(step.kept) << "\n";
  out << "end\n";
  return out.str();
}

std::string FullName(const OpenFolder& folder, const std::string& name) {
  return (fs::path(folder.path) / name).string();
}

// The digest of the bytes of `name` in `folder` (FNV-1a); false when it cannot be read.
bool DigestOf(const OpenFolder& folder, const std::string& name, std::uint64_t& digest) {
  const int fd = ::openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::uint64_t hash = kDigestStart;
  std::vector<unsigned char> buffer(1 << 16);
  long long got = 0;
  while ((got = ReadFull(fd, buffer)) > 0) {
    hash = DigestAdd(hash, buffer.data(), static_cast<std::size_t>(got));
    if (static_cast<std::size_t>(got) < buffer.size()) break;
  }
  ::close(fd);
  digest = hash;
  return got >= 0;
}

// Whether `name` in `folder` holds the file `id` names: its size and modification time, where the
// medium keeps its numbers its inode number and owner, and where `id` has one, its digest. Where
// the medium keeps no numbers (and may give a file a new time when it is renamed: fusefat does), a
// file with a digest is told by its size and digest alone, never by its time.
bool Holds(const OpenFolder& folder, const std::string& name, const FileIdentity& id) {
  struct stat st {};
  if (name.empty() || !id.known || StatIn(folder, name, st) != 0 || !S_ISREG(st.st_mode)) return false;
  const FileIdentity now = IdentityOf(st);
  const bool byDigest = !folder.numbersKept && id.digested;
  if (now.size != id.size || (!byDigest && (now.seconds != id.seconds || now.nanoseconds != id.nanoseconds)))
    return false;
  if (folder.numbersKept && (now.inode != id.inode || now.owner != id.owner)) return false;
  std::uint64_t digest = 0;
  return !id.digested || (DigestOf(folder, name, digest) && digest == id.digest);
}

// As Holds, for a file of `commit`. Under a hidden name of the commit (a kept file, a new file not
// in place yet), which no other program writes, on a medium that keeps no numbers: its exact size
// and its time, or a time no older than the record's (a rename there may have given it the time
// of the rename).
bool Holds(const CommitRecord& commit, const OpenFolder& folder, const std::string& name,
           const FileIdentity& id) {
  if (!commit.live && !folder.numbersKept && name.starts_with(kRecordPrefix)) {
    struct stat st {};
    if (!id.known || StatIn(folder, name, st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<long long>(st.st_size) != id.size)
      return false;
    const auto time =
        std::make_pair(static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec));
    return time == std::make_pair(id.seconds, id.nanoseconds) || time >= commit.written;
  }
  if (!commit.live) return Holds(folder, name, id);
  struct stat st {};
  return !name.empty() && id.known && StatIn(folder, name, st) == 0 && S_ISREG(st.st_mode) &&
         static_cast<unsigned long long>(st.st_ino) == id.inode &&
         static_cast<long long>(st.st_size) == id.size;
}

bool Absent(const OpenFolder& folder, const std::string& name) {
  struct stat st {};
  return StatIn(folder, name, st) != 0 && errno == ENOENT;
}

void Forget(const CommitRecord& commit) {
  for (std::size_t i = 0; i < commit.folders.size(); ++i)
    if (!commit.records[i].empty()) ForgetOwnName(FullName(*commit.folders[i], commit.records[i]));
  for (const CommitStep& step : commit.steps)
    if (!step.keep.empty()) ForgetOwnName(FullName(*commit.folders[step.folder], step.keep));
}

void CloseLocks(CommitRecord& commit) {
  for (const int fd : commit.locks)
    if (fd >= 0) ::close(fd);
  commit.locks.clear();
}

void RemoveRecords(const CommitRecord& commit, const std::vector<bool>& counted) {
  for (std::size_t i = 0; i < commit.folders.size(); ++i)
    if (counted[i] && commit.folders[i] && !commit.records[i].empty())
      ::unlinkat(commit.folders[i]->fd, commit.records[i].c_str(), 0);
}

// The permission bits of a commit's records: read and write for this user, read for whoever may
// write a file the record names (for a new file, whoever may write it once it is made), whatever
// the umask, so that a colleague's run can tell an interrupted save of a team's files; nobody else
// may change the record.
mode_t RecordMode(const CommitRecord& commit) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t writers = 0;
  for (const CommitStep& step : commit.steps) {
    struct stat st {};
    writers |=
        (StatIn(*commit.folders[step.folder], step.name, st) == 0 ? st.st_mode : (0666 & ~mask)) & 0022;
  }
  return 0600 | (writers << 1);
}

// The outcome of settling a commit's files: the files as the record left them, those left as they
// are (changed since, or whose kept file is gone) and those a rename or removal failed for.
struct Settled {
  std::vector<std::string> done;
  std::vector<std::string> changed;
  std::vector<std::string> keptGone;
  std::vector<std::string> failed;
  bool touched = false;  ///< a name of the user's was renamed or removed
  bool cleaned = false;  ///< a kept or new file of the commit was removed
};

// Puts each step of `commit` whose folder counts back as before it (`complete` false), or carries
// it out (true), changing only the names that hold what the record left there.
Settled Settle(const CommitRecord& commit, const std::vector<bool>& counted, bool complete) {
  Settled out;
  const std::size_t n = commit.steps.size();
  // The backups of files saved since the commit (neither as before it nor as it left them): a
  // backup is judged with the file it backs up, so that a later save keeps the backup it made, even
  // where that is the very file the commit had made the backup.
  std::set<std::pair<std::size_t, std::string>> laterBackups;
  for (const CommitStep& step : commit.steps) {
    const OpenFolder& folder = *commit.folders[step.folder];
    if (counted[step.folder] && step.kept.known && !Holds(commit, folder, step.name, step.newFile) &&
        !Holds(commit, folder, step.name, step.kept) && !Absent(folder, step.name))
      laterBackups.insert({step.folder, step.name + kBackupSuffix});
  }
  for (std::size_t k = 0; k < n; ++k) {
    const CommitStep& step = commit.steps[complete ? k : n - 1 - k];
    if (!counted[step.folder]) continue;
    const OpenFolder& folder = *commit.folders[step.folder];
    const int at = folder.fd;
    const std::string path = step.Path(commit.folders);
    const bool backsUpLaterSave = laterBackups.count({step.folder, step.name}) != 0;
    // A name that holds the file replaced while its kept name holds nothing was not reached yet,
    // though the new file may have the same bytes.
    const bool heldKept = Holds(commit, folder, step.name, step.kept);
    const bool notReached = heldKept && (step.keep.empty() || Absent(folder, step.keep));
    const bool isNew = !backsUpLaterSave && !notReached && Holds(commit, folder, step.name, step.newFile);
    const bool isKept = !isNew && heldKept;
    const bool absent = !isKept && !isNew && Absent(folder, step.name);
    const bool keepHeld = Holds(commit, folder, step.keep, step.kept);
    // A name that holds nothing gets back whatever file its kept name holds: nothing is lost by it.
    struct stat keptStat {};
    const bool keepThere =
        keepHeld || (absent && !step.keep.empty() && StatIn(folder, step.keep, keptStat) == 0 &&
                     S_ISREG(keptStat.st_mode));
    bool ok = true;
    enum { kDone, kChanged, kGone } result = kDone;
    // A name that held no file of the commit's before it and does not hold its new file now is as
    // before.
    out.cleaned = out.cleaned || keepHeld;
    if (!isKept && !isNew && !absent && (complete || step.kept.known || backsUpLaterSave)) {
      result = kChanged;
      if (keepHeld) Unlinked(at, step.keep);
    } else if (!complete) {
      if (isKept || (!isNew && !absent)) {
        if (keepHeld) Unlinked(at, step.keep);  // a second name of the same file
      } else if (keepThere) {
        ok = ::renameat(at, step.keep.c_str(), at, step.name.c_str()) == 0;
        out.touched = true;
      } else if (step.kept.known) {
        result = kGone;
      } else if (isNew) {
        ok = Unlinked(at, step.name);
        out.touched = true;
      }
    } else {
      if (step.remove && isKept) {
        ok = Unlinked(at, step.name);
        out.touched = true;
      }
      if (ok && keepHeld) Unlinked(at, step.keep);
    }
    if (Holds(commit, folder, step.temporary, step.newFile)) {
      Unlinked(at, step.temporary);
      out.cleaned = true;
    }
    if (!ok)
      out.failed.insert(out.failed.begin(), path);
    else if (result == kChanged)
      out.changed.push_back(path);
    else if (result == kGone)
      out.keptGone.push_back(path);
    else
      out.done.push_back(path);
  }
  if (!complete) {
    std::reverse(out.done.begin(), out.done.end());
    std::reverse(out.changed.begin(), out.changed.end());
    std::reverse(out.keptGone.begin(), out.keptGone.end());
  }
  return out;
}

// Gives the record written under `unfinished` in `folder` the name `name`, never over another
// file (the medium may not know a rename that refuses to replace).
int NameRecord(const OpenFolder& folder, const std::string& unfinished, const std::string& name) {
  if (::renameat2(folder.fd, unfinished.c_str(), folder.fd, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
  struct stat st {};
  if (StatIn(folder, name, st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::renameat(folder.fd, unfinished.c_str(), folder.fd, name.c_str());
}

// Locks `fd` for the commit; a run that holds it only looks at the record and lets it go.
void LockRecord(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Writes `text` as the record `name` in `folder`, locked from before it has a name: made without a
// name and linked in once written where the system makes such a file; elsewhere made as
// `unfinished`, locked, and made again while that name is no longer this file (a run that met the
// name before the lock took it for a killed run's and removed it), then renamed. The record open
// and locked, or -1 with errno set and neither name left.
int WriteRecord(const OpenFolder& folder, const std::string& unfinished, const std::string& name,
                const std::string& text, mode_t mode) {
  const auto written = [&](int fd) {
    // A medium that keeps no permission bits keeps its own.
    ::fchmod(fd, mode);
    return WriteAll(fd, {reinterpret_cast<const unsigned char*>(text.data()), text.size()}) &&
           ::fsync(fd) == 0;
  };
  const auto failed = [](int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  };
  int fd = ::openat(folder.fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) {
    LockRecord(fd);
    if (!written(fd)) return failed(fd);
    RegisterOwnName(FullName(folder, name));
    const StopDeferred deferred;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(fd, "", folder.fd, name.c_str(), AT_EMPTY_PATH) == 0 ||
        (errno != EEXIST &&
         ::linkat(AT_FDCWD, self.c_str(), folder.fd, name.c_str(), AT_SYMLINK_FOLLOW) == 0))
      return fd;
    ForgetOwnName(FullName(folder, name));
    // No way to link it in (no /proc, a medium that makes no second name): it is made with a name
    // as below.
    if (errno == EEXIST) return failed(fd);
    ::close(fd);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
    return -1;
  }
  const std::string path = FullName(folder, unfinished);
  fd = -1;
  for (int tries = 0; tries < 100 && fd < 0; ++tries) {
    RegisterOwnName(path);
    fd = ::openat(folder.fd, unfinished.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int error = errno;
      {
        const StopDeferred deferred;
        ForgetOwnName(path);
      }
      errno = error;
      return -1;
    }
    LockRecord(fd);
    struct stat mine {};
    struct stat there {};
    if (::fstat(fd, &mine) == 0 && StatIn(folder, unfinished, there) == 0 && mine.st_dev == there.st_dev &&
        mine.st_ino == there.st_ino)
      break;
    ::close(fd);
    fd = -1;
    const StopDeferred deferred;
    ForgetOwnName(path);
  }
  if (fd < 0) {
    errno = EAGAIN;
    return -1;
  }
  bool ok = written(fd);
  int error = errno;
  const StopDeferred deferred;
  if (ok) {
    RegisterOwnName(FullName(folder, name));
    ok = NameRecord(folder, unfinished, name) == 0;
    error = errno;
    if (!ok) ForgetOwnName(FullName(folder, name));
  }
  if (!ok) ::unlinkat(folder.fd, unfinished.c_str(), 0);
  ForgetOwnName(path);
  if (ok) return fd;
  errno = error;
  return failed(fd);
}

}  // namespace

FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity id;
  id.known = true;
  id.inode = static_cast<unsigned long long>(st.st_ino);
  id.owner = static_cast<unsigned long long>(st.st_uid);
  id.size = static_cast<long long>(st.st_size);
  id.seconds = static_cast<long long>(st.st_mtim.tv_sec);
  id.nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
  return id;
}

OpenFolder::~OpenFolder() {
  if (fd >= 0) ::close(fd);
}

std::shared_ptr<OpenFolder> OpenFolderOf(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto open = std::make_shared<OpenFolder>();
  open->fd = fd;
  open->path = folder;
  struct stat st {};
  if (::fstat(fd, &st) == 0) {
    open->device = static_cast<unsigned long long>(st.st_dev);
    open->inode = static_cast<unsigned long long>(st.st_ino);
  }
  struct statfs medium {};
  open->numbersKept = ::fstatfs(fd, &medium) != 0 || KeepsFileNumbers(medium.f_type);
  std::error_code error;
  const fs::path absolute = fs::absolute(folder, error);
  if (!error) open->absolute = absolute.lexically_normal().string();
  return open;
}

int StatIn(const OpenFolder& folder, const std::string& name, struct stat& st) {
  return ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}

std::string CommitStep::Path(const std::vector<std::shared_ptr<OpenFolder>>& folders) const {
  return folders[folder] ? FullName(*folders[folder], name) : name;
}

std::size_t LongestCommitRecord() {
  // A folder line: its numbers, the absolute path and the record's name, each escaped (at most
  // four bytes a byte); a step line: its numbers, identities (five numbers and a digest each) and
  // three names.
  constexpr std::size_t number = 21;
  constexpr std::size_t folderLine = 8 + 3 * number + 4 * kLongestPath + 4 * 64;
  constexpr std::size_t stepLine = 8 + number + 8 + 3 * 4 * kLongestName + 2 * 6 * number;
  return sizeof kRecordHead + kMostCommitFolders * folderLine + kMostCommitSteps * stepLine + 8;
}

bool ParseCommitRecord(std::string_view text, std::vector<RecordFolder>& folders,
                       std::vector<CommitStep>& steps, std::string& why) {
  folders.clear();
  steps.clear();
  const auto refuse = [&why](const std::string& reason) {
    why = reason;
    return false;
  };
  if (text.size() > LongestCommitRecord()) return refuse("it is longer than any record of this program");
  std::size_t lineNumber = 0;
  bool ended = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return refuse("it ends part way through a line");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::string where = "line " + std::to_string(++lineNumber) + ": ";
    if (ended) return refuse(where + "text after its end");
    if (lineNumber == 1) {
      if (line != kRecordHead) return refuse("it does not start as a record of this program");
      continue;
    }
    if (line == "end") {
      ended = true;
      continue;
    }
    const std::vector<std::string_view> f = Fields(line);
    if (f[0] == "folder" && f.size() == 6 && steps.empty()) {
      if (folders.size() == kMostCommitFolders) return refuse(where + "more folders than a commit has");
      RecordFolder folder;
      unsigned long long kept = 0;
      if (!Number(f[1], folder.device) || !Number(f[2], folder.inode) || !Number(f[3], kept) || kept > 1 ||
          !Unescaped(f[4], folder.absolute) || !Unescaped(f[5], folder.record))
        return refuse(where + "a folder that cannot be read");
      folder.numbersKept = kept == 1;
      if (!folder.absolute.starts_with('/') || folder.absolute.find('\0') != std::string::npos ||
          folder.absolute.size() > kLongestPath)
        return refuse(where + "a folder that is not an absolute path");
      if (!RecordName(folder.record)) return refuse(where + "a record name not of this program's form");
      for (const RecordFolder& other : folders)
        if (other.record == folder.record) return refuse(where + "a record named twice");
      folders.push_back(std::move(folder));
    } else if (f[0] == "step" && f.size() == 8) {
      if (steps.size() == kMostCommitSteps) return refuse(where + "more steps than a commit has");
      CommitStep step;
      unsigned long long index = 0;
      if (!Number(f[1], index) || index >= folders.size() || (f[2] != "remove" && f[2] != "replace") ||
          !Unescaped(f[3], step.name) || !Unescaped(f[4], step.temporary) ||
          !ParseIdentity(f[5], step.newFile) || !Unescaped(f[6], step.keep) ||
          !ParseIdentity(f[7], step.kept))
        return refuse(where + "a step that cannot be read");
      step.folder = static_cast<std::size_t>(index);
      step.remove = f[2] == "remove";
      if (!PlainName(step.name)) return refuse(where + "a file name that is not a plain name in its folder");
      if (step.remove ? !step.temporary.empty() || step.newFile.known
                      : !OwnFileName(step.temporary, "") || !step.newFile.known)
        return refuse(where + "a new file's name not of this program's form");
      if (step.keep.empty() ? step.kept.known : !OwnFileName(step.keep, kKeptSuffix) || !step.kept.known)
        return refuse(where + "a kept name not of this program's form");
      if (step.remove && step.keep.empty()) return refuse(where + "a removal that keeps nothing");
      steps.push_back(std::move(step));
    } else {
      return refuse(where + "a line that is no part of a record");
    }
  }
  if (!ended) return refuse("it has no end");
  if (folders.empty()) return refuse("it names no folder");
  // No name stands for two things: a step's file, a kept file, a new file.
  std::set<std::pair<std::size_t, std::string>> names;
  for (const CommitStep& step : steps)
    if (!names.insert({step.folder, step.name}).second) return refuse("a file named by two steps");
  std::set<std::string> own;
  for (const CommitStep& step : steps) {
    for (const std::string* name : {&step.temporary, &step.keep}) {
      if (name->empty()) continue;
      for (const CommitStep& other : steps)
        if (other.name == *name) return refuse("a kept or new file named as a file of a step");
      if (!own.insert(*name).second) return refuse("a kept or new file named twice");
    }
  }
  return true;
}

int BeginCommit(CommitRecord& commit) {
  static unsigned long made = 0;
  const std::string pid = std::to_string(::getpid());
  commit.live = true;
  commit.records.assign(commit.folders.size(), std::string());
  commit.locks.assign(commit.folders.size(), -1);
  std::vector<std::string> unfinished(commit.folders.size());
  const auto fail = [&commit](int error) {
    {
      const StopDeferred deferred;
      for (CommitStep& step : commit.steps)
        if (!step.keep.empty() && !step.aside && Holds(*commit.folders[step.folder], step.keep, step.kept))
          ::unlinkat(commit.folders[step.folder]->fd, step.keep.c_str(), 0);
      RemoveRecords(commit, std::vector<bool>(commit.folders.size(), true));
      Forget(commit);
    }
    CloseLocks(commit);
    errno = error;
    return -1;
  };
  if (commit.steps.size() > kMostCommitSteps || commit.folders.size() > kMostCommitFolders)
    return fail(E2BIG);
  // What tells each file again: the file replaced (kept under a name of this run) and the new one.
  for (CommitStep& step : commit.steps) {
    struct stat st {};
    const OpenFolder& folder = *commit.folders[step.folder];
    if (!step.temporary.empty() && StatIn(folder, step.temporary, st) == 0) step.newFile = IdentityOf(st);
    if (StatIn(folder, step.name, st) != 0 || !S_ISREG(st.st_mode)) continue;
    step.kept = IdentityOf(st);
    // A name that is taken (another user may have made it) is stepped past.
    for (int tries = 0; tries < 100; ++tries) {
      step.keep =
          fs::path(TemporaryName(step.name, NameNumber(made, tries))).filename().string() + kKeptSuffix;
      struct stat taken {};
      if (StatIn(folder, step.keep, taken) != 0 && errno == ENOENT) break;
    }
  }
  // A new file is told by its bytes too: where the medium keeps no numbers (or the folder is copied
  // and numbered anew) its rename may have given it a new time, and a later save of the same size is
  // not the commit's.
  for (CommitStep& step : commit.steps)
    if (step.newFile.known)
      step.newFile.digested = DigestOf(*commit.folders[step.folder], step.temporary, step.newFile.digest);
  // The records' names: free, and free as the names they are written under first.
  for (std::size_t i = 0; i < commit.folders.size(); ++i) {
    const OpenFolder& folder = *commit.folders[i];
    for (int tries = 0; tries < 100 && commit.records[i].empty(); ++tries) {
      const std::string stem = kRecordPrefix + pid + "-" + std::to_string(NameNumber(made, tries));
      struct stat st {};
      if (StatIn(folder, stem + kRecordSuffix, st) == 0 || StatIn(folder, stem + kUnfinishedSuffix, st) == 0)
        continue;
      commit.records[i] = stem + kRecordSuffix;
      unfinished[i] = stem + kUnfinishedSuffix;
    }
    if (commit.records[i].empty()) return fail(EEXIST);
  }
  // Each record is written whole, locked and synced before it has its name: a run that finds a
  // record finds all of it, and finds it locked while its commit runs.
  const std::string text = Text(commit);
  const mode_t mode = RecordMode(commit);
  for (std::size_t i = 0; i < commit.folders.size(); ++i) {
    commit.locks[i] = WriteRecord(*commit.folders[i], unfinished[i], commit.records[i], text, mode);
    if (commit.locks[i] < 0) {
      const int error = errno;
      commit.failure = zv::numerics::QuotedInput(FullName(*commit.folders[i], commit.records[i])) +
                       ": the record of this save cannot be written (" + ErrnoText(error) + ")";
      commit.records[i].clear();
      return fail(error);
    }
  }
  // The second names; where the medium makes none, the file goes aside at its step instead. The
  // records need not tell which: a repair judges each name by the file it holds.
  for (CommitStep& step : commit.steps) {
    if (step.keep.empty()) continue;
    const OpenFolder& folder = *commit.folders[step.folder];
    RegisterOwnName(FullName(folder, step.keep));
    // None on FUSE and network media, where it may be a name this user cannot remove again.
    if (OnLocalFileSystem(folder.fd) &&
        ::linkat(folder.fd, step.name.c_str(), folder.fd, step.keep.c_str(), 0) == 0) {
      if (Holds(commit, folder, step.keep, step.kept)) continue;
      // A name the medium does not show as the file is no kept copy of it (a rename of the file
      // onto it may change nothing): it goes, and the file goes aside.
      ::unlinkat(folder.fd, step.keep.c_str(), 0);
    }
    step.aside = true;
  }
  for (const auto& folder : commit.folders) {
    if (::fsync(folder->fd) != 0 && errno != EINVAL && errno != EROFS) {
      const int error = errno;
      commit.failure = zv::numerics::QuotedInput(folder->path) +
                       ": the folder's record of this save cannot be brought to the disk (" +
                       ErrnoText(error) + ")";
      return fail(error);
    }
  }
  return 0;
}

std::vector<std::string> PutBack(const CommitRecord& commit) {
  Settled settled = Settle(commit, std::vector<bool>(commit.folders.size(), true), false);
  std::vector<std::string> notBack = std::move(settled.failed);
  notBack.insert(notBack.end(), settled.changed.begin(), settled.changed.end());
  notBack.insert(notBack.end(), settled.keptGone.begin(), settled.keptGone.end());
  return notBack;
}

std::vector<std::string> EndCommit(CommitRecord& commit, bool complete) {
  std::vector<std::string> notRemoved;
  {
    const StopDeferred deferred;
    for (const CommitStep& step : commit.steps) {
      const OpenFolder& folder = *commit.folders[step.folder];
      // A removal a killed run had not made yet (completing its commit); one gone already is done.
      if (complete && step.remove && Holds(commit, folder, step.name, step.kept) &&
          !Unlinked(folder.fd, step.name))
        notRemoved.push_back(step.Path(commit.folders));
      if (Holds(commit, folder, step.keep, step.kept)) ::unlinkat(folder.fd, step.keep.c_str(), 0);
      if (Holds(commit, folder, step.temporary, step.newFile))
        ::unlinkat(folder.fd, step.temporary.c_str(), 0);
    }
    RemoveRecords(commit, std::vector<bool>(commit.folders.size(), true));
    Forget(commit);
  }
  CloseLocks(commit);
  return notRemoved;
}

void LeaveCommit(CommitRecord& commit) {
  {
    const StopDeferred deferred;
    Forget(commit);
  }
  CloseLocks(commit);
}

void SetRepairNotice(void (*notice)(const std::string& text)) {
  repairNotice = notice != nullptr ? notice : NoticeToStderr;
}

namespace {

// Files of a record named in a message.
std::string Named(const std::vector<std::string>& paths) {
  std::string text;
  for (std::size_t i = 0; i < paths.size(); ++i)
    text += (i == 0 ? "" : ", ") + zv::numerics::QuotedInput(paths[i]);
  return text;
}

// Says `text` once per run for `key`.
void SayOnce(const std::string& key, const std::string& text) {
  static std::set<std::string> said;
  if (said.insert(key).second) repairNotice(text);
}

// The owner this medium gives to the files this run makes in `folder`: this user's where the
// folder's files are this user's; elsewhere (FAT, exFAT, a share through FUSE, a share that maps
// its users) that of a file made there to find out, which is kept for the run.
unsigned long long OwnerOfNewFiles(const OpenFolder& folder) {
  static std::map<std::pair<unsigned long long, unsigned long long>, unsigned long long> known;
  const auto key = std::make_pair(folder.device, folder.inode);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  unsigned long long owner = ::geteuid();
  static unsigned long probes = 0;
  const std::string name = kRecordPrefix + std::to_string(::getpid()) + "-" +
                           std::to_string(1000000000ul + probes++) + kUnfinishedSuffix;
  RegisterOwnName(FullName(folder, name));
  const int fd = ::openat(folder.fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st {};
  if (fd >= 0) {
    if (::fstat(fd, &st) == 0) owner = st.st_uid;
    ::close(fd);
  } else if (errno == EROFS && !folder.numbersKept && ::fstat(folder.fd, &st) == 0) {
    // A write-protected medium that keeps no owners gives every file the owner of its mount.
    owner = st.st_uid;
  }
  {
    const StopDeferred deferred;
    if (fd >= 0) ::unlinkat(folder.fd, name.c_str(), 0);
    ForgetOwnName(FullName(folder, name));
  }
  if (fd >= 0) known.emplace(key, owner);
  return owner;
}

// Whether the record `st` in `folder` is one this run may act on: its owner is the one this medium
// gives to the files this run makes (and nobody else may change it), or, in a folder that is not
// sticky, its group is the folder's and this user may write the folder and every file of `steps`
// in it (a team's folder, whose files its members replace anyway).
bool Trusted(const OpenFolder& folder, const struct stat& st, const std::vector<CommitStep>& steps,
             std::size_t index) {
  // A record others may write (a copy from a medium that keeps no modes, say) counts only in a
  // folder that no other user may write.
  struct stat dir {};
  const bool folderKnown = ::fstat(folder.fd, &dir) == 0;
  const bool others = folder.numbersKept && (st.st_mode & 0022) != 0 &&
                      (!folderKnown || dir.st_uid != ::geteuid() || (dir.st_mode & 0022) != 0);
  if (!others && (st.st_uid == ::geteuid() || st.st_uid == OwnerOfNewFiles(folder))) return true;
  if (!folderKnown || (dir.st_mode & S_ISVTX) != 0 || st.st_gid != dir.st_gid || (st.st_mode & 0002) != 0 ||
      ::faccessat(folder.fd, ".", W_OK | X_OK, AT_EACCESS) != 0)
    return false;
  for (const CommitStep& step : steps)
    if (step.folder == index &&
        ::faccessat(folder.fd, step.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
        errno != ENOENT)
      return false;
  return true;
}

// Reads the record `name` of `folder` (open as `fd`, `st`); false with `why` when it is no whole
// record.
bool ReadRecord(int fd, const struct stat& st, std::string& text, std::vector<RecordFolder>& folders,
                std::vector<CommitStep>& steps, std::string& why) {
  const std::size_t longest = LongestCommitRecord();
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > longest) {
    why = "it is longer than any record of this program";
    return false;
  }
  text.resize(static_cast<std::size_t>(st.st_size) + 1);
  const long long got = ReadFull(fd, {reinterpret_cast<unsigned char*>(text.data()), text.size()});
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return ParseCommitRecord(text, folders, steps, why);
}

// The file `target` reaches through its symbolic links (`target` when it is none).
std::string FileReached(const std::string& target) {
  std::string current = target;
  for (int links = 0; links < 40; ++links) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::error_code error;
    fs::path next = fs::read_symlink(current, error);
    if (error) return current;
    if (next.is_relative()) next = FolderOf(current) / next;
    current = next.string();
  }
  return current;
}

// Whether `text` is the record `name` of `here` as an earlier version of this program wrote it
// (its first line names an earlier version). `copies` names each file of its commit it kept or
// wrote that is still in `here`, with the file it belongs to.
bool EarlierVersion(std::string_view text, const OpenFolder& here, const std::string& name,
                    std::string& copies) {
  copies.clear();
  const std::string_view head(kRecordHead);
  const std::string_view stem = head.substr(0, head.rfind(' ') + 1);
  unsigned version = 0;
  unsigned current = 0;
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos || !text.starts_with(stem) ||
      !Number(text.substr(stem.size(), end - stem.size()), version) ||
      !Number(head.substr(stem.size()), current) || version >= current)
    return false;
  text.remove_prefix(end + 1);
  std::string own;
  std::size_t folders = 0;
  std::string field;
  while (!text.empty()) {
    const std::size_t stop = text.find('\n');
    const std::vector<std::string_view> f = Fields(text.substr(0, stop));
    text.remove_prefix(stop == std::string_view::npos ? text.size() : stop + 1);
    if (f[0] == "folder" && Unescaped(f.back(), field)) {
      if (field == name) own = std::to_string(folders);
      ++folders;
      continue;
    }
    std::string file;
    if (f[0] != "step" || f.size() < 4 || f[1] != own || !Unescaped(f[3], file) || !PlainName(file)) continue;
    for (std::size_t k = 4; k < f.size(); ++k) {
      struct stat st {};
      if (!Unescaped(f[k], field) || !(OwnFileName(field, "") || OwnFileName(field, kKeptSuffix)) ||
          StatIn(here, field, st) != 0 || !S_ISREG(st.st_mode))
        continue;
      copies += (copies.empty() ? "" : ", ") + zv::numerics::QuotedInput(FullName(here, field)) + " (" +
                (field.ends_with(kKeptSuffix) ? "kept of " : "new contents of ") +
                zv::numerics::QuotedInput(FullName(here, file)) + ")";
    }
  }
  return true;
}

// Repairs the record `name` found in `here`, when it names the file `stored` (its name as the
// folder stores it). An `unfinished` record is one a run killed before it gave the record its
// name: its commit changed nothing, and its temporaries and the record go without a word. What
// it would say of a record another user's run wrote, which it leaves, goes to `others` instead
// (the folder's such records are said together). True where it changed a name of the folder;
// `recorded` is then the file's name as the record has it (as the folder stores it).
bool Repair(const std::shared_ptr<OpenFolder>& here, const std::string& name, const std::string& stored,
            bool unfinished, std::vector<std::string>& others, std::string& recorded) {
  const std::string recordPath = FullName(*here, name);
  const auto SayOnce = [unfinished](const std::string& key, const std::string& text) {
    if (!unfinished) files::SayOnce(key, text);
  };
  const auto OthersOnce = [unfinished, &others](const std::string& text) {
    if (!unfinished) others.push_back(text);
  };
  const std::string quoted = zv::numerics::QuotedInput(recordPath);
  const int fd = ::openat(here->fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    const std::string text = "an interrupted save may await repair, but its record " + quoted +
                             " cannot be read (" + ErrnoText(error) + "); the files are used as they are";
    if (error == ENOENT) return false;
    if (StatIn(*here, name, st) == 0 && st.st_uid != ::geteuid() && st.st_uid != OwnerOfNewFiles(*here))
      OthersOnce(text);
    else
      SayOnce(recordPath, text);
    return false;
  }
  CommitRecord commit;
  commit.locks.push_back(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseLocks(commit);
    return false;
  }
  // The commit that wrote it still runs: it is not this run's to touch.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if ((!locked && errno == EWOULDBLOCK) || (unfinished && !locked)) {
    CloseLocks(commit);
    return false;
  }
  std::string text;
  std::vector<RecordFolder> parsed;
  std::string why;
  const bool whole = ReadRecord(fd, st, text, parsed, commit.steps, why);
  std::size_t own = parsed.size();
  const std::string finalName =
      unfinished ? name.substr(0, name.size() - std::strlen(kUnfinishedSuffix)) + kRecordSuffix : name;
  for (std::size_t i = 0; i < parsed.size(); ++i)
    if (parsed[i].record == finalName) own = i;
  if (!whole || own == parsed.size()) {
    if (whole) why = "it is not the record of its folder";
    // Only its owner's run removes it, once its lock shows that its commit ended.
    const bool ours = st.st_uid == ::geteuid() || st.st_uid == OwnerOfNewFiles(*here);
    std::string copies;
    const bool earlier = !unfinished && EarlierVersion(text, *here, name, copies);
    if (ours && locked && ::unlinkat(here->fd, name.c_str(), 0) == 0 && !unfinished)
      SayOnce(recordPath,
              earlier ? "an interrupted save of an earlier version of this program is not repaired by this "
                        "version: " +
                            (copies.empty() ? std::string("it left no copies")
                                            : "the copies it left stay as they are: " + copies) +
                            "; its record " + quoted + " was removed"
                      : "a record of an interrupted save that cannot be read (" + why +
                            ") was removed: " + quoted);
    else if (!ours)
      OthersOnce("a record of an interrupted save that cannot be read (" + why +
                 ") is left as it is: " + quoted + "; the files are used as they are");
    else
      SayOnce(recordPath, "a record of an interrupted save that cannot be read (" + why +
                              ") is left as it is: " + quoted + "; the files are used as they are");
    CloseLocks(commit);
    return false;
  }
  bool named = false;
  for (const CommitStep& step : commit.steps) {
    if (step.folder != own || named) continue;
    struct stat a {};
    struct stat b {};
    named = step.name == stored ||
            (SameAsciiLetters(step.name, stored) &&
             (StatIn(*here, step.name, a) == 0 ? StatIn(*here, stored, b) == 0 && a.st_ino == b.st_ino
                                               : Absent(*here, stored)));
    if (named) recorded = step.name;
  }
  if (!named) {
    CloseLocks(commit);
    return false;
  }
  // The record's own folder is the one it was found in (a medium mounted anew may number it and its
  // device otherwise).
  if (!Trusted(*here, st, commit.steps, own)) {
    OthersOnce("the record of an interrupted save " + quoted +
               " was not written by this user's runs and is not acted on; the files are used as they are");
    CloseLocks(commit);
    return false;
  }
  commit.written = {static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)};
  // A copy of the folder (every number new, or the record made on a medium that keeps none): its
  // files are told as on a medium that keeps no numbers, and the record is acted on only where
  // each of them is told so.
  std::shared_ptr<OpenFolder> folder = here;
  const bool copied =
      here->numbersKept && (!parsed[own].numbersKept || parsed[own].inode != here->inode) && !unfinished;
  if (copied) {
    folder = OpenFolderOf(here->path);
    if (!folder) {
      CloseLocks(commit);
      return false;
    }
    folder->numbersKept = false;
    std::vector<std::string> kept;
    bool matched = true;
    for (const CommitStep& step : commit.steps) {
      if (step.folder != own) continue;
      const bool some = Holds(commit, *folder, step.name, step.newFile) ||
                        Holds(commit, *folder, step.name, step.kept) || Absent(*folder, step.name);
      struct stat keptStat {};
      const bool keepThere = !step.keep.empty() && StatIn(*folder, step.keep, keptStat) == 0;
      if (keepThere) kept.push_back(FullName(*folder, step.keep) + " (" + step.name + ")");
      matched = matched && some && (!keepThere || Holds(commit, *folder, step.keep, step.kept));
    }
    if (!matched) {
      SayOnce(recordPath,
              "the files of " + zv::numerics::QuotedInput(here->path) +
                  " could not be matched to the interrupted save its record " + quoted +
                  " records (the folder may be a copy); the record is left" +
                  (kept.empty() ? std::string() : ", and so are the copies it kept: " + Named(kept)) +
                  "; the files are used as they are");
      CloseLocks(commit);
      return false;
    }
  }
  // The other folders count through the same record there.
  const std::string awaits = "an interrupted save awaits repair";
  std::vector<bool> counted(parsed.size(), false);
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    commit.records.push_back(parsed[i].record);
    if (i == own || unfinished) {
      commit.folders.push_back(folder);
      counted[i] = i == own;
      continue;
    }
    std::shared_ptr<OpenFolder> open = OpenFolderOf(parsed[i].absolute);
    if (!open) {
      const int error = errno;
      SayOnce(recordPath,
              awaits + " (" + quoted + "): " + zv::numerics::QuotedInput(parsed[i].absolute) +
                  (error == ENOENT || error == ENOTDIR ? " is missing"
                                                       : " cannot be opened (" + ErrnoText(error) + ")"));
      CloseLocks(commit);
      return false;
    }
    commit.folders.push_back(open);
    // Another folder at that path (a device may be numbered anew at a new mount; a folder is not).
    if (open->numbersKept && parsed[i].numbersKept && open->inode != parsed[i].inode) continue;
    const int there =
        ::openat(open->fd, parsed[i].record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (there < 0) continue;  // its part of the commit ended
    struct stat thereStat {};
    std::string thereText;
    std::vector<RecordFolder> thereFolders;
    std::vector<CommitStep> thereSteps;
    std::string thereWhy;
    counted[i] = ::fstat(there, &thereStat) == 0 && S_ISREG(thereStat.st_mode) &&
                 ReadRecord(there, thereStat, thereText, thereFolders, thereSteps, thereWhy) &&
                 thereText == text && Trusted(*open, thereStat, thereSteps, i);
    ::close(there);
  }
  for (std::size_t i = 0; i < commit.folders.size(); ++i) {
    if (counted[i] && ::faccessat(commit.folders[i]->fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
      const bool readOnly = errno == EROFS;
      const std::string folderName = zv::numerics::QuotedInput(commit.folders[i]->path);
      SayOnce(recordPath,
              readOnly ? awaits + " (" + quoted + "): the folder " + folderName +
                             " is on a read-only medium or mount; the files are used as they are"
                       : awaits + " by a user who may write the folder " + folderName + " (" + quoted + ")");
      CloseLocks(commit);
      return false;
    }
  }
  // Every file it names is held by this run while it is repaired.
  std::vector<std::unique_ptr<FileHold>> holds;
  for (const CommitStep& step : commit.steps) {
    if (!counted[step.folder]) continue;
    auto hold = std::make_unique<FileHold>();
    std::string message;
    if (hold->Take(step.Path(commit.folders), message, false) != 0) {
      SayOnce(recordPath, "an interrupted save (" + quoted + ") is left as it is: " + message);
      CloseLocks(commit);
      return false;
    }
    holds.push_back(std::move(hold));
  }
  // Completed where every new file it wrote is in place (files changed since aside), else undone.
  bool complete = !unfinished;
  bool anyNew = false;
  bool replaces = false;
  for (const CommitStep& step : commit.steps) {
    if (!counted[step.folder] || step.remove) continue;
    replaces = true;
    const OpenFolder& folder = *commit.folders[step.folder];
    if (Holds(folder, step.name, step.newFile))
      anyNew = true;
    else if (Holds(folder, step.name, step.kept) || Absent(folder, step.name))
      complete = false;
  }
  complete = complete && (anyNew || !replaces);
  Settled settled;
  {
    const StopDeferred deferred;
    settled = Settle(commit, counted, complete);
  }
  for (std::size_t i = 0; i < commit.folders.size(); ++i)
    if (counted[i]) ::fsync(commit.folders[i]->fd);
  if (!settled.failed.empty()) {
    SayOnce(recordPath, std::string("an interrupted save could not be ") +
                            (complete ? "completed" : "undone") + ": " + Named(settled.failed) +
                            " are not as " + (complete ? "it left them" : "before it") +
                            "; it awaits repair by a user who may write them (" + quoted + ")");
    CloseLocks(commit);
    return false;
  }
  // A kept copy or new file the repair could neither put back nor remove keeps the record, and is
  // named at every run.
  std::vector<std::string> left;
  for (const CommitStep& step : commit.steps) {
    if (!counted[step.folder] || unfinished) continue;
    for (const std::string* hidden : {&step.keep, &step.temporary}) {
      struct stat hiddenStat {};
      if (!hidden->empty() && StatIn(*commit.folders[step.folder], *hidden, hiddenStat) == 0)
        left.push_back(FullName(*commit.folders[step.folder], *hidden) + " (" + step.name + ")");
    }
  }
  if (left.empty()) {
    const StopDeferred deferred;
    if (unfinished)
      ::unlinkat(here->fd, name.c_str(), 0);
    else
      RemoveRecords(commit, counted);
  }
  for (std::size_t i = 0; i < commit.folders.size(); ++i)
    if (counted[i]) ::fsync(commit.folders[i]->fd);
  CloseLocks(commit);
  // A record whose commit left nothing behind had nothing left to do.
  if (!settled.touched && !settled.cleaned && settled.changed.empty() && settled.keptGone.empty() &&
      left.empty())
    return false;
  std::string said = std::string("an interrupted save was ") + (complete ? "completed" : "undone") + ": ";
  std::string sep;
  if (!settled.done.empty()) {
    said += Named(settled.done) + (complete ? " are as it left them" : " are as before it");
    sep = "; ";
  }
  if (!settled.changed.empty()) {
    said += sep + "left as they are, since they changed after it was interrupted: " + Named(settled.changed);
    sep = "; ";
  }
  if (!settled.keptGone.empty()) {
    said += sep + "left as they are, since the copies it kept of them are gone: " + Named(settled.keptGone);
    sep = "; ";
  }
  if (!left.empty())
    said += sep + "these copies it kept could not be put back and stay, with its record " + quoted + ": " +
            Named(left);
  SayOnce(recordPath, said);
  return settled.touched;
}

}  // namespace

bool Unlinked(int at, const std::string& name) {
  struct stat st {};
  return (::unlinkat(at, name.c_str(), 0) == 0 || errno == ENOENT) &&
         ::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

std::string RecoverInterruptedCommit(const std::string& target) {
  static bool repairing = false;
  if (repairing) return {};
  const std::string reached = FileReached(target);
  const std::shared_ptr<OpenFolder> here = OpenFolderOf(FolderOf(reached).string());
  if (!here) return {};
  std::vector<std::string> records;
  std::vector<std::string> unfinished;
  const int scan = ::dup(here->fd);
  DIR* dir = scan >= 0 ? ::fdopendir(scan) : nullptr;
  if (dir == nullptr) {
    if (scan >= 0) ::close(scan);
    return {};
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.starts_with(kRecordPrefix) && name.ends_with(kRecordSuffix)) records.emplace_back(name);
    if (RecordName(name, kUnfinishedSuffix)) unfinished.emplace_back(name);
  }
  ::closedir(dir);
  if (records.empty() && unfinished.empty()) return {};
  repairing = true;
  const std::string stored = StoredName(reached);
  std::vector<std::string> others;
  // A record a killed run was still writing, before it had its name: its commit changed nothing.
  std::string recorded;
  for (const std::string& record : unfinished) Repair(here, record, stored, true, others, recorded);
  // The name the file is reached by after a repair is the one its record gives it, as the folder
  // stores it: while the repair ran the file may have had no name, and the name it was reached by
  // (another spelling of it) may still lead for a while to the file the repair replaced.
  std::string repaired;
  for (const std::string& record : records)
    if (Repair(here, record, stored, false, others, recorded)) repaired = recorded;
  repairing = false;
  // Other users' records, however many, in one line.
  if (others.size() == 1)
    SayOnce(others.front(), others.front());
  else if (others.size() > 1)
    SayOnce("others " + here->path + " " + std::to_string(others.size()),
            std::to_string(others.size()) + " records of interrupted saves in the folder " +
                zv::numerics::QuotedInput(here->path) +
                " were not written by this user's runs and are not acted on; the files are used as they are");
  return repaired.empty() ? std::string() : FullName(*here, repaired);
}

}  // namespace zv::files
