#pragma once
// The hold that a save takes on the file it replaces, against the saves of other runs of this
// program: from the check that nobody else changed the file to its rename. The hold is the file's
// lock name (LockName) in its folder, locked with a lock of the system: flock, and where the
// system refuses that for any reason but another holder, flock and then fcntl on the lock name
// open for writing. Where no lock of the system works (a share without its lock service), the
// hold is the lock name itself, made by the run that holds the file and removed when it lets go;
// it records that run (machine, process, start), and a run that meets it fails at once naming
// it. Nothing removes it by its age or a test of its process: a lock name a killed run left there
// stays until a user removes it. A lock name gets read and write bits for whoever may write the
// file, whatever the umask, so that one left by a killed run keeps out nobody who may write the
// file. A lock name that is no regular file, or one this user cannot open, is refused at once;
// no open of it waits. Every refusal names the lock file.

#include <string>

namespace zv::files {

/// Holds the file a save replaces against the saves of other runs of this program, from the
/// check that nobody else changed it to its rename: the file `path` names (ReplaceTarget) stays
/// held while the object lives and, when a WriteStage is open at Take, until that stage ends. A
/// run that holds a file may take it again.
class FileHold {
 public:
  FileHold() = default;
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;

  /// Returns 0 once the file is held; -1 with a message naming `path` when another run of this
  /// program holds it, or the name may not be replaced (ReplaceTarget). `writer` false: held to
  /// repair another run's commit, whose files that run writes under the hold of its project
  /// alone, so that where the lock name is the hold the temporaries of earlier holders stay.
  int Take(const std::string& path, std::string& message, bool writer = true);

 private:
  std::string key_;
};

/// The name of `target`'s file as its folder stores it: the last part of `target` when the folder
/// has an entry of these very bytes, or the file does not exist; else the entry it reaches (on a
/// medium that ignores the case of letters, "big.da" reaches "BIG.DA"). The lock name and the hold
/// of a file are made from it, so that two spellings of one file are one hold and two files two.
std::string StoredName(const std::string& target);

/// Called by the WriteStage that opens: the holds taken from now on last until ReleaseStageHolds.
void HoldForStage();

/// Called by the WriteStage that ends: lets go of the holds taken while it was open (those of
/// FileHolds still alive stay).
void ReleaseStageHolds();

}  // namespace zv::files
