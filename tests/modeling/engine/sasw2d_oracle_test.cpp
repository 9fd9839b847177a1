// The 2-D kernel against 2,500 published fundamental-mode phase velocities of 100 soil models
// (tests/data/dispersion, README there).
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/util/models.h"
#include "tests/util/test_util.h"

namespace zv::test {
namespace {

// The layer columns are indexed by layer, with the half-space last; wavelength[i] and velocity[i]
// form one published point.
struct OracleModel {
  std::vector<double> h, vp, vs, rho;
  std::vector<double> wavelength, velocity;
};

// std::getline yields one part per separator. An empty text gives no parts and a trailing
// separator adds no empty part, but a leading one does.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

/// Reads the two fixture files into models keyed by id; fails the test on a malformed line.
std::map<std::string, OracleModel> ReadOracle() {
  // Lines in the model file are id TAB layers, with layers split by ';' and each layer given as
  // h,vp,vs,rho. Blank lines and '#' lines are skipped.
  std::map<std::string, OracleModel> models;
  std::ifstream modelFile(DataPath("dispersion/rayleigh_3layer_models.tsv"));
  std::string line;
  while (std::getline(modelFile, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, '\t');
    EXPECT_EQ(fields.size(), 2u) << line;
    // A malformed line or layer records a failure and is skipped, so one bad line does not stop
    // the rest from being read.
    if (fields.size() != 2) continue;
    // operator[] creates the model on first sight of an id; a repeated id would append layers to
    // the same model.
    OracleModel& m = models[fields[0]];
    for (const std::string& layer : Split(fields[1], ';')) {
      const std::vector<std::string> v = Split(layer, ',');
      EXPECT_EQ(v.size(), 4u) << layer;
      if (v.size() != 4) continue;
      m.h.push_back(std::stod(v[0]));
      m.vp.push_back(std::stod(v[1]));
      m.vs.push_back(std::stod(v[2]));
      m.rho.push_back(std::stod(v[3]));
    }
  }
  std::ifstream pointFile(DataPath("dispersion/rayleigh_3layer_points.tsv"));
  while (std::getline(pointFile, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, '\t');
    EXPECT_EQ(fields.size(), 4u) << line;
    EXPECT_EQ(models.count(fields[0]), 1u) << line;
    if (fields.size() != 4 || models.count(fields[0]) != 1) continue;
    // Only the id, the third field (wavelength) and the fourth field (velocity) are read. A point
    // for an unknown id fails and is dropped.
    models[fields[0]].wavelength.push_back(std::stod(fields[2]));
    models[fields[0]].velocity.push_back(std::stod(fields[3]));
  }
  return models;
}

TEST(Sasw2dPublishedCurves, AllTwentyFiveHundredPointsAgreeWithinOneInTenToTheFifth) {
  const std::map<std::string, OracleModel> models = ReadOracle();
  // The published set has 100 models; the count at the end checks that all 2,500 points were read
  // and compared.
  ASSERT_EQ(models.size(), 100u);
  std::size_t points = 0;
  for (const auto& [id, ref] : models) {
    SCOPED_TRACE("model " + id);
    LayeredModel m = ModelFromVp(ref.h, ref.vp, ref.vs, ref.rho);
    std::vector<double> kernel;
    // FundamentalCurve returns 0 when it fills one kernel velocity per requested wavelength, and
    // these are compared with a tolerance of 1e-5.
    ASSERT_EQ(FundamentalCurve(m, ref.wavelength, &kernel), 0);
    EXPECT_TRUE(NearAll(ref.velocity, kernel, 1e-5));
    points += ref.wavelength.size();
  }
  EXPECT_EQ(points, 2500u);
}

}  // namespace
}  // namespace zv::test
