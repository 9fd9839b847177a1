/*
 * Adds, renames and removes measurements and renames projects from HMSETUP's PROJID and MEASID
 * boxes and its MEASIDLISTBOX. The callbacks share the globals ProjID and measID with the rest of
 * the program and keep PrevProjID and PrevMeasID: a left click records the ID that a later commit
 * renames, and a refused commit writes the remembered ID back into the box. Each accepted change
 * goes to the database first; then the measurement-ID lists are refilled and the set-up pages show
 * the current measurement through UpdateMeasSetup and UpdateHWSetup.
 */
#include "app/meas_id_commands.h"

#include <vector>

#include "project/database.h"
#include "analysis/panels/dispcurv_panel.h"
#include "analysis/panels/pair_display.h"
#include "app/device.h"
#include "app/hw_setup_panel.h"
#include "app/meas_id_list.h"
#include "app/meas_setup_panel.h"
#include "app/measurement_defaults.h"
#include "project/measurement_guard.h"
#include "project/resource/hmsetup.h"
#include "project/resource/hwsetup.h"
#include "project/shell_globals.h"
#include "project/shell_hooks.h"
#include "project/text_format.h"
#include "project/work_arrays.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"

using zv::project::AcqConfig;
using zv::project::CheckIDLengths;
using zv::project::DataBase;
using zv::project::GetInfoFromKey;
using zv::project::GetKeyFromID;
using zv::project::IDInfo;
using zv::project::KeyRecords;
using zv::project::kSlotHWSETUP;
using zv::project::kSlotPANEL;
using zv::project::kSlotSASW;
using zv::project::measID;
using zv::project::PanelHandle;
using zv::project::Printf;
using zv::project::ProgramTitle;
using zv::project::ProjID;

namespace zv::app {

// Also written by SetUpWindows whenever the program sets the PROJID box, so a commit compares
// against what the program last showed.
std::string PrevProjID;
std::string PrevMeasID;

namespace {

using zv::ui::kEventCommit;

constexpr char kNewIdText[] = "Please enter a new measurement ID.";
constexpr char kSameIdText[] = "The same measurement ID is in the list.";
// Maximum answer lengths passed to PromptPopup for adding and for renaming a measurement.
constexpr int kAddPromptLength = 80;
constexpr int kRenamePromptLength = 40;

int HmSetup() {
  return PanelHandle(project::kSlotHMSETUP);
}

// Copies the set-up window's current project and measurement IDs into the globals before a command
// acts on them.
void ReadBoxes() {
  zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_PROJID, ProjID);
  zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_MEASID, measID);
}

// A new measurement ID from the prompt; empty when cancelled or left empty.
std::string AskNewId(int maxLength) {
  std::string answer;
  // Any nonzero PromptPopup result is taken as a cancel; callers treat the empty result as a
  // refusal, so a cancelled prompt and an empty answer end the same way.
  if (zv::ui::PromptPopup(ProgramTitle, kNewIdText, answer, maxLength) != 0) return {};
  return answer;
}

void ShowProjectTitle(int slot) {
  zv::ui::SetPanelAttribute(PanelHandle(slot), zv::ui::Attr::Title,
                            Printf("%s - %s", ProgramTitle.c_str(), project::CurrentProjectPath.c_str()));
}

// Every identity of a project.
std::vector<IDInfo*> IdsOfProject(const std::string& projID) {
  std::vector<IDInfo*> ids;
  // Without a database the result is empty; IDList positions run from 1 to ListNumItems, and null
  // items are skipped.
  if (!DataBase) return ids;
  for (int i = 1; i <= zv::lists::ListNumItems(DataBase->IDList); ++i) {
    IDInfo* info = zv::lists::ListGetItem(DataBase->IDList, i);
    if (info != nullptr && zv::project::FieldText(info->ProjID) == projID) ids.push_back(info);
  }
  return ids;
}

// Makes a measurement current and shows it on both set-up pages.
void ShowMeasurement(const std::string& projID, const std::string& measIDText) {
  // The measurement set-up side, with both display windows, is updated before the hardware page.
  UpdateMeasSetup(projID, measIDText, kBothWindows);
  UpdateHWSetup(projID, measIDText);
}

// Renames measurement oldID of the project ProjID to newID, which becomes the current
// measurement ID, and shows it. Returns 0 (also when the name stays the same), or -1 with
// nothing changed when newID is empty or too long, the project already holds it (after the
// message) or oldID names no measurement.
int RenameMeasurement(const std::string& oldID, const std::string& newID) {
  // Checks run in this order: empty name, unknown old ID, unchanged name, length, duplicate.
  // Renaming "M1" to "M1" returns 0 before the duplicate check, so the measurement is never
  // reported as a duplicate of itself.
  if (newID.empty()) return -1;
  const int key = GetKeyFromID(ProjID, oldID);
  if (key <= 0) return -1;
  if (newID == oldID) return 0;
  if (CheckIDLengths(ProjID, newID) != 0) return -1;
  if (GetKeyFromID(ProjID, newID) >= 0) {
    zv::ui::MessagePopup(ProgramTitle, kSameIdText);
    return -1;
  }
  IDInfo* info = nullptr;
  // Only the measID field of the IDInfo with that key is overwritten, with kMaxMeasIDLength as the
  // limit.
  if (FindFirstByKey(DataBase->IDList.get(), key, info) < 0) return -1;
  zv::project::CopyTextField(info->measID, newID, project::kMaxMeasIDLength);
  // Analysis-side references move from oldID to newID; RemoveMeasIDCallback calls this with an
  // empty new ID.
  zv::analysis::FollowMeasurementId(ProjID, oldID, newID);
  // measID changes before UpdateMeasSetup, so the refilled lists and windows take the new name.
  measID = newID;
  UpdateMeasSetup(ProjID, measID, kBothWindows);
  // The dispersion-curve page labels its pairs by measurement ID: they are listed anew.
  zv::analysis::DispCurvPlot(1);
  return 0;
}

}  // namespace

int AddMeasIDCallback(int, int, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  // Refused during a measurement run before anything is read; ProjID is then re-read so the new
  // measurement joins the project the box shows.
  if (project::RefuseDuringMeasurement()) return -1;
  zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_PROJID, ProjID);
  const std::string answer = AskNewId(kAddPromptLength);
  if (answer.empty()) return -1;
  if (CheckIDLengths(ProjID, answer) != 0) return -1;
  // A key of 0 or more means the project already holds this ID.
  if (GetKeyFromID(ProjID, answer) >= 0) {
    zv::ui::MessagePopup(ProgramTitle, kSameIdText);
    return -1;
  }
  // A key of 0 or less refuses the add, and no measurement records are created.
  const int key = project::InsertNewIDInfo(ProjID, answer, 0);
  if (key <= 0) return -1;
  // The channel count comes from the acquisition configuration when one exists, else from
  // DeviceChannelCount.
  CreateMeasurementRecords(key, AcqConfig ? AcqConfig->nChannels : DeviceChannelCount);
  // The calls get a copy rather than the global, so their arguments cannot change if the called
  // code writes ProjID.
  const std::string project = ProjID;
  UpdateHWSetup(project, answer);
  UpdateMeasSetup(project, answer, kBothWindows);
  return 0;
}

int RenameMeasIDCallback(int, int, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  // Works on the IDs in the boxes, not on the list selection; any confirmation answer other than 1
  // refuses.
  ReadBoxes();
  if (zv::ui::ConfirmPopup(ProgramTitle, Printf("Are you sure to rename the measurement ID of [%s] ?",
                                                zv::numerics::QuotedInput(measID).c_str())) != 1)
    return -1;
  const std::string answer = AskNewId(kRenamePromptLength);
  if (answer.empty()) return -1;
  // RenameMeasurement takes oldID by reference and assigns measID; the copy keeps oldID apart from
  // that global.
  const std::string current = measID;
  return RenameMeasurement(current, answer);
}

int RemoveMeasIDCallback(int, int, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  if (project::RefuseDuringMeasurement()) return -1;
  ReadBoxes();
  if (zv::ui::ConfirmPopup(ProgramTitle, Printf("Are you sure to remove the measurement setting for [%s] ?",
                                                zv::numerics::QuotedInput(measID).c_str())) != 1)
    return -1;
  if (!DataBase) return -1;
  // The count covers the whole database, not the project: with one measurement in each of two
  // projects, either of them may be removed.
  if (zv::lists::ListNumItems(DataBase->MeasList) == 1) {
    zv::ui::MessagePopup(ProgramTitle, "You can not delete the last item.");
    return -1;
  }
  const int key = GetKeyFromID(ProjID, measID);
  if (key < 0) return -1;
  // The removed entry's list index is taken before removal, by its label or else the current
  // selection, to pick its neighbour afterwards.
  int removedIndex = -1;
  if (zv::ui::GetIndexFromLabel(HmSetup(), zv::res::HMSETUP_MEASIDLISTBOX, removedIndex, measID) !=
      zv::ui::kOk)
    zv::ui::GetCtrlIndex(HmSetup(), zv::res::HMSETUP_MEASIDLISTBOX, removedIndex);
  // Database removal first, then the analysis references are dropped (empty new ID), then the
  // lists on both pages are refilled.
  project::RemoveMeasurement(key);
  zv::analysis::FollowMeasurementId(ProjID, measID, "");
  FillMeasIDListBox(PanelHandle(kSlotSASW), ProjID);
  FillMeasIDListBox(PanelHandle(project::kSlotMEASPANEL), ProjID);

  int count = 0;
  zv::ui::GetNumListItems(HmSetup(), zv::res::HMSETUP_MEASIDLISTBOX, count);
  if (count > 0) {
    // The entry above the removed one: removedIndex 3 with 5 entries left selects 2; removedIndex
    // 0 or -1 selects 0; the result never exceeds count - 1.
    const int next = std::min(std::max(removedIndex - 1, 0), count - 1);
    zv::ui::SetCtrlIndex(HmSetup(), zv::res::HMSETUP_MEASIDLISTBOX, next);
    // A commit is passed to the list callback so the chosen measurement goes through its hardware
    // check and is drawn as a user choice would be.
    UpdateMeasIDListCallback(HmSetup(), zv::res::HMSETUP_MEASIDLISTBOX, kEventCommit, nullptr, 0, 0);
  } else {
    // The project has no measurement left: the first one of the database becomes current.
    const IDInfo* first = zv::lists::ListGetItem(DataBase->IDList, 1);
    if (first != nullptr) {
      KeyRecords records;
      GetInfoFromKey(first->key, ProjID, measID, records);
      const std::string project = ProjID;
      const std::string measurement = measID;
      ShowMeasurement(project, measurement);
    }
  }
  ShowProjectTitle(kSlotPANEL);
  return 0;
}

int UpdateProjIDCallback(int panel, int control, int event, void*, int, int) {
  // The left click stores the box text before the user edits it; the commit below compares against
  // it.
  if (event == zv::ui::kEventLeftClick) {
    zv::ui::GetCtrlVal(panel, control, PrevProjID);
    return 0;
  }
  if (event != kEventCommit) return 0;
  // With no identities in the database there is nothing to rename.
  if (!DataBase || zv::lists::ListNumItems(DataBase->IDList) == 0) return -1;
  std::string renamed;
  zv::ui::GetCtrlVal(panel, control, renamed);
  // An unchanged name only makes ProjID follow the box.
  if (renamed == PrevProjID) {
    ProjID = renamed;
    return 0;
  }
  auto refuse = [&] {
    zv::ui::SetCtrlVal(panel, control, PrevProjID);
    return -1;
  };
  // An empty measurement ID is passed so that only the project ID's length is checked.
  if (renamed.empty() || CheckIDLengths(renamed, "") != 0) return refuse();
  const std::vector<IDInfo*> ids = IdsOfProject(PrevProjID);
  // Each measurement of the old project is looked up under the new name: with P1 {A, B} and P2
  // {B}, renaming P1 to P2 is refused at B, while P2 holding only {C} would take P1's
  // measurements.
  for (const IDInfo* info : ids) {
    if (GetKeyFromID(renamed, zv::project::FieldString(info->measID)) >= 0) {
      zv::ui::MessagePopup(ProgramTitle, kSameIdText);
      return refuse();
    }
  }
  // Records are written only after every check has passed, so a refusal leaves no record half
  // renamed.
  for (IDInfo* info : ids) zv::project::CopyTextField(info->ProjID, renamed, project::kMaxProjIDLength);
  ProjID = renamed;
  // PrevProjID follows the new name, so the next commit compares against it.
  PrevProjID = renamed;
  ShowProjectTitle(kSlotSASW);
  return 0;
}

int UpdateMeasIDCallback(int, int, int event, void*, int, int) {
  if (event == zv::ui::kEventLeftClick) {
    zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_MEASID, PrevMeasID);
    std::string project;
    zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_PROJID, project);
    std::string p;
    std::string m;
    KeyRecords records;
    // An ID without a record or without a MeasSetup clears PrevMeasID, and the following commit
    // then does nothing.
    if (GetInfoFromKey(GetKeyFromID(project, PrevMeasID), p, m, records) < 0 || records.meas == nullptr)
      PrevMeasID.clear();
    return 0;
  }
  if (event != kEventCommit || PrevMeasID.empty()) return 0;
  zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_PROJID, ProjID);
  std::string renamed;
  zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_MEASID, renamed);
  // RenameMeasurement changes nothing when it refuses, so only the box needs restoring.
  if (RenameMeasurement(PrevMeasID, renamed) != 0) {
    zv::ui::SetCtrlVal(HmSetup(), zv::res::HMSETUP_MEASID, PrevMeasID);
    return -1;
  }
  // A second edit without a new left click renames from the new name.
  PrevMeasID = renamed;
  ShowProjectTitle(kSlotPANEL);
  return 0;
}

int UpdateRemoveMeasIDCallback(int panel, int control, int event, void* callbackData, int eventData1,
                               int eventData2) {
  return RemoveMeasIDCallback(panel, control, event, callbackData, eventData1, eventData2);
}

int UpdateNewMeasIDCallback(int, int, int, void*, int, int) {
  return 0;
}

int UpdateMeasIDListCallback(int panel, int control, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  // During a run the list is put back on the measurement named in the MEASID box and the choice is
  // refused.
  if (project::RefuseDuringMeasurement()) {
    // The list shows the running measurement again.
    std::string running;
    int index = -1;
    zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_MEASID, running);
    if (zv::ui::GetIndexFromLabel(panel, control, index, running) == zv::ui::kOk)
      zv::ui::SetCtrlIndex(panel, control, index);
    return -1;
  }
  int count = 0;
  zv::ui::GetNumListItems(panel, control, count);
  int index = -1;
  // An empty list, a failed read or no selection refuses before any global is written.
  if (count == 0 || zv::ui::GetCtrlIndex(panel, control, index) != zv::ui::kOk || index < 0) return -1;
  zv::ui::GetLabelFromIndex(panel, control, index, measID);
  zv::ui::SetCtrlVal(HmSetup(), zv::res::HMSETUP_MEASID, measID);
  zv::ui::GetCtrlVal(HmSetup(), zv::res::HMSETUP_PROJID, ProjID);
  KeyRecords records;
  std::string project;
  std::string measurement;
  if (GetInfoFromKey(GetKeyFromID(ProjID, measID), project, measurement, records) < 0) return -1;
  // A measurement without a hardware record is not shown.
  if (records.hw == nullptr) {
    zv::ui::MessagePopup(ProgramTitle, kHardwareNotConfiguredText);
    return -1;
  }
  // Copies of the globals are passed, so the calls see fixed arguments.
  const std::string current = ProjID;
  const std::string chosen = measID;
  ShowMeasurement(current, chosen);
  // The display windows that now name the chosen measurement draw it.
  project::ShowProjectState(project::kMeasurementsView);
  return 0;
}

int F1Callback(int, int, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  ShowSetupPage(kSlotHWSETUP);
  // A commit is passed to the add command; its result is ignored and F1 returns 0 even when the
  // add was refused.
  AddMeasIDCallback(HmSetup(), zv::res::HMSETUP_MEASADD, kEventCommit, nullptr, 0, 0);
  return 0;
}

int F2Callback(int, int, int event, void*, int, int) {
  if (event != kEventCommit) return 0;
  ShowSetupPage(kSlotHWSETUP);
  // ACDC is only ever dimmed here, never enabled again.
  if (IsEMSeries(DeviceCategory))
    zv::ui::SetCtrlAttribute(PanelHandle(kSlotHWSETUP), zv::res::HWSETUP_ACDC, zv::ui::Attr::Dimmed, 1);
  return 0;
}

}  // namespace zv::app
