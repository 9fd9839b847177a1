#pragma once
// The program's own temporary names beside the files it writes, and what becomes of them when a
// run is stopped. A temporary of a file is named ".zelvora-<digest>-<pid>-<n>" in the file's
// folder: the digest (16 hex digits) is that of the file's name, the pid that of the run that
// made it, so the name stays short whatever the file is called and tells whose it is. The lock
// that holds a file against other runs while it is saved is ".zelvora-<digest>.lock".
//
// Every temporary and lock name is registered while it exists, from before it is made. SIGTERM,
// SIGINT and SIGHUP (unless the run was started with them ignored) remove every registered name,
// write the stop message and end the run by the signal itself (its default action), so that the
// process that started the run sees it stopped. A signal that arrives while a StopDeferred is
// alive (the renames and removals that put a commit's files in place, a name being given up)
// waits for its end, so that every file is as the last completed step left it; nothing that can
// block (an open, a sync, a read or write, taking a hold) runs inside one, so a stop at any other
// moment ends the run at once. A run keeps each of its temporaries open and locked while it
// lives; a temporary that a run killed outright (SIGKILL) left is removed by the next write of the
// same file (RemoveLeftTemporaries) once its lock shows that its run has ended.

#include <functional>
#include <string>
#include <string_view>

namespace zv::files {

/// The temporary name number `n` of this run for `target` (in `target`'s folder).
std::string TemporaryName(const std::string& target, unsigned long n);

/// The number of the name a run tries next for a name of its own (a temporary, a record, a kept
/// copy) after `tries` names it tried were taken: the next of its `counter` at the first try, a
/// number drawn at random after that, so that names another user makes ahead of a run (whose
/// numbers are easy to guess) cannot take every name it tries.
unsigned long NameNumber(unsigned long& counter, int tries);

/// The lock name of `target` (in `target`'s folder).
std::string LockName(const std::string& target);

/// Registers `name` (a temporary of this run about to be made, or a lock it holds): a stop removes
/// it. Called before
/// the name is created, outside any StopDeferred (the call that makes it may block); for a name
/// that only this run makes, since a stop before it exists removes whatever has that name. False
/// when the table is full (the name is then not removed by a stop).
bool RegisterOwnName(const std::string& name);

/// Forgets `name` (renamed into place or removed). Called inside a StopDeferred.
void ForgetOwnName(const std::string& name);

/// Registers `name` as RegisterOwnName does, for a name that may be another run's until this run
/// has made it (created exclusively: a lock name): a stop leaves it alone until OwnNameMade.
bool ClaimOwnName(const std::string& name);
/// The claimed `name` is made now, by this run: a stop removes it from now on.
void OwnNameMade(const std::string& name);

/// Removes the temporaries of `target` in its folder that a run which has ended left behind
/// (never one of a run still going, nor another file's).
void RemoveLeftTemporaries(const std::string& target);

/// Removes the temporaries of `target` and of its backup copy that other runs made (never this
/// run's): for the run that holds `target` where its lock name is the hold and no lock of the
/// system tells whether their runs have ended, since every run that wrote it held it before.
void RemoveEarlierHoldersTemporaries(const std::string& target);

/// Removes the regular files of `folder` whose names `left` takes for names a run left, once
/// their lock can be taken (their run has ended: a run keeps its names locked while it lives).
void RemoveLeftNames(const std::string& folder, const std::function<bool(std::string_view)>& left);

/// While one is alive, a stop waits; the last one to end carries out a stop that came meanwhile.
/// Only for steps that cannot block: renames, removals, the table of names.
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
