// The demo as the README's run command shows it: examples/run-demo with the built program, in a
// fresh folder, stdin closed and a time limit. Each command of the demo's command file writes
// one line to stderr, every pair is imported and gets its dispersion points, the global
// representative curve follows the site's V(f), the inversion from the best of ten starting
// models lowers the RMS error and finds the site's time-averaged S-wave velocities, the report
// demo.ps renders with the pages the saved project calls for, and the run ends with status 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <span>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "project/records/disp_curves.h"
#include "project/database.h"
#include "fileio/project_file.h"
#include "tests/plot/ps_parse.h"
#include "tests/util/ghostscript.h"
#include "tests/util/inversion_checks.h"
#include "tests/util/program_run.h"
#include "tests/util/test_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDemoTimeLimitSeconds = 120;

fs::path SourceFolder() {
  return fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path();
}

// The command lines of the demo's command file (neither comments nor blank), up to a blank line.
std::vector<std::string> CommandLines() {
  std::vector<std::string> commands;
  std::istringstream in(zv::test::ReadFileBytes(SourceFolder() / "examples" / "demo.cmd"));
  for (std::string line; std::getline(in, line);) {
    const std::size_t start = line.find_first_not_of(" ,\t\r");
    if (start == std::string::npos) break;
    if (line[start] != '*') commands.push_back(line.substr(start));
  }
  return commands;
}

// The V(f) table of examples/site.txt: the rows of two numbers after its "# frequency" line.
std::vector<std::pair<double, double>> SiteCurve() {
  std::vector<std::pair<double, double>> table;
  std::istringstream in(zv::test::ReadFileBytes(SourceFolder() / "examples" / "site.txt"));
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# frequency", 0) == 0) {
      inTable = true;
      continue;
    }
    std::istringstream row(line);
    row.imbue(std::locale::classic());
    double f = 0.0;
    double v = 0.0;
    if (inTable && row >> f >> v) table.emplace_back(f, v);
  }
  return table;
}

// The layers of examples/site.txt: the rows of five numbers (thickness, Vs, ...) before its V(f)
// table; the last is the half-space.
zv::test::LayerProfile SiteLayers() {
  zv::test::LayerProfile layers;
  std::istringstream in(zv::test::ReadFileBytes(SourceFolder() / "examples" / "site.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# frequency", 0) == 0) break;
    std::istringstream row(line);
    row.imbue(std::locale::classic());
    double h = 0.0, vs = 0.0, vp = 0.0, nu = 0.0, rho = 0.0;
    if (line.starts_with("#") || !(row >> h >> vs >> vp >> nu >> rho)) continue;
    layers.thickness.push_back(h);
    layers.vs.push_back(vs);
  }
  return layers;
}

// V(f) by linear interpolation in the table; 0 outside it.
double SiteVelocity(const std::vector<std::pair<double, double>>& table, double f) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (f >= table[i - 1].first && f <= table[i].first) {
      const double t = (f - table[i - 1].first) / (table[i].first - table[i - 1].first);
      return table[i - 1].second + t * (table[i].second - table[i - 1].second);
    }
  return 0.0;
}

struct ReportPageCounts {
  int phase = 0;
  int dispersion = 0;
  int inversion = 0;
};

// The pages of the whole report on a project: four phase graphs a page (pair records with a
// key, an identity and a frequency step above 0; a page with the footer alone when there are
// none), two dispersion pages (one without pair records), and for the inversion two pages per
// history row from 0 to the last iteration listed in ITERNO plus the closing empty page (one
// page with the footer alone when no curve is stored). The inversion pages use the ITERNO items
// saved with the project, as reopening it does.
ReportPageCounts ExpectedReportPages(const zv::fileio::ProjectData& project) {
  ReportPageCounts pages;
  const zv::project::DataBaseRecord& db = *project.db;
  int drawn = 0;
  const int pairs = zv::lists::ListNumItems(db.PMeasInfoList.get());
  for (int position = 1; position <= pairs; ++position) {
    const zv::project::PMeasInfo* pair = zv::lists::ListGetItem(db.PMeasInfoList.get(), position);
    zv::project::IDInfo* id = nullptr;
    zv::project::HWSetup* hw = nullptr;
    if (pair == nullptr || pair->Key <= 0 ||
        zv::project::FindFirstByKey(db.IDList.get(), pair->Key, id) < 0 ||
        zv::project::FindFirstByKey(db.HWSetupList.get(), pair->Key, hw) < 0 || !(hw->deltaF > 0.0))
      continue;
    ++drawn;
  }
  pages.phase = std::max(1, (drawn + 3) / 4);
  pages.dispersion = pairs > 0 ? 2 : 1;
  const zv::model::InvAnalRecord* inv = project.model.inv.get();
  int rows = 0;
  if (inv != nullptr && inv->nPoints > 0) {
    int last = 0;
    for (int value : project.model.lists.iterNo) last = std::max(last, value);
    rows = last + 1;
  }
  pages.inversion = 2 * rows + 1;
  return pages;
}

// On the profile pages (headed "Iteration No. : ...") no two texts of the graphs (Courier:
// tick labels, axis labels) overlap; a text drawn again at the same place (the bounds' graphs
// repeat the profile's labels) counts once.
void ExpectNoOverlappingGraphTexts(const std::string& report) {
  const std::vector<zv::test::PsTextBox> boxes = zv::test::ReadTextBoxes(report);
  std::vector<int> profilePages;
  for (const zv::test::PsTextBox& b : boxes)
    if (b.text.starts_with("Iteration No. :")) profilePages.push_back(b.page);
  ASSERT_FALSE(profilePages.empty());
  constexpr double kSlack = 0.05;  // points: boxes that merely touch do not overlap
  for (int page : profilePages) {
    std::vector<zv::test::PsTextBox> labels;
    for (const zv::test::PsTextBox& b : boxes) {
      if (b.page != page || b.font != "Courier" || b.turned || b.x1 <= b.x0) continue;
      const bool again = std::any_of(labels.begin(), labels.end(), [&b](const zv::test::PsTextBox& o) {
        return o.text == b.text && std::fabs(o.x0 - b.x0) < 0.01 && std::fabs(o.y0 - b.y0) < 0.01;
      });
      if (!again) labels.push_back(b);
    }
    ASSERT_GT(labels.size(), 20u) << "page " << page;
    for (std::size_t i = 0; i < labels.size(); ++i)
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        const zv::test::PsTextBox& a = labels[i];
        const zv::test::PsTextBox& b = labels[j];
        const bool overlap =
            a.x0 < b.x1 - kSlack && b.x0 < a.x1 - kSlack && a.y0 < b.y1 - kSlack && b.y0 < a.y1 - kSlack;
        EXPECT_FALSE(overlap) << "page " << page << ": \"" << a.text << "\" at " << a.x0 << ".." << a.x1
                              << " and \"" << b.text << "\" at " << b.x0 << ".." << b.x1 << ", y " << a.y0
                              << " and " << b.y0;
      }
  }
}

TEST(Demo, RunDemoImportsAndMasksEveryPairWithOneStderrLinePerCommandAndEndsWithStatusZero) {
  zv::test::TempDir temp;
  const fs::path folder = temp / "demo";
  const std::string command =
      "ZELVORA_DAQ_DRIVER=/nonexistent/libnone.so timeout " + std::to_string(kDemoTimeLimitSeconds) + " " +
      zv::test::ShellQuoted((SourceFolder() / "examples" / "run-demo").string()) + " " +
      zv::test::ShellQuoted(ZV_PROGRAM_PATH) + " " + zv::test::ShellQuoted(folder.string());
  const zv::test::ProgramRun run = zv::test::RunCaptured(command, temp.path());
  const int status = run.status;
  const std::string& out = run.out;
  const std::string& errors = run.errors;
  ASSERT_NE(status, zv::test::kTimedOut) << "the demo did not end";
  EXPECT_EQ(status, 0) << out << errors;

  const std::vector<std::string> commands = CommandLines();
  ASSERT_FALSE(commands.empty());
  const std::regex commandLine("^line [0-9]+: .*$", std::regex::multiline);
  const auto lines =
      std::distance(std::sregex_iterator(errors.begin(), errors.end(), commandLine), std::sregex_iterator());
  EXPECT_EQ(lines, static_cast<long>(commands.size())) << errors;
  EXPECT_NE(errors.find("zelvora4p1: " + std::to_string(commands.size()) + " commands run, 0 failed"),
            std::string::npos)
      << errors;
  // Every pair is imported: 401 lines from 0 to 200 Hz.
  for (const char* pair : {"import pair1 2-4m: 512 lines, 401 rows with data\n",
                           "import pair2 4-8m: 512 lines, 401 rows with data\n",
                           "import pair3 8-16m: 512 lines, 401 rows with data\n",
                           "import pair4 16-32m: 512 lines, 401 rows with data\n"})
    EXPECT_NE(errors.find(pair), std::string::npos) << pair << "\n" << errors;
  // Every pair gets dispersion points.
  for (const char* id : {"2-4m", "4-8m", "8-16m", "16-32m"}) {
    const std::regex points(std::string("masking ") + id + ": ([0-9]+) dispersion points\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(errors, m, points)) << id << "\n" << errors;
    EXPECT_GT(std::stoi(m[1]), 100) << id;
  }
  EXPECT_NE(out.find((folder / "demo.da").string()), std::string::npos) << "the files written are listed\n"
                                                                        << out;
  EXPECT_TRUE(fs::exists(folder / "demo.da"));

  // calcVel: the global representative curve of the saved project follows the site's V(f)
  // within 3 % from 5 Hz up. Lower down the points rest on phases of a few degrees, where a
  // little noise gives large relative errors.
  const std::string bytes = zv::test::ReadFileBytes(folder / "demo.da");
  const zv::fileio::ProjectDecode decoded = zv::fileio::DecodeProject(
      std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  ASSERT_EQ(decoded.status, zv::fileio::ReadStatus::Ok) << decoded.message;
  const zv::project::GDisp* global = zv::lists::ListGetItem(decoded.data.db->GDispList, 1);
  ASSERT_NE(global, nullptr) << "calcVel saved a global curve";
  const std::vector<std::pair<double, double>> siteCurve = SiteCurve();
  ASSERT_GT(siteCurve.size(), 100u);
  int compared = 0;
  for (int i = 1; i <= global->NumPoints; ++i) {
    const double f = global->Freq[i];
    if (f < 5.0) continue;
    const double truth = SiteVelocity(siteCurve, f);
    ASSERT_GT(truth, 0.0) << f;
    EXPECT_NEAR(global->Vel[i] / truth, 1.0, 0.03) << "at " << f << " Hz";
    ++compared;
  }
  EXPECT_GT(compared, 20);

  // preInversion and inversion: ten candidates saved, the inversion's rows, report and result
  // files; the inverted profile's time-averaged Vs over the top 5 m and 10 m within 5 % of the
  // site's.
  zv::test::LayerProfile inverted;
  zv::test::ExpectInversionOutcome(folder, "demo.da", "demo_f.results", "ProjID", 10, inverted);
  const zv::test::LayerProfile site = SiteLayers();
  ASSERT_EQ(site.vs.size(), 4u);
  for (double z : {5.0, 10.0})
    EXPECT_NEAR(zv::test::TimeAveragedVs(inverted, z) / zv::test::TimeAveragedVs(site, z), 1.0, 0.05)
        << "top " << z << " m";

  // report: demo.ps renders cleanly with the pages the saved project calls for.
  const std::regex reportLine("report demo.ps: report written to ");
  EXPECT_TRUE(std::regex_search(errors, reportLine)) << errors;
  const ReportPageCounts expected = ExpectedReportPages(decoded.data);
  EXPECT_GT(expected.inversion, 3) << "the demo's inversion rows are reported";
  const zv::test::GhostscriptResult gs = zv::test::RenderCountingPages(folder / "demo.ps");
  EXPECT_TRUE(zv::test::RendersCleanly(gs));
  EXPECT_EQ(gs.pages, expected.phase + expected.dispersion + expected.inversion)
      << expected.phase << " phase, " << expected.dispersion << " dispersion, " << expected.inversion
      << " inversion pages expected";
  ExpectNoOverlappingGraphTexts(zv::test::ReadFileBytes(folder / "demo.ps"));
}

}  // namespace
