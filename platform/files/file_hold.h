#pragma once
// The hold that a save takes on the file it replaces, against the saves of other runs of this
// program: from the check that nobody else changed the file to its rename.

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
  /// program holds it, or the name may not be replaced (ReplaceTarget).
  int Take(const std::string& path, std::string& message);

 private:
  std::string key_;
};

/// Called by the WriteStage that opens: the holds taken from now on last until ReleaseStageHolds.
void HoldForStage();

/// Called by the WriteStage that ends: lets go of the holds taken while it was open (those of
/// FileHolds still alive stay).
void ReleaseStageHolds();

}  // namespace zv::files
