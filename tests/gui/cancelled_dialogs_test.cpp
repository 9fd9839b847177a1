// Every command with a file dialog, in the window on a copy of the demo's project: cancelling
// the dialog changes nothing (project, project path, panels) and says nothing.

#include <optional>
#include <string>
#include <vector>

#include "fileio/project_commands.h"
#include "platform/ui/model.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "project/resource/analresult.h"
#include "project/resource/asavedlg.h"
#include "project/resource/cdisppnl.h"
#include "project/resource/fmodeling.h"
#include "project/resource/inversion.h"
#include "project/resource/loadtxdata.h"
#include "project/resource/mainmenu.h"
#include "project/resource/measpanel.h"
#include "project/resource/pulse.h"
#include "project/shell_globals.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

namespace ui = zv::ui;
using namespace zv::res;
using zv::project::PanelHandle;

// What a command could change: the project as it would be saved, its path, and every panel's
// visibility and every control's value, list and plots.
std::vector<std::string> ProgramState() {
  // The state is kept as a list of lines so that a failed comparison names only the line that
  // changed, not the whole project.
  std::vector<std::string> state;
  // The project bytes go verbatim into a string, so a change to any field that is saved changes
  // this one line.
  const zv::fileio::ByteBuffer bytes = zv::fileio::EncodeCurrentProject();
  state.push_back("project: " + std::string(bytes.begin(), bytes.end()));
  state.push_back("path: " + zv::project::CurrentProjectPath);
  for (int handle : ui::GetPanelHandles()) {
    const ui::PanelModel* panel = ui::InspectPanel(handle);
    // A handle the model can no longer inspect is skipped, so the state lists only panels the
    // model still knows.
    if (panel == nullptr) continue;
    state.push_back(panel->constant + " visible " + std::to_string(panel->visible));
    for (const ui::ControlModel& c : panel->controls) {
      std::string line = panel->constant + "." + c.constant + ":";
      // Strings are quoted, so an empty text still shows as a value. Every other alternative of
      // the variant goes through std::to_string, so each of them must be a numeric type that it
      // accepts.
      std::visit(
          [&line](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
              line += " \"" + v + "\"";
            else
              line += " " + std::to_string(v);
          },
          c.value);
      line += " selected " + std::to_string(c.selected);
      // Items are recorded by label only, and plots by their count only, so a plot whose data
      // changes while the count stays the same leaves this line unchanged.
      for (const ui::ListItem& item : c.items) line += " [" + item.label + "]";
      line += " plots " + std::to_string(c.graph.plots.size());
      state.push_back(line);
    }
  }
  return state;
}

// Cancels every file dialog and declines every question; notes what came after a dialog and
// the program's state when the first dialog came.
class CancelEveryDialog : public ui::PopupHandler {
 public:
  // Each popup gives the answer of a user who closes or declines it: 0 for messages and
  // confirmations, cancel for three-way questions and prompts.
  int Message(const std::string&, const std::string& message) override {
    Note("message: " + message);
    return 0;
  }
  int Confirm(const std::string&, const std::string& message) override {
    Note("question: " + message);
    return 0;
  }
  int YesNoCancel(const std::string&, const std::string& message) override {
    Note("question: " + message);
    return ui::kAnswerCancel;
  }
  int Prompt(const std::string&, const std::string& message, int, std::string&) override {
    Note("prompt: " + message);
    return ui::kErrCancelled;
  }
  int FileSelect(const ui::FileSelectRequest& request, std::string&) override {
    Note("file dialog: " + request.title);
    // The state is captured only at the first dialog, while the command still waits on it. The
    // later comparison therefore covers only what the command does after the dialog returns.
    if (dialogs++ == 0) atDialog = ProgramState();
    // No file is selected, as if the user had cancelled.
    return ui::kNoFileSelected;
  }

  // Counts the file dialogs shown; the test requires exactly one per command.
  int dialogs = 0;
  std::vector<std::string> afterDialog;
  // Empty until the first file dialog; the test asserts that it was filled.
  std::optional<std::vector<std::string>> atDialog;

 private:
  void Note(const std::string& popup) {
    // Popups before the first file dialog are not recorded, so a command may warn or ask before it
    // opens its dialog without failing the test.
    if (dialogs > 0) afterDialog.push_back(popup);
  }
};

class CancelledDialogs : public ProjectWindow {};

TEST_F(CancelledDialogs, ChangeNothingAndSayNothing) {
  OpenDemoCopy();
  int bar = 0;
  // The main panel's menu bar handle lets the test call menu items directly by their ids.
  ASSERT_EQ(ui::GetPanelMenuBar(PanelHandle(zv::project::kSlotPANEL), bar), ui::kOk);

  struct Command {
    const char* name;
    int menuItem;  // an item of the main menu, or 0 for a button
    int slot;      // the button's panel
    // The button's control, used only when menuItem is 0.
    int control;
  };
  const Command commands[] = {
      {"File > Open...", MAINMENU_FILE_OPEN, 0, 0},
      {"File > Save As...", MAINMENU_FILE_SAVEAS, 0, 0},
      {"Save As", 0, zv::project::kSlotMEASPANEL, MEASPANEL_SAVEAS},
      {"Recall", 0, zv::project::kSlotMEASPANEL, MEASPANEL_RECALL},
      {"File > Import > Measurements from [Quorvet]", MAINMENU_FILE_IMPORT_PREVRAWDATA, 0, 0},
      {"File > Import > Analysis Data from [Quorvet]", MAINMENU_FILE_IMPORT_ANALYSIS, 0, 0},
      {"File > Import > Exp. Dispersion Data [Zelvora 1.0]", MAINMENU_FILE_IMPORT_EXDFILE, 0, 0},
      {"ASCII import, file of the source row", 0, zv::project::kSlotLOADTXDATA, LOADTXDATA_FILEOPEN_SRC},
      {"ASCII import, file of a receiver row", 0, zv::project::kSlotLOADTXDATA, LOADTXDATA_FILEOPEN_SRC + 2},
      {"File > Export > Trace A", MAINMENU_FILE_EXPORT_TRACEA, 0, 0},
      {"File > Export > Trace B", MAINMENU_FILE_EXPORT_TRACEB, 0, 0},
      {"File > Export > Exp. Dispersion Data", MAINMENU_FILE_EXPORT_EXDDATA, 0, 0},
      {"File > Plot to PostScript File > Phase Spectra", MAINMENU_FILE_PRINTPS_PHASE, 0, 0},
      {"File > Plot to PostScript File > Phase Vel. Dispersion Curves", MAINMENU_FILE_PRINTPS_DISPCURV, 0, 0},
      {"File > Plot to PostScript File > Results of Inversion Analysis", MAINMENU_FILE_PRINTPS_SVELPRF, 0, 0},
      {"File > Plot to PostScript File > Report", MAINMENU_FILE_PRINTPS_ALLABOVE, 0, 0},
      {"Auto save: Change Path, File Name", 0, zv::project::kSlotASAVEDLG, ASAVEDLG_CHANGEPATH},
      {"Representative curves: Save Global", 0, zv::project::kSlotCDISPPNL, CDISPPNL_SAVEGCD},
      {"Representative curves: Save Array", 0, zv::project::kSlotCDISPPNL, CDISPPNL_SAVEICD},
      {"Representative curves: Save Both", 0, zv::project::kSlotCDISPPNL, CDISPPNL_SAVERED},
      {"Forward model: Save", 0, zv::project::kSlotFMODELING, FMODELING_SAVE},
      {"Forward model: Read", 0, zv::project::kSlotFMODELING, FMODELING_SAVE_2},
      {"Inversion: Save Results", 0, zv::project::kSlotINVERSION, INVERSION_SAVE_RESULT},
      {"Results: Save", 0, zv::project::kSlotANALRESULT, ANALRESULT_SAVE_RESULT},
      {"Waveform: Browse...", 0, zv::project::kSlotPULSE, PULSE_BROWSE},
  };
  CancelEveryDialog cancel;
  // Installs the cancelling handler and restores the previous one on scope exit, including when an
  // ASSERT returns from the test early.
  struct Handler {
    explicit Handler(ui::PopupHandler* h) : previous(ui::SetPopupHandler(h)) {}
    ~Handler() { ui::SetPopupHandler(previous); }
    ui::PopupHandler* previous;
  } installed(&cancel);
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    // Resets the handler for each command, so the count, the notes and the captured state do not
    // carry over from the command before.
    cancel = CancelEveryDialog{};
    // Menu items run through the bar's callback; buttons get a commit event, as if clicked.
    if (c.menuItem != 0)
      ui::CallMenuCallback(bar, c.menuItem);
    else
      ui::CallCtrlCallback(PanelHandle(c.slot), c.control, ui::kEventCommit);
    // Settle is called before the checks, so they see the program after the command has finished.
    Settle();
    ASSERT_EQ(cancel.dialogs, 1) << "the command showed its file dialog";
    // Once the dialog is cancelled, the command must show no further message, question or prompt.
    EXPECT_EQ(cancel.afterDialog, std::vector<std::string>{});
    ASSERT_TRUE(cancel.atDialog.has_value());
    const std::vector<std::string> after = ProgramState();
    // The sizes are compared first. If a panel or control appears or vanishes, the test ends here,
    // before the line-by-line loop could index past the end of the shorter list.
    ASSERT_EQ(after.size(), cancel.atDialog->size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], (*cancel.atDialog)[i]);
  }
}

}  // namespace
}  // namespace zv::gui::testing
