#pragma once
// The record of a commit: the set of files one command puts in place together. Before the first
// rename the writer records, in the folder of every file the commit replaces or removes, which
// files it changes, under which names it keeps the files they replace (a second name of each,
// or, where the medium makes no such name or is a FUSE or network medium, the file itself renamed
// aside at its step; a removal checks that the name is gone) and which
// records the commit has in other folders, and tells each file by what survives a new mount of
// its medium (size and time; number and owner where the medium keeps numbers). Each record is
// written whole, locked and synced before it gets its name (made without a name and linked in
// where the system allows), and never rewritten. Once the set is in place the kept names and the
// records go; when a step fails, every file already changed is put back from what was kept. A
// record a run left when it was killed is found by the next run that takes the files it names
// (RecoverInterruptedCommit), which puts the set back as it was before the commit, or completes it
// where every new file is in place already, changing only the files that are as the record left
// them. A record is input another user may have written: it is read within the size of a commit's
// record and acted on only where this user's runs (or a team's, in a team's folder) wrote it.
//
// Every name is reached from its open folder (openat, renameat, linkat, unlinkat), so a file the
// system can name can be written however long the names the program makes beside it are.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::files {

/// A folder the writer works in, open.
struct OpenFolder {
  std::string path;      ///< as it was reached, for messages
  std::string absolute;  ///< for the records (empty where it cannot be told)
  int fd = -1;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool numbersKept = true;  ///< the medium keeps its file numbers from one mount to the next
  OpenFolder() = default;
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder();
};

/// `folder` open; null with errno set when it cannot be opened.
std::shared_ptr<OpenFolder> OpenFolderOf(const std::string& folder);

/// Removes `name` in the folder open as `at`: true once the name is gone (a medium may take a
/// removal for done while the name stays).
bool Unlinked(int at, const std::string& name);

/// The kind of `name` in `folder` (never through a link): 0 with `st` filled, -1 with errno set.
int StatIn(const OpenFolder& folder, const std::string& name, struct stat& st);

/// What tells a file of a commit again, also after its medium is mounted anew: its inode number
/// and owner where the medium keeps its numbers, and its size and modification time everywhere.
struct FileIdentity {
  bool known = false;
  unsigned long long inode = 0;
  unsigned long long owner = 0;
  long long size = 0;
  long long seconds = 0;
  long long nanoseconds = 0;
  /// A new file: the digest of its bytes, which tells it at its name where the medium keeps no
  /// numbers, whatever time a rename gave it, and from a later save of the same size.
  bool digested = false;
  std::uint64_t digest = 0;
};

/// The identity of `st`.
FileIdentity IdentityOf(const struct stat& st);

/// One file of a commit.
struct CommitStep {
  std::size_t folder = 0;  ///< index into CommitRecord::folders
  std::string name;        ///< the file's name in it, as the folder stores it
  bool remove = false;
  std::string temporary;  ///< the new contents' name (empty for a removal)
  FileIdentity newFile;   ///< the new contents (set by BeginCommit)
  std::string keep;       ///< the name that keeps the file replaced (empty where there was none)
  FileIdentity kept;      ///< the file replaced (set by BeginCommit)
  bool aside = false;     ///< the file replaced is renamed to `keep` at the step (no second name)
  /// The file's path, for messages.
  std::string Path(const std::vector<std::shared_ptr<OpenFolder>>& folders) const;
};

/// A commit's files and records.
struct CommitRecord {
  std::vector<std::shared_ptr<OpenFolder>> folders;
  std::vector<std::string> records;  ///< the record's name in each folder
  std::vector<CommitStep> steps;
  std::vector<int> locks;  ///< the open records, locked while the commit runs
  /// Begun by this run (BeginCommit): its files are told by their numbers and sizes, which hold
  /// while the medium stays mounted, even where a rename gives a file a new time (fusefat does).
  bool live = false;
  /// Where BeginCommit failed at a record or folder of its own rather than at a file: what failed
  /// and the system's reason, as a whole text.
  std::string failure;
  /// The modification time of the record a repair reads (seconds, nanoseconds).
  std::pair<long long, long long> written{0, 0};
};

/// The most steps and folders one command's commit has (a project, its backup, the result files of
/// an inversion, its report and the files of an export, with room to spare); a record with more is
/// none this program wrote.
inline constexpr std::size_t kMostCommitSteps = 64;
inline constexpr std::size_t kMostCommitFolders = 8;

/// Writes the records of `commit` (its steps' names and temporaries set) in every folder, each
/// whole, locked and synced before it is given its record name (made without a name where the
/// system allows, else under a name of its own that is made again should another run take it
/// before the lock); makes the kept names (a second name of each file replaced, or marks the step
/// to rename it aside) and brings the records and names to the disk. 0, or -1 with errno set
/// (and `failure` set where a record or folder failed) and nothing left.
int BeginCommit(CommitRecord& commit);

/// Puts back every file of `commit` as it was before it. The paths of the files that could not
/// be put back (empty when every file is as before).
std::vector<std::string> PutBack(const CommitRecord& commit);

/// Removes the kept names, the records and their locks of a commit that is in place (`complete`:
/// a removal a killed run had not made yet is made now) or put back. The paths of files a
/// waiting removal could not remove.
std::vector<std::string> EndCommit(CommitRecord& commit, bool complete);

/// Leaves the records of `commit` for a later run (a put-back failed): they are no longer this
/// run's names, and their locks go.
void LeaveCommit(CommitRecord& commit);

/// Looks in the folder of the file `target` reaches (through its links) for records of interrupted
/// commits that name it (as the folder stores its name), and repairs each one this run may. A
/// record is acted on only where its owner is the one this medium gives to the files this run
/// makes, or, in a folder that is not sticky, where its group is the folder's and this user may
/// write every file it names; a second folder counts only through the same record there. Once it
/// holds every file the record names (FileHold) and may write its folders, it puts the set back as
/// before the commit, or completes it where every new file is in place; a file that is neither as
/// the record left it nor as before was changed since, and is left as it is. It says so once
/// (RepairNotice); a record it may not act on is left alone, and that too is said once (other
/// users' records of one folder together, with their number). A record an earlier version wrote is
/// said once, naming the copies its commit left, and removed by its owner's run.
/// The path of the file as the repair reached it (its folder, and its name as the folder stores
/// it) where a repair changed a name of its folder; empty otherwise.
std::string RecoverInterruptedCommit(const std::string& target);

/// A record's text read as untrusted input: its folders (device, inode, whether the medium kept
/// numbers, absolute path, record name) and steps. False with `why` when it is not a whole record
/// of this program's form: a name that is not a plain name in its folder, a kept or temporary name
/// not of the program's own form or equal to a step's name, more steps or folders than a commit
/// has, or a text longer than such a record.
struct RecordFolder {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool numbersKept = true;
  std::string absolute;
  std::string record;
};
bool ParseCommitRecord(std::string_view text, std::vector<RecordFolder>& folders,
                       std::vector<CommitStep>& steps, std::string& why);
/// The longest text of a record ParseCommitRecord takes.
std::size_t LongestCommitRecord();

/// Where the notices of repairs go (stderr by default).
void SetRepairNotice(void (*notice)(const std::string& text));

}  // namespace zv::files
