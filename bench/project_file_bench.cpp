// Opening and saving a large project, run as the user runs the program: zelvora4p1 started on
// command files without a window, in a temporary folder. The project holds the demo's four
// pairs imported 128 times under different measurement IDs, saved by one masking line (about
// 13 MB). Targets, run on one core (taskset -c N zv_project_file_bench): opening the project
// (an empty command file, less the same run on the demo's start project) costs at most 3 times
// copying the file with cp; one masking line (less the open) at most 3 times the cp; the command
// file that imports the 128 pairs, masks each, then runs calcVel, preInversion, inversion and
// report takes about 5 s. The counters give each cost in seconds and as a ratio to the cp; the save
// also as a ratio to a cp whose copy is then synced to the disk, as the save's bytes are.
// BM_OpenAndLineParts takes the open and the masking line apart inside this process, started
// as a run without a window starts: the open's read, decode and set-up (the rest of the open),
// and the line's image of the project, its command (the rest of the line), and its save's
// encoding and writing, each as a ratio to the cp; and the image the window's commands take,
// which copies the records, as a ratio to the cp and in MB of heap.

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/batch.h"
#include "app/project_image.h"
#include "app/startup.h"
#include "fileio/file_store.h"
#include "fileio/project_commands.h"
#include "fileio/project_file.h"
#include "fileio/unsaved_changes.h"
#include "platform/ui/runtime.h"
#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPairs = 128;

// The demo's pairs: file stem and the receivers' distances (m).
struct DemoPair {
  const char* stem;
  int x1;
  int x2;
};
constexpr std::array<DemoPair, 4> kDemoPairs{
    {{"pair1", 2, 4}, {"pair2", 4, 8}, {"pair3", 8, 16}, {"pair4", 16, 32}}};

std::string MeasurementId(int i) {
  std::array<char, 16> id{};
  std::snprintf(id.data(), id.size(), "m%03d", i);
  return id.data();
}

std::string MaskingLine(int i) {
  return "masking " + MeasurementId(i) + " 0 2500 2400 35 30\n";
}

std::string ImportLines() {
  std::string lines;
  for (int i = 0; i < kPairs; ++i) {
    const DemoPair& p = kDemoPairs[static_cast<std::size_t>(i) % kDemoPairs.size()];
    lines += "import " + std::string(p.stem) + " " + MeasurementId(i) + " " + std::to_string(p.x1) + " " +
             std::to_string(p.x2) + "\n";
  }
  return lines;
}

// Runs `program` with `args` in `folder`, without a window and with its output thrown away;
// returns the seconds it took, or a negative number when it failed.
double TimedRun(const fs::path& folder, const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("ZELVORA_NO_WINDOW", "1", 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = -1;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1.0;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Program(const fs::path& folder, const std::string& project, const std::string& commands) {
  return TimedRun(folder, {ZV_PROGRAM_PATH, "auto", "old", project, commands});
}

double Copy(const fs::path& folder, const std::string& from, const std::string& to) {
  return TimedRun(folder, {"cp", from, to});
}

// A folder with the demo's pairs, its start project and the command files.
struct Site {
  zv::test::TempDir dir;
  bool ready = false;

  Site() {
    const fs::path examples(ZV_EXAMPLES_DIR);
    for (const DemoPair& p : kDemoPairs)
      fs::copy_file(examples / (std::string(p.stem) + ".hyx"), dir / (std::string(p.stem) + ".hyx"));
    fs::copy_file(examples / "demo_start.da", dir / "start.da");
    zv::test::WriteFileBytes(dir / "empty.cmd", "");
    zv::test::WriteFileBytes(dir / "make.cmd", ImportLines() + MaskingLine(0));
    zv::test::WriteFileBytes(dir / "mask.cmd", MaskingLine(1));
    std::string all = ImportLines();
    for (int i = 0; i < kPairs; ++i) all += MaskingLine(i);
    zv::test::WriteFileBytes(dir / "all.cmd",
                             all + "calcVel\npreInversion 2 0 1\ninversion\nreport site.ps\n");
    fs::copy_file(dir / "start.da", dir / "pairs.da");
    ready = Program(dir.path(), "pairs.da", "make.cmd") >= 0.0;
  }
};

Site& TheSite() {
  static Site site;
  return site;
}

void BM_OpenAndSave128PairProject(benchmark::State& state) {
  Site& site = TheSite();
  if (!site.ready) {
    state.SkipWithError("the 128-pair project could not be made");
    return;
  }
  const fs::path& dir = site.dir.path();
  double start = 0.0, open = 0.0, save = 0.0, copy = 0.0, durable = 0.0;
  for (auto _ : state) {
    // A save brings its bytes to the disk before it renames them into place; a cp does not. The
    // copy that does (cp, then sync of the copy) shows what of a save's cost is the disk's.
    const double copiedToSync = Copy(dir, "pairs.da", "synced.da");
    const double sync = TimedRun(dir, {"sync", "synced.da"});
    const double synced = copiedToSync < 0.0 || sync < 0.0 ? -1.0 : copiedToSync + sync;
    const double copied = Copy(dir, "pairs.da", "copy.da");
    fs::copy_file(dir / "start.da", dir / "s.da", fs::copy_options::overwrite_existing);
    const double started = Program(dir, "s.da", "empty.cmd");
    const double opened = Program(dir, "copy.da", "empty.cmd");
    const double masked = Program(dir, "copy.da", "mask.cmd");
    if (synced < 0.0 || copied < 0.0 || started < 0.0 || opened < 0.0 || masked < 0.0) {
      state.SkipWithError("a run failed");
      return;
    }
    copy += copied;
    durable += synced;
    start += started;
    open += opened - started;
    save += masked - opened;
    state.SetIterationTime(copied + started + opened + masked);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["MB"] = static_cast<double>(fs::file_size(dir / "pairs.da")) / 1e6;
  state.counters["cp_s"] = copy / n;
  state.counters["start_s"] = start / n;
  state.counters["open_s"] = open / n;
  state.counters["save_s"] = save / n;
  state.counters["open_per_cp"] = open / copy;
  state.counters["save_per_cp"] = save / copy;
  state.counters["cp_sync_s"] = durable / n;
  state.counters["save_per_cp_sync"] = save / durable;
}
BENCHMARK(BM_OpenAndSave128PairProject)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CommandFile128Pairs(benchmark::State& state) {
  Site& site = TheSite();
  const fs::path& dir = site.dir.path();
  for (auto _ : state) {
    fs::copy_file(dir / "start.da", dir / "run.da", fs::copy_options::overwrite_existing);
    const double seconds = Program(dir, "run.da", "all.cmd");
    if (seconds < 0.0) {
      state.SkipWithError("the command file failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_CommandFile128Pairs)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_OpenAndLineParts(benchmark::State& state) {
  Site& site = TheSite();
  if (!site.ready) {
    state.SkipWithError("the 128-pair project could not be made");
    return;
  }
  const fs::path& dir = site.dir.path();
  const fs::path project = dir / "parts.da";
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  zv::ui::ResetUserInterface();
  zv::fileio::WatchUnsavedChanges(false);
  if (zv::app::StartUp() < 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  double copy = 0.0, read = 0.0, decode = 0.0, open = 0.0, image = 0.0, line = 0.0, encode = 0.0, save = 0.0;
  double windowImage = 0.0, windowImageBytes = 0.0;
  for (auto _ : state) {
    fs::copy_file(dir / "pairs.da", project, fs::copy_options::overwrite_existing);
    fs::remove(dir / "parts.da.bkup");
    copy += Copy(dir, "pairs.da", "copy.da");
    auto t = std::chrono::steady_clock::now();
    zv::fileio::FileImage bytes;
    std::string message;
    zv::fileio::ReadWholeFile(project.string(), bytes, message);
    read += Seconds(t);
    t = std::chrono::steady_clock::now();
    { const zv::fileio::ProjectDecode decoded = zv::fileio::DecodeProject(bytes.Bytes()); }
    decode += Seconds(t);
    t = std::chrono::steady_clock::now();
    zv::fileio::OpenFileProc(project.string());
    open += Seconds(t);
    t = std::chrono::steady_clock::now();
    { const zv::app::ProjectImage taken = zv::app::TakeProjectImage(); }
    image += Seconds(t);
    // The window's image, which copies the records.
    const std::size_t heldBefore = mallinfo2().uordblks;
    t = std::chrono::steady_clock::now();
    {
      const zv::app::ProjectImage taken = zv::app::TakeProjectImage(zv::app::ImageRecords::kCopied);
      windowImage += Seconds(t);
      windowImageBytes += static_cast<double>(mallinfo2().uordblks - heldBefore);
    }
    // The image forgot that the project is what its file holds: the open makes it so again.
    zv::fileio::OpenFileProc(project.string());
    t = std::chrono::steady_clock::now();
    zv::app::RunBatchCommand({zv::project::kBatchMasking, {"m002", "0", "2500", "2400", "35", "30"}, 1});
    line += Seconds(t);
    t = std::chrono::steady_clock::now();
    { const zv::fileio::ByteBuffer encoded = zv::fileio::EncodeCurrentProject(); }
    encode += Seconds(t);
    t = std::chrono::steady_clock::now();
    zv::fileio::SaveRawData();
    save += Seconds(t);
    state.SetIterationTime(read + decode + open + line);
  }
  zv::app::ClearAllMemories();
  zv::ui::ResetUserInterface();
  zv::fileio::WatchUnsavedChanges(true);
  fs::current_path(previous);
  // The image of a line run right after the open, and the line less its save and image.
  const double command = line - image - save;
  state.counters["cp_s"] = copy / static_cast<double>(state.iterations());
  state.counters["read_per_cp"] = read / copy;
  state.counters["decode_per_cp"] = decode / copy;
  state.counters["setup_per_cp"] = (open - read - decode) / copy;
  state.counters["image_per_cp"] = image / copy;
  state.counters["window_image_per_cp"] = windowImage / copy;
  state.counters["window_image_MB"] = windowImageBytes / 1e6 / static_cast<double>(state.iterations());
  state.counters["command_per_cp"] = command / copy;
  state.counters["encode_per_cp"] = encode / copy;
  state.counters["write_per_cp"] = (save - encode) / copy;
  state.counters["line_per_cp"] = line / copy;
}
BENCHMARK(BM_OpenAndLineParts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
