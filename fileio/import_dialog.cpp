/*
 * Runs the LOADTXDATA import dialog. UpdateLoadTextData lays out one file row per input the data
 * type and source flag need, FileOpenCallback fills a row's name, and LoadTextDataCallback checks
 * channel count, IDs, names, locations and the wavelength filter before choosing a Load* reader by
 * data type. Every reader ends in ImportMeasurement, which judges the request, reads the rows,
 * builds the measurement, asks before overwriting, converts the project's length unit and
 * registers the result. It shares the globals ProjID, measID, LengthUnitFactor, WavelengthFilter
 * and SiteCategory with the rest of the program, and it changes LengthUnitFactor and
 * WavelengthFilter only on the way to a successful import.
 */
#include "fileio/import_dialog.h"

#include <algorithm>

#include "analysis/panels/unit_change.h"
#include "project/records/irf_velocities.h"
#include "project/database.h"
#include "project/entry_limits.h"
#include "project/resource/hmsetup.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "project/records/irf_velocities.h"
#include "project/batch_registry.h"
#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/measpanel.h"
#include "project/resource/meassetup.h"
#include "project/resource/sasw.h"
#include "project/shell_globals.h"
#include "project/text_format.h"
#include "fileio/batch_commands.h"
#include "fileio/import_formats.h"
#include "fileio/measurement_import.h"
#include "modeling/engine/run_guard.h"
#include "project/measurement_guard.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/shell_hooks.h"

namespace zv::fileio {

using namespace zv::res;
using zv::project::PanelHandle;
using zv::project::ProgramTitle;

namespace {

// The measurement ID that the transfer-function reader overwrites without asking.
constexpr char kDefaultMeasId[] = "measID";
// The count is the number of values dropped from each file, reported once after a successful
// import.
constexpr char kDroppedValuesFormat[] =
    "%d values of each file lie above half the sampling rate and were not imported.";

int Dialog() {
  return PanelHandle(zv::project::kSlotLOADTXDATA);
}

int IntOf(int control) {
  int v = 0;
  zv::ui::GetCtrlVal(Dialog(), control, v);
  return v;
}

double DoubleOf(int control) {
  double v = 0.0;
  zv::ui::GetCtrlVal(Dialog(), control, v);
  return v;
}

std::string TextOf(int panel, int control) {
  std::string v;
  zv::ui::GetCtrlVal(panel, control, v);
  return v;
}

// Data types follow the dialog's order used in LoadTextDataCallback: 0 time histories, 1 and 3
// transfer functions (text and 58), 2 and 4 cross powers.
bool IsSpectral(int t) {
  return t != static_cast<int>(ImportDataType::TimeHistories);
}
bool IsTransfer(int t) {
  return t == 1 || t == 3;
}

// Rows k = first .. last of the layout table, and the label of row k.
void RowRange(int t, int s, int nch, int& first, int& last) {
  if (!IsSpectral(t)) {
    first = 1;
    last = nch;
  } else if (IsTransfer(t)) {
    first = s == 1 ? 1 : 2;
    last = nch;
  } else {
    first = s == 1 ? 0 : 1;
    last = s == 1 ? nch + 1 : nch;
  }
}

// For cross powers with s 1 and nch 2, rows 0..3 read G00, G11, G10, G20; with s 0 row k reads
// Gk1. Transfer row 2 reads H20 with s 1 and H21 with s 0.
std::string RowLabel(int t, int s, int k) {
  using zv::project::Printf;
  if (!IsSpectral(t)) return Printf("- Ch%2d: ", k);
  if (IsTransfer(t)) return Printf("- H%d%d: ", k, s == 1 ? 0 : 1);
  if (s == 0) return Printf("- G%d%d: ", k, 1);
  return k <= 1 ? Printf("- G%d%d: ", k, k) : Printf("- G%d%d: ", k - 1, 0);
}

// Number of file rows a data type uses (the rows the import reads).
int RowsUsed(int t, int s, int nch) {
  int first = 0, last = 0;
  RowRange(t, s, nch, first, last);
  // The max guards an empty range: transfer data with s 0 and nch 1 gives rows 2..1, so 0 rows.
  return std::max(last - first + 1, 0);
}

void ShowRow(int r, bool visible) {
  // Each row's label, name and open-button controls lie at offset r from their first control, so
  // all three are shown or hidden together.
  for (const int control : {LOADTXDATA_DFCH0 + r, LOADTXDATA_FNAMESRC + r, LOADTXDATA_FILEOPEN_SRC + r})
    zv::ui::SetCtrlAttribute(Dialog(), control, zv::ui::Attr::Visible, visible ? 1 : 0);
}

std::vector<std::string> RowNames() {
  std::vector<std::string> names;
  // Every row is read; ImportMeasurement cuts the list to the rows its type uses.
  for (int r = 0; r < kLoadTxDataRows; ++r) names.push_back(TextOf(Dialog(), LOADTXDATA_FNAMESRC + r));
  return names;
}

// Reads, checks and registers the measurement of one import; see the readers' comment.
int ImportMeasurement(ImportDataType type, std::string& measIDBuffer, int nch, int sourceFlag,
                      double unitFactor, const std::vector<double>& locations) {
  using namespace zv::project;
  // ProjID and the ID are read from the panels again here, replacing the buffer the caller passed.
  ProjID = TextOf(PanelHandle(kSlotHMSETUP), HMSETUP_PROJID);
  measIDBuffer = TextOf(Dialog(), LOADTXDATA_MEASID);
  const int t = static_cast<int>(type);
  // Time histories have no source row, so their flag is forced to 0.
  const int s = IsSpectral(t) ? sourceFlag : 0;
  std::vector<std::string> names = RowNames();
  // The channel count is held to 1..8 for the row count, and the count to the rows the table has.
  names.resize(
      static_cast<std::size_t>(std::clamp(RowsUsed(t, s, std::clamp(nch, 1, 8)), 0, kLoadTxDataRows)));

  ImportRequest request;
  request.type = type;
  request.nChannels = nch;
  request.sourceFlag = s;
  request.locations = locations;
  request.unitFactor = unitFactor;
  // The request is judged before a file is read.
  request.rows.resize(names.size());
  for (std::size_t r = 0; r < names.size(); ++r) request.rows[r].name = names[r];
  // A bad request is reported before any file is opened.
  if (const ImportStatus judged = JudgeImportRequest(request); !judged.Ok()) {
    zv::ui::MessagePopup(ProgramTitle, judged.message);
    return -1;
  }
  zv::ui::SetWaitCursor(1);
  request.rows = ReadImportRows(names);
  ImportedMeasurement imported;
  const ImportStatus status = BuildImportedMeasurement(request, imported);
  // The read file contents are dropped once the measurement is built.
  request.rows.clear();
  zv::ui::SetWaitCursor(0);
  if (!status.Ok()) {
    zv::ui::MessagePopup(ProgramTitle, status.message);
    return -1;
  }
  // Only a key above 0 counts as an existing measurement.
  const bool exists = GetKeyFromID(ProjID, measIDBuffer) > 0;
  const bool askless = type == ImportDataType::TransferFunctions && measIDBuffer == kDefaultMeasId;
  if (exists && !askless &&
      zv::ui::ConfirmPopup(ProgramTitle, "The same measurement ID is in the list. Overwrite it ?") != 1)
    return -1;
  const int dropped = imported.droppedValues;
  zv::ui::SetWaitCursor(1);
  // Data already in the project follow the imported data's unit; the imported locations are in
  // it already, so the conversion runs before they join the project. It names the last pair's
  // project in ProjID, which the registration must not take.
  if (unitFactor != LengthUnitFactor) {
    const double oldFactor = LengthUnitFactor;
    const std::string project = ProjID;
    LengthUnitFactor = unitFactor;
    zv::analysis::UpdateMajorUnitRoutine(oldFactor, 1);
    // ProjID is put back after the conversion so the registration below uses the import's project.
    ProjID = project;
  }
  // `imported` is moved into the project and must not be used afterwards.
  const int key = RegisterImportedMeasurement(ProjID, measIDBuffer, std::move(imported));
  if (key < 0) {
    zv::ui::SetWaitCursor(0);
    zv::ui::MessagePopup(ProgramTitle,
                         std::string(kErrorReadingFileText) + "\nThe measurement could not be registered.");
    return -1;
  }
  // The factor is set and shown on MEASSETUP only after the registration succeeds.
  LengthUnitFactor = unitFactor;
  zv::ui::SetCtrlVal(PanelHandle(kSlotMEASSETUP), MEASSETUP_LENGTHUNIT, LengthUnitFactor);
  measID = measIDBuffer;
  ShowMeasSetup(ProjID, measID);
  ShowHWSetup(ProjID, measID);
  RedrawPage(1);
  zv::ui::SetWaitCursor(0);
  // The dropped-values note comes after the cursor is reset and does not change the 0 result.
  if (dropped > 0) zv::ui::MessagePopup(ProgramTitle, zv::project::Printf(kDroppedValuesFormat, dropped));
  return 0;
}

}  // namespace

// Ignored while a model run or a measurement is in progress.
void Load_TwoChnlDataCallback(int, int, void*, int) {
  if (zv::model::RefuseDuringRun() || zv::project::RefuseDuringMeasurement()) return;
  using namespace zv::project;
  zv::ui::DisplayPanel(Dialog());
  ProjID = TextOf(PanelHandle(kSlotHMSETUP), HMSETUP_PROJID);
  measID = TextOf(Dialog(), LOADTXDATA_MEASID);
  int nch = IntOf(LOADTXDATA_NCHANS);
  KeyRecords records;
  std::string p, m;
  const int key = GetKeyFromID(ProjID, measID);
  // A registered ID takes its channel count from the hardware record, overriding the dialog's
  // count.
  if (key > 0 && GetInfoFromKey(key, p, m, records) > 0 && records.hw != nullptr) nch = records.hw->nChannels;
  UpdateLoadTextData(nch);
  zv::ui::SetActivePanel(Dialog());
}

void UpdateLoadTextData(int nch) {
  // For example, 0 becomes 1 and values above the location count become kLoadTxDataLocations - 1,
  // so there is always a source location and at least one receiver location.
  nch = std::clamp(nch, 1, kLoadTxDataLocations - 1);
  const int t = IntOf(LOADTXDATA_DATATYPE);
  const int s = IntOf(LOADTXDATA_SRCINSTRUMENT);
  zv::ui::SetCtrlVal(Dialog(), LOADTXDATA_LBLDATATYPE1, std::string(ImportFormatOf(t).label));
  int first = 0, last = 0;
  RowRange(t, s, nch, first, last);
  int r = 0;
  // Rows past the table's size are not shown; every shown row's file name is cleared.
  for (int k = first; k <= last && r < kLoadTxDataRows; ++k, ++r) {
    ShowRow(r, true);
    zv::ui::SetCtrlVal(Dialog(), LOADTXDATA_DFCH0 + r, RowLabel(t, s, k));
    zv::ui::SetCtrlVal(Dialog(), LOADTXDATA_FNAMESRC + r, std::string());
  }
  for (; r < kLoadTxDataRows; ++r) ShowRow(r, false);
  for (int k = 0; k < kLoadTxDataLocations; ++k) {
    // Locations 0..nch are shown and reset to 0, which is one more location than there are
    // channels.
    const bool used = k <= nch;
    zv::ui::SetCtrlAttribute(Dialog(), LOADTXDATA_LOCRECNO0 + k, zv::ui::Attr::Visible, used ? 1 : 0);
    zv::ui::SetCtrlAttribute(Dialog(), LOADTXDATA_LOC_SRC + k, zv::ui::Attr::Visible, used ? 1 : 0);
    if (used) zv::ui::SetCtrlVal(Dialog(), LOADTXDATA_LOC_SRC + k, 0.0);
  }
  zv::ui::SetCtrlVal(Dialog(), LOADTXDATA_LOC_SRC, 0.0);
}

int DataTypeCallback(int, int, int event, void*, int, int) {
  // Any change to data type, channel count or source flag rebuilds the layout, so entered names
  // and locations are lost.
  if (event == zv::ui::kEventCommit) UpdateLoadTextData(IntOf(LOADTXDATA_NCHANS));
  return 0;
}

int NoChannelsCallback(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) UpdateLoadTextData(IntOf(LOADTXDATA_NCHANS));
  return 0;
}

int SRCINSTRUMENTED(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) UpdateLoadTextData(IntOf(LOADTXDATA_NCHANS));
  return 0;
}

int FileOpenCallback(int, int control, int event, void*, int, int) {
  if (event != zv::ui::kEventCommit) return 0;
  const ImportFormat& format = ImportFormatOf(IntOf(LOADTXDATA_DATATYPE));
  std::string path;
  const int result =
      zv::ui::FileSelectPopup(zv::project::GetProjectDir(), format.fileSpec, format.fileSpec,
                              format.dialogTitle, zv::ui::FileButton::Load, false, false, true, false, path);
  if (result == zv::ui::kNoFileSelected) return 0;  // cancelled: nothing changes, nothing is said
  // The row is the button's offset from the first open button.
  const int row = control - LOADTXDATA_FILEOPEN_SRC;
  // An existing file for a row outside the table falls to the generic reading error.
  if (result == zv::ui::kExistingFileSelected && row >= 0 && row < kLoadTxDataRows)
    zv::ui::SetCtrlVal(Dialog(), LOADTXDATA_FNAMESRC + row, path);
  else if (result == zv::ui::kNewFileSelected)
    zv::ui::MessagePopup(ProgramTitle, kFileDoesNotExistImportText);
  else
    zv::ui::MessagePopup(ProgramTitle, kErrorReadingFileText);
  return 0;
}

int LoadTextDataCallback(int, int, int event, void*, int, int) {
  using namespace zv::project;
  // As in Load_TwoChnlDataCallback, the import is refused during a run or a measurement.
  if (event != zv::ui::kEventCommit || zv::model::RefuseDuringRun() || RefuseDuringMeasurement()) return 0;
  const int t = IntOf(LOADTXDATA_DATATYPE);
  const int s = IntOf(LOADTXDATA_SRCINSTRUMENT);
  const int nch = IntOf(LOADTXDATA_NCHANS);
  std::string measIDBuffer = TextOf(Dialog(), LOADTXDATA_MEASID);
  if (nch < 1 || nch > kLoadTxDataLocations - 1) {
    zv::ui::MessagePopup(ProgramTitle, kChannelCountText);
    return -1;
  }
  if (measIDBuffer.empty()) {
    zv::ui::MessagePopup(ProgramTitle, kEmptyIdText);
    return -1;
  }
  if (CheckIDLengths(TextOf(PanelHandle(kSlotHMSETUP), HMSETUP_PROJID), measIDBuffer) < 0) return -1;
  // The row count the names must fill; transfer data with nch 3 and s 0 needs 2 rows, matching
  // RowRange's rows 2..3.
  const int rows = !IsSpectral(t) ? nch : IsTransfer(t) ? nch - 1 + s : nch + s;
  // Cross-power names are checked by the import, which knows the rows that may stay empty.
  const bool crossPower = IsSpectral(t) && !IsTransfer(t);
  for (int r = 0; !crossPower && r < rows && r < kLoadTxDataRows; ++r) {
    if (TextOf(Dialog(), LOADTXDATA_FNAMESRC + r).empty()) {
      zv::ui::MessagePopup(ProgramTitle, kEmptyFileNameText);
      return -1;
    }
  }
  // Index 0 holds the first location and 1..nch the rest, as on the dialog.
  std::vector<double> locations(static_cast<std::size_t>(nch + 1));
  for (int k = 0; k <= nch; ++k) locations[static_cast<std::size_t>(k)] = DoubleOf(LOADTXDATA_LOC_SRC + k);
  // Beyond this the spacings lose their digits and the pairs their points.
  if (!std::all_of(locations.begin(), locations.end(), WithinEntryRange)) {
    zv::ui::MessagePopup(ProgramTitle, LocationRangeMessage());
    return -1;
  }
  // Every spacing must have the sign of the first and be nonzero: 0, 2, 5 passes (2·3 > 0); 0, 2,
  // 2 and 0, 2, 1 are refused.
  const double d0 = nch >= 1 ? locations[1] - locations[0] : 0.0;
  for (int i = 1; i < nch; ++i) {
    if (d0 * (locations[static_cast<std::size_t>(i + 1)] - locations[static_cast<std::size_t>(i)]) <= 0.0) {
      zv::ui::MessagePopup(ProgramTitle, kInvalidLocationText);
      return -1;
    }
  }
  // The wavelength filter is the project's (it is saved with it): it changes only with an
  // import that succeeds, so that a refused one leaves the project as it was.
  double filter = DoubleOf(LOADTXDATA_WLENGTHFILTER);
  // SiteCategory and its velocity preset are taken from the dialog before the import runs.
  SiteCategory = IntOf(LOADTXDATA_SITECAT);
  zv::project::SiteCategoryPreset(SiteCategory, zv::project::IRFVelocities);
  // A negative filter is reported and replaced by the default, then the import goes on with it.
  if (filter < 0.0) {
    zv::ui::MessagePopup(ProgramTitle, kInvalidWavelengthFilterText);
    filter = kDefaultWavelengthFilter;
    zv::ui::SetCtrlVal(Dialog(), LOADTXDATA_WLENGTHFILTER, filter);
  }
  const double unitFactor = DoubleOf(LOADTXDATA_LENGTHUNIT);
  int status = -1;
  // Any data type above 3 goes to the cross-power 58 reader.
  switch (t) {
    case 0:
      status = LoadTimeData(measIDBuffer, nch, filter, unitFactor, locations);
      break;
    case 1:
      status = LoadHyxData(measIDBuffer, nch, s, filter, unitFactor, locations);
      break;
    case 2:
      status = LoadGyxData(measIDBuffer, nch, s, filter, unitFactor, locations);
      break;
    case 3:
      status = LoadHyx58Data(measIDBuffer, nch, s, filter, unitFactor, locations, 4);
      break;
    default:
      status = LoadGyx58Data(measIDBuffer, nch, s, filter, unitFactor, locations, 3);
      break;
  }
  if (status == 0) {
    // The filter is stored and shown on MEASSETUP only after a successful import.
    WavelengthFilter = filter;
    zv::ui::SetCtrlVal(PanelHandle(kSlotMEASSETUP), MEASSETUP_HYX_WLENFILTER, WavelengthFilter);
  }
  return status;
}

int LoadTxDataCancelCallback(int panel, int, int event, void*, int, int) {
  if (event == zv::ui::kEventCommit) zv::ui::HidePanel(panel);
  return 0;
}

// Each reader passes its data type on to ImportMeasurement; time histories always pass source flag
// 0.
int LoadTimeData(std::string& measIDBuffer, int nch, double, double unitFactor,
                 const std::vector<double>& locations) {
  return ImportMeasurement(ImportDataType::TimeHistories, measIDBuffer, nch, 0, unitFactor, locations);
}

int LoadHyxData(std::string& measIDBuffer, int nch, int sourceFlag, double, double unitFactor,
                const std::vector<double>& locations) {
  return ImportMeasurement(ImportDataType::TransferFunctions, measIDBuffer, nch, sourceFlag, unitFactor,
                           locations);
}

int LoadGyxData(std::string& measIDBuffer, int nch, int sourceFlag, double, double unitFactor,
                const std::vector<double>& locations) {
  return ImportMeasurement(ImportDataType::CrossPower, measIDBuffer, nch, sourceFlag, unitFactor, locations);
}

// The accepted function types of the two 58 readers are fixed (kTransferFunctionTypes,
// kCrossSpectrumTypes); the dialog passes 4 and 3, which name them.
int LoadHyx58Data(std::string& measIDBuffer, int nch, int sourceFlag, double, double unitFactor,
                  const std::vector<double>& locations, int) {
  return ImportMeasurement(ImportDataType::TransferFunctions58, measIDBuffer, nch, sourceFlag, unitFactor,
                           locations);
}

int LoadGyx58Data(std::string& measIDBuffer, int nch, int sourceFlag, double, double unitFactor,
                  const std::vector<double>& locations, int) {
  return ImportMeasurement(ImportDataType::CrossPower58, measIDBuffer, nch, sourceFlag, unitFactor,
                           locations);
}

void TrimDataBase(const std::string& projectID, const std::string& measurementID) {
  using namespace zv::project;
  const int hm = PanelHandle(kSlotHMSETUP);
  int index = -1;
  // The list index is read before the removal, so the entry above the removed one can be selected
  // afterwards.
  zv::ui::GetCtrlIndex(hm, HMSETUP_MEASIDLISTBOX, index);
  const int key = GetKeyFromID(projectID, measurementID);
  // An unregistered ID returns before any list changes.
  if (key < 0) return;
  RemoveMeasurement(key);
  FillMeasIDList(PanelHandle(kSlotMEASPANEL), projectID);
  FillMeasIDList(PanelHandle(kSlotSASW), projectID);
  // The selection and window title are updated only when the entry above is not the list's first;
  // otherwise the lists are only refilled.
  if (index - 1 >= 1) {
    zv::ui::SetCtrlIndex(hm, HMSETUP_MEASIDLISTBOX, index - 1);
    std::string label;
    if (zv::ui::GetLabelFromIndex(hm, HMSETUP_MEASIDLISTBOX, index - 1, label) == zv::ui::kOk)
      zv::ui::SetCtrlVal(hm, HMSETUP_MEASID, label);
    zv::ui::SetPanelAttribute(PanelHandle(kSlotPANEL), zv::ui::Attr::Title,
                              Printf("%s - %s", ProgramTitle.c_str(), CurrentProjectPath.c_str()));
  }
}

int RegisterImportCallbacks() {
  int status = 0;
  // Every registration is tried; the first failure is the result.
  auto keep = [&status](int s) {
    if (s < 0 && status == 0) status = s;
  };
  keep(zv::ui::RegisterMenuCallback("Load_TwoChnlDataCallback", &Load_TwoChnlDataCallback));
  keep(zv::ui::RegisterCtrlCallback("DataTypeCallback", &DataTypeCallback));
  keep(zv::ui::RegisterCtrlCallback("NoChannelsCallback", &NoChannelsCallback));
  keep(zv::ui::RegisterCtrlCallback("SRCINSTRUMENTED", &SRCINSTRUMENTED));
  keep(zv::ui::RegisterCtrlCallback("FileOpenCallback", &FileOpenCallback));
  keep(zv::ui::RegisterCtrlCallback("LoadTextDataCallback", &LoadTextDataCallback));
  keep(zv::ui::RegisterCtrlCallback("LoadTxDataCancelCallback", &LoadTxDataCancelCallback));
  keep(zv::project::RegisterBatchCommand(zv::project::kBatchImport, &BatchImport));
  return status;
}

}  // namespace zv::fileio
