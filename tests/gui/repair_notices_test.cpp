// What the window tells its user of the repair of an interrupted save: a batch run of the real
// program killed while it saved the project, then the project opened by File > Open in the
// window: one message names what was put back, as the run's standard error does.

#include <string>
#include <vector>

#include "project/resource/mainmenu.h"
#include "tests/gui/project_window_fixture.h"
#include "tests/util/fault_injection.h"
#include "tests/util/program_run.h"

namespace zv::gui::testing {
namespace {

using namespace zv::res;

// Runs `commands` with the real program, without a window, on demo.da in `project`, after the
// environment assignments `faults`; its output stays in `logs`.
zv::test::ProgramRun RunBatchOn(const fs::path& project, const fs::path& logs, const std::string& commands,
                                const std::string& faults) {
  zv::test::WriteFileBytes(logs / "run.cmd", commands);
  return zv::test::RunCaptured(
      "cd " + zv::test::ShellQuoted(project.string()) + " && " + faults +
          " ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout 120 " +
          zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old demo.da " +
          zv::test::ShellQuoted((logs / "run.cmd").string()),
      logs);
}

using RepairNotices = ProjectWindow;

TEST_F(RepairNotices, TheWindowSaysInOneMessageWhatItsOpenPutBackAfterAKilledSave) {
  const fs::path project = folder / "site";
  const fs::path logs = folder / "logs";
  fs::create_directories(project);
  fs::create_directories(logs);
  fs::copy_file(DemoProject(), project / "demo.da");
  const std::string before = zv::test::ReadFileBytes(project / "demo.da");

  // The renames of a whole calcVel (it saves the project): the run is killed at the first one
  // after its record got its name, with the project's new bytes not in place yet.
  const fs::path calls = logs / "calls.log";
  ASSERT_EQ(RunBatchOn(project, logs, "calcVel\n", zv::test::WithFaults("", calls)).status, 0);
  int kill = 0;
  int renames = 0;
  // The record gets its name by a link of a file made without one, or, where the system makes
  // none, by a rename.
  for (const std::string& line : zv::test::TextLines(zv::test::ReadFileBytes(calls))) {
    const bool rename = line.starts_with("rename ");
    if (rename) ++renames;
    if (kill == 0 && (rename || line.starts_with("link ")) && line.ends_with(".journal")) kill = renames + 1;
  }
  ASSERT_GT(kill, 0) << "no record was named";
  ASSERT_LE(kill, renames);
  fs::remove(project / "demo.da");
  fs::copy_file(DemoProject(), project / "demo.da");
  const zv::test::ProgramRun killed = RunBatchOn(
      project, logs, "calcVel\n", zv::test::WithFaults("rename:" + std::to_string(kill) + ":kill"));
  ASSERT_NE(killed.status, 0) << killed.errors;
  ASSERT_FALSE(zv::test::OwnNames(project).empty()) << "the killed run left its record";

  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, (project / "demo.da").string(), "File Open");
  popups.ExpectMessage("an interrupted save was undone: ");
  Menu(MAINMENU_FILE_OPEN);
  EXPECT_TRUE(popups.Pending().empty());
  std::vector<std::string> messages;
  for (const auto& shown : popups.Shown())
    if (shown.kind == zv::ui::PopupKind::Message) messages.push_back(shown.message);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages.front().find((project / "demo.da").string()), std::string::npos) << messages.front();
  EXPECT_EQ(zv::test::ReadFileBytes(project / "demo.da"), before);
  EXPECT_EQ(zv::test::OwnNames(project), std::vector<std::string>{});

  // Saved at once, the project meets no notice its opening did not give: nothing more is said.
  Menu(MAINMENU_FILE_SAVE);
  for (const auto& shown : popups.Shown())
    EXPECT_TRUE(shown.kind != zv::ui::PopupKind::Message || shown.message == messages.front())
        << shown.message;
}

}  // namespace
}  // namespace zv::gui::testing
