// Trace A, Trace B, the batch's SaveTraceA and Exp. Dispersion Data in the started program, on a
// measurement imported through the dialog and pair records made in the tests; and the round
// trips of exported traces through the import.

#include "fileio/export_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <sstream>

#include "app/display_setup.h"
#include "fileio/number_text.h"
#include "fileio/trace_export.h"
#include "tests/fileio/import_dialog_fixture.h"
#include "tests/fileio/import_files.h"

namespace zv::fileio {
namespace {

using namespace zv::res;
using test::Cx;

using zv::test::TextLines;

// Splits a line at tabs. A field that is not a finite number becomes NaN, so any equality check on
// it fails instead of passing on a default 0.
std::vector<double> Row(const std::string& line) {
  std::vector<double> values;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) {
    double v = 0.0;
    if (ParseNumber(field, v) != NumberKind::Finite) v = std::nan("");
    values.push_back(v);
  }
  return values;
}

class TraceExport : public test::ImportDialogTest {
 protected:
  // Imports two channels of 1024 samples from t0 (channel 1 a delayed, scaled copy).
  void ImportTimeHistories(const std::string& id, double t0) {
    // Channel 1 is half of channel 0's 0.07 sine, delayed by 4 samples, without the 0.19 cosine.
    std::vector<Cx> a, b;
    for (int i = 0; i < 1024; ++i) {
      a.emplace_back(std::sin(0.07 * i) + 0.3 * std::cos(0.19 * i), 0.0);
      b.emplace_back(0.5 * std::sin(0.07 * (i - 4)), 0.0);
    }
    Open(0, 2, 0, id);
    Name(0, Write(id + "a.tim", test::Columns(t0, 0.001, a, false)));
    Name(1, Write(id + "b.tim", test::Columns(t0, 0.001, b, false)));
    EvenLocations(2);
    ASSERT_EQ(PressOk(), 0);
  }
  // SaveTraceA exports whatever window A's type, reference channel and channel controls select, so
  // tests choose the trace by setting these.
  void SelectWindowA(int type, int ref, int ch) {
    const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
    zv::ui::SetCtrlVal(sasw, SASW_DISPATYPE, type);
    zv::ui::SetCtrlVal(sasw, SASW_DISPA_REFCHNL, ref);
    zv::ui::SetCtrlVal(sasw, SASW_DISPACHNL, ch);
  }
  std::string Read(const std::string& name) const { return zv::test::ReadFileBytes(folder / name); }
  // A pair record of the measurement with arrays 100 x array + index.
  void AddPair(const std::string& id, int chA, int chB) {
    auto p = std::make_unique<zv::project::PMeasInfo>();
    zv::project::SetupPairMeasArrays(*p, Records(id).hw->nLines);
    p->Key = zv::project::GetKeyFromID(zv::project::ProjID, id);
    p->ChA = chA;
    p->ChB = chB;
    int array = 0;
    for (std::vector<double>* v : zv::project::PairSpectrumArrays(*p)) {
      for (std::size_t i = 0; i < v->size(); ++i) (*v)[i] = 100.0 * array + 0.5 * static_cast<double>(i);
      ++array;
    }
    zv::lists::ListInsertItem(zv::project::DataBase->PMeasInfoList, std::move(p), zv::lists::kEndOfList);
  }
};

TEST_F(TraceExport, EachDisplayTypeWritesItsFilesRowsAndFirstRow) {
  ImportTimeHistories("T1", 0.0);
  // A trigger delay of 10 puts 102 of the 1024 samples before time 0, so the first time row is
  // -102 · dt.
  Records("T1").hw->trigDelay = 10.0;  // a pretrigger of 10 %
  AddPair("T1", 0, 1);
  // Each type writes one file per listed extension beside the chosen name. Frequency traces have
  // 512 rows, and pair types have 513 because they include the span's line.
  const double dt = 0.001;
  struct Case {
    int type;
    std::vector<std::string> extensions;
    int rows;
    double firstX;
  } cases[] = {
      {0, {"tim"}, 1024, -102 * dt},
      {1, {"Hp", "Ha", "H"}, 512, 0.0},
      {2, {"Hp", "Ha", "H"}, 512, 0.0},
      // The pair types run from 0 Hz to the span, whose line the acquired record holds too.
      {3, {"TFp", "TFa", "hyxSM", "hyx"}, 513, 0.0},
      {4, {"TFp", "TFa", "hyxSM", "hyx"}, 513, 0.0},
      {5, {"Gxx"}, 512, 0.0},
      {6, {"Gp", "Ga", "gyx"}, 513, 0.0},
      {7, {"Gp", "Ga", "gyx"}, 513, 0.0},
      {8, {"coh"}, 512, 0.0},
      {9, {"ir"}, 1024, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SelectWindowA(c.type, 0, 1);
    const std::string base = "type" + std::to_string(c.type);
    ASSERT_EQ(SaveTraceA((folder / (base + ".txt")).string()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / (base + ".txt")))
        << "the chosen name itself is not written";
    for (const std::string& ext : c.extensions) {
      const std::vector<std::string> lines = TextLines(Read(base + "." + ext));
      ASSERT_EQ(static_cast<int>(lines.size()), c.rows) << ext;
      EXPECT_NEAR(Row(lines[0])[0], c.firstX, 1e-15) << ext;
    }
  }
  // The time trace: sample i at (i - 102)·dt, values as stored.
  const std::vector<std::string> tim = TextLines(Read("type0.tim"));
  // The trace was written for channel 1, whose samples start at index 1024 of TimeData.
  EXPECT_EQ(Row(tim[5])[1], Records("T1").raw->TimeData[1024 + 5]);
  // Row 102 is time 0.
  EXPECT_EQ(tim[102].substr(0, 5), "0e+00");
}

TEST_F(TraceExport, CrossPowerAndCoherenceAreZeroWhereChannelZeroHasNoPower) {
  ImportTimeHistories("T1", 0.0);
  zv::project::RawData& raw = *Records("T1").raw;
  raw.AutoPower[3] = 0.0;
  SelectWindowA(6, 0, 1);
  ASSERT_EQ(SaveTraceA((folder / "k.txt").string()), 0);
  SelectWindowA(8, 0, 1);
  ASSERT_EQ(SaveTraceA((folder / "k.txt").string()), 0);
  for (const char* ext : {"Gp", "Ga", "gyx", "coh"}) {
    SCOPED_TRACE(ext);
    const std::vector<std::string> lines = TextLines(Read(std::string("k.") + ext));
    const std::vector<double> row3 = Row(lines[3]);
    // Every value column of row 3 must be exactly 0 rather than the result of dividing by zero
    // power.
    for (std::size_t i = 1; i < row3.size(); ++i) EXPECT_EQ(row3[i], 0.0);
    EXPECT_NE(Row(lines[4])[1], 0.0) << "lines with power are written";
  }
}

TEST_F(TraceExport, TheOverwriteQuestionConcernsTheChosenPathAndCancelWritesNothing) {
  ImportTimeHistories("T1", 0.0);
  SelectWindowA(0, 0, 0);
  const std::string chosen = (folder / "site1.txt").string();
  popups.ExpectFileSelect(zv::ui::kNoFileSelected, "", "Save the Data on Display A");
  Save_TraceACallback(0, 0, nullptr, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "site1.tim"));
  // A new name: no question, even though site1.tim will be replaced later.
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, chosen);
  Save_TraceACallback(0, 0, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(folder / "site1.tim"));
  zv::test::WriteFileBytes(folder / "site1.tim", "old");
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, chosen);
  Save_TraceACallback(0, 0, nullptr, 0);
  EXPECT_NE(Read("site1.tim"), "old") << "written without a question";
  // The chosen file exists: asked; No writes nothing.
  zv::test::WriteFileBytes(folder / "site1.txt", "mine");
  zv::test::WriteFileBytes(folder / "site1.tim", "old");
  // The chosen file exists, so the user is asked. Answering No leaves both the chosen file and the
  // old trace file untouched.
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, chosen).ExpectConfirm(0, "File already exists.");
  Save_TraceACallback(0, 0, nullptr, 0);
  EXPECT_EQ(Read("site1.tim"), "old");
  EXPECT_EQ(Read("site1.txt"), "mine");
}

TEST_F(TraceExport, AnUnwritableFolderIsReportedAndTheBatchFormFails) {
  ImportTimeHistories("T1", 0.0);
  SelectWindowA(1, 0, 0);
  const std::string base = (folder / "missing" / "t.txt").string();
  // The first file of type 1 is the .Hp one, so the error names t.Hp.
  popups.ExpectMessage("Error in saving the data into file " + (folder / "missing" / "t.Hp").string() + ".");
  EXPECT_EQ(SaveTraceA(base), -1);
  // A pair quantity of a pair without a record is written as the window draws it, and adds no
  // record; the Gabor map, which needs the pair's analysis, is refused with the reason.
  SelectWindowA(3, 0, 1);
  EXPECT_EQ(SaveTraceA((folder / "p.txt").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "p.hyx"));
  // Exporting a pair quantity for a pair without a record must not create a record.
  EXPECT_EQ(zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList), 0);
  SelectWindowA(10, 0, 1);
  popups.ExpectMessage("channels 1 and 2 of measurement");
  EXPECT_EQ(SaveTraceA((folder / "g.txt").string()), -1);
  EXPECT_FALSE(std::filesystem::exists(folder / "g.gab"));
}

TEST_F(TraceExport, TraceBUsesWindowBsSelectionAndSettings) {
  ImportTimeHistories("T1", 0.0);
  SelectWindowA(0, 0, 0);
  const int sasw = zv::project::PanelHandle(zv::project::kSlotSASW);
  // Window B shows Gxx of channel 1 in dB, while window A is set to a time trace. The .Gxx file
  // and the absence of b.tim show that only window B's settings were used.
  zv::ui::SetCtrlVal(sasw, SASW_DISPBTYPE, 5);
  zv::ui::SetCtrlVal(sasw, SASW_DISPBCHNL, 1);
  zv::project::MeasDispInfoB->LogLinear = 1;  // dB
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (folder / "b.txt").string(),
                          "Save the Data on Display B");
  Save_TraceBCallback(0, 0, nullptr, 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "b.tim"));
  const std::vector<std::string> gxx = TextLines(Read("b.Gxx"));
  ASSERT_EQ(gxx.size(), 512u);
  const double a = std::sqrt(Records("T1").raw->AutoPower[1024 + 7]);
  EXPECT_NEAR(Row(gxx[7])[1], 20.0 * std::log10(a), 1e-9);
}

TEST_F(TraceExport, TimeTraceExportsOfEachChannelImportBackToTheSameRawData) {
  // A start time of -0.1 tests that a pretrigger survives the round trip through trigDelay.
  ImportTimeHistories("T1", -0.1);
  for (int c = 0; c < 2; ++c) {
    SelectWindowA(0, 0, c);
    ASSERT_EQ(SaveTraceA((folder / ("ch" + std::to_string(c) + ".txt")).string()), 0);
  }
  Open(0, 2, 0, "T2");
  Name(0, (folder / "ch0.tim").string());
  Name(1, (folder / "ch1.tim").string());
  EvenLocations(2);
  ASSERT_EQ(PressOk(), 0);
  const zv::project::RawData& a = *Records("T1").raw;
  const zv::project::RawData& b = *Records("T2").raw;
  EXPECT_EQ(b.TimeData, a.TimeData);
  EXPECT_EQ(Records("T2").hw->trigDelay, Records("T1").hw->trigDelay);
  // The derived spectra are recomputed on import, so they are compared with tolerances, not
  // exactly.
  for (const auto field :
       {&zv::project::RawData::LinSpecRe, &zv::project::RawData::LinSpecIm, &zv::project::RawData::AutoPower,
        &zv::project::RawData::CrossPowerRe, &zv::project::RawData::CrossPowerIm})
    EXPECT_TRUE(zv::test::NearAll(a.*field, b.*field, 1e-12, 1e-15));
}

TEST_F(TraceExport, TransferFunctionAndCrossPowerExportsImportWithTheSameValues) {
  // hyx from a pair record of an imported transfer function, back as transfer functions.
  std::vector<Cx> h;
  // A 65-line transfer function with both real and imaginary parts.
  for (int k = 0; k < 65; ++k) h.emplace_back(std::cos(0.1 * k), std::sin(0.2 * k));
  Open(1, 2, 0, "H1");
  Name(0, Write("h21.hyx", test::Columns(0.0, 0.5, h, true)));
  EvenLocations(2);
  ASSERT_EQ(PressOk(), 0);
  AddPair("H1", 0, 1);
  SelectWindowA(3, 0, 1);
  ASSERT_EQ(SaveTraceA((folder / "rt.txt").string()), 0);
  Open(1, 2, 0, "H2");
  Name(0, (folder / "rt.hyx").string());
  EvenLocations(2);
  ASSERT_EQ(PressOk(), 0);
  const zv::project::PMeasInfo* pair = zv::lists::ListGetItem(
      zv::project::DataBase->PMeasInfoList, zv::lists::ListNumItems(zv::project::DataBase->PMeasInfoList));
  const std::vector<std::string> hyx = TextLines(Read("rt.hyx"));
  // The imported transfer function sits at offset 2 · nLines of the cross-power arrays.
  const int n = 2 * Records("H2").hw->nLines;
  const zv::project::RawData& back = *Records("H2").raw;
  for (std::size_t i = 0; i < hyx.size(); ++i) {
    // The exported hyx values must come back bit for bit equal to the pair record they were
    // written from.
    EXPECT_EQ(back.CrossPowerRe[static_cast<std::size_t>(n) + i], pair->TransRe[i]) << i;
    EXPECT_EQ(back.CrossPowerIm[static_cast<std::size_t>(n) + i], pair->TransIm[i]) << i;
  }
  // gyx of a measurement with auto power, back as cross power (row G11 empty).
  ImportTimeHistories("T1", 0.0);
  SelectWindowA(6, 0, 1);
  ASSERT_EQ(SaveTraceA((folder / "g.txt").string()), 0);
  Open(2, 2, 0, "G2");
  Name(1, (folder / "g.gyx").string());
  EvenLocations(2);
  ASSERT_EQ(PressOk(), 0);
  const std::vector<std::string> gyx = TextLines(Read("g.gyx"));
  const int ng = 2 * Records("G2").hw->nLines;
  const zv::project::RawData& g = *Records("G2").raw;
  for (std::size_t i = 0; i < gyx.size(); ++i) {
    const std::vector<double> row = Row(gyx[i]);
    EXPECT_EQ(g.CrossPowerRe[static_cast<std::size_t>(ng) + i], row[1]) << i;
    EXPECT_EQ(g.CrossPowerIm[static_cast<std::size_t>(ng) + i], i == 0 ? 0.0 : row[2]) << i;
  }
}

TEST_F(TraceExport, ExpDispersionDataWritesTheIncludedCurves) {
  ImportTimeHistories("L1", 0.0);
  AddPair("L1", 0, 1);
  zv::project::PMeasInfo* p = zv::lists::ListGetItem(zv::project::DataBase->PMeasInfoList, 1);
  p->Included = 1;
  // One included pair of three points, so the export holds one curve.
  p->NumDispPoints = 3;
  const std::string path = (folder / "curves.exd").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, path, "Export Experimental Dispersion Curve.");
  Export_ExdDataCallback(0, 0, nullptr, 0);
  const std::string text = Read("curves.exd");
  EXPECT_EQ(text, ExdText(*zv::project::DataBase));
  // The exported ID is the measurement ID followed by "_[chA:chB]". The import cuts at '_'.
  EXPECT_EQ(TextLines(text)[0], "ID : L1_[0:1]");
  // The 6 lines of the block layout plus 3 rows.
  EXPECT_EQ(TextLines(text).size(), 9u);
  // An existing file: No leaves it; a folder that does not exist is reported.
  zv::test::WriteFileBytes(folder / "curves.exd", "old");
  // Answering No to the overwrite question keeps the old file.
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path).ExpectConfirm(0, "overwrite");
  Export_ExdDataCallback(0, 0, nullptr, 0);
  EXPECT_EQ(Read("curves.exd"), "old");
  const std::string bad = (folder / "no" / "c.exd").string();
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, bad)
      .ExpectMessage("Error in saving the exp. disp. curve into file " + bad + ".");
  Export_ExdDataCallback(0, 0, nullptr, 0);
}

// With no included pair there is nothing to export: the command says so before its dialog and
// writes no file.
TEST_F(TraceExport, ExpDispersionDataWithNothingToWriteSaysSoAndWritesNoFile) {
  ImportTimeHistories("L1", 0.0);
  AddPair("L1", 0, 1);
  zv::lists::ListGetItem(zv::project::DataBase->PMeasInfoList, 1)->Included = 0;
  // The message is shown before any file dialog, and no .exd file is written.
  popups.ExpectMessage(kNoExdDataText);
  Export_ExdDataCallback(0, 0, nullptr, 0);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_NE(entry.path().extension(), ".exd") << entry.path();
}

}  // namespace
}  // namespace zv::fileio
