// Trace files of the pair display types and the experimental dispersion-curve text, from pair
// records made in the test.

#include "fileio/trace_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fileio/number_text.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

using zv::project::PMeasInfo;

// A pair record of `lines` lines whose arrays hold 100 x array + index.
PMeasInfo Pair(int key, int chA, int chB, int lines = 8) {
  PMeasInfo p;
  zv::project::SetupPairMeasArrays(p, lines);
  zv::project::SetNewPairDefaults(p, 0, 75.0);
  p.Key = key;
  p.ChA = chA;
  p.ChB = chB;
  int array = 0;
  for (std::vector<double>* v : zv::project::PairSpectrumArrays(p)) {
    for (std::size_t i = 0; i < v->size(); ++i) (*v)[i] = 100.0 * array + static_cast<double>(i);
    ++array;
  }
  return p;
}

using zv::test::TextLines;

TEST(PairTraceFiles, EachPairTypeWritesItsFilesRowsAndFirstRow) {
  zv::project::HWSetup imported;
  imported.nLines = 8;
  imported.deltaF = 2.0;
  imported.deltaT = 0.03125;
  imported.freqSpan = -14.0;
  imported.freqStart = 4.0;
  imported.freqEnd = 12.0;
  zv::project::HWSetup acquired = imported;
  acquired.freqSpan = 16.0;
  PMeasInfo p = Pair(1, 0, 1);
  p.GaborConfig.TIMEDIV = 3;
  p.GaborConfig.FREQDIV = 2;
  p.GaborConfig.INITTIME = 0.01;
  p.GaborConfig.FINALTIME = 0.05;
  p.GaborConfig.INITFREQ = 10.0;
  p.GaborConfig.FINALFREQ = 30.0;
  p.GaborMap[1][1][2] = 7.5;  // backbone map
  struct Case {
    const char* name;
    int type;
    const zv::project::HWSetup* hw;
    int option;
    std::vector<std::string> extensions;
    int rows;
    std::string row;  // a row of the first file
    int at;
  } cases[] = {
      // Line i of an imported band stands for i·df, with the record's value at index i; the
      // rows run over the band alone, from its first line (4 Hz) to its last (12 Hz).
      {"frequency response of imported spectra",
       3,
       &imported,
       0,
       {"TFp", "TFa", "hyxSM", "hyx"},
       5,
       "1e+01\t3.05e+02\t1.705e+03\t4.05e+02\t1.805e+03",
       3},
      // An acquired record runs to its span (16 Hz), whose line it holds too.
      {"frequency response of a measurement",
       4,
       &acquired,
       0,
       {"TFp", "TFa", "hyxSM", "hyx"},
       9,
       "0e+00\t3e+02\t1.7e+03\t4e+02\t1.8e+03",
       0},
      {"impulse response",
       9,
       &imported,
       0,
       {"ir"},
       16,
       "6.25e-02\t5.02e+02\t6.02e+02\t1.902e+03\t2.002e+03",
       2},
      {"Gabor map of the backbone", 10, &imported, 2, {"gab"}, 6, "3e+01\t5e-02\t7.5e+00", 5},
      {"nothing for a raw-data type", 5, &imported, 0, {}, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TraceFile> files = PairTraceFiles(c.type, *c.hw, p, c.option);
    std::vector<std::string> extensions;
    for (const TraceFile& f : files) {
      extensions.push_back(f.extension);
      EXPECT_EQ(f.rows, c.rows);
      EXPECT_EQ(static_cast<int>(TextLines(f.text).size()), c.rows);
    }
    EXPECT_EQ(extensions, c.extensions);
    if (!files.empty()) {
      EXPECT_EQ(TextLines(files[0].text)[static_cast<std::size_t>(c.at)], c.row);
    }
  }
  // The hyx file holds the transfer function at index i, from the band's first line to its last.
  const std::vector<TraceFile> tf = PairTraceFiles(3, imported, p, 0);
  ASSERT_EQ(tf.size(), 4u);
  EXPECT_EQ(TextLines(tf[3].text).front(), "4e+00\t2e+00\t1.02e+02");
  EXPECT_EQ(TextLines(tf[3].text)[3], "1e+01\t5e+00\t1.05e+02");
  EXPECT_EQ(TextLines(tf[3].text).back(), "1.2e+01\t6e+00\t1.06e+02");
}

TEST(PairTraceFiles, AGaborGridOfOneDivisionHasStepZero) {
  PMeasInfo p = Pair(1, 0, 1);
  p.GaborConfig.TIMEDIV = 1;
  p.GaborConfig.FREQDIV = 2;
  p.GaborConfig.INITTIME = 0.02;
  p.GaborConfig.FINALTIME = 0.05;
  const std::vector<TraceFile> files = PairTraceFiles(10, zv::project::HWSetup{}, p, 0);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rows, 2);
  for (const std::string& line : TextLines(files[0].text))
    EXPECT_NE(line.find("\t2e-02\t"), std::string::npos) << line;
}

class ExdExport : public testing::Test {
 protected:
  void SetUp() override {
    db = zv::project::MakeDataBase();
    zv::project::InsertNewIDInfo(*db, "Site", "L1", 0);
  }
  PMeasInfo& AddPair(int chA, int chB, int points, int included) {
    auto p = std::make_unique<PMeasInfo>(Pair(1, chA, chB, 32));
    p->NumDispPoints = points;
    p->Included = included;
    p->Color = 3;
    for (int i = 0; i < points; ++i) {
      p->DispFreq[static_cast<std::size_t>(i)] = 5.0 + i;
      p->DispVel[static_cast<std::size_t>(i)] = 150.0 + 0.5 * i;
      p->DispWavelength[static_cast<std::size_t>(i)] = (150.0 + 0.5 * i) / (5.0 + i);
    }
    PMeasInfo& ref = *p;
    zv::lists::ListInsertItem(db->PMeasInfoList, std::move(p), zv::lists::kEndOfList);
    return ref;
  }
  std::unique_ptr<zv::project::DataBaseRecord> db;
};

TEST_F(ExdExport, IncludedPairsAreWrittenAsGoldenTextAndExcludedOnesSkipped) {
  EXPECT_EQ(ExdText(*db), "") << "no pair gives an empty file";
  AddPair(0, 1, 25, 1);
  AddPair(0, 2, 4, 0);
  PMeasInfo& backbone = AddPair(1, 2, 1, 1);
  backbone.PhaseOption = 2;
  const std::vector<std::string> lines = TextLines(ExdText(*db));
  ASSERT_EQ(lines.size(), 6u + 25u + 6u + 1u);
  EXPECT_EQ(lines[0], "ID : L1_[0:1]");
  EXPECT_EQ(lines[1], "No. of Points in Dispersion Curve : 25");
  EXPECT_EQ(lines[2], "markerType: 0");
  EXPECT_EQ(lines[3], "markerLine: 0");
  EXPECT_EQ(lines[4], "colorType: 3");
  EXPECT_EQ(lines[5], "     Vel         Freq       waveL       TRFamp");
  // Velocity, frequency, wavelength, transfer-function magnitude (array 2) at the point's index.
  EXPECT_EQ(lines[6], "150 \t5 \t30 \t200 ");
  EXPECT_EQ(lines[30], "162 \t29 \t5.58621 \t224 ");
  EXPECT_EQ(lines[31], "ID : L1_[1:2]");
  EXPECT_EQ(lines[37], "150 \t5 \t30 \t900 ") << "the backbone magnitude (array 9)";
}

}  // namespace
}  // namespace zv::fileio
