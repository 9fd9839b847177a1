// A whole inversion through the real program without a window: pair transfer functions of a
// known five-layer site (exp(-i 2 pi f d / V(f)), V from the engine's 2-D kernel) are imported
// into a start project with a 2-D forward model, masked, averaged, and inverted by the command
// file's preInversion and inversion lines. The inverted profile's time-averaged S-wave velocity
// over the top 5 m and 10 m must come within 5 % of the site's.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "examples/demo_data.h"
#include "sim/site_model.h"
#include "tests/util/inversion_checks.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kInversionTimeLimitSeconds = 120;

// The site: the five-layer profile of the inversion tests (1.5, 3, 5 and 8 m over a
// half-space; Poisson's ratio 1/3 and density 1.8 are the site model's defaults).
const std::vector<zv::sim::SiteLayer> kLayers = {
    {1.5, 150.0}, {3.0, 220.0}, {5.0, 300.0}, {8.0, 420.0}, {0.0, 600.0}};

struct Pair {
  const char* stem;
  const char* id;
  double near, far;
};
const Pair kPairs[] = {
    {"p12", "1-2m", 1, 2}, {"p24", "2-4m", 2, 4}, {"p48", "4-8m", 4, 8}, {"p816", "8-16m", 8, 16}};

std::string Number(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The transfer function exp(-i 2 pi f d / V(f)) from 0 to 200 Hz in 0.5 Hz steps.
std::string PairFile(const zv::sim::Site& site, const Pair& pair) {
  std::string text = "# frequency (Hz)  real part  imaginary part\n";
  for (int i = 0; i <= 400; ++i) {
    const double f = 0.5 * i;
    const double phase =
        f > 0.0 ? -2.0 * std::numbers::pi * f * (pair.far - pair.near) / site.PhaseVelocity(f) : 0.0;
    const std::complex<double> h = std::polar(1.0, phase);
    text += Number(f) + " " + Number(h.real()) + " " + Number(h.imag()) + "\n";
  }
  return text;
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Writes the pairs' files of the site into `folder`; returns the command lines that import,
// mask and average them and lay out the starting model (no inversion line).
std::string WritePairsAndStartCommands(const zv::sim::Site& site, const fs::path& folder) {
  std::string commands;
  for (const Pair& p : kPairs) {
    Write(folder / (std::string(p.stem) + ".hyx"), PairFile(site, p));
    commands +=
        std::string("import ") + p.stem + " " + p.id + " " + Number(p.near) + " " + Number(p.far) + "\n";
  }
  for (const Pair& p : kPairs) commands += std::string("masking ") + p.id + " 0 2500 2400 35 30\n";
  return commands + "calcVel\npreInversion 0.5 0 1\n";
}

// Runs `project` with `commandFile` in `folder` (stdout.log and stderr.log there); the exit
// status, -1 when the program did not end normally.
int RunInFolder(const fs::path& folder, const std::string& project, const std::string& commandFile) {
  const std::string command = "cd " + zv::test::ShellQuoted(folder.string()) +
                              " && ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so ZELVORA_NO_WINDOW=1 timeout " +
                              std::to_string(kInversionTimeLimitSeconds) + " " +
                              zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " auto old " +
                              zv::test::ShellQuoted(project) + " " + zv::test::ShellQuoted(commandFile);
  return zv::test::RunCaptured(command, folder).status;
}

// The site of kLayers, set up for each test.
class InversionEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    zv::sim::SiteSettings settings;
    settings.layers = kLayers;
    ASSERT_EQ(site.Setup(settings, message), 0) << message;
  }
  zv::sim::Site site;
  std::string message;
};

TEST_F(InversionEndToEnd, ACommandFileTakesImportedPairsToAnInvertedProfileNearTheSite) {
  zv::test::TempDir folder;
  std::string project;
  ASSERT_EQ(zv::demo::MakeDemoStartProject(project, message), 0) << message;
  Write(folder / "site.da", project);
  Write(folder / "run.cmd", WritePairsAndStartCommands(site, folder.path()) + "inversion\n");

  const int status = RunInFolder(folder.path(), "site.da", "run.cmd");
  const std::string errors = zv::test::ReadFileBytes(folder / "stderr.log");
  ASSERT_EQ(status, 0) << errors;
  EXPECT_NE(errors.find("line 10: preInversion: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("line 11: inversion: "), std::string::npos) << errors;

  zv::test::LayerProfile inverted;
  zv::test::ExpectInversionOutcome(folder.path(), "site.da", "site_f.results", "ProjID", 10, inverted);
  zv::test::LayerProfile truth;
  for (const zv::sim::SiteLayer& layer : kLayers) {
    truth.thickness.push_back(layer.thickness);
    truth.vs.push_back(layer.vs);
  }
  for (double z : {5.0, 10.0})
    EXPECT_NEAR(zv::test::TimeAveragedVs(inverted, z) / zv::test::TimeAveragedVs(truth, z), 1.0, 0.05)
        << "top " << z << " m\n"
        << errors;
}

// Result files land beside the project file, not in the folder the run starts in: two projects
// of the default project ID in their own folders, run from a third folder that holds the data
// and the command files. Project a runs the whole chain, project b up to its starting model.
TEST_F(InversionEndToEnd, ResultFilesLieBesideTheProjectWhicheverFolderTheRunStartsIn) {
  zv::test::TempDir root;
  const fs::path work = root / "work";
  const fs::path a = root / "a";
  const fs::path b = root / "b";
  for (const fs::path& f : {work, a, b}) fs::create_directories(f);
  std::string project;
  ASSERT_EQ(zv::demo::MakeDemoStartProject(project, message), 0) << message;
  Write(a / "site.da", project);
  Write(b / "site.da", project);
  const std::string commands = WritePairsAndStartCommands(site, work);
  Write(work / "start.cmd", commands);
  Write(work / "whole.cmd", commands + "inversion\n");
  ASSERT_EQ(RunInFolder(work, "../a/site.da", "whole.cmd"), 0)
      << zv::test::ReadFileBytes(work / "stderr.log");
  const std::string errors = zv::test::ReadFileBytes(work / "stderr.log");
  EXPECT_NE(errors.find("; written in " + a.string() +
                        ": site_f.results, ProjID.fsp, .fdp, .fmp, .pfl, .pcm, .n, .r\n"),
            std::string::npos)
      << errors;
  ASSERT_EQ(RunInFolder(work, (b / "site.da").string(), "start.cmd"), 0)
      << zv::test::ReadFileBytes(work / "stderr.log");

  const auto names = [](const fs::path& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) found.push_back(e.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(names(work), (std::vector<std::string>{"p12.hyx", "p24.hyx", "p48.hyx", "p816.hyx", "start.cmd",
                                                   "stderr.log", "stdout.log", "whole.cmd"}));
  EXPECT_EQ(names(a), (std::vector<std::string>{"ProjID.fdp", "ProjID.fmp", "ProjID.fsp", "ProjID.n",
                                                "ProjID.pcm", "ProjID.pfl", "ProjID.r", "site.da",
                                                "site.da.bkup", "site_f.results"}));
  EXPECT_EQ(names(b), (std::vector<std::string>{"ProjID.fdp", "ProjID.fmp", "ProjID.pcm", "ProjID.pfl",
                                                "site.da", "site.da.bkup"}));
  // Each project keeps its own blocks: a the inversion's, b the last candidate's.
  EXPECT_NE(zv::test::ReadFileBytes(a / "ProjID.fdp").find("(2-D Inversion)"), std::string::npos);
  EXPECT_EQ(zv::test::ReadFileBytes(b / "ProjID.fdp").find("(2-D Inversion)"), std::string::npos);
}

}  // namespace
