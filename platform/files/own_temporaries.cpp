#include "platform/files/own_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>

#include "platform/files/file_names.h"
#include "platform/files/replace_file.h"

namespace zv::files {

namespace {

namespace fs = std::filesystem;

constexpr char kOwnPrefix[] = ".zelvora-";

// Registered names: each slot holds a name allocated before it is published, or null. A name is
// published before it is made (a stop may then remove a name not yet there) and given up inside a
// StopDeferred, so a stop never reads one that is being freed.
constexpr std::size_t kSlots = 256;
std::array<std::atomic<char*>, kSlots> slots{};
// A name registered before it is made that may be another run's until this run has made it
// (ClaimOwnName) carries this mark in its pointer's lowest bit (names are allocated aligned), so
// that a stop reads name and mark at once and leaves such a name alone.
constexpr std::uintptr_t kUnmade = 1;

// 0: no StopDeferred alive; n > 0: n alive; -1: a stop is under way (the run is ending).
std::atomic<int> gate{0};
// The signal of a stop that waits for the StopDeferreds to end; 0 for none.
std::atomic<int> waitingSignal{0};

char stopMessage[512];
std::size_t stopLength = 0;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<char*>::is_always_lock_free,
              "a signal handler may use only lock-free atomics");

// Async-signal-safe: removes every registered name, says so and ends the run by the signal
// itself, so that whatever started the run (a shell loop, make, a job runner) sees it stopped and
// stops too; the exit status 128 + the signal's number only should the signal not end it.
[[noreturn]] void StopNow(int signal) {
  for (std::atomic<char*>& slot : slots) {
    char* held = slot.load();
    if (held != nullptr && (reinterpret_cast<std::uintptr_t>(held) & kUnmade) == 0) ::unlink(held);
  }
  for (std::size_t at = 0; at < stopLength;) {
    const ssize_t n = ::write(STDERR_FILENO, stopMessage + at, stopLength - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  // Blocked while its handler runs: raised, it waits until unblocked, then ends the run.
  ::raise(signal);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::_exit(128 + signal);
}

// Stops at once unless a StopDeferred is alive; then the last one to end stops.
void OnStopSignal(int signal) {
  waitingSignal.store(signal);
  int idle = 0;
  if (gate.compare_exchange_strong(idle, -1)) StopNow(signal);
}

std::string Digest(std::string_view name) {
  const std::uint64_t hash =
      DigestAdd(kDigestStart, reinterpret_cast<const unsigned char*>(name.data()), name.size());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// ".zelvora-<digest>-" of `target`.
std::string TemporaryStem(const std::string& target) {
  return kOwnPrefix + Digest(fs::path(target).filename().string()) + "-";
}

// The pid in a temporary name after its stem ("<pid>-<n>"); 0 when the rest is not of that form.
long PidInName(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  long pid = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return 0;
    if (i < dash) {
      if (pid > 100000000) return 0;
      pid = pid * 10 + (c - '0');
    }
  }
  return pid;
}

bool RunHasEnded(long pid) {
  return pid != static_cast<long>(::getpid()) && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string TemporaryName(const std::string& target, unsigned long n) {
  return (FolderOf(target) / (TemporaryStem(target) + std::to_string(::getpid()) + "-" + std::to_string(n)))
      .string();
}

unsigned long NameNumber(unsigned long& counter, int tries) {
  if (tries == 0) return counter++;
  static std::mt19937_64 drawn{std::random_device{}()};
  return static_cast<unsigned long>(drawn());
}

std::string LockName(const std::string& target) {
  return (FolderOf(target) / (kOwnPrefix + Digest(fs::path(target).filename().string()) + ".lock")).string();
}

namespace {

char* NameOf(char* held) {
  return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(held) & ~kUnmade);
}

bool Publish(const std::string& name, std::uintptr_t mark) {
  char* copy = ::strdup(name.c_str());
  if (copy == nullptr) return false;
  char* marked = reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(copy) | mark);
  for (std::atomic<char*>& slot : slots) {
    char* empty = nullptr;
    if (slot.compare_exchange_strong(empty, marked)) return true;
  }
  std::free(copy);
  return false;
}

// Calls `visit` with the open folder and each name in `folder`.
void ForEachName(const std::string& folder, const std::function<void(int at, const char* name)>& visit) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int at = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) visit(at, entry->d_name);
  ::closedir(dir);
}

}  // namespace

bool RegisterOwnName(const std::string& name) {
  return Publish(name, 0);
}

bool ClaimOwnName(const std::string& name) {
  return Publish(name, kUnmade);
}

void OwnNameMade(const std::string& name) {
  for (std::atomic<char*>& slot : slots) {
    char* held = slot.load();
    if (held == nullptr || name != NameOf(held)) continue;
    slot.store(NameOf(held));
    return;
  }
}

void ForgetOwnName(const std::string& name) {
  for (std::atomic<char*>& slot : slots) {
    char* held = slot.load();
    if (held == nullptr || name != NameOf(held)) continue;
    slot.store(nullptr);
    std::free(NameOf(held));
    return;
  }
}

void RemoveLeftNames(const std::string& folder, const std::function<bool(std::string_view)>& left) {
  ForEachName(folder, [&left](int at, const char* name) {
    if (!left(name)) return;
    // A run keeps each of its names locked while it lives: one whose lock can be taken was left
    // by a run that has ended, wherever it ran (a process test sees no run of another pid
    // namespace or machine). Where the lock cannot be taken for any reason, it stays.
    const int fd = ::openat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(at, name, 0);
    ::close(fd);
  });
}

void RemoveLeftTemporaries(const std::string& target) {
  const std::string stem = TemporaryStem(target);
  RemoveLeftNames(FolderOf(target).string(), [&stem](std::string_view name) {
    if (!name.starts_with(stem)) return false;
    const long pid = PidInName(name.substr(stem.size()));
    return pid > 0 && RunHasEnded(pid);
  });
}

void RemoveEarlierHoldersTemporaries(const std::string& target) {
  const std::string stems[] = {TemporaryStem(target), TemporaryStem(target + kBackupSuffix)};
  ForEachName(FolderOf(target).string(), [&stems](int at, const char* entry) {
    const std::string_view name(entry);
    for (const std::string& stem : stems) {
      if (!name.starts_with(stem)) continue;
      const long pid = PidInName(name.substr(stem.size()));
      struct stat st {};
      if (pid > 0 && pid != static_cast<long>(::getpid()) &&
          ::fstatat(at, entry, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        ::unlinkat(at, entry, 0);
    }
  });
}

StopDeferred::StopDeferred() {
  int alive = gate.load();
  for (;;) {
    // A stop is under way on another thread: the run ends there.
    while (alive < 0) {
      ::pause();
      alive = gate.load();
    }
    if (gate.compare_exchange_weak(alive, alive + 1)) return;
  }
}

StopDeferred::~StopDeferred() {
  if (gate.fetch_sub(1) != 1 || waitingSignal.load() == 0) return;
  int idle = 0;
  if (gate.compare_exchange_strong(idle, -1)) StopNow(waitingSignal.load());
}

void StopOnSignals(const char* message) {
  const std::size_t length = std::strlen(message);
  stopLength = length < sizeof stopMessage - 1 ? length : sizeof stopMessage - 2;
  std::memcpy(stopMessage, message, stopLength);
  stopMessage[stopLength++] = '\n';
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction old {};
    // A run started with the signal ignored (nohup) keeps ignoring it.
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace zv::files
