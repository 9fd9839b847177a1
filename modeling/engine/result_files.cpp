#include "modeling/engine/result_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "modeling/engine/engine_messages.h"
#include "modeling/engine/run_settings.h"
#include "numerics/outside_input.h"
#include "platform/files/replace_file.h"

namespace zv::model {

std::string BaseFileName;
std::string ResultFolder;

namespace {

constexpr char kTemporarySuffix[] = ".tmp";

struct OpenFile {
  std::string ext;
  std::string target;
  std::string temporary;
};

std::vector<OpenFile>& OpenFiles() {
  static std::vector<OpenFile> files;
  return files;
}

WrittenResultFiles& LastWritten() {
  static WrittenResultFiles written;
  return written;
}

void ReportFile(const std::string& target, const std::string& reason = {}) {
  ShowEngineMessage("Error in opening file " + numerics::QuotedInput(target) + "\n" +
                    (reason.empty() ? "" : reason + "\n"));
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

std::string ResultFileName(std::string_view ext) {
  const std::string name = BaseFileName + "." + std::string(ext);
  return ResultFolder.empty() ? name : (std::filesystem::path(ResultFolder) / name).string();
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

std::string ResultFileWritePath(std::string_view ext) {
  for (const OpenFile& f : OpenFiles())
    if (f.ext == ext) return f.temporary;
  return {};
}

std::vector<std::string> ResultFileExtensions(int runMode, int nFlag, int rFlag) {
  std::vector<std::string> exts;
  if (runMode == 2) exts.push_back("fsp");
  for (const char* e : {"fdp", "fmp", "pfl", "pcm"}) exts.push_back(e);
  if (nFlag == 1) exts.push_back("n");
  if (rFlag == 1) exts.push_back("r");
  return exts;
}

void FS_OpenFiles(int runMode) {
  DiscardResultFiles();
  for (const std::string& ext : ResultFileExtensions(runMode, RunSettings.nFileFlag, RunSettings.rFileFlag)) {
    OpenFile f{ext, ResultFileName(ext), ResultFileName(ext) + kTemporarySuffix};
    std::FILE* file = std::fopen(f.temporary.c_str(), "w");
    if (!file) {
      ReportFile(f.target);
      return;
    }
    std::fclose(file);
    OpenFiles().push_back(std::move(f));
  }
}

void FS_CloseFiles(int /*runMode*/) {
  WrittenResultFiles written;
  std::error_code ec;
  written.folder = ResultFolder.empty() ? std::filesystem::current_path(ec).string() : ResultFolder;
  written.base = BaseFileName;
  for (const OpenFile& f : OpenFiles()) {
    // The run wrote the temporary; the target is replaced by its whole contents, as every file is.
    std::ifstream in(f.temporary, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason = "cannot be read back";
    if (in.bad() || !in.is_open() || zv::files::ReplaceFile(f.target, text, false, reason) != 0) {
      ReportFile(f.target, reason);
    } else {
      written.exts.push_back(f.ext);
    }
    std::filesystem::remove(f.temporary, ec);
  }
  OpenFiles().clear();
  if (!written.exts.empty()) LastWritten() = std::move(written);
}

void DiscardResultFiles() {
  for (const OpenFile& f : OpenFiles()) {
    std::error_code ec;
    std::filesystem::remove(f.temporary, ec);
  }
  OpenFiles().clear();
}

}  // namespace zv::model
