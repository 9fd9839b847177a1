#include "fileio/auto_save.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "project/resource/asavedlg.h"
#include "project/resource/measpanel.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "platform/files/replace_file.h"
#include "fileio/project_commands.h"
#include "numerics/file_names.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

namespace zv::fileio {

namespace {

namespace fs = std::filesystem;
using zv::project::PanelHandle;

constexpr char kDefaultBase[] = "Trace";
constexpr char kAutoSaveExtension[] = ".da";

std::string Text(int slot, int control) {
  std::string text;
  zv::ui::GetCtrlVal(PanelHandle(slot), control, text);
  return text;
}

// The parts of a text between '_' separators, empty parts skipped.
std::vector<std::string> Parts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('_', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    if (stop > start) parts.push_back(text.substr(start, stop - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// The integer a text begins with (an optional sign and digits); 0 for none or one out of range.
int LeadingInteger(const std::string& text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [ptr, error] = std::from_chars(first, last, value);
  return error == std::errc() ? value : 0;
}

// The files the auto-save of this run of the program wrote, as it left them: only these are
// replaced without a question.
std::vector<zv::files::FileStamp>& WrittenThisRun() {
  static std::vector<zv::files::FileStamp> written;
  return written;
}

bool WrittenByThisRun(const zv::files::FileStamp& stamp) {
  const std::vector<zv::files::FileStamp>& written = WrittenThisRun();
  return std::find(written.begin(), written.end(), stamp) != written.end();
}

// Whether a name is taken in its folder: a file, a link (even one that leads nowhere) or
// anything else.
bool NameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The running name from `current` on whose file is not in `folder` yet. The search gives up after
// as many names as a folder may sensibly hold and proposes the next one all the same: Save then
// asks before it replaces a file.
std::string FreeAutoSaveName(const std::string& folder, const std::string& current) {
  constexpr int kNamesTried = 100000;
  std::string name = NextAutoSaveName(current);
  for (int i = 0; i < kNamesTried && NameTaken(AutoSavePathFor(folder, name)); ++i) {
    const std::string next = NextAutoSaveName(name);
    if (next == name) break;
    name = next;
  }
  return NameTaken(AutoSavePathFor(folder, name)) ? NextAutoSaveName(current) : name;
}

// A file at `path` that this run did not write is replaced only when the user says so.
bool MayReplace(const std::string& path) {
  const zv::files::FileStamp stamp = zv::files::StampOf(path);
  if (!NameTaken(path) || (stamp.exists && WrittenByThisRun(stamp))) return true;
  return zv::ui::ConfirmPopup(zv::project::ProgramTitle,
                              zv::numerics::QuotedInput(path) + " exists. Replace it?") == 1;
}

void SetMainWindowTitle(const std::string& path) {
  zv::ui::SetPanelAttribute(PanelHandle(zv::project::kSlotPANEL), zv::ui::Attr::Title,
                            zv::project::Printf("%s - %s", zv::project::ProgramTitle.c_str(), path.c_str()));
}

}  // namespace

std::string NextAutoSaveName(const std::string& current) {
  const std::vector<std::string> parts = Parts(current);
  if (parts.empty()) return std::string(kDefaultBase) + "_1";
  const int number = parts.size() > 1 ? LeadingInteger(parts[1]) : 0;
  // Counting on from the largest int would overflow; the name then starts again at 1.
  const long long next = static_cast<long long>(number) + 1;
  return parts[0] + "_" + std::to_string(next > 0 && next <= INT32_MAX ? next : 1);
}

std::string AutoSavePathFor(const std::string& folder, const std::string& name) {
  const std::string dir = folder.empty() ? zv::project::GetProjectDir() : folder;
  const std::string file = name + kAutoSaveExtension;
  if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir + file;
  return dir + std::string(1, fs::path::preferred_separator) + file;
}

int AutoSaveDlg() {
  const int dialog = PanelHandle(zv::project::kSlotASAVEDLG);
  const int page = PanelHandle(zv::project::kSlotMEASPANEL);
  const std::string folder = zv::project::GetProjectDir();
  zv::ui::SetCtrlVal(dialog, zv::res::ASAVEDLG_PATHNAME, folder);
  const std::string next =
      FreeAutoSaveName(folder, Text(zv::project::kSlotMEASPANEL, zv::res::MEASPANEL_AUTOFILE));
  zv::ui::SetCtrlVal(dialog, zv::res::ASAVEDLG_FILENAME, next);
  zv::ui::SetCtrlVal(page, zv::res::MEASPANEL_AUTOFILE, next);
  zv::ui::SetActiveCtrl(dialog, zv::res::ASAVEDLG_AUTOSAVE);
  zv::ui::DisplayPanel(dialog);
  zv::ui::SetActivePanel(dialog);
  return 0;
}

int AutoSaveMeasurements() {
  // The name the dialog shows is the one written, and the running name the next proposal counts
  // on.
  const std::string name = Text(zv::project::kSlotASAVEDLG, zv::res::ASAVEDLG_FILENAME);
  zv::ui::SetCtrlVal(PanelHandle(zv::project::kSlotMEASPANEL), zv::res::MEASPANEL_AUTOFILE, name);
  const std::string path =
      AutoSavePathFor(Text(zv::project::kSlotASAVEDLG, zv::res::ASAVEDLG_PATHNAME), name);
  // The file stays held against other runs of the program from the check on to its rename; a
  // name that cannot be replaced (a folder, a read-only file) is refused there, before any
  // question.
  std::string message;
  zv::files::FileHold hold;
  if (hold.Take(path, message) < 0) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, std::string(kSaveFailedText) + "\n" + message);
    return -1;
  }
  if (!MayReplace(path)) return -1;
  zv::ui::SetWaitCursor(1);
  int status = -1;
  try {
    const ByteBuffer bytes = EncodeCurrentProject();
    status = zv::files::ReplaceFile(path, bytes, false, message, [path] {
      WrittenThisRun().push_back(zv::files::StampOf(path));
      // Written onto the open project's file, it is the project file as this program left it.
      NoteOwnProjectFileWrite(path);
    });
  } catch (const std::bad_alloc&) {
    message = zv::numerics::QuotedInput(path) + ": not enough memory to write the project";
  }
  zv::ui::SetWaitCursor(0);
  if (status < 0) {
    zv::ui::MessagePopup(zv::project::ProgramTitle, std::string(kSaveFailedText) + "\n" + message);
    return -1;
  }
  SetMainWindowTitle(path);
  return 0;
}

int AutoSaveDlgCallback(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) AutoSaveDlg();
  return 0;
}

int AutoSaveCallback(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) AutoSaveMeasurements();
  return 0;
}

int ChangePathCallback(int, int, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  std::string chosen;
  const int result = zv::ui::FileSelectPopup(zv::project::GetProjectDir(), "*.*", "*.*", "AutoSave ...",
                                             zv::ui::FileButton::Ok, false, false, true, false, chosen);
  if (result == zv::ui::kNoFileSelected || chosen.empty()) return 0;
  const zv::numerics::PathAndName parts = zv::numerics::ExtractPathFName(chosen);
  const int dialog = PanelHandle(zv::project::kSlotASAVEDLG);
  zv::ui::SetCtrlVal(dialog, zv::res::ASAVEDLG_PATHNAME, parts.folder);
  zv::ui::SetCtrlVal(dialog, zv::res::ASAVEDLG_FILENAME, parts.name);
  zv::ui::SetCtrlVal(PanelHandle(zv::project::kSlotMEASPANEL), zv::res::MEASPANEL_AUTOFILE, parts.name);
  return 0;
}

int AutoSaveCloseCallback(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) zv::ui::HidePanel(PanelHandle(zv::project::kSlotASAVEDLG));
  return 0;
}

int RegisterAutoSaveCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterCtrlCallback("AutoSaveDlgCallback", &AutoSaveDlgCallback));
  keep(zv::ui::RegisterCtrlCallback("AutoSaveCallback", &AutoSaveCallback));
  keep(zv::ui::RegisterCtrlCallback("ChangePathCallback", &ChangePathCallback));
  keep(zv::ui::RegisterCtrlCallback("AutoSaveCloseCallback", &AutoSaveCloseCallback));
  return status;
}

}  // namespace zv::fileio
