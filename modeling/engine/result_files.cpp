#include "modeling/engine/result_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "modeling/engine/engine_messages.h"
#include "modeling/engine/run_settings.h"
#include "numerics/outside_input.h"
#include "platform/files/replace_file.h"
#include "platform/files/scratch_file.h"

namespace zv::model {

std::string BaseFileName;
std::string ResultFolder;
bool LastRunFilesFailed = false;

namespace {

struct OpenFile {
  std::string ext;
  std::string target;
  zv::files::ScratchFile scratch;
};

std::vector<OpenFile>& OpenFiles() {
  static std::vector<OpenFile> files;
  return files;
}

// The extensions of the run whose files are open; empty when none is.
std::vector<std::string>& RunExtensions() {
  static std::vector<std::string> exts;
  return exts;
}

WrittenResultFiles& LastWritten() {
  static WrittenResultFiles written;
  return written;
}

// The hold in force and the files of the runs that ended under it.
struct Hold {
  bool open = false;
  std::vector<ResultFileSet> sets;
};

Hold& HeldFiles() {
  static Hold hold;
  return hold;
}

std::string TargetIn(const std::string& folder, const std::string& base, std::string_view ext) {
  const std::string name = base + "." + std::string(ext);
  return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

// The one message of a result file that cannot be made: `reason` names the file.
void ReportFile(const std::string& reason) {
  ShowEngineMessage("Error in opening file " + reason);
}

// The one message of a result file that was made but cannot be written whole (a full disk):
// `reason` names the file.
void ReportWrite(const std::string& reason) {
  ShowEngineMessage("Error in writing file " + reason);
}

// Why a result file of the run could not be written, after its message; empty while none failed.
std::string& RunFailure() {
  static std::string failure;
  return failure;
}

// The reason of the first name of `exts` in `folder` that is not the program's own to write
// (zv::files::OwnTarget); empty when every one is.
std::string FirstRefusedTarget(const std::string& folder, const std::string& base,
                               const std::vector<std::string>& exts) {
  for (const std::string& ext : exts)
    if (std::string reason; zv::files::OwnTarget(TargetIn(folder, base, ext), reason) != 0) return reason;
  return {};
}

// Every name of `exts` in `folder` is the program's own to write: 0, or -1 after the message of
// the first that is not.
int JudgeTargets(const std::string& folder, const std::string& base, const std::vector<std::string>& exts) {
  const std::string reason = FirstRefusedTarget(folder, base, exts);
  if (reason.empty()) return 0;
  ReportFile(reason);
  return -1;
}

OpenFile* FindOpenFile(std::string_view ext) {
  for (OpenFile& f : OpenFiles())
    if (f.ext == ext) return &f;
  return nullptr;
}

// Removes the result files of `base` in `folder` with the extensions `exts`.
void RemoveNamed(const std::string& folder, const std::string& base, const std::vector<std::string>& exts) {
  for (const std::string& ext : exts) {
    std::string reason;
    if (zv::files::RemoveFile(TargetIn(folder, base, ext), reason) != 0) ShowEngineMessage(reason);
  }
}

}  // namespace

std::string ResultBaseName(std::string_view projectId) {
  std::string name(projectId);
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) c = '_';
  }
  for (char& c : name) {
    if (c != '.') break;
    c = '_';
  }
  return name.empty() ? std::string("zelvora") : name;
}

std::string ResultNamesFault(const std::string& folder, const std::string& base, int runMode) {
  const int inversion = runMode == 2 ? 1 : 0;
  const std::string reason =
      FirstRefusedTarget(folder, base, ResultFileExtensions(runMode, inversion, inversion));
  return reason.empty() ? std::string() : "Error in opening file " + reason;
}

std::string ResultRemovalFault(const std::string& folder, const std::string& base) {
  for (const std::string& ext : ResultFileExtensions(2, 1, 1))
    if (std::string reason; zv::files::RemovableName(TargetIn(folder, base, ext), reason) != 0) return reason;
  return {};
}

std::string ResultFileName(std::string_view ext) {
  return TargetIn(ResultFolder, BaseFileName, ext);
}

const WrittenResultFiles& LastResultFiles() {
  return LastWritten();
}

std::string ResultFileList(const WrittenResultFiles& files) {
  std::string text;
  for (const std::string& ext : files.exts) text += text.empty() ? files.base + "." + ext : ", ." + ext;
  return text;
}

std::string LastResultFilesText() {
  const WrittenResultFiles& w = LastWritten();
  if (w.exts.empty()) return {};
  return (std::filesystem::path(w.folder) / ResultFileList(w)).string();
}

bool AppendResultFile(std::string_view ext, std::string_view block) {
  OpenFile* f = FindOpenFile(ext);
  if (f == nullptr) return false;
  std::string reason;
  if (f->scratch.Append(block, reason) == 0) return true;
  // Only the first failure of a run is shown: the run ends with it.
  if (RunFailure().empty()) {
    RunFailure() = numerics::QuotedInput(f->target) + ": " + reason;
    ReportWrite(RunFailure());
    LastRunFilesFailed = true;
  }
  return false;
}

bool ResultFilesFailed() {
  return !RunFailure().empty();
}

bool ResultFileSoFar(std::string_view ext, std::string& text) {
  const OpenFile* f = FindOpenFile(ext);
  std::string reason;
  return f != nullptr && f->scratch.ReadAll(text, reason) == 0;
}

std::vector<std::string> ResultFileExtensions(int runMode, int nFlag, int rFlag) {
  std::vector<std::string> exts;
  if (runMode == 2) exts.push_back("fsp");
  for (const char* e : {"fdp", "fmp", "pfl", "pcm"}) exts.push_back(e);
  if (nFlag == 1) exts.push_back("n");
  if (rFlag == 1) exts.push_back("r");
  return exts;
}

int FS_OpenFiles(int runMode) {
  DiscardResultFiles();
  const std::vector<std::string> exts =
      ResultFileExtensions(runMode, RunSettings.nFileFlag, RunSettings.rFileFlag);
  if (JudgeTargets(ResultFolder, BaseFileName, exts) != 0) {
    LastRunFilesFailed = true;
    return -1;
  }
  RunExtensions() = exts;
  for (const std::string& ext : exts) {
    OpenFile f{ext, ResultFileName(ext), {}};
    std::string reason;
    if (f.scratch.Create(ResultFolder, reason) != 0) {
      ReportFile(numerics::QuotedInput(f.target) + ": " + reason);
      DiscardResultFiles();
      LastRunFilesFailed = true;
      return -1;
    }
    OpenFiles().push_back(std::move(f));
  }
  return 0;
}

void FS_CloseFiles(int /*runMode*/) {
  const std::vector<std::string> runs = RunExtensions();
  // No run has its files open, or one of them failed: the files of the run before stay whole.
  if (runs.empty() || ResultFilesFailed()) {
    DiscardResultFiles();
    return;
  }
  ResultFileSet set{ResultFolder, BaseFileName, {}, {}};
  for (const std::string& ext : ResultFileExtensions(2, 1, 1))
    if (std::find(runs.begin(), runs.end(), ext) == runs.end()) set.others.push_back(ext);
  for (OpenFile& f : OpenFiles()) {
    std::string text, reason;
    if (f.scratch.ReadAll(text, reason) != 0) {
      ReportFile(numerics::QuotedInput(f.target) + ": " + reason);
      DiscardResultFiles();
      LastRunFilesFailed = true;
      return;
    }
    set.files.emplace_back(f.ext, std::move(text));
  }
  DiscardResultFiles();
  if (HeldFiles().open)
    HeldFiles().sets.push_back(std::move(set));
  else
    PutResultFiles(set);
}

void PutResultFiles(const ResultFileSet& set) {
  WrittenResultFiles written;
  std::error_code ec;
  written.folder = set.folder.empty() ? std::filesystem::current_path(ec).string() : set.folder;
  written.base = set.base;
  // Every name is judged before the first file is put in place: a refused one leaves the files
  // of the run before whole.
  std::vector<std::string> exts;
  for (const auto& file : set.files) exts.push_back(file.first);
  if (JudgeTargets(set.folder, set.base, exts) != 0) {
    LastRunFilesFailed = true;
    return;
  }
  for (const auto& [ext, text] : set.files) {
    std::string reason;
    if (zv::files::ReplaceOwnFile(TargetIn(set.folder, set.base, ext), text, reason) != 0) {
      ReportWrite(reason);
      LastRunFilesFailed = true;
      break;
    }
    written.exts.push_back(ext);
  }
  // A run none of whose files could be put in place leaves those of the run before it whole.
  if (written.exts.empty()) return;
  RemoveNamed(set.folder, set.base, set.others);
  LastWritten() = std::move(written);
}

void RemoveResultFiles(const std::string& folder, const std::string& base) {
  RemoveNamed(folder, base, ResultFileExtensions(2, 1, 1));
}

ResultFileHold::ResultFileHold() {
  if (HeldFiles().open) return;
  HeldFiles() = Hold{true, {}};
  owner_ = true;
}

ResultFileHold::~ResultFileHold() {
  if (owner_) HeldFiles() = Hold{};
}

std::vector<ResultFileSet> TakeHeldResultFiles() {
  return std::exchange(HeldFiles().sets, {});
}

void DiscardResultFiles() {
  OpenFiles().clear();
  RunExtensions().clear();
  RunFailure().clear();
}

}  // namespace zv::model
