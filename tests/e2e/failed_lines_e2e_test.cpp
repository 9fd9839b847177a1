// Command lines that fail, run by the real program on copies of the finished demo (made once by
// examples/run-demo) and on fresh projects: a failed line leaves the project in memory (for the
// lines after it), the project file, its backup and every result file beside it as they were,
// and the names the program writes to are followed through links or refused before anything is
// replaced.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fileio/project_file.h"
#include "modeling/records/fmodel_record.h"
#include "platform/files/own_temporaries.h"
#include "tests/util/ghostscript.h"
#include "tests/util/ordinary_user.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"
#include "tests/util/unwritable_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLineTimeLimitSeconds = 120;

using Outcome = zv::test::ProgramRun;

// Runs the program (`program`, else the build's) in `folder` with `args` after the shell words
// `before` (a resource limit, say), without a window and a driver; its output is kept in
// `logFolder` (empty: `folder`).
Outcome RunIn(const fs::path& folder, const std::vector<std::string>& args, const std::string& before = "",
              const fs::path& logFolder = {}, const fs::path& program = ZV_PROGRAM_PATH) {
  std::string command = "cd " + zv::test::ShellQuoted(folder.string()) + " && " + before +
                        " ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout " +
                        std::to_string(kLineTimeLimitSeconds) + " " + zv::test::ShellQuoted(program.string());
  for (const std::string& arg : args) command += " " + zv::test::ShellQuoted(arg);
  return zv::test::RunCaptured(command, logFolder.empty() ? folder : logFolder);
}

// Runs `commands` as run.cmd on the project `project` of `folder`.
Outcome RunLines(const fs::path& folder, const std::string& commands,
                 const std::string& project = "demo.da") {
  zv::test::WriteFileBytes(folder / "run.cmd", commands);
  return RunIn(folder, {"auto", "old", project, "run.cmd"});
}

// What a folder holds, but the run's own files (logs and command files).
std::map<std::string, std::string> FolderState(const fs::path& folder) {
  return zv::test::FolderContents(folder, {".log", ".cmd"});
}

zv::fileio::ProjectDecode ReadProject(const fs::path& path) {
  const std::string bytes = zv::test::ReadFileBytes(path);
  return zv::fileio::DecodeProject(
      std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

// Rewrites a project file after `change` changed what it holds, as a save from the window would.
void ChangeProject(const fs::path& path, const std::function<void(zv::fileio::ProjectData&)>& change) {
  zv::fileio::ProjectDecode read = ReadProject(path);
  ASSERT_EQ(read.status, zv::fileio::ReadStatus::Ok) << read.message;
  zv::fileio::ProjectData& data = read.data;
  change(data);
  const zv::fileio::ModelingRecords& m = data.model;
  const zv::fileio::ByteBuffer bytes =
      zv::fileio::EncodeProject({*data.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists, m.wavelengthFilter,
                                 m.lastInvIteration.value_or(0)});
  zv::test::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// The finished demo, made once for the suite; each test works on a copy of its folder.
class FailedLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    demo = std::make_unique<zv::test::TempDir>();
    demoStatus = zv::test::RunDemoInto(ZV_PROGRAM_PATH, *demo / "demo", kLineTimeLimitSeconds);
  }
  static void TearDownTestSuite() { demo.reset(); }

  void SetUp() override {
    ASSERT_EQ(demoStatus, 0) << "the demo ran";
    fs::copy(*demo / "demo", folder.path(), fs::copy_options::recursive);
  }

  static std::unique_ptr<zv::test::TempDir> demo;
  static int demoStatus;
  zv::test::TempDir folder;
};

std::unique_ptr<zv::test::TempDir> FailedLine::demo;
int FailedLine::demoStatus = -1;

// A preInversion refused (its adopted candidate could not be taken) leaves the inversion in memory: the
// masking line after it saves the project with the demo's inversion, whose report has the demo's pages, and
// an inversion runs from the adopted model as the demo's did.
TEST_F(FailedLine, TheLinesAfterARefusedPreInversionFindTheInversionAsItWas) {
  const Outcome run = RunLines(folder.path(),
                               "preInversion 1e9 0 1\nmasking 2-4m 0 2500 2400 35 30\nreport after.ps\n"
                               "inversion\n");
  EXPECT_EQ(run.status, 1) << run.errors;
  for (const char* line :
       {"line 1: preInversion: failed: the adopted candidate: Invalid value of thickness !\n",
        "line 2: masking 2-4m: 354 dispersion points\n", "line 3: report after.ps: report written",
        "line 4: inversion: 5 iterations, RMS "})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
  const zv::fileio::ProjectDecode saved = ReadProject(folder / "demo.da");
  ASSERT_EQ(saved.status, zv::fileio::ReadStatus::Ok) << saved.message;
  EXPECT_EQ(saved.data.model.lastInvIteration.value_or(0), 5);
  const zv::test::GhostscriptResult demoReport = zv::test::RenderCountingPages(folder / "demo.ps");
  const zv::test::GhostscriptResult after = zv::test::RenderCountingPages(folder / "after.ps");
  EXPECT_TRUE(zv::test::RendersCleanly(after));
  EXPECT_GT(demoReport.pages, 10);
  EXPECT_EQ(after.pages, demoReport.pages);
}

// Each case changes a copy of the finished demo (or makes a fresh project), runs its lines and
// expects every one of them to fail with its reason, leaving every file as it was and writing
// none.
TEST_F(FailedLine, AFailedLineLeavesEveryFileAsItWasAndWritesNone) {
  using zv::fileio::ProjectData;
  struct Case {
    const char* name;
    std::function<void(ProjectData&)> change;  ///< null: the demo's project as it is
    bool fresh;                                ///< on a project made by "auto new p" instead
    std::string commands;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"masking below a wavelength filter of 100",
       [](ProjectData& p) { p.model.wavelengthFilter = 100.0; },
       false,
       "masking 2-4m 0 2500 2400 35 30\n",
       {"line 1: masking 2-4m: failed: No dispersion point for 2-4m[1:2]: no line from ",
        "passes the wavelength filter 100"}},
      {"inversion of a forward model without layers",
       [](ProjectData& p) { p.model.fmodel->nLayers = 0; },
       false,
       "inversion\n",
       {"line 1: inversion: failed: The number of layers must lie in 1..10000."}},
      {"inversion with the receivers at 0 m",
       [](ProjectData& p) {
         std::vector<double>& at = p.model.fmodel->receiverLoc;
         std::fill(at.begin(), at.end(), 0.0);
       },
       false,
       "inversion\n",
       {"line 1: inversion: failed: Please configure the receiver setup properly."}},
      {"a stored model-parameter choice of 0",
       [](ProjectData& p) { p.model.inv->MODELPARM = 0; },
       false,
       "inversion\n",
       {"line 1: inversion: failed: The model parameters must be 1 (Vs), 2 (H) or 3 (Vs&H).\n"}},
      {"a stored 3-D model of 3000 sublayers",
       [](ProjectData& p) {
         p.model.fmodel->analysis = 3;
         p.model.fmodel->nSubLayers = 3000;
       },
       false,
       "inversion\n",
       {"line 1: inversion: failed: No. of Sublayers must be 0 (for 16) or lie in 1..2047.\n"}},
      {"an Enhanced 3D model of 256 sublayers",
       [](ProjectData& p) {
         p.model.fmodel->analysis = 4;
         p.model.fmodel->nSubLayers = 256;
       },
       false,
       "inversion\n",
       {"line 1: inversion: failed: F. of Displ. Bulb must lie above 0 and at most 0.4"}},
      {"a thickness no layering mode takes",
       nullptr,
       false,
       "preInversion 2 20 2 0.5 2 1e300 1\npreInversion 1e300 1e301 1\n",
       {"line 1: preInversion: failed: layer 1: thickness 1e+300 m must be at most 1e+09 m\n",
        "line 2: preInversion: failed: layer 1: thickness 1e+300 m must be at most 1e+09 m\n"}},
      {"a preInversion whose candidates could not be adopted",
       nullptr,
       false,
       "preInversion 1e9 0 1\npreInversion 2 20 0 0.5 1 5\n",
       {"line 1: preInversion: failed: the adopted candidate: Invalid value of thickness !\n",
        "line 2: preInversion: failed: the adopted candidate: Invalid value of thickness !\n"}},
      {"a preInversion with a stored model-parameter choice of 0",
       [](ProjectData& p) { p.model.inv->MODELPARM = 0; },
       false,
       "preInversion 2 0 1\n",
       {"line 1: preInversion: failed: the starting-model candidates: The model parameters must be 1 (Vs), "
        "2 (H) or 3 (Vs&H).\n"}},
      {"inversion and calcVel on a fresh project",
       nullptr,
       true,
       "inversion\ncalcVel\n",
       {"line 1: inversion: failed: Invalid value of thickness !\n",
        "line 2: calcVel: failed: No included receiver pair has dispersion points to average.\n"}},
      {"an export of a measurement whose import was refused",
       nullptr,
       true,
       "import zero z1 2 4\nexport out.txt z1 1 2 0\n",
       {"line 1: import zero z1: failed: the imported measurement holds no data\n",
        "line 2: export out.txt z1: failed: measurement \"z1\" is not in the list\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv::test::TempDir dir;
    fs::copy(folder.path(), dir.path(), fs::copy_options::recursive);
    std::string project = "demo.da";
    if (c.fresh) {
      zv::test::WriteFileBytes(dir / "zero.hyx", "# frequency real imaginary\n0 0 0\n1 0 0\n2 0 0\n");
      zv::test::WriteFileBytes(dir / "none.cmd", "* nothing\n");
      ASSERT_EQ(RunIn(dir.path(), {"auto", "new", "p", "none.cmd"}).status, 0);
      project = "p.da";
    }
    if (c.change) ChangeProject(dir / project, c.change);
    const std::map<std::string, std::string> before = FolderState(dir.path());
    const Outcome run = RunLines(dir.path(), c.commands, project);
    EXPECT_EQ(run.status, 1);
    for (const std::string& line : c.lines)
      EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
    EXPECT_EQ(run.errors.find("will be dropped"), std::string::npos) << "a refused line asked\n"
                                                                     << run.errors;
    EXPECT_EQ(FolderState(dir.path()), before) << run.errors;
  }
}

// Another run in the middle of a save of the project file (it holds the file's lock): calcVel and
// preInversion, which would drop the inversion and save, meet that hold before their question:
// each line fails saying so, asks nothing and changes nothing.
TEST_F(FailedLine, CalcVelAndPreInversionMeetAnotherRunsHoldBeforeTheirQuestion) {
  const int fd = ::open(zv::files::LockName((folder / "demo.da").string()).c_str(), O_RDONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const std::map<std::string, std::string> before = FolderState(folder.path());
  const Outcome run = RunLines(folder.path(), "calcVel\npreInversion 2 0 1\n");
  ::close(fd);
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_EQ(run.errors.find("will be dropped"), std::string::npos) << "a refused line asked\n" << run.errors;
  for (const char* line : {"demo.da is being saved by another run of this program (it holds the lock file ",
                           "line 1: calcVel: failed: the project was not saved\n",
                           "line 2: preInversion: failed: the project was not saved\n"})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
  EXPECT_EQ(FolderState(folder.path()), before) << run.errors;
}

// The depth factor of a preInversion line reaches the lines after it only when its line
// succeeded; a factor at or below 0 is refused as such.
TEST_F(FailedLine, OnlyASucceededPreInversionLeavesItsDepthFactorToTheLinesAfterIt) {
  const Outcome run = RunLines(folder.path(),
                               "preInversion 0 0 1 0.9\npreInversion 2 0 1\npreInversion 2 0 1 -1\n"
                               "preInversion 2 0 1 0.9\npreInversion 2 0 1\n");
  EXPECT_EQ(run.status, 1) << run.errors;
  for (const char* line :
       {"line 1: preInversion: failed: the first thickness must be above 0\n",
        "line 2: preInversion: 9 layers, candidate SMP ",
        "line 3: preInversion: failed: the depth factor must be above 0\n",
        "line 4: preInversion: 12 layers, candidate SMP ", "line 5: preInversion: 12 layers, candidate SMP "})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
}

// Averaging and preInversion lay the starting model out anew, which drops the adopted model and
// the inversion: the question is answered Yes without a window and the line names the rows that
// went.
TEST_F(FailedLine, CalcVelAndPreInversionSayWhichRowsOfTheInversionTheyDropped) {
  const std::string question =
      ": The inversion's 6 rows (INV 0–5) will be dropped. Proceed? -> Yes (unattended)\n";
  const std::string dropped = "the inversion's 6 rows (INV 0–5) were dropped\n";
  zv::test::TempDir second;
  fs::copy(folder.path(), second.path(), fs::copy_options::recursive);

  const Outcome calcVel = RunLines(folder.path(), "calcVel\ncalcVel\n");
  EXPECT_EQ(calcVel.status, 0) << calcVel.errors;
  EXPECT_NE(calcVel.errors.find(question), std::string::npos) << calcVel.errors;
  EXPECT_NE(
      calcVel.errors.find("line 1: calcVel: 50 global points, 4 array curves; the starting model was laid "
                          "out anew from the curves, " +
                          dropped),
      std::string::npos)
      << calcVel.errors;
  EXPECT_NE(calcVel.errors.find("line 2: calcVel: 50 global points, 4 array curves\n"), std::string::npos)
      << "nothing was dropped the second time\n"
      << calcVel.errors;
  EXPECT_EQ(calcVel.errors.find(question), calcVel.errors.rfind(question)) << "asked once";

  const Outcome preInversion = RunLines(second.path(), "preInversion 2 0 1\npreInversion 2 0 1\n");
  EXPECT_EQ(preInversion.status, 0) << preInversion.errors;
  EXPECT_NE(preInversion.errors.find(question), std::string::npos) << preInversion.errors;
  EXPECT_NE(preInversion.errors.find(
                "line 1: preInversion: 9 layers, candidate SMP 10 adopted (RMS 1.247); " + dropped),
            std::string::npos)
      << preInversion.errors;
  EXPECT_NE(
      preInversion.errors.find("line 2: preInversion: 9 layers, candidate SMP 10 adopted (RMS 1.247)\n"),
      std::string::npos)
      << "nothing was dropped the second time\n"
      << preInversion.errors;
  EXPECT_EQ(preInversion.errors.find(question), preInversion.errors.rfind(question)) << "asked once";
}

// A project or report named through a link is written to the link's target; a name that is a
// pipe or a folder, or a read-only project, is refused before anything is written.
TEST_F(FailedLine, NamesAreFollowedThroughLinksOrRefusedBeforeAnythingIsReplaced) {
  fs::create_directory(folder / "real");
  fs::rename(folder / "demo.da", folder / "real" / "site.da");
  fs::create_symlink("real/site.da", folder / "demo.da");
  zv::test::WriteFileBytes(folder / "real" / "report.ps", "old");
  fs::create_symlink("real/report.ps", folder / "link.ps");
  ASSERT_EQ(::mkfifo((folder / "pipe.ps").c_str(), 0644), 0);
  const std::string before = zv::test::ReadFileBytes(folder / "real" / "site.da");

  // Other corner velocities than the demo's: the pair's windows, and so the project, change.
  Outcome run = RunLines(folder.path(), "masking 2-4m 0 2600 2400 35 30\nreport link.ps\nreport pipe.ps\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("line 1: masking 2-4m: 354 dispersion points\n"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("line 2: report link.ps: report written"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("line 3: report pipe.ps: failed: "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("a pipe, not a file that can be replaced"), std::string::npos) << run.errors;
  EXPECT_TRUE(fs::is_symlink(folder / "demo.da"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.ps"));
  EXPECT_EQ(fs::status(folder / "pipe.ps").type(), fs::file_type::fifo);
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "real" / "site.da") != before)
      << "the masking saved the target";
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "real" / "site.da.bkup") == before);
  EXPECT_TRUE(zv::test::ReadFileBytes(folder / "real" / "report.ps").starts_with("%!PS"));

  // A read-only project: the saving line fails and nothing is written.
  fs::permissions(folder / "real" / "site.da",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::map<std::string, std::string> state = FolderState(folder / "real");
  run = RunLines(folder.path(), "masking 2-4m 0 2500 2400 35 30\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("the file is read-only"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("line 1: masking 2-4m: failed: the project was not saved\n"), std::string::npos)
      << run.errors;
  EXPECT_EQ(FolderState(folder / "real"), state);

  // "auto new" onto a folder is refused before it says that it replaces anything.
  fs::create_directory(folder / "fold.da");
  zv::test::WriteFileBytes(folder / "none.cmd", "* nothing\n");
  run = RunIn(folder.path(), {"auto", "new", "fold", "none.cmd"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("fold.da: a folder, not a file that can be replaced"), std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("was replaced"), std::string::npos) << run.errors;
  EXPECT_TRUE(fs::is_directory(folder / "fold.da"));
}

// ".." after a linked folder goes where the system goes: beside the link's destination. With
// work/link -> ../far/sub, link/../p.da is far/p.da for the project, the report, the import and
// the export alike, and another p.da in work stays as it was.
TEST_F(FailedLine, DotDotAfterALinkedFolderNamesTheFileTheSystemNames) {
  const fs::path work = folder / "work";
  const fs::path far = folder / "far";
  fs::create_directories(far / "sub");
  fs::create_directory(work);
  fs::create_directory_symlink("../far/sub", work / "link");
  fs::rename(folder / "demo.da", far / "p.da");
  fs::copy_file(zv::test::DataPath("fileio/fixture_2ch_8lines.da"), work / "p.da");
  std::string pair;
  for (int k = 0; k <= 16; ++k)
    pair +=
        std::to_string(k) + "\t" + std::to_string(1.0 - 0.05 * k) + "\t" + std::to_string(-0.03 * k) + "\n";
  zv::test::WriteFileBytes(far / "pair1.hyx", pair);
  const std::string before = zv::test::ReadFileBytes(far / "p.da");
  const std::map<std::string, std::string> other = FolderState(work);
  zv::test::WriteFileBytes(work / "c.cmd",
                           "masking 2-4m 0 2600 2400 35 30\nreport link/../r.ps\n"
                           "import link/../pair1 m9 2 4\nexport link/../m9.txt m9 1 2 5\n");
  const Outcome run = RunIn(work, {"auto", "old", "link/../p.da", "c.cmd"});
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string shown = fs::canonical(far).string();
  for (const std::string& line :
       {std::string("line 1: masking 2-4m: 354 dispersion points\n"),
        "line 2: report link/../r.ps: report written to " + shown + "/r.ps\n",
        std::string("line 3: import link/../pair1 m9: 16 lines, 16 rows with data\n"),
        std::string("line 4: export link/../m9.txt m9: Power Spectrum written\n")})
    EXPECT_NE(run.errors.find(line), std::string::npos) << line << run.errors;
  EXPECT_TRUE(zv::test::ReadFileBytes(far / "p.da") != before) << "the masking saved far/p.da";
  EXPECT_TRUE(zv::test::ReadFileBytes(far / "p.da.bkup") == before);
  EXPECT_TRUE(zv::test::ReadFileBytes(far / "r.ps").starts_with("%!PS"));
  EXPECT_TRUE(fs::exists(far / "m9.Gxx"));
  EXPECT_EQ(FolderState(work), other) << "nothing of the run is in work";
}

// A relative name is opened as given and no path is made longer than the system takes: in a
// folder more than 4,110 bytes deep, whose full path the system would refuse, p.da opens, its
// inversion writes its result files and saves it, and the report is written beside it.
TEST_F(FailedLine, ARelativeNameInAFolderDeeperThanAPathMayBeIsOpenedAsGiven) {
  const std::string step(200, 'd');
  std::string down, up;
  for (int i = 0; i < 21; ++i) {
    down += "mkdir " + step + " && cd " + step + " && ";
    up += "../";
  }
  ASSERT_GT(folder.path().string().size() + 21 * (step.size() + 1), 4110u);
  zv::test::WriteFileBytes(folder / "run.cmd", "inversion\nreport r.ps\n");
  const std::string command =
      "cd " + zv::test::ShellQuoted(folder.path().string()) + " && " + down + "mv " + up +
      "demo.da p.da && mv " + up +
      "run.cmd . && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout " +
      std::to_string(kLineTimeLimitSeconds) + " " + zv::test::ShellQuoted(ZV_PROGRAM_PATH) +
      " auto old p.da run.cmd; status=$?; ls; exit $status";
  const Outcome run = zv::test::RunCaptured(command, folder.path());
  zv::test::RunCaptured("rm -rf " + zv::test::ShellQuoted((folder / step).string()), folder.path());
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("File does not exist."), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("line 1: inversion: 5 iterations, RMS 1.247 to 0.2984; written in .: "
                            "p_f.results, ProjID.fsp, .fdp, .fmp, .pfl, .pcm, .n, .r\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("line 2: report r.ps: report written to r.ps\n"), std::string::npos)
      << run.errors;
  for (const char* name : {"p.da\n", "p.da.bkup\n", "p_f.results\n", "ProjID.fdp\n", "r.ps\n"})
    EXPECT_NE(run.out.find(name), std::string::npos) << name << run.out;
}

// The names beside the project are the program's own to write. The engine's scratch files open
// no name of the folder: a link out of it, a pipe and a user's file named as the scratch files of
// the earlier code neither take the run's text nor stop it, and stay as they were. A backup name
// that is a link refuses the save, writing nothing through it. A private project's backup is
// private. After preInversion the result files are the adopted candidate's, not the last one's,
// and none is left of the inversion it dropped.
TEST_F(FailedLine, TheFilesBesideTheProjectAreTheProgramsOwn) {
  zv::test::TempDir outside;
  zv::test::WriteFileBytes(outside / "victim.txt", "keep");
  const auto copy = [this](zv::test::TempDir& dir) {
    fs::copy(folder.path(), dir.path(), fs::copy_options::recursive);
  };
  {
    SCOPED_TRACE("scratch-file names");
    zv::test::TempDir dir;
    copy(dir);
    fs::create_symlink(outside / "victim.txt", dir / "ProjID.fsp.tmp");
    ASSERT_EQ(::mkfifo((dir / "ProjID.fdp.tmp").c_str(), 0644), 0);
    zv::test::WriteFileBytes(dir / "ProjID.pfl.tmp", "the user's file");
    const Outcome run = RunLines(dir.path(), "inversion\npreInversion 2 0 1\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(zv::test::ReadFileBytes(outside / "victim.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(dir / "ProjID.fsp.tmp"));
    EXPECT_EQ(fs::status(dir / "ProjID.fdp.tmp").type(), fs::file_type::fifo);
    EXPECT_EQ(zv::test::ReadFileBytes(dir / "ProjID.pfl.tmp"), "the user's file");
  }
  {
    SCOPED_TRACE("a backup name that is a link");
    zv::test::TempDir dir;
    copy(dir);
    fs::remove(dir / "demo.da.bkup");
    fs::create_symlink(outside / "victim.txt", dir / "demo.da.bkup");
    const std::map<std::string, std::string> before = FolderState(dir.path());
    const Outcome run = RunLines(dir.path(), "masking 2-4m 0 2500 2400 35 30\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.errors.find("demo.da.bkup cannot be made: a symbolic link, not a file that can be replaced"),
        std::string::npos)
        << run.errors;
    EXPECT_EQ(FolderState(dir.path()), before);
    EXPECT_EQ(zv::test::ReadFileBytes(outside / "victim.txt"), "keep");
  }
  {
    SCOPED_TRACE("a private project");
    zv::test::TempDir dir;
    copy(dir);
    fs::remove(dir / "demo.da.bkup");
    fs::permissions(dir / "demo.da", fs::perms::owner_read | fs::perms::owner_write);
    const Outcome run = RunLines(dir.path(), "masking 2-4m 0 2500 2400 35 30\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    for (const char* name : {"demo.da", "demo.da.bkup"})
      EXPECT_EQ(fs::status(dir / name).permissions(), fs::perms::owner_read | fs::perms::owner_write) << name;
  }
  {
    SCOPED_TRACE("preInversion 1 10 1");
    zv::test::TempDir dir;
    copy(dir);
    const Outcome run = RunLines(dir.path(), "preInversion 1 10 1\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::size_t at = run.errors.find("adopted (RMS ");
    ASSERT_NE(at, std::string::npos) << run.errors;
    const std::size_t smp = run.errors.rfind("SMP ", at);
    const int candidate = std::stoi(run.errors.substr(smp + 4));
    const double rms = std::stod(run.errors.substr(at + 13));
    for (const char* ext : {"fdp", "fmp", "pfl"}) {
      const std::string text = zv::test::ReadFileBytes(dir / ("ProjID." + std::string(ext)));
      const std::string header = text.substr(0, text.find('\n'));
      EXPECT_EQ(header.rfind("Iteration no. : " + std::to_string(-candidate) + " (", 0), 0u)
          << ext << ": " << header;
      const std::size_t vel = header.find("(Vel=");
      ASSERT_NE(vel, std::string::npos) << header;
      EXPECT_NEAR(std::stod(header.substr(vel + 5)), rms, 5e-4 * rms) << header;
    }
    for (const char* name : {"ProjID.fsp", "ProjID.n", "ProjID.r", "demo_f.results"})
      EXPECT_FALSE(fs::exists(dir / name)) << name << " of the dropped inversion";
  }
}

// The batch's lines that drop the demo's inversion or replace it by another leave no report of it
// beside the project: calcVel and preInversion remove it, inversion writes the new one's.
TEST_F(FailedLine, TheLinesThatDropOrReplaceTheInversionLeaveNoReportOfIt) {
  const std::string old = zv::test::ReadFileBytes(folder / "demo_f.results");
  ASSERT_FALSE(old.empty());
  struct Case {
    const char* lines;
    bool reported;  // the last line writes the report of the project's inversion
  };
  for (const Case& c : {Case{"calcVel\n", false}, Case{"preInversion 1 10 1\n", false},
                        Case{"preInversion 1 10 1\ninversion\n", true}}) {
    SCOPED_TRACE(c.lines);
    zv::test::TempDir dir;
    fs::copy(folder.path(), dir.path(), fs::copy_options::recursive);
    const Outcome run = RunLines(dir.path(), c.lines);
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(fs::exists(dir / "demo_f.results"), c.reported);
    if (c.reported) {
      EXPECT_FALSE(zv::test::ReadFileBytes(dir / "demo_f.results") == old) << "the demo's report stays";
    }
  }
}

// How often `part` occurs in `text`.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The result files whose names the program makes (the engine's ProjID.*, the default report) are
// its own: a link, or a folder, at such a name refuses the inversion before it runs, naming the
// file and the reason once; nothing is written, through the link or beside it. A project folder
// reached through a link is no such name: the run goes on there.
TEST_F(FailedLine, AnInversionRefusesResultNamesThatAreNotItsOwnFilesBeforeItRuns) {
  zv::test::TempDir outside;
  zv::test::WriteFileBytes(outside / "victim.txt", "keep");
  struct Case {
    const char* name;
    bool folder;  ///< a folder at the name rather than a link out of it
    const char* kind;
  };
  const Case cases[] = {{"ProjID.fsp", false, "a symbolic link"},
                        {"ProjID.pcm", false, "a symbolic link"},
                        {"ProjID.fdp", true, "a folder"},
                        {"demo_f.results", false, "a symbolic link"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv::test::TempDir dir;
    fs::copy(folder.path(), dir.path(), fs::copy_options::recursive);
    fs::remove(dir / c.name);
    if (c.folder)
      fs::create_directory(dir / c.name);
    else
      fs::create_symlink(outside / "victim.txt", dir / c.name);
    const std::map<std::string, std::string> before = FolderState(dir.path());
    const Outcome run = RunLines(dir.path(), "inversion\n");
    EXPECT_EQ(run.status, 1) << run.errors;
    const std::string reason = (dir / c.name).string() + ": " + c.kind + ", not a file that can be replaced";
    EXPECT_NE(run.errors.find("line 1: inversion: failed: Error in opening file " + reason),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(Count(run.errors, "Error in opening file"), 1u) << "said once, by the line\n" << run.errors;
    EXPECT_EQ(run.errors.find("Iteration"), std::string::npos) << "refused before it ran\n" << run.errors;
    EXPECT_EQ(FolderState(dir.path()), before);
    EXPECT_EQ(zv::test::ReadFileBytes(outside / "victim.txt"), "keep");
  }
  {
    SCOPED_TRACE("a project folder reached through a link");
    zv::test::TempDir dir;
    fs::create_directory_symlink(folder.path(), dir / "linked");
    const Outcome run = RunLines(dir.path(), "inversion\n", (dir / "linked" / "demo.da").string());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("line 1: inversion: 5 iterations"), std::string::npos) << run.errors;
  }
}

// An inversion in a folder it cannot write stops at the first file it cannot make, with one
// message naming the file and the reason; the line fails with it and nothing is written. Root
// may write anywhere: the run then gives up root's rights for a user who owns the files. That
// user may not be able to enter the folders above the build tree (a checkout in a folder only
// its owner may enter), so it runs a copy of the program from a folder open to all.
TEST_F(FailedLine, AnInversionInAFolderItCannotWriteStopsAtTheFirstFileWithOneMessage) {
  zv::test::WriteFileBytes(folder / "run.cmd", "inversion\n");
  const std::map<std::string, std::string> before = FolderState(folder.path());
  std::string user;
  fs::path program = ZV_PROGRAM_PATH;
  std::optional<zv::test::ProgramForEveryUser> reachable;
  if (::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    for (const fs::directory_entry& e : fs::directory_iterator(folder.path()))
      ASSERT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0) << e.path();
    ASSERT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
    user = zv::test::AsUser(kNobody, {}, 022);
    program = reachable.emplace(ZV_PROGRAM_PATH).path();
  }
  // The run's output is kept elsewhere: nobody may write in the folder.
  zv::test::TempDir logs;
  ::chmod(folder.path().c_str(), 0555);
  const Outcome run = RunIn(folder.path(), {"auto", "old", "demo.da", "run.cmd"}, user, logs.path(), program);
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(run.status, 1) << run.errors;
  const std::string failed =
      "line 1: inversion: failed: Error in opening file " + folder.path().string() + "/";
  const std::size_t at = run.errors.find(failed);
  ASSERT_NE(at, std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find(": cannot be written in its folder (Permission denied)", at), std::string::npos)
      << run.errors;
  EXPECT_EQ(Count(run.errors, "Error in opening file"), 1u) << "said once, by the line\n" << run.errors;
  EXPECT_EQ(run.errors.find("not saved"), std::string::npos) << run.errors;
  EXPECT_EQ(FolderState(folder.path()), before) << "no scratch or other file is left";
}

// A line that would drop the inversion judges what it writes and removes before the question: a
// result name that is a link, a project it cannot save, a folder the inversion's files cannot be
// removed from, or nothing to average, fail the line with the reason, ask nothing, and leave
// every file as it was.
TEST_F(FailedLine, ALineIsRefusedBeforeTheQuestionWhenItCouldNotWriteOrRemoveItsFiles) {
  using zv::fileio::ProjectData;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    bool unwritable;  ///< in a folder no entry can be made in or removed from
    std::string commands;
    std::vector<std::string> lines;  ///< "@" stands for the folder
  };
  const auto readOnly = [](const fs::path& dir) {
    fs::permissions(dir / "demo.da", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  const std::vector<Case> cases = {
      {"ProjID.pfl a link",
       [](const fs::path& dir) {
         fs::remove(dir / "ProjID.pfl");
         fs::create_symlink(dir / "demo.da.bkup", dir / "ProjID.pfl");
       },
       false,
       "preInversion 2 0 1\n",
       {"line 1: preInversion: failed: Error in opening file @/ProjID.pfl: a symbolic link, not a file "
        "that "}},
      {"every pair excluded",
       [](const fs::path& dir) {
         ChangeProject(dir / "demo.da", [](ProjectData& p) {
           for (int i = 1; i <= zv::lists::ListNumItems(p.db->PMeasInfoList); ++i)
             zv::lists::ListGetItem(p.db->PMeasInfoList, i)->Included = 0;
         });
       },
       false,
       "calcVel\n",
       {"line 1: calcVel: failed: No included receiver pair has dispersion points to average.\n"}},
      {"a read-only project",
       readOnly,
       false,
       "calcVel\npreInversion 2 0 1\n",
       {"@/demo.da: the file is read-only", "line 1: calcVel: failed: the project was not saved\n",
        "line 2: preInversion: failed: the project was not saved\n"}},
      // The project itself lies in a folder it can be saved in, reached through a link.
      {"a folder the inversion's files cannot be removed from",
       [](const fs::path& dir) {
         fs::create_directory(dir / "real");
         for (const char* name : {"demo.da", "demo.da.bkup"}) fs::rename(dir / name, dir / "real" / name);
         fs::create_symlink("real/demo.da", dir / "demo.da");
       },
       true,
       "calcVel\npreInversion 2 0 1\n",
       {"line 1: calcVel: failed: @/demo_f.results: cannot be written in its folder (",
        "line 2: preInversion: failed: Error in opening file @/ProjID.fdp: cannot be written in its folder "
        "("}},
  };
  // The folder's files and those of a folder "real" in it.
  const auto state = [](const fs::path& dir) {
    std::map<std::string, std::string> all = FolderState(dir);
    if (fs::is_directory(dir / "real"))
      for (const auto& [name, contents] : FolderState(dir / "real")) all["real/" + name] = contents;
    return all;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zv::test::TempDir dir;
    fs::copy(folder.path(), dir.path(), fs::copy_options::recursive);
    if (c.change) c.change(dir.path());
    zv::test::WriteFileBytes(dir / "run.cmd", c.commands);
    const std::map<std::string, std::string> before = state(dir.path());
    Outcome run;
    zv::test::TempDir logs;
    {
      std::optional<zv::test::UnwritableFolder> unwritable;
      if (c.unwritable) {
        unwritable.emplace(dir.path());
        // The last case: the cases before it have run.
        if (!unwritable->Made()) GTEST_SKIP() << "the folder's file system keeps no immutable attribute";
      }
      run = RunIn(dir.path(), {"auto", "old", "demo.da", "run.cmd"}, "", logs.path());
    }
    EXPECT_EQ(run.status, 1);
    for (std::string line : c.lines) {
      if (const std::size_t at = line.find('@'); at != std::string::npos)
        line.replace(at, 1, dir.path().string());
      EXPECT_NE(run.errors.find(line), std::string::npos) << line << "\n" << run.errors;
    }
    EXPECT_EQ(run.errors.find("will be dropped"), std::string::npos) << "a refused line asked\n"
                                                                     << run.errors;
    EXPECT_EQ(state(dir.path()), before) << run.errors;
  }
}

// An inversion whose result files cannot be written whole (a full disk: here a file-size limit
// below their size) stops with one message, given by its line, that names the file and says it
// could not be written, not opened; nothing is written.
TEST_F(FailedLine, AnInversionOnAFullDiskSaysOnceWhichFileItCouldNotWrite) {
  zv::test::WriteFileBytes(folder / "run.cmd", "inversion\n");
  const std::map<std::string, std::string> before = FolderState(folder.path());
  const Outcome run = RunIn(folder.path(), {"auto", "old", "demo.da", "run.cmd"}, "ulimit -f 8;");
  EXPECT_EQ(run.status, 1) << run.errors;
  const std::size_t at = run.errors.find("line 1: inversion: failed: Error in writing file " +
                                         folder.path().string() + "/ProjID.");
  ASSERT_NE(at, std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("cannot be written (File too large)\n", at), std::string::npos) << run.errors;
  EXPECT_EQ(Count(run.errors, "File too large"), 1u) << "said once, by the line\n" << run.errors;
  EXPECT_EQ(run.errors.find("Error in opening file"), std::string::npos) << run.errors;
  EXPECT_EQ(FolderState(folder.path()), before) << "no scratch or other file is left";
}

// "auto new" checks its command file before it replaces the project: twice run with a missing
// file, it leaves the finished project and its backup as they were.
TEST_F(FailedLine, AutoNewWithAMissingCommandFileReplacesNothing) {
  fs::rename(folder / "demo.da", folder / "p.da");
  const std::map<std::string, std::string> before = FolderState(folder.path());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const Outcome outcome = RunIn(folder.path(), {"auto", "new", "p", "nosuch.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("the command file cannot be opened"), std::string::npos) << outcome.errors;
    EXPECT_EQ(FolderState(folder.path()), before) << outcome.errors;
  }
}

// A save that fails part way (here a file-size limit below the project's size) fails its line
// and leaves the project file as it was, with no temporary beside it.
TEST_F(FailedLine, ASaveCutShortByAFileSizeLimitFailsItsLineAndKeepsTheProject) {
  const std::map<std::string, std::string> before = FolderState(folder.path());
  ASSERT_GT(fs::file_size(folder / "demo.da"), 512u * 1024u);
  zv::test::WriteFileBytes(folder / "run.cmd", "masking 2-4m 0 2500 2400 35 30\n");
  const Outcome run = RunIn(folder.path(), {"auto", "old", "demo.da", "run.cmd"}, "ulimit -f 512;");
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find("line 1: masking 2-4m: failed: the project was not saved\n"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.errors;
  EXPECT_EQ(FolderState(folder.path()), before);
}

}  // namespace
