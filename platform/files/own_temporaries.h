#pragma once
// The program's own temporary names beside the files it writes, and what becomes of them when a
// run is stopped. A temporary of a file is named ".zelvora-<digest>-<pid>-<n>" in the file's
// folder: the digest (16 hex digits) is that of the file's name, the pid that of the run that
// made it, so the name stays short whatever the file is called and tells whose it is. The lock
// that holds a file against other runs while it is saved is ".zelvora-<digest>.lock".
//
// Every temporary and lock name is registered while it exists. SIGTERM, SIGINT and SIGHUP (unless
// the run was started with them ignored) remove every registered name, write the stop message
// and end the run with 128 + the signal's number; a signal that arrives while a StopDeferred is
// alive (a rename sequence, a name being made or given up) waits for its end, so that every file
// is as the last completed step left it. A run keeps each of its temporaries open and locked
// while it lives; a temporary that a run killed outright (SIGKILL) left is removed by the next
// write of the same file (RemoveLeftTemporaries) once its lock shows that its run has ended.

#include <string>

namespace zv::files {

/// The temporary name number `n` of this run for `target` (in `target`'s folder).
std::string TemporaryName(const std::string& target, unsigned long n);

/// The lock name of `target` (in `target`'s folder).
std::string LockName(const std::string& target);

/// Registers `name` (a temporary or lock of this run about to be made): a stop removes it.
/// Called inside a StopDeferred, before the name is created. False when the table is full (the
/// name is then not removed by a stop).
bool RegisterOwnName(const std::string& name);

/// Forgets `name` (renamed into place or removed). Called inside a StopDeferred.
void ForgetOwnName(const std::string& name);

/// Removes the temporaries of `target` in its folder that a run which has ended left behind
/// (never one of a run still going, nor another file's).
void RemoveLeftTemporaries(const std::string& target);

/// While one is alive, a stop waits; the last one to end carries out a stop that came meanwhile.
class StopDeferred {
 public:
  StopDeferred();
  ~StopDeferred();
  StopDeferred(const StopDeferred&) = delete;
  StopDeferred& operator=(const StopDeferred&) = delete;
};

/// Installs the handlers of SIGTERM, SIGINT and SIGHUP; `message` (a line, copied) goes to
/// stderr when one stops the run.
void StopOnSignals(const char* message);

}  // namespace zv::files
