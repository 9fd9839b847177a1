// Unsaved changes in the window: File > Open, File > New and Exit (menu and close box) first ask
// "Save the changes to <file>?" when the project has changed since it was opened, created or
// saved; Yes saves (Save As for a project without a file), No goes on, Cancel abandons the
// command; the program's own questions follow. Without changes, or without a window, only those
// own questions are asked.

#include "app/main_window.h"
#include "project/resource/dispcurv.h"
#include "project/resource/hmsetup.h"
#include "project/resource/sasw.h"
#include "fileio/unsaved_changes.h"
#include "gui/panel_window.h"
#include "tests/gui/project_window_fixture.h"

namespace zv::gui::testing {
namespace {

using zv::project::PanelHandle;

constexpr char kExitQuestion[] = "Do you want to exit the program ?";
constexpr char kSaveQuestion[] = "Save the changes to";

enum class Command { Open, New, ExitMenu, ExitCloseBox };

const char* Name(Command c) {
  switch (c) {
    case Command::Open:
      return "File > Open";
    case Command::New:
      return "File > New";
    case Command::ExitMenu:
      return "File > Exit";
    case Command::ExitCloseBox:
      break;
  }
  return "close box";
}

class UnsavedChanges : public ProjectWindow {
 protected:
  // Excludes the first included curve on the dispersion-curve page, as its button does.
  void ExcludeACurve() {
    const int dispcurv = PanelHandle(zv::project::kSlotDISPCURV);
    zv::ui::SetCtrlIndex(dispcurv, zv::res::DISPCURV_LIST_INCLUDED, 0);
    zv::ui::CallCtrlCallback(dispcurv, zv::res::DISPCURV_EXCLUDE_BUTTON, zv::ui::kEventCommit);
  }

  void Run(Command c) {
    switch (c) {
      case Command::Open:
        zv::fileio::Load_RawDataCallback(0, 0, nullptr, 0);
        break;
      case Command::New:
        zv::fileio::NewMeasurementCallback(0, 0, nullptr, 0);
        break;
      case Command::ExitMenu:
        zv::app::QuitCallback(0, 0, nullptr, 0);
        break;
      case Command::ExitCloseBox:
        frontEnd->Window(Main())->close();
        break;
    }
    Settle();
  }

  // The command's own question (or dialog), answered so that the program goes on.
  void ExpectOwnQuestion(Command c) {
    switch (c) {
      case Command::Open:
        popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "File Open");
        break;
      case Command::New:
        popups.ExpectConfirm(0, "All the measurements will be removed");
        break;
      case Command::ExitMenu:
      case Command::ExitCloseBox:
        popups.ExpectConfirm(0, kExitQuestion);
        break;
    }
  }
};

TEST_F(UnsavedChanges, WithoutChangesOnlyTheCommandsOwnQuestionsAreAsked) {
  OpenDemoCopy();
  EXPECT_FALSE(zv::fileio::ProjectHasUnsavedChanges());
  for (Command c : {Command::Open, Command::New, Command::ExitMenu, Command::ExitCloseBox}) {
    SCOPED_TRACE(Name(c));
    ExpectOwnQuestion(c);
    Run(c);
    EXPECT_TRUE(popups.Pending().empty());
  }
  EXPECT_TRUE(zv::app::ProgramStarted());
}

TEST_F(UnsavedChanges, EachAnswerDoesWhatItSaysBeforeOpenNewAndExit) {
  const struct {
    int answer;
    bool saved, goesOn;
  } answers[] = {{1, true, true}, {0, false, true}, {zv::ui::kAnswerCancel, false, false}};
  for (Command c : {Command::Open, Command::New, Command::ExitMenu, Command::ExitCloseBox}) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(Name(c)) + ", answer " + std::to_string(a.answer));
      const fs::path project = OpenDemoCopy();
      const std::string before = zv::test::ReadFileBytes(project);
      ExcludeACurve();
      ASSERT_TRUE(zv::fileio::ProjectHasUnsavedChanges());
      popups.ExpectYesNoCancel(a.answer, kSaveQuestion + (" " + project.string() + "?"));
      if (a.goesOn) ExpectOwnQuestion(c);
      Run(c);
      EXPECT_TRUE(popups.Pending().empty());
      EXPECT_EQ(zv::test::ReadFileBytes(project) != before, a.saved);
      EXPECT_EQ(zv::fileio::ProjectHasUnsavedChanges(), !a.saved);
      // Cancel leaves the project in use as it was: New removed no measurement.
      int measurements = 0;
      zv::ui::GetNumListItems(PanelHandle(zv::project::kSlotSASW), zv::res::SASW_DISPAID, measurements);
      if (c == Command::New && !a.goesOn) {
        EXPECT_GT(measurements, 0);
      }
      EXPECT_TRUE(zv::app::ProgramStarted());
    }
  }
}

TEST_F(UnsavedChanges, YesSavesAProjectWithoutAFileThroughSaveAsAndTheExitThenEndsTheProgram) {
  const int hmsetup = PanelHandle(zv::project::kSlotHMSETUP);
  popups.ExpectPrompt("second", "new measurement ID");
  zv::ui::CallCtrlCallback(hmsetup, zv::res::HMSETUP_MEASADD, zv::ui::kEventCommit);
  Settle();
  ASSERT_TRUE(zv::fileio::ProjectHasUnsavedChanges());
  const fs::path chosen = folder / "site.da";
  popups.ExpectYesNoCancel(1, "Save the changes to the new project?")
      .ExpectFileSelect(zv::ui::kNewFileSelected, chosen.string(), "File Save As")
      .ExpectConfirm(1, kExitQuestion);
  Run(Command::ExitCloseBox);
  EXPECT_TRUE(popups.Pending().empty());
  EXPECT_TRUE(fs::exists(chosen));
  EXPECT_FALSE(zv::app::ProgramStarted()) << "the exit went on after the save";
}

TEST_F(UnsavedChanges, WithoutAWindowNothingIsOfferedForSaving) {
  OpenDemoCopy();
  ExcludeACurve();
  frontEnd.reset();
  ASSERT_TRUE(zv::fileio::ProjectHasUnsavedChanges());
  popups.ExpectConfirm(0, kExitQuestion);
  zv::app::QuitCallback(0, 0, nullptr, 0);
  EXPECT_EQ(zv::fileio::OfferToSaveChanges(), 0);
}

}  // namespace
}  // namespace zv::gui::testing
