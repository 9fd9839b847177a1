#include "platform/files/commit_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/files/file_names.h"
#include "numerics/outside_input.h"
#include "platform/files/descriptor_io.h"
#include "platform/files/own_temporaries.h"
#include "platform/files/replace_file.h"

namespace zv::files {

namespace fs = std::filesystem;

namespace {

constexpr char kRecordPrefix[] = ".zelvora-";
constexpr char kRecordSuffix[] = ".journal";
constexpr char kKeptSuffix[] = ".kept";
constexpr char kRecordHead[] = "zelvora commit record 1";

void NoticeToStderr(const std::string& text) {
  std::cerr << "zelvora4p1: " << text << "\n";
}

void (*repairNotice)(const std::string&) = NoticeToStderr;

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

std::string Text(const CommitRecord& commit) {
  std::ostringstream out;
  out << kRecordHead << "\n";
  for (std::size_t i = 0; i < commit.folders.size(); ++i) {
    const OpenFolder& folder = *commit.folders[i];
    out << "folder " << folder.device << " " << folder.inode << " " << Escaped(folder.absolute) << " "
        << Escaped(commit.records[i]) << "\n";
  }
  for (const CommitStep& step : commit.steps)
    out << "step " << step.folder << " " << (step.remove ? "remove" : "replace") << " " << Escaped(step.name)
        << " " << Escaped(step.temporary) << " " << step.temporaryInode << " " << Escaped(step.keep) << " "
        << step.keptInode << " " << (step.aside ? "aside" : "linked") << "\n";
  out << "end\n";
  return out.str();
}

// The folders and steps of a record's text; false when it is not a whole record.
struct ParsedFolder {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  std::string absolute;
  std::string record;
};

bool Parse(const std::string& text, std::vector<ParsedFolder>& folders, std::vector<CommitStep>& steps) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kRecordHead) return false;
  while (std::getline(in, line)) {
    if (line == "end") return !folders.empty();
    const std::vector<std::string_view> f = Fields(line);
    if (f[0] == "folder" && f.size() == 5) {
      ParsedFolder folder;
      folder.device = std::strtoull(std::string(f[1]).c_str(), nullptr, 10);
      folder.inode = std::strtoull(std::string(f[2]).c_str(), nullptr, 10);
      if (!Unescaped(f[3], folder.absolute) || !Unescaped(f[4], folder.record)) return false;
      folders.push_back(std::move(folder));
    } else if (f[0] == "step" && f.size() == 9) {
      CommitStep step;
      step.folder = std::strtoull(std::string(f[1]).c_str(), nullptr, 10);
      step.remove = f[2] == "remove";
      step.temporaryInode = std::strtoull(std::string(f[5]).c_str(), nullptr, 10);
      step.keptInode = std::strtoull(std::string(f[7]).c_str(), nullptr, 10);
      step.aside = f[8] == "aside";
      if (step.folder >= folders.size() || !Unescaped(f[3], step.name) || !Unescaped(f[4], step.temporary) ||
          !Unescaped(f[6], step.keep))
        return false;
      steps.push_back(std::move(step));
    } else {
      return false;
    }
  }
  return false;
}

std::string FullName(const OpenFolder& folder, const std::string& name) {
  return (fs::path(folder.path) / name).string();
}

// Whether `name` in `folder` is the file `inode`.
bool Is(const OpenFolder& folder, const std::string& name, unsigned long long inode) {
  struct stat st {};
  return !name.empty() && StatIn(folder, name, st) == 0 &&
         static_cast<unsigned long long>(st.st_ino) == inode;
}

bool Exists(const OpenFolder& folder, const std::string& name) {
  struct stat st {};
  return !name.empty() && StatIn(folder, name, st) == 0;
}

int WriteRecord(int fd, const std::string& text) {
  if (::ftruncate(fd, 0) != 0) return -1;
  if (::lseek(fd, 0, SEEK_SET) != 0) return -1;
  if (!WriteAll(fd, {reinterpret_cast<const unsigned char*>(text.data()), text.size()})) return -1;
  return ::fsync(fd);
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

void RemoveRecords(const CommitRecord& commit) {
  for (std::size_t i = 0; i < commit.folders.size(); ++i)
    if (!commit.records[i].empty()) ::unlinkat(commit.folders[i]->fd, commit.records[i].c_str(), 0);
}

}  // namespace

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
  std::error_code error;
  const fs::path absolute = fs::absolute(folder, error);
  if (!error) open->absolute = absolute.lexically_normal().string();
  return open;
}

int StatIn(const OpenFolder& folder, const std::string& name, struct stat& st) {
  return ::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}

std::string CommitStep::Path(const std::vector<std::shared_ptr<OpenFolder>>& folders) const {
  return FullName(*folders[folder], name);
}

int BeginCommit(CommitRecord& commit) {
  static unsigned long made = 0;
  const std::string pid = std::to_string(::getpid());
  commit.records.assign(commit.folders.size(), std::string());
  commit.locks.assign(commit.folders.size(), -1);
  const auto fail = [&commit](int error) {
    for (CommitStep& step : commit.steps)
      if (!step.keep.empty() && !step.aside && Is(*commit.folders[step.folder], step.keep, step.keptInode))
        ::unlinkat(commit.folders[step.folder]->fd, step.keep.c_str(), 0);
    RemoveRecords(commit);
    Forget(commit);
    CloseLocks(commit);
    errno = error;
    return -1;
  };
  // The kept names: a name of this run beside each file replaced.
  for (CommitStep& step : commit.steps) {
    struct stat st {};
    const OpenFolder& folder = *commit.folders[step.folder];
    if (StatIn(folder, step.name, st) != 0 || !S_ISREG(st.st_mode)) continue;
    step.keptInode = static_cast<unsigned long long>(st.st_ino);
    step.keep = fs::path(TemporaryName(step.name, made++)).filename().string() + kKeptSuffix;
  }
  // The records, made new under names of their own, locked while the commit runs.
  for (std::size_t i = 0; i < commit.folders.size(); ++i) {
    const OpenFolder& folder = *commit.folders[i];
    for (int tries = 0; tries < 100 && commit.locks[i] < 0; ++tries) {
      const std::string name = kRecordPrefix + pid + "-" + std::to_string(made++) + kRecordSuffix;
      const StopDeferred deferred;
      RegisterOwnName(FullName(folder, name));
      const int fd =
          ::openat(folder.fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) {
        const int error = errno;
        ForgetOwnName(FullName(folder, name));
        if (error != EEXIST) return fail(error);
        continue;
      }
      commit.records[i] = name;
      commit.locks[i] = fd;
      ::flock(fd, LOCK_EX | LOCK_NB);
    }
    if (commit.locks[i] < 0) return fail(EEXIST);
  }
  std::string text = Text(commit);
  for (const int fd : commit.locks)
    if (WriteRecord(fd, text) != 0) return fail(errno);
  // The second names; where the medium makes none, the file goes aside at its step instead.
  bool aside = false;
  for (CommitStep& step : commit.steps) {
    if (step.keep.empty()) continue;
    const OpenFolder& folder = *commit.folders[step.folder];
    const StopDeferred deferred;
    RegisterOwnName(FullName(folder, step.keep));
    if (::linkat(folder.fd, step.name.c_str(), folder.fd, step.keep.c_str(), 0) == 0 &&
        Is(folder, step.keep, step.keptInode))
      continue;
    step.aside = true;
    aside = true;
  }
  if (aside) {
    text = Text(commit);
    for (const int fd : commit.locks)
      if (WriteRecord(fd, text) != 0) return fail(errno);
  }
  for (const auto& folder : commit.folders)
    if (::fsync(folder->fd) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  return 0;
}

std::vector<std::string> PutBack(const CommitRecord& commit) {
  std::vector<std::string> notBack;
  for (auto step = commit.steps.rbegin(); step != commit.steps.rend(); ++step) {
    const OpenFolder& folder = *commit.folders[step->folder];
    bool back = true;
    if (!step->keep.empty()) {
      if (Is(folder, step->keep, step->keptInode)) {
        // Onto a second name of the same file a rename does nothing: the kept name then goes.
        if (::renameat(folder.fd, step->keep.c_str(), folder.fd, step->name.c_str()) != 0)
          back = false;
        else if (Is(folder, step->keep, step->keptInode))
          ::unlinkat(folder.fd, step->keep.c_str(), 0);
      } else {
        back = Is(folder, step->name, step->keptInode);
      }
    } else if (!step->remove && Is(folder, step->name, step->temporaryInode)) {
      back = ::unlinkat(folder.fd, step->name.c_str(), 0) == 0;
    }
    if (!step->temporary.empty() && Is(folder, step->temporary, step->temporaryInode))
      ::unlinkat(folder.fd, step->temporary.c_str(), 0);
    if (!back) notBack.insert(notBack.begin(), step->Path(commit.folders));
  }
  return notBack;
}

std::vector<std::string> EndCommit(CommitRecord& commit, bool complete) {
  std::vector<std::string> notRemoved;
  {
    const StopDeferred deferred;
    for (const CommitStep& step : commit.steps) {
      const OpenFolder& folder = *commit.folders[step.folder];
      // A removal a killed run had not made yet (completing its commit).
      if (complete && step.remove && !step.aside && Is(folder, step.name, step.keptInode) &&
          ::unlinkat(folder.fd, step.name.c_str(), 0) != 0)
        notRemoved.push_back(step.Path(commit.folders));
      if (Exists(folder, step.keep)) ::unlinkat(folder.fd, step.keep.c_str(), 0);
      if (!step.temporary.empty() && Is(folder, step.temporary, step.temporaryInode))
        ::unlinkat(folder.fd, step.temporary.c_str(), 0);
    }
    RemoveRecords(commit);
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

// Repairs the record `name` found in `here`, which names `target`'s name.
void Repair(const std::shared_ptr<OpenFolder>& here, const std::string& name, const std::string& targetName) {
  const std::string recordPath = FullName(*here, name);
  const int fd = ::openat(here->fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (1 << 24)) {
    ::close(fd);
    return;
  }
  // The commit that wrote it still runs: it is not this run's to touch.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return;
  }
  text.resize(static_cast<std::size_t>(st.st_size));
  const long long got = ReadFull(fd, {reinterpret_cast<unsigned char*>(text.data()), text.size()});
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  std::vector<ParsedFolder> parsed;
  CommitRecord commit;
  const bool whole = Parse(text, parsed, commit.steps);
  // The record's own folder, and the others by the paths it gives.
  bool named = false;
  for (const ParsedFolder& folder : parsed) {
    std::shared_ptr<OpenFolder> open;
    if (folder.device == here->device && folder.inode == here->inode && folder.record == name) {
      open = here;
    } else {
      open = folder.absolute.empty() ? nullptr : OpenFolderOf(folder.absolute);
      if (open && (open->device != folder.device || open->inode != folder.inode)) open = nullptr;
    }
    commit.folders.push_back(open);
    commit.records.push_back(folder.record);
  }
  for (const CommitStep& step : commit.steps)
    if (commit.folders[step.folder] == here && step.name == targetName) named = true;
  if (!whole) {
    // Written part way: its commit had renamed nothing yet. Its record goes.
    ::unlinkat(here->fd, name.c_str(), 0);
    ::close(fd);
    return;
  }
  if (!named) {
    ::close(fd);
    return;
  }
  const std::string awaits = "an interrupted save awaits repair by a user who may write the folder";
  for (std::size_t i = 0; i < commit.folders.size(); ++i) {
    if (!commit.folders[i]) {
      SayOnce(recordPath, awaits + " of " + zv::numerics::QuotedInput(recordPath) + " (" +
                              zv::numerics::QuotedInput(parsed[i].absolute) + " cannot be opened)");
      ::close(fd);
      return;
    }
    if (::faccessat(commit.folders[i]->fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
      SayOnce(recordPath, awaits + " " + zv::numerics::QuotedInput(commit.folders[i]->path) + " (" +
                              zv::numerics::QuotedInput(recordPath) + ")");
      ::close(fd);
      return;
    }
  }
  // Every file it names is held by this run while it is repaired.
  std::vector<std::unique_ptr<FileHold>> holds;
  for (const CommitStep& step : commit.steps) {
    auto hold = std::make_unique<FileHold>();
    std::string message;
    if (hold->Take(step.Path(commit.folders), message) != 0) {
      SayOnce(recordPath, "an interrupted save (" + zv::numerics::QuotedInput(recordPath) +
                              ") is left as it is: " + message);
      ::close(fd);
      return;
    }
    holds.push_back(std::move(hold));
  }
  commit.locks.push_back(fd);
  bool inPlace = true;
  for (const CommitStep& step : commit.steps)
    if (!step.remove && !Is(*commit.folders[step.folder], step.name, step.temporaryInode)) inPlace = false;
  std::vector<std::string> changed;
  for (const CommitStep& step : commit.steps) changed.push_back(step.Path(commit.folders));
  std::vector<std::string> failed;
  {
    const StopDeferred deferred;
    if (!inPlace) failed = PutBack(commit);
  }
  if (!failed.empty()) {
    SayOnce(recordPath, "an interrupted save could not be undone: " + Named(failed) +
                            " are not as before it; it awaits repair by a user who may write them");
    CloseLocks(commit);
    return;
  }
  failed = EndCommit(commit, inPlace);
  for (const auto& folder : commit.folders) ::fsync(folder->fd);
  SayOnce(recordPath, inPlace
                          ? "an interrupted save was completed: " + Named(changed) + " are as it left them"
                          : "an interrupted save was undone: " + Named(changed) + " are as before it");
}

}  // namespace

void RecoverInterruptedCommit(const std::string& target) {
  static bool repairing = false;
  if (repairing) return;
  const fs::path path(target);
  const std::shared_ptr<OpenFolder> here = OpenFolderOf(FolderOf(target).string());
  if (!here) return;
  std::vector<std::string> records;
  const int scan = ::dup(here->fd);
  DIR* dir = scan >= 0 ? ::fdopendir(scan) : nullptr;
  if (dir == nullptr) {
    if (scan >= 0) ::close(scan);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.starts_with(kRecordPrefix) && name.ends_with(kRecordSuffix)) records.emplace_back(name);
  }
  ::closedir(dir);
  repairing = true;
  for (const std::string& record : records) Repair(here, record, path.filename().string());
  repairing = false;
}

}  // namespace zv::files
