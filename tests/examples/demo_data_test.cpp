// The demo's committed data files are what the generator makes from the site model, and their
// transfer functions carry the site's phase velocity with the lag of the farther receiver.

#include "examples/demo_data.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <span>
#include <sstream>

#include "fileio/project_file.h"
#include "tests/util/test_util.h"

namespace zv::demo {
namespace {

namespace fs = std::filesystem;

fs::path ExamplesFolder() {
  return fs::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<double> Numbers(const std::string& line) {
  std::vector<double> values;
  std::istringstream in(line);
  for (std::string field; in >> field;) {
    double v = 0.0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
    EXPECT_TRUE(error == std::errc() && end == field.data() + field.size()) << line;
    values.push_back(v);
  }
  return values;
}

bool Close(double a, double b) {
  return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b)) || a == b;
}

TEST(DemoData, TheCommittedFilesAreWhatTheGeneratorMakes) {
  std::vector<DemoFile> files;
  std::string message;
  ASSERT_EQ(MakeDemoFiles(files, message), 0) << message;
  ASSERT_EQ(files.size(), DemoPairs().size() + 1);
  for (const DemoFile& file : files) {
    SCOPED_TRACE(file.name);
    const std::vector<std::string> made = Lines(file.text);
    const std::vector<std::string> committed = Lines(zv::test::ReadFileBytes(ExamplesFolder() / file.name));
    ASSERT_EQ(committed.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (made[i].starts_with("#")) {
        EXPECT_EQ(committed[i], made[i]);
        continue;
      }
      const std::vector<double> a = Numbers(made[i]);
      const std::vector<double> b = Numbers(committed[i]);
      ASSERT_EQ(a.size(), b.size()) << "line " << i + 1;
      for (std::size_t k = 0; k < a.size(); ++k)
        EXPECT_TRUE(Close(a[k], b[k])) << "line " << i + 1 << ": " << committed[i];
    }
  }
}

// Each pair's phase, unwrapped from 0 Hz, is the lag -2 pi f (far - near) / V(f) of the farther
// receiver, with site.txt's V(f), to within the noise (standard deviation kDemoNoise radians).
TEST(DemoData, EachPairsPhaseIsTheLagOfTheFartherReceiverAtTheSitesVelocity) {
  std::map<double, double> siteVelocity;
  for (const std::string& line : Lines(zv::test::ReadFileBytes(ExamplesFolder() / "site.txt"))) {
    const std::vector<double> v = line.starts_with("#") ? std::vector<double>{} : Numbers(line);
    if (v.size() == 2) siteVelocity[v[0]] = v[1];
  }
  ASSERT_EQ(siteVelocity.size(), 400u) << "0.5 to 200 Hz in 0.5 Hz steps";
  for (const DemoPair& pair : DemoPairs()) {
    SCOPED_TRACE(pair.stem);
    std::vector<std::vector<double>> rows;
    for (const std::string& line : Lines(zv::test::ReadFileBytes(ExamplesFolder() / (pair.stem + ".hyx"))))
      if (!line.starts_with("#")) rows.push_back(Numbers(line));
    ASSERT_EQ(rows.size(), 401u);
    EXPECT_EQ(rows.front()[0], 0.0);
    EXPECT_EQ(rows.back()[0], 200.0);
    double phase = 0.0;
    double previous = 0.0;
    for (const std::vector<double>& row : rows) {
      ASSERT_EQ(row.size(), 3u);
      const double wrapped = std::arg(std::complex<double>(row[1], row[2]));
      double step = wrapped - previous;
      step -= 2.0 * std::numbers::pi * std::round(step / (2.0 * std::numbers::pi));
      phase += step;
      previous = wrapped;
      const double f = row[0];
      if (f == 0.0) continue;
      const double lag = -2.0 * std::numbers::pi * f * (pair.far - pair.near) / siteVelocity.at(f);
      EXPECT_NEAR(phase, lag, 5.0 * kDemoNoise) << f << " Hz";
    }
  }
}

}  // namespace
}  // namespace zv::demo

namespace zv::demo {
namespace {

// The committed start project is the program's own start-up project with a 2-D forward model,
// byte for byte: regenerating it gives the same file, and it opens with analysis type 2.
TEST(DemoStartProject, TheCommittedStartProjectIsWhatTheProgramSaves) {
  std::string made, message;
  ASSERT_EQ(MakeDemoStartProject(made, message), 0) << message;
  const std::string committed = zv::test::ReadFileBytes(
      std::filesystem::path(ZV_TEST_DATA_DIR).parent_path().parent_path() / "examples" / kDemoStartProject);
  EXPECT_EQ(made.size(), committed.size());
  EXPECT_TRUE(made == committed) << "regenerate it with zv_make_demo_data examples";
  const zv::fileio::ProjectDecode decoded = zv::fileio::DecodeProject(
      std::span(reinterpret_cast<const unsigned char*>(committed.data()), committed.size()));
  ASSERT_EQ(decoded.status, zv::fileio::ReadStatus::Ok) << decoded.message;
  ASSERT_TRUE(decoded.data.model.fmodel);
  EXPECT_EQ(decoded.data.model.fmodel->analysis, 2);
}

}  // namespace
}  // namespace zv::demo
