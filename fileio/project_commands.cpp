#include "fileio/project_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "project/batch_registry.h"
#include "project/database.h"
#include "platform/analysis/full_time_lines.h"
#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/pair_display.h"
#include "analysis/panels/tomography_panel.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "project/resource/dispcurv.h"
#include "project/resource/exdthd.h"
#include "project/resource/fmodeling.h"
#include "project/resource/hmsetup.h"
#include "project/resource/inversion.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/stored_settings.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "fileio/file_store.h"
#include "platform/files/commit_journal.h"
#include "platform/files/replace_file.h"
#include "fileio/project_file.h"
#include "fileio/unsaved_changes.h"
#include "modeling/engine/memory_blocks.h"
#include "modeling/panels/fmodel_panel.h"
#include "modeling/records/fmodel_record.h"
#include "modeling/panels/inv_panel.h"
#include "modeling/panels/smp_candidates.h"
#include "numerics/outside_input.h"
#include "modeling/records/inv_record.h"
#include "modeling/records/theo_disp_reset.h"
#include "platform/ui/events.h"
#include "modeling/engine/inversion_run.h"
#include "modeling/engine/run_guard.h"
#include "project/measurement_guard.h"
#include "modeling/panels/history_plots.h"
#include "platform/ui/graph.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"
#include "project/display_state.h"

namespace zv::fileio {

namespace fs = std::filesystem;
using zv::project::PanelHandle;
using zv::project::ProgramTitle;

namespace {

// Longest measurement ID the rename prompt takes.
constexpr int kMeasIdPromptLength = 255;

// The three model-source lists: panel slot and control.
struct ListControl {
  int slot;
  int control;
};
constexpr ListControl kIterNo{zv::project::kSlotEXDTHD, zv::res::EXDTHD_ITERNO};
constexpr ListControl kCopyPrf{zv::project::kSlotFMODELING, zv::res::FMODELING_COPYPRF};
constexpr ListControl kInvSmp{zv::project::kSlotINVERSION, zv::res::INVERSION_INV_SMP};
constexpr ListControl kModelSourceLists[] = {kIterNo, kCopyPrf, kInvSmp};

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error);
}

void SetMainWindowTitle(const std::string& title) {
  zv::ui::SetPanelAttribute(PanelHandle(zv::project::kSlotPANEL), zv::ui::Attr::Title, title);
}

void ShowProjectTitle() {
  SetMainWindowTitle(
      zv::project::Printf("%s - %s", ProgramTitle.c_str(), zv::project::CurrentProjectPath.c_str()));
}

std::vector<int> ListValues(const ListControl& list) {
  const int panel = PanelHandle(list.slot);
  int count = 0;
  if (zv::ui::GetNumListItems(panel, list.control, count) != zv::ui::kOk) return {};
  std::vector<int> values;
  for (int i = 0; i < count; ++i) {
    int value = 0;
    zv::ui::GetValueFromIndex(panel, list.control, i, value);
    values.push_back(value);
  }
  return values;
}

// Appends the items of `values` to a model-source list: "SMP %d" with -v for a negative value,
// "INV %d" with v for any other.
void AppendModelSources(const ListControl& list, const std::vector<int>& values, std::size_t first) {
  const int panel = PanelHandle(list.slot);
  for (std::size_t i = first; i < values.size(); ++i) {
    const int v = values[i];
    const std::string label = v < 0 ? zv::project::Printf("SMP %d", -v) : zv::project::Printf("INV %d", v);
    zv::ui::InsertListItem(panel, list.control, -1, label, v);
  }
}

// The lists' items, each list highlighting the item the file names, or without part H the item
// an open gives it (OpenedHighlights with the last row of the history, `lastRow`).
void FillModelSourceLists(const ModelSourceValues& lists, int lastRow) {
  zv::model::ClearIterBox();
  AppendModelSources(kIterNo, lists.iterNo, 0);
  AppendModelSources(kCopyPrf, lists.copyPrf, 0);
  // The first INV_SMP item is the given model, which the reset has put back already.
  AppendModelSources(kInvSmp, lists.invSmp, 1);
  const ModelSourceHighlights shown = lists.highlighted.value_or(OpenedHighlights(lists, lastRow));
  for (std::size_t k = 0; k < shown.size(); ++k)
    if (shown[k] >= 0)
      zv::ui::SetCtrlIndex(PanelHandle(kModelSourceLists[k].slot), kModelSourceLists[k].control, shown[k]);
}

// The last row of the inversion history the project holds: the number the file keeps, or for a
// file without it the largest k of the "INV k" items of ITERNO, as a run leaves them; within the
// rows INV keeps, 0 without any.
int LastIterationOf(const std::optional<int>& stored, const std::vector<int>& iterNo) {
  if (!zv::model::INV) return 0;
  const int rows = std::max(zv::model::INV->runCount, 0);
  return stored ? std::clamp(*stored, 0, rows) : LastRowOfItems(iterNo, rows);
}

// Set while the project in use was read from a file that leaves its last inversion row (other
// than 0) to the items of ITERNO, as older versions wrote it: it is written again that way while
// they give that row, so that opening and saving such a file writes it as it was.
bool lastRowFromItems = false;

// The modeling records of the file, defaults for those it lacks, and the model-source lists.
void InstallModeling(ProjectData& data) {
  ModelingRecords& m = data.model;
  switch (data.modeling) {
    case kFModelAbsent:
      zv::model::InitializeFModel();
      zv::model::InitializeTheoDispInfo();
      zv::model::InitializeInvAnal();
      break;
    case kTheoDispAbsent:
      zv::model::FModelParam = std::move(m.fmodel);
      zv::model::InitializeTheoDispInfo();
      zv::model::InitializeInvAnal();
      break;
    case kSmpAbsent:
      zv::model::FModelParam = std::move(m.fmodel);
      zv::model::TheoDispInfo = std::move(m.theo);
      zv::model::InitializeInvAnal();
      break;
    case kListsAbsent:
    case kSectionComplete:
      zv::model::FModelParam = std::move(m.fmodel);
      zv::model::TheoDispInfo = std::move(m.theo);
      zv::model::SMP = std::move(m.smp);
      zv::model::INV = std::move(m.inv);
      break;
  }
  // A file that ends before the lists holds neither the number nor the items.
  zv::model::LastInvIteration = LastIterationOf(m.lastInvIteration, m.lists.iterNo);
  lastRowFromItems = !m.lastInvIteration.has_value() && zv::model::LastInvIteration != 0;
  if (data.modeling == kSectionComplete) {
    FillModelSourceLists(m.lists, zv::model::LastInvIteration);
    // The theoretical curves stay as the file holds them (the next run sets them up anew).
    zv::model::ShowTheoDispInfo();
  } else {
    // The items would name rows of the records of the project open before.
    zv::model::ClearIterBox();
  }
  // Every run reads its settings from the inversion panel: it shows the project's.
  zv::model::ShowInvParams();
}

// Puts the records of a project read from a file in use: the database, its load keys and the
// modeling records.
void InstallRecords(ProjectData& data) {
  using namespace zv::project;
  DataBase = std::move(data.db);
  // The pairs the panels named went with the project before; the redraws name the new ones.
  zv::analysis::ForgetPairOnPanels();
  if (LoadKeyList) {
    zv::lists::ListClear(LoadKeyList);
    for (int key : data.setup.loadKeys) zv::lists::ListInsertItem(LoadKeyList, key, zv::lists::kEndOfList);
  }
  // The work arrays hold at least the longest raw-data array, as when the records were set up.
  for (int i = 1; i <= zv::lists::ListNumItems(DataBase->RawDataList); ++i) {
    const std::size_t n = zv::lists::ListGetItem(DataBase->RawDataList, i)->TimeData.size();
    if (n <= static_cast<std::size_t>(zv::dsp::kMaxFullTimeLines)) SetupAuxiallyArrays(static_cast<int>(n));
  }
  InstallModeling(data);
  zv::model::SetFModelParam();
}

// Lets go of the database, its load keys and the modeling records.
void ReleaseRecords() {
  using namespace zv::project;
  zv::analysis::ForgetPairOnPanels();
  DataBase.reset();
  if (LoadKeyList) zv::lists::ListClear(LoadKeyList);
  zv::model::FModelParam.reset();
  zv::model::TheoDispInfo.reset();
  zv::model::SMP.reset();
  zv::model::INV.reset();
  zv::model::LastInvIteration = 0;
}

// Gives the memory freed at the end of the heap back to the system now. The C library keeps it
// for later allocations while it is below a threshold that rises (up to 64 MiB) whenever a large
// block it had mapped on its own is freed, and what it keeps counts against the process's
// address-space limit as memory in use does.
void GiveFreedMemoryBack() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void StartModelingAnew();

// Records of a new project in place of records that could not be read back (as far as memory
// allows), so that nothing works on records that are gone.
void InstallEmptyRecords() {
  try {
    zv::project::DataBase = zv::project::MakeDataBase();
    StartModelingAnew();
  } catch (const std::bad_alloc&) {
  }
}

// Puts a project read from `path` in use and shows it.
void InstallProject(ProjectData& data, const std::string& path) {
  using namespace zv::project;
  InstallRecords(data);

  if (data.setup.unitFactorRead) {
    LengthUnitFactor = data.setup.unitFactor;
    ShowStoredSetting(PanelHandle(kSlotMEASSETUP), zv::res::MEASSETUP_LENGTHUNIT, LengthUnitFactor);
  }
  // The wavelength filter the project's dispersion points were made with (0, the start-up
  // value, for a file without it), so that they can be made again alike. The text-import
  // dialog keeps its own field, which the next import applies.
  WavelengthFilter = data.model.wavelengthFilter;
  zv::ui::SetCtrlVal(PanelHandle(kSlotMEASSETUP), zv::res::MEASSETUP_HYX_WLENFILTER, WavelengthFilter);
  if (data.setup.firstKey > 0) {
    KeyRecords records;
    GetInfoFromKey(data.setup.firstKey, ProjID, measID, records);
  } else {
    zv::ui::GetCtrlVal(PanelHandle(kSlotHMSETUP), zv::res::HMSETUP_PROJID, ProjID);
  }
  ShowMeasSetup(ProjID, measID);
  if (data.setup.firstKey > 0) ShowHWSetup(ProjID, measID);

  CurrentProjectPath = path;
  ShowProjectTitle();
}

// The project's first measurement whose raw data hold a value other than 0.
struct MeasurementWithData {
  std::string measID;        ///< empty when no measurement holds data
  bool spectraOnly = false;  ///< only its cross-power rows hold data (imported spectra)
};

MeasurementWithData FirstMeasurementWithData() {
  using namespace zv::project;
  if (!DataBase) return {};
  auto any = [](const std::vector<double>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](double v) { return v != 0.0; });
  };
  for (int i = 1; i <= zv::lists::ListNumItems(DataBase->RawDataList); ++i) {
    const project::RawData* raw = zv::lists::ListGetItem(DataBase->RawDataList, i);
    const bool own = any(raw->TimeData) || any(raw->LinSpecRe) || any(raw->LinSpecIm) || any(raw->AutoPower);
    const bool cross = any(raw->CrossPowerRe) || any(raw->CrossPowerIm);
    std::string proj, meas;
    KeyRecords records;
    if ((own || cross) && GetInfoFromKey(raw->key, proj, meas, records) >= 0) return {meas, !own};
  }
  return {};
}

// Display types of window A that show one channel's own rows (time trace, linear and power
// spectra), and the one it shows imported spectra with instead.
bool ShowsChannelRows(int type) {
  return type == 0 || type == 1 || type == 2 || type == 5;
}
constexpr int kFreqRespPhase = 3;

// The label chosen in a list control; empty when it has none.
std::string ChosenLabel(int panel, int control) {
  int index = -1;
  std::string label;
  if (zv::ui::GetCtrlIndex(panel, control, index) == zv::ui::kOk && index >= 0)
    zv::ui::GetLabelFromIndex(panel, control, index, label);
  return label;
}

// The measurement-ID lists of the two display pages and of HMSETUP hold the measurements of the
// project of the PROJID box, each keeping its chosen measurement while the project holds it;
// windows A and B of both pages draw the measurements their lists name, and a window whose list
// names none shows nothing.
void ShowMeasurements() {
  using namespace zv::project;
  using namespace zv::res;
  struct IdList {
    int panel;
    int control;
    int graph;  // the window's graph; 0 for the list of HMSETUP
    std::string chosen;
  };
  std::vector<IdList> lists = {{PanelHandle(kSlotSASW), SASW_DISPAID, SASW_DISPLAY_A, {}},
                               {PanelHandle(kSlotSASW), SASW_DISPBID, SASW_DISPLAY_B, {}},
                               {PanelHandle(kSlotMEASPANEL), MEASPANEL_DISPAID, MEASPANEL_DISPLAY_A, {}},
                               {PanelHandle(kSlotMEASPANEL), MEASPANEL_DISPBID, MEASPANEL_DISPLAY_B, {}},
                               {PanelHandle(kSlotHMSETUP), HMSETUP_MEASIDLISTBOX, 0, {}}};
  for (IdList& list : lists) list.chosen = ChosenLabel(list.panel, list.control);
  std::string project;
  zv::ui::GetCtrlVal(PanelHandle(kSlotHMSETUP), HMSETUP_PROJID, project);
  FillMeasIDList(PanelHandle(kSlotSASW), project);
  FillMeasIDList(PanelHandle(kSlotMEASPANEL), project);
  for (const IdList& list : lists) {
    int index = -1;
    if (zv::ui::GetIndexFromLabel(list.panel, list.control, index, list.chosen) == zv::ui::kOk)
      zv::ui::SetCtrlIndex(list.panel, list.control, index);
  }
  RedrawPage(kMeasurementPage);
  RedrawPage(kAnalysisPage);
  for (const IdList& list : lists) {
    int count = 0;
    zv::ui::GetNumListItems(list.panel, list.control, count);
    if (list.graph != 0 && count == 0) zv::ui::DeleteGraphPlot(list.panel, list.graph, -1);
  }
}

// The dispersion-curve page with the project's points, curves and lists, never those shown
// before (the redraw leaves the page as it was when no included pair has points), and the
// tomography view without the image of the project before.
void ShowDispersionCurves() {
  using namespace zv::res;
  const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
  zv::ui::DeleteGraphPlot(dispcurv, DISPCURV_GRAPH, -1);
  zv::ui::ClearListCtrl(dispcurv, DISPCURV_LIST_INCLUDED);
  zv::ui::ClearListCtrl(dispcurv, DISPCURV_LIST_EXCLUDED);
  zv::analysis::DispCurvPlot(1);
  zv::analysis::ShowTomographyOfProject();
}

// In the window, sets window A of the analysis page on the first measurement with data of a
// project just read (a measurement of imported spectra, whose own channel rows are empty, with
// its frequency-response phase), before anything is drawn: drawing the measurement the list
// happened to choose, one without data say, would give it a pair record. True when it was set.
bool ChooseOpenedMeasurement() {
  using namespace zv::res;
  if (!zv::ui::HasFrontEnd()) return false;  // runs without a window keep what they did
  const int sasw = PanelHandle(zv::project::kSlotSASW);
  const MeasurementWithData first = FirstMeasurementWithData();
  int index = -1;
  if (first.measID.empty() ||
      zv::ui::GetIndexFromLabel(sasw, SASW_DISPAID, index, first.measID) != zv::ui::kOk)
    return false;
  int type = 0;
  zv::ui::GetCtrlVal(sasw, SASW_DISPATYPE, type);
  if (first.spectraOnly && ShowsChannelRows(type)) zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, kFreqRespPhase);
  zv::ui::SetCtrlIndex(sasw, SASW_DISPAID, index);
  return true;
}

// Shows a project just read on the pages: the measurement ChooseOpenedMeasurement set window A on
// becomes the current one, as when the user picks it (which redraws the analysis page, and the
// measurement page, whose window A now names it too), then the dispersion-curve and modeling
// pages (the display windows were drawn by the open). Only in the window: an unattended run goes
// on from the project as it was read.
void ShowOpenedProject(bool measurementChosen) {
  if (!zv::ui::HasFrontEnd()) return;
  if (measurementChosen) {
    zv::ui::CallCtrlCallback(PanelHandle(zv::project::kSlotSASW), zv::res::SASW_DISPAID,
                             zv::ui::kEventCommit);
    zv::project::RedrawPage(zv::project::kMeasurementPage);
  }
  ShowProjectState(zv::project::kDispersionView | zv::project::kModelingView);
}

// The records the drawing of a project just opened writes to, kept as the file holds them and
// put back when the object goes: the pair records the display refreshes from their
// measurements' data, the theoretical record into which the modeling page recalls the history
// row it draws, and INV, whose row 0 a model without a history becomes. Opening and saving a
// project then writes it as it was read.
class RecordsAsRead {
 public:
  RecordsAsRead() {
    if (zv::project::DataBase) {
      const auto* list = zv::project::DataBase->PMeasInfoList.get();
      for (int i = 1; i <= zv::lists::ListNumItems(list); ++i)
        pairs_.push_back(*zv::lists::ListGetItem(list, i));
    }
    if (zv::model::TheoDispInfo) theory_ = *zv::model::TheoDispInfo;
    if (zv::model::INV) inversion_ = *zv::model::INV;
  }
  ~RecordsAsRead() {
    if (zv::project::DataBase) {
      auto* list = zv::project::DataBase->PMeasInfoList.get();
      const int n = std::min(zv::lists::ListNumItems(list), static_cast<int>(pairs_.size()));
      for (int i = 1; i <= n; ++i) *zv::lists::ListGetItem(list, i) = pairs_[static_cast<std::size_t>(i - 1)];
    }
    if (theory_ && zv::model::TheoDispInfo) *zv::model::TheoDispInfo = std::move(*theory_);
    if (inversion_ && zv::model::INV) *zv::model::INV = std::move(*inversion_);
  }
  RecordsAsRead(const RecordsAsRead&) = delete;
  RecordsAsRead& operator=(const RecordsAsRead&) = delete;

 private:
  std::vector<zv::project::PMeasInfo> pairs_;
  std::optional<zv::model::FModelRecord> theory_;
  std::optional<zv::model::InvAnalRecord> inversion_;
};

// A new project's forward model, theoretical curves and inversion history: those of start-up,
// shown on the forward-modeling and inversion panels (the model-source lists emptied with the
// record).
void StartModelingAnew() {
  zv::model::InitializeFModel();
  zv::model::InitializeTheoDispInfo();
  zv::model::InitializeInvAnal();
  zv::model::LastInvIteration = 0;
  lastRowFromItems = false;
  zv::model::SetFModelParam();
  zv::model::ShowInvParams();
}

// The project file as this program last read or wrote it, to tell when another program has
// changed it since.
struct KnownProjectFile {
  std::string path;
  zv::files::FileStamp stamp;
  std::optional<ProjectImageDigest> bytes;  ///< the length and ByteHash of those bytes, where known
};

KnownProjectFile& KnownFile() {
  static KnownProjectFile known;
  return known;
}

// The file the project in use was last read from or saved as and the digest of those bytes, while
// the project holds what they hold (ProjectAsFiled).
std::optional<FiledProject>& Filed() {
  static std::optional<FiledProject> filed;
  return filed;
}

void RememberProjectFile(const std::string& path, const zv::files::FileStamp& stamp,
                         std::optional<ProjectImageDigest> bytes = std::nullopt) {
  KnownFile() = {path, stamp, bytes};
}

void RememberProjectFile(const std::string& path, std::optional<ProjectImageDigest> bytes = std::nullopt) {
  RememberProjectFile(path, zv::files::StampOf(path), bytes);
}

// Whether the file `path` holds bytes of the length and ByteHash `bytes` (read a piece at a time).
bool FileHolds(const std::string& path, const ProjectImageDigest& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ByteHash hash;
  std::size_t size = 0;
  std::array<unsigned char, 65536> piece;
  ssize_t got = 0;
  while ((got = ::read(fd, piece.data(), piece.size())) > 0 || (got < 0 && errno == EINTR)) {
    if (got < 0) continue;
    hash.Add(piece.data(), static_cast<std::size_t>(got));
    size += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return got == 0 && size == bytes.size && hash.Value() == bytes.hash;
}

// Whether `path` names the project file this program read or wrote last, however it is spelled
// (links, relative parts): the same file, or, when another program has put a new file in its
// place, the same place in the same folder.
bool NamesKnownFile(const std::string& path, const zv::files::FileStamp& now) {
  const KnownProjectFile& known = KnownFile();
  if (now.SameFile(known.stamp) || path == known.path) return true;
  std::error_code error, knownError;
  const fs::path place = fs::weakly_canonical(path, error);
  const fs::path knownPlace = fs::weakly_canonical(known.path, knownError);
  return !error && !knownError && place == knownPlace;
}

}  // namespace

void NoteOwnProjectFileWrite(const std::string& path) {
  const zv::files::FileStamp now = zv::files::StampOf(path);
  if (KnownFile().stamp.exists && now.exists && NamesKnownFile(path, now)) {
    KnownFile().stamp = now;
    // What was written is not the project in use.
    ForgetProjectAsFiled();
  }
}

std::optional<FiledProject> ProjectAsFiled() {
  if (!Filed() || Filed()->path != zv::project::CurrentProjectPath) return std::nullopt;
  if (UnsavedChangesWatched() && !ProjectUnchangedSinceRemembered()) return std::nullopt;
  return Filed();
}

void ForgetProjectAsFiled() {
  Filed().reset();
}

namespace {

// Whether the project file at `path`, as this program read or wrote it last, is another file or
// has another size or modification time now (a file removed since is written anew without a word).
bool ChangedByAnotherProgram(const std::string& path) {
  const KnownProjectFile& known = KnownFile();
  if (!known.stamp.exists) return false;
  const zv::files::FileStamp now = zv::files::StampOf(path);
  if (!now.exists || !NamesKnownFile(path, now) || now == known.stamp) return false;
  // A medium without file numbers (FAT, exFAT, a FUSE driver) may give a file a new time with no
  // write to it (a driver's rename, or the time it keeps in memory and the one on the medium):
  // there a file of the size read or saved is told by its bytes.
  if (!now.numbersKept && known.bytes && now.size == known.stamp.size && FileHolds(path, *known.bytes)) {
    KnownFile().stamp = now;
    return false;
  }
  return true;
}

// A save over a file another program changed: asked in the window, refused without one. True
// when the save may go on.
bool MayReplaceChangedFile(const std::string& path) {
  if (!ChangedByAnotherProgram(path)) return true;
  const std::string changed = zv::numerics::QuotedInput(path) + kChangedOnDiskText;
  if (!zv::ui::HasFrontEnd()) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kSaveFailedText) + "\n" + changed);
    return false;
  }
  return zv::ui::ConfirmPopup(ProgramTitle, changed + " Replace it?") == 1;
}

// Writes the project in use to `path`; on success it becomes the project's path. The file stays
// held against other runs of the program from the check on to its rename.
int WriteProject(const std::string& path) {
  std::string message;
  zv::files::FileHold hold;
  if (hold.Take(path, message) < 0) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kSaveFailedText) + "\n" + message);
    return -1;
  }
  if (!MayReplaceChangedFile(path)) return -1;
  zv::ui::SetWaitCursor(1);
  int status = -1;
  try {
    // The hash (taken as the bytes are written) is the project's fingerprint, and the digest by
    // which a command that fails knows the file as the one saved.
    std::uint64_t hash = 0;
    ByteBuffer bytes = EncodeCurrentProject(&hash);
    status = zv::files::ReplaceFile(path, bytes, true, message, [path, size = bytes.size(), hash] {
      RememberProjectFile(path, ProjectImageDigest{size, hash});
    });
    if (status >= 0) {
      MarkProjectSaved(bytes, hash);
      Filed() = FiledProject{path, bytes.size(), hash};
    }
    RecycleProjectBytes(std::move(bytes));
  } catch (const std::bad_alloc&) {
    message = zv::numerics::QuotedInput(path) + ": not enough memory to write the project";
  }
  zv::ui::SetWaitCursor(0);
  if (status < 0) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kSaveFailedText) + "\n" + message);
    return -1;
  }
  zv::project::CurrentProjectPath = path;
  ShowProjectTitle();
  return 0;
}

// Asks for a path (dialog title `title`) and writes the project there.
int SaveToChosenPath(const char* title) {
  std::string chosen;
  const int result =
      zv::ui::FileSelectPopup(zv::project::GetProjectDir(), kProjectFilePattern, kProjectFilePattern, title,
                              zv::ui::FileButton::Ok, false, false, true, false, chosen);
  if (result == zv::ui::kNoFileSelected || chosen.empty()) return -1;
  chosen = zv::project::PathInWorkingDirectory(chosen);
  // A name that cannot be replaced (a folder, a read-only file) is refused before any question.
  if (std::string target, message; zv::files::ReplaceTarget(chosen, target, message) != 0) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kSaveFailedText) + "\n" + message);
    return -1;
  }
  // Another run's save of the file is met before the question too; the file stays held from
  // here to its rename.
  std::string message;
  zv::files::FileHold hold;
  if (hold.Take(chosen, message) < 0) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kSaveFailedText) + "\n" + message);
    return -1;
  }
  if (result == zv::ui::kExistingFileSelected || FileExists(chosen)) {
    if (zv::ui::ConfirmPopup(ProgramTitle, kOverwriteFileText) != 1) return -1;
  }
  return WriteProject(chosen);
}

// Empties the eight lists of the database.
void EmptyProjectDatabase() {
  using namespace zv::project;
  if (!DataBase) return;
  FreePMeasInfoList();
  FreeIDList();
  FreeHWSetupList();
  FreeMeasList();
  FreeRawDataList();
  FreeDispList(DataBase->GDispList.get());
  FreeDispList(DataBase->ADispList.get());
  FreeMaskingInfoList();
  zv::analysis::ForgetPairOnPanels();
}

}  // namespace

DuplicateIdChoice AskAboutDuplicate(const std::string& /*projID*/, const std::string& /*measID*/) {
  if (zv::ui::ConfirmPopup(ProgramTitle, kDuplicateIdText) == 1)
    return {DuplicateIdChoice::Action::Overwrite, {}};
  std::string answer;
  if (zv::ui::PromptPopup(ProgramTitle, kNewMeasIdText, answer, kMeasIdPromptLength) != 0) return {};
  return {DuplicateIdChoice::Action::Rename, answer};
}

void ShowProjectState(int views) {
  if (!zv::ui::HasFrontEnd()) return;  // runs without a window keep what they did
  if (views & zv::project::kMeasurementsView) ShowMeasurements();
  if (views & zv::project::kDispersionView) ShowDispersionCurves();
  if (views & zv::project::kModelingView) zv::model::ShowLatestHistoryRow();
}

ModelSourceValues CurrentModelSourceValues() {
  ModelSourceValues values{ListValues(kIterNo), ListValues(kCopyPrf), ListValues(kInvSmp)};
  ModelSourceHighlights shown{};
  for (std::size_t k = 0; k < shown.size(); ++k) {
    shown[k] = -1;
    zv::ui::GetCtrlIndex(PanelHandle(kModelSourceLists[k].slot), kModelSourceLists[k].control, shown[k]);
  }
  // An INV_SMP without items is stored as the given model alone.
  if (values.invSmp.empty()) shown[2] = 0;
  // What an open of the file gives the lists needs no part H: the last row it reads is the one
  // kept, or without it the one the items give.
  const int last = zv::model::LastInvIteration != 0 ? zv::model::LastInvIteration
                                                    : LastIterationOf(std::nullopt, values.iterNo);
  if (shown != OpenedHighlights(values, last)) values.highlighted = shown;
  return values;
}

ByteBuffer EncodeCurrentProject(std::uint64_t* hash) {
  // Every save goes through here: raw data beyond what the file holds for a line count that is
  // not a power of two would be lost, so such a measurement is saved with its full line count.
  if (zv::project::DataBase) MendRawDataLineCounts(*zv::project::DataBase);
  return EncodeProjectInUse(hash);
}

namespace {

// Hands `use` the project in use as the writer takes it, with defaults for the records it lacks.
template <class Use>
auto WithProjectSource(Use&& use) {
  using namespace zv::model;
  const std::unique_ptr<zv::project::DataBaseRecord> empty =
      zv::project::DataBase ? nullptr : zv::project::MakeDataBase();
  const FModelRecord defaultModel = FModelParam ? FModelRecord{} : MakeDefaultFModelRecord();
  const FModelRecord& fmodel = FModelParam ? *FModelParam : defaultModel;
  const FModelRecord defaultTheo = TheoDispInfo ? FModelRecord{} : MakeTheoDispRecord(fmodel);
  const InvAnalRecord defaultSmp = SMP ? InvAnalRecord{} : MakeDefaultInvAnalRecord(true);
  const InvAnalRecord defaultInv = INV ? InvAnalRecord{} : MakeDefaultInvAnalRecord(false);
  const ModelSourceValues lists = CurrentModelSourceValues();
  const ProjectSource project{zv::project::DataBase ? *zv::project::DataBase : *empty,
                              fmodel,
                              TheoDispInfo ? *TheoDispInfo : defaultTheo,
                              SMP ? *SMP : defaultSmp,
                              INV ? *INV : defaultInv,
                              lists,
                              zv::project::WavelengthFilter,
                              LastInvIteration,
                              lastRowFromItems};
  return use(project);
}

}  // namespace

ByteBuffer EncodeProjectInUse(std::uint64_t* hash) {
  return WithProjectSource([hash](const ProjectSource& project) { return EncodeProject(project, hash); });
}

ProjectImageDigest DigestProjectInUse() {
  return WithProjectSource([](const ProjectSource& project) { return DigestProject(project); });
}

bool ProjectInUseEncodesAs(std::span<const unsigned char> bytes) {
  return WithProjectSource([bytes](const ProjectSource& project) { return EncodesAs(project, bytes); });
}

int OpenFileProc(std::optional<std::string> path) {
  std::string chosen;
  if (path) {
    chosen = *path;
  } else {
    const int result =
        zv::ui::FileSelectPopup(zv::project::GetProjectDir(), kProjectFilePattern, kProjectFilePattern,
                                "File Open", zv::ui::FileButton::Load, false, false, true, false, chosen);
    if (result == zv::ui::kNoFileSelected) return -1;
    if (result != zv::ui::kExistingFileSelected) chosen.clear();
  }
  // A save of it that a killed run left half done is repaired before the file is looked at. Where
  // the repair changed its names, the file is then reached by the name the repair gave it: another
  // spelling of it (on a medium that ignores the case of letters) may still lead to the file the
  // repair replaced for a while.
  if (!chosen.empty()) {
    const std::string repaired = zv::files::RecoverInterruptedCommit(chosen);
    std::error_code error;
    if (!repaired.empty() && fs::path(repaired).filename() != fs::path(chosen).filename() &&
        !fs::is_symlink(chosen, error))
      chosen = (fs::path(chosen).parent_path() / fs::path(repaired).filename()).string();
  }
  if (chosen.empty() || !FileExists(chosen)) {
    // A path given by the caller (the command line) is named on the next line.
    zv::ui::MessagePopup(ProgramTitle, chosen.empty() ? std::string(kFileDoesNotExistText)
                                                      : std::string(kFileDoesNotExistText) + "\n" +
                                                            zv::numerics::QuotedInput(chosen));
    return -1;
  }
  chosen = zv::project::PathInWorkingDirectory(chosen);
  // The dialog disappears before the read starts.
  zv::ui::ProcessSystemEvents();

  zv::ui::SetWaitCursor(1);
  FileImage image;
  ProjectDecode decoded;
  bool asked = false;  // a question about a measurement ID, whose answer the file does not keep
  // The file as it was before the read: a file another program puts in its place meanwhile is
  // not taken for the one read.
  const zv::files::FileStamp read = zv::files::StampOf(chosen);
  if (ReadWholeFile(chosen, image, decoded.message) < 0) {
    decoded.status = ReadStatus::Damaged;
  } else {
    decoded = DecodeProject(image.Bytes(), [&asked](const std::string& projID, const std::string& measID) {
      asked = true;
      return AskAboutDuplicate(projID, measID);
    });
    if (decoded.status != ReadStatus::Ok)
      decoded.message = zv::numerics::QuotedInput(chosen) + ": " + decoded.message;
  }
  zv::ui::SetWaitCursor(0);
  if (decoded.status == ReadStatus::Cancelled) return -1;
  if (decoded.status != ReadStatus::Ok) {
    zv::ui::MessagePopup(ProgramTitle, std::string(kErrorInReadingText) + "\n" + decoded.message);
    return -1;
  }
  // Nothing was left out, repaired with defaults or noted: the project may encode to the very
  // bytes read (MarkProjectRead checks it).
  const bool asRead = decoded.notes.empty() && decoded.data.modeling == kSectionComplete;
  InstallProject(decoded.data, chosen);
  RememberProjectFile(chosen, read);
  {
    const RecordsAsRead read;
    const bool measurementChosen = ChooseOpenedMeasurement();
    zv::project::RedrawPage(zv::project::kMeasurementPage);
    zv::project::RedrawPage(zv::project::kAnalysisPage);
    ShowOpenedProject(measurementChosen);
  }
  ByteHash digest;
  digest.Add(image.Bytes().data(), image.Size());
  KnownFile().bytes = ProjectImageDigest{image.Size(), digest.Value()};
  MarkProjectRead(image.Bytes(), digest.Value(), asRead);
  if (asked)
    ForgetProjectAsFiled();
  else
    Filed() = FiledProject{chosen, image.Size(), digest.Value()};
  for (const std::string& note : decoded.notes)
    zv::ui::MessagePopup(ProgramTitle, zv::numerics::QuotedInput(chosen) + ": " + note);
  return 0;
}

int ReloadFiledProject(const FiledProject& file, std::string& message) {
  const std::string quoted = zv::numerics::QuotedInput(file.path);
  // What the failed command held goes first (the buffer of its save, what the engine keeps for
  // its next run: its working memory and the stacks its workers ran on, the candidates' files of
  // a starting-model search), and so do the project's records; the memory so freed at the end of
  // the heap goes back to the system: reading and decoding the file then needs no more memory
  // than its open did.
  ForgetProjectAsFiled();
  ReleaseSpareProjectBytes();
  zv::model::ReleaseEngineMemory();
  zv::model::ForgetCandidateResultFiles();
  ReleaseRecords();
  GiveFreedMemoryBack();
  try {
    FileImage image;
    if (ReadWholeFile(file.path, image, message) < 0) {
      // A file that cannot be reached at all (its medium taken away) is said to be so.
      if (const std::string gone = zv::files::NoLongerThere(file.path); !gone.empty()) message = gone;
      InstallEmptyRecords();
      return -1;
    }
    // The bytes read or saved, not those another program wrote in their place, whatever their
    // size and time.
    ByteHash digest;
    digest.Add(image.Bytes().data(), image.Size());
    if (image.Size() != file.size || digest.Value() != file.hash) {
      message = quoted + ": changed by another program since this run read or saved it";
      InstallEmptyRecords();
      return -1;
    }
    ProjectDecode decoded = DecodeProject(image.Bytes());
    if (decoded.status != ReadStatus::Ok) {
      message = quoted + ": " + decoded.message;
      InstallEmptyRecords();
      return -1;
    }
    InstallRecords(decoded.data);
  } catch (const std::bad_alloc&) {
    message = quoted + ": not enough memory to read the project back";
    InstallEmptyRecords();
    return -1;
  }
  Filed() = file;
  return 0;
}

int SaveRawData() {
  if (zv::project::CurrentProjectPath.empty()) return SaveToChosenPath("File Save");
  return WriteProject(zv::project::CurrentProjectPath);
}

std::string ProjectSaveFault(std::shared_ptr<void>* hold) {
  const std::string& path = zv::project::CurrentProjectPath;
  if (path.empty()) return {};
  std::string target, message;
  if (zv::files::ReplaceTarget(path, target, message) < 0)
    return std::string(kSaveFailedText) + "\n" + message;
  if (hold == nullptr) return {};
  auto held = std::make_shared<zv::files::FileHold>();
  if (held->Take(path, message) < 0) return std::string(kSaveFailedText) + "\n" + message;
  // In the window the save asks about a changed file; without one it refuses it.
  if (!zv::ui::HasFrontEnd() && ChangedByAnotherProgram(path))
    return std::string(kSaveFailedText) + "\n" + zv::numerics::QuotedInput(path) + kChangedOnDiskText;
  *hold = std::move(held);
  return {};
}

int SaveAsRawData() {
  return SaveToChosenPath("File Save As");
}

void NewMeasurementCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  using namespace zv::project;
  using namespace zv::res;
  if (zv::model::RefuseDuringRun() || zv::project::RefuseDuringMeasurement() || OfferToSaveChanges() < 0)
    return;
  if (DataBase && zv::lists::ListNumItems(DataBase->MeasList) >= 1) {
    if (zv::ui::ConfirmPopup(ProgramTitle, kRemoveAllText) != 1) return;
    EmptyProjectDatabase();
  }
  const int sasw = PanelHandle(kSlotSASW);
  for (int control :
       {SASW_DISPACHNL, SASW_DISPA_REFCHNL, SASW_DISPBCHNL, SASW_DISPB_REFCHNL, SASW_DISPAID, SASW_DISPBID})
    zv::ui::ClearListCtrl(sasw, control);
  const int meassetup = PanelHandle(kSlotMEASSETUP);
  zv::ui::ClearListCtrl(meassetup, MEASSETUP_NCHANNELS3);
  zv::ui::ClearListCtrl(meassetup, MEASSETUP_RECLOCLIST);
  zv::ui::DeleteGraphPlot(sasw, SASW_DISPLAY_A, -1);
  zv::ui::DeleteGraphPlot(sasw, SASW_DISPLAY_B, -1);
  zv::ui::DeleteGraphPlot(PanelHandle(kSlotDISPCURV), DISPCURV_GRAPH, -1);
  zv::ui::DeleteGraphPlot(PanelHandle(kSlotEXDTHD), EXDTHD_GRAPH, -1);
  zv::ui::DeleteGraphPlot(PanelHandle(kSlotEXDTHD), EXDTHD_PROFILE, -1);
  StartModelingAnew();
  ShowProjectState(kWholeProjectView);
  zv::ui::DisplayPanel(PanelHandle(kSlotMEASPANEL));
  zv::ui::SetActivePanel(PanelHandle(kSlotMEASPANEL));
  CurrentProjectPath.clear();
  KnownFile() = {};
  ForgetProjectAsFiled();
  SetMainWindowTitle(ProgramTitle);
  MarkProjectSaved();
}

void Load_RawDataCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  if (zv::model::RefuseDuringRun() || zv::project::RefuseDuringMeasurement() || OfferToSaveChanges() < 0)
    return;
  OpenFileProc();
}

void Save_RawDataCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  SaveRawData();
}

void SaveAs_RawDataCallback(int /*menuBar*/, int /*menuItem*/, void* /*callbackData*/, int /*panel*/) {
  SaveAsRawData();
}

int SaveRawDataCallback(int /*panel*/, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
                        int /*eventData2*/) {
  if (event == zv::ui::kEventCommit) SaveRawData();
  return 0;
}

int SaveAsRawDataCallback(int /*panel*/, int /*control*/, int event, void* /*callbackData*/,
                          int /*eventData1*/, int /*eventData2*/) {
  if (event == zv::ui::kEventCommit) SaveAsRawData();
  return 0;
}

int RecallCallback(int /*panel*/, int /*control*/, int event, void* /*callbackData*/, int /*eventData1*/,
                   int /*eventData2*/) {
  if (event == zv::ui::kEventCommit && !zv::model::RefuseDuringRun() &&
      !zv::project::RefuseDuringMeasurement() && OfferToSaveChanges() == 0)
    OpenFileProc();
  return 0;
}

int RegisterFileioCallbacks() {
  int status = 0;
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterMenuCallback("NewMeasurementCallback", &NewMeasurementCallback));
  keep(zv::ui::RegisterMenuCallback("Load_RawDataCallback", &Load_RawDataCallback));
  keep(zv::ui::RegisterMenuCallback("Save_RawDataCallback", &Save_RawDataCallback));
  keep(zv::ui::RegisterMenuCallback("SaveAs_RawDataCallback", &SaveAs_RawDataCallback));
  keep(zv::ui::RegisterCtrlCallback("SaveRawDataCallback", &SaveRawDataCallback));
  keep(zv::ui::RegisterCtrlCallback("SaveAsRawDataCallback", &SaveAsRawDataCallback));
  keep(zv::ui::RegisterCtrlCallback("RecallCallback", &RecallCallback));
  return status;
}

}  // namespace zv::fileio
