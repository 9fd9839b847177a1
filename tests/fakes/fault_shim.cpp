// A library the tests preload into the program (LD_PRELOAD) to make chosen system calls fail, stall
// or kill the run, so that the writer's handling of refusals and interruptions is seen from the
// program's own entry points. It is driven by two environment variables:
//
//   ZV_FAULTS     rules separated by ';', each "call:when:action[:condition]"
//     call        rename, link, flock, fcntl (lock commands only), fchmod, fsync, unlink, open
//     when        "*" every call, "N" the N-th (from 1), "N+" the N-th and every later one;
//                 only calls that meet the condition are counted
//     action      an errno name (EPERM, ENOSYS, EBUSY, EACCES, ENOLCK, EOPNOTSUPP, EBADF, EIO,
//                 ENOSPC, EXDEV, EROFS, EMFILE, EINTR, ENOENT): the call fails with it and does
//                 nothing;
//                 "kill": the run is killed (SIGKILL) before the call;
//                 "sleep=S": the call is made after S seconds;
//                 "gone": the file the call links from is removed just before the call (link
//                 only), as another program removing it in that instant would
//     condition   "ro": the descriptor is open for reading only (flock, fcntl);
//                 "dir": the descriptor is a folder (fsync);
//                 "path=TEXT": the (new) path holds TEXT (rename, link, unlink, open), or the
//                 path the descriptor was opened as does (flock, fcntl, fchmod, fsync);
//                 "tmpfile": the open makes a file without a name (O_TMPFILE)
//   ZV_FAULT_LOG  a file to which every call of the kinds above is appended as a line
//                 ("rename <from> <to>", "flock <fd> <operation>", "fsync <fd> dir" for a
//                 folder, ...), counted or not
//
// Example: ZV_FAULTS='rename:3:EBUSY;fchmod:*:EPERM'.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Call { kRename, kLink, kFlock, kFcntl, kFchmod, kFsync, kUnlink, kOpen, kCalls };
const char* const kCallNames[kCalls] = {"rename", "link",  "flock",  "fcntl",
                                        "fchmod", "fsync", "unlink", "open"};

enum Action { kFail, kKill, kSleep, kGone };
enum Condition { kAlways, kReadOnly, kFolder, kPath, kTmpfile };

struct Rule {
  Call call = kRename;
  long first = 0;  // 0: every call
  bool onwards = false;
  Action action = kFail;
  int error = 0;
  long seconds = 0;
  Condition condition = kAlways;
  char text[256] = {};
  std::atomic<long> seen{0};
};

constexpr int kMaxRules = 16;
Rule rules[kMaxRules];
int ruleCount = 0;
pthread_once_t parsed = PTHREAD_ONCE_INIT;
int logFd = -1;

struct ErrnoName {
  const char* name;
  int value;
};
const ErrnoName kErrnos[] = {
    {"EPERM", EPERM},           {"ENOSYS", ENOSYS}, {"EBUSY", EBUSY}, {"EACCES", EACCES}, {"ENOLCK", ENOLCK},
    {"EOPNOTSUPP", EOPNOTSUPP}, {"EBADF", EBADF},   {"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EXDEV", EXDEV},
    {"EROFS", EROFS},           {"EMFILE", EMFILE}, {"EINTR", EINTR}, {"ENOENT", ENOENT}};

bool ParseRule(char* text, Rule& rule) {
  char* fields[4] = {};
  int n = 0;
  for (char* save = nullptr; n < 4; ++n) {
    fields[n] = strtok_r(n == 0 ? text : nullptr, ":", &save);
    if (fields[n] == nullptr) break;
  }
  if (n < 3) return false;
  int call = 0;
  while (call < kCalls && std::strcmp(fields[0], kCallNames[call]) != 0) ++call;
  if (call == kCalls) return false;
  rule.call = static_cast<Call>(call);
  if (std::strcmp(fields[1], "*") != 0) {
    char* end = nullptr;
    rule.first = std::strtol(fields[1], &end, 10);
    rule.onwards = *end == '+';
    if (rule.first <= 0) return false;
  }
  if (std::strcmp(fields[2], "kill") == 0) {
    rule.action = kKill;
  } else if (std::strcmp(fields[2], "gone") == 0) {
    rule.action = kGone;
  } else if (std::strncmp(fields[2], "sleep=", 6) == 0) {
    rule.action = kSleep;
    rule.seconds = std::strtol(fields[2] + 6, nullptr, 10);
  } else {
    rule.action = kFail;
    for (const ErrnoName& e : kErrnos)
      if (std::strcmp(fields[2], e.name) == 0) rule.error = e.value;
    if (rule.error == 0) return false;
  }
  if (n == 4) {
    if (std::strcmp(fields[3], "ro") == 0) {
      rule.condition = kReadOnly;
    } else if (std::strcmp(fields[3], "dir") == 0) {
      rule.condition = kFolder;
    } else if (std::strcmp(fields[3], "tmpfile") == 0) {
      rule.condition = kTmpfile;
    } else if (std::strncmp(fields[3], "path=", 5) == 0) {
      rule.condition = kPath;
      std::snprintf(rule.text, sizeof rule.text, "%s", fields[3] + 5);
    } else {
      return false;
    }
  }
  return true;
}

void Parse() {
  if (const char* log = std::getenv("ZV_FAULT_LOG"); log != nullptr && *log != '\0')
    logFd = static_cast<int>(
        ::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
  const char* env = std::getenv("ZV_FAULTS");
  if (env == nullptr) return;
  static char copy[4096];
  std::snprintf(copy, sizeof copy, "%s", env);
  char* save = nullptr;
  for (char* item = strtok_r(copy, ";", &save); item != nullptr && ruleCount < kMaxRules;
       item = strtok_r(nullptr, ";", &save)) {
    if (ParseRule(item, rules[ruleCount])) {
      ++ruleCount;
    } else {
      static const char bad[] = "fault_shim: a rule of ZV_FAULTS cannot be read\n";
      (void)!::write(STDERR_FILENO, bad, sizeof bad - 1);
      std::_Exit(99);
    }
  }
}

void Log(const char* line) {
  pthread_once(&parsed, Parse);
  if (logFd < 0) return;
  (void)!::write(logFd, line, std::strlen(line));
}

bool Meets(const Rule& rule, int fd, const char* path, int flags) {
  switch (rule.condition) {
    case kAlways:
      return true;
    case kReadOnly: {
      const int flags = static_cast<int>(::syscall(SYS_fcntl, fd, F_GETFL));
      return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY;
    }
    case kFolder: {
      struct stat st {};
      return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    }
    case kPath: {
      char opened[4200] = {};
      if (path == nullptr && fd >= 0) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        if (::readlink(link, opened, sizeof opened - 1) > 0) path = opened;
      }
      return path != nullptr && std::strstr(path, rule.text) != nullptr;
    }
    case kTmpfile:
      return (flags & O_TMPFILE) == O_TMPFILE;
  }
  return false;
}

// What the rules say of this call: 0 to make it, -1 to fail it (errno set), 1 to remove its source
// first. Kills or sleeps as a rule says.
int Judge(Call call, int fd, const char* path, int flags = 0) {
  pthread_once(&parsed, Parse);
  for (int i = 0; i < ruleCount; ++i) {
    Rule& rule = rules[i];
    if (rule.call != call || !Meets(rule, fd, path, flags)) continue;
    const long n = rule.seen.fetch_add(1) + 1;
    if (rule.first != 0 && n != rule.first && !(rule.onwards && n > rule.first)) continue;
    switch (rule.action) {
      case kKill:
        ::kill(::getpid(), SIGKILL);
        break;
      case kSleep: {
        timespec left{rule.seconds, 0};
        while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
        break;
      }
      case kFail:
        errno = rule.error;
        return -1;
      case kGone:
        return 1;
    }
  }
  return 0;
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
  char line[8300];
  std::snprintf(line, sizeof line, "rename %s %s\n", from, to);
  Log(line);
  if (Judge(kRename, -1, to) < 0) return -1;
  return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  char line[8300];
  std::snprintf(line, sizeof line, "rename %s %s\n", from, to);
  Log(line);
  if (Judge(kRename, -1, to) < 0) return -1;
  return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  char line[8300];
  std::snprintf(line, sizeof line, "rename %s %s\n", from, to);
  Log(line);
  if (Judge(kRename, -1, to) < 0) return -1;
  return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir, to,
                                                                                  flags);
}

int link(const char* from, const char* to) {
  char line[8300];
  std::snprintf(line, sizeof line, "link %s %s\n", from, to);
  Log(line);
  const int judged = Judge(kLink, -1, to);
  if (judged < 0) return -1;
  if (judged > 0) (void)::syscall(SYS_unlinkat, AT_FDCWD, from, 0);
  return Next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  char line[8300];
  std::snprintf(line, sizeof line, "link %s %s\n", from, to);
  Log(line);
  const int judged = Judge(kLink, -1, to);
  if (judged < 0) return -1;
  if (judged > 0) (void)::syscall(SYS_unlinkat, fromDir, from, 0);
  return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
  char line[4200];
  std::snprintf(line, sizeof line, "unlink %s\n", path);
  Log(line);
  if (Judge(kUnlink, -1, path) < 0) return -1;
  return Next<int (*)(const char*)>("unlink")(path);
}

int unlinkat(int dir, const char* path, int flags) {
  char line[4200];
  std::snprintf(line, sizeof line, "unlink %s\n", path);
  Log(line);
  if (Judge(kUnlink, -1, path) < 0) return -1;
  return Next<int (*)(int, const char*, int)>("unlinkat")(dir, path, flags);
}

int flock(int fd, int operation) {
  char line[64];
  std::snprintf(line, sizeof line, "flock %d %d\n", fd, operation);
  Log(line);
  if ((operation & LOCK_UN) == 0 && Judge(kFlock, fd, nullptr) < 0) return -1;
  return Next<int (*)(int, int)>("flock")(fd, operation);
}

// The lock commands of fcntl are judged; every other command passes unseen.
static int Fcntl(const char* name, int fd, int command, void* argument) {
  const bool lock =
      command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK || command == F_OFD_SETLKW;
  if (lock) {
    const auto* request = static_cast<const struct flock*>(argument);
    if (request == nullptr || request->l_type != F_UNLCK) {
      char line[64];
      std::snprintf(line, sizeof line, "fcntl %d %d\n", fd, command);
      Log(line);
      if (Judge(kFcntl, fd, nullptr) < 0) return -1;
    }
  }
  return Next<int (*)(int, int, void*)>(name)(fd, command, argument);
}

int fcntl(int fd, int command, ...) {
  va_list list;
  va_start(list, command);
  void* argument = va_arg(list, void*);
  va_end(list);
  return Fcntl("fcntl", fd, command, argument);
}

int fcntl64(int fd, int command, ...) {
  va_list list;
  va_start(list, command);
  void* argument = va_arg(list, void*);
  va_end(list);
  return Fcntl("fcntl64", fd, command, argument);
}

int fchmod(int fd, mode_t mode) {
  char line[64];
  std::snprintf(line, sizeof line, "fchmod %d %o\n", fd, static_cast<unsigned>(mode));
  Log(line);
  if (Judge(kFchmod, fd, nullptr) < 0) return -1;
  return Next<int (*)(int, mode_t)>("fchmod")(fd, mode);
}

// "fsync <fd>", with " dir" when the descriptor is a folder.
static void LogSync(int fd) {
  struct stat st {};
  const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  char line[64];
  std::snprintf(line, sizeof line, "fsync %d%s\n", fd, folder ? " dir" : "");
  Log(line);
}

int fsync(int fd) {
  LogSync(fd);
  if (Judge(kFsync, fd, nullptr) < 0) return -1;
  return Next<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
  LogSync(fd);
  if (Judge(kFsync, fd, nullptr) < 0) return -1;
  return Next<int (*)(int)>("fdatasync")(fd);
}

// open and openat take a mode only when they create.
static int Open(const char* name, int dir, const char* path, int flags, mode_t mode) {
  char line[4200];
  std::snprintf(line, sizeof line, "open %s %o\n", path, static_cast<unsigned>(flags));
  Log(line);
  if (Judge(kOpen, -1, path, flags) < 0) return -1;
  if (std::strcmp(name, "openat") == 0)
    return Next<int (*)(int, const char*, int, ...)>(name)(dir, path, flags, mode);
  return Next<int (*)(const char*, int, ...)>(name)(path, flags, mode);
}

int open(const char* path, int flags, ...) {
  va_list list;
  va_start(list, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(list, mode_t) : 0;
  va_end(list);
  return Open("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list list;
  va_start(list, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(list, mode_t) : 0;
  va_end(list);
  return Open("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list list;
  va_start(list, flags);
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(list, mode_t) : 0;
  va_end(list);
  return Open("openat", dir, path, flags, mode);
}

}  // extern "C"
