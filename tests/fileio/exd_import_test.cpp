// The first version's dispersion-curve import (.exd), in the started program: the hand-written
// fixture site.exd, a round trip through the program's own .exd export, files refused whole,
// the questions at a registered ID and a feet file into a metre project.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/records/pmeas_info.h"
#include "project/database.h"
#include "project/resource/hmsetup.h"
#include "project/shell_globals.h"
#include "fileio/exd_import.h"
#include "fileio/file_store.h"
#include "fileio/project_commands.h"
#include "fileio/trace_export.h"
#include "project/resource/mainmenu.h"
#include "project/resource/panel.h"
#include "project/resource/mainmenu.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"
#include "platform/ui/runtime.h"
#include "tests/fileio/companion_fuzz.h"
#include "tests/util/started_program.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

// Each call reads the fixture file again and returns a new string. In the fuzz call below, both
// temporaries live until the end of that statement, so the data pointer stays valid while
// FuzzExdFile runs.
std::string FixtureText() {
  return zv::test::ReadFileBytes(zv::test::DataPath("fileio/exd/site.exd"));
}

// A block of the export's layout: ID line, count line, four lines, rows.
std::string Block(const std::string& id, const std::string& count, const std::vector<std::string>& rows) {
  std::string text = "ID : " + id + "\nNo. of Points in Dispersion Curve : " + count +
                     "\nmarkerType: 0\nmarkerLine: 0\ncolorType: 2\n     Vel  Freq  waveL  TRFamp\n";
  // Every row, and so every block, ends in "\n", so blocks can be joined by plain concatenation.
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TEST(ExdParse, TheFixtureGivesTwoCurvesWithBlanksCommasTabsAndAFourthColumnIgnored) {
  ExdFile file;
  const ExdParse parsed = ParseExdText(FixtureText(), "site", file);
  ASSERT_TRUE(parsed.ok) << parsed.line << ": " << parsed.message;
  EXPECT_TRUE(file.unitRead);
  EXPECT_EQ(file.unitFactor, 1.0);
  ASSERT_EQ(file.curves.size(), 2U);
  EXPECT_EQ(file.curves[0].id, "S1");
  EXPECT_EQ(file.curves[0].velocity, (std::vector<double>{120.5, 130.25, 140.0}));
  EXPECT_EQ(file.curves[0].frequency, (std::vector<double>{10.0, 20.0, 30.0}));
  EXPECT_EQ(file.curves[0].wavelength, (std::vector<double>{12.05, 6.5125, 4.6667}));
  EXPECT_EQ(file.curves[1].id, "S2");
  EXPECT_EQ(file.curves[1].line, 11);
  EXPECT_EQ(file.curves[1].velocity, (std::vector<double>{150.0, 160.0}));
  EXPECT_EQ(file.curves[1].wavelength, (std::vector<double>{3.75, 3.2}));
  // The fuzz body's own checks must hold on the accepted fixture as well: a non-empty ID that fits
  // with "site", equal column lengths and finite values.
  fuzz::FuzzExdFile(std::span<const unsigned char>(
      reinterpret_cast<const unsigned char*>(FixtureText().data()), FixtureText().size()));
}

// Its lines ended in CR CR LF (a CRLF file passed once more through a text-mode writer), or each in
// a lone CR, the fixture reads as written: the same curves at the same lines.
TEST(ExdParse, TheFixtureWithCrCrLfOrLoneCrLineEndsReadsAsWithLf) {
  ExdFile lf;
  // The LF reading is the reference that each other line ending is compared against.
  ASSERT_TRUE(ParseExdText(zv::test::WithLineEnds(FixtureText(), "\n"), "site", lf).ok);
  // Curve line numbers must match the LF reading, so CR CR LF has to count as one line end, not
  // two.
  for (const std::string end : {"\r\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    ExdFile file;
    const ExdParse parsed = ParseExdText(zv::test::WithLineEnds(FixtureText(), end), "site", file);
    ASSERT_TRUE(parsed.ok) << parsed.line << ": " << parsed.message;
    EXPECT_EQ(file.unitFactor, lf.unitFactor);
    ASSERT_EQ(file.curves.size(), lf.curves.size());
    for (std::size_t c = 0; c < lf.curves.size(); ++c) {
      EXPECT_EQ(file.curves[c].id, lf.curves[c].id);
      EXPECT_EQ(file.curves[c].line, lf.curves[c].line);
      EXPECT_EQ(file.curves[c].velocity, lf.curves[c].velocity);
      EXPECT_EQ(file.curves[c].frequency, lf.curves[c].frequency);
      EXPECT_EQ(file.curves[c].wavelength, lf.curves[c].wavelength);
    }
  }
}

// Rows that commas alone separate read when their numbers are written with a point, or are whole
// numbers no more than the three a row gives.
TEST(ExdParse, RowsThatCommasAloneSeparateReadWithPointsOrThreeWholeNumbers) {
  ExdFile file;
  // The first row has four comma-separated fields, and the fourth is dropped. The second has
  // exactly three whole numbers, so no comma in it can be a decimal comma. Compare the refused
  // "120,5,10,12,05,0,9" below, whose commas could be either.
  const ExdParse parsed = ParseExdText(Block("A", "2", {"120.5,10,12.05,0.9", "130,20,6"}), "f", file);
  ASSERT_TRUE(parsed.ok) << parsed.line << ": " << parsed.message;
  ASSERT_EQ(file.curves.size(), 1U);
  EXPECT_EQ(file.curves[0].velocity, (std::vector<double>{120.5, 130.0}));
  EXPECT_EQ(file.curves[0].wavelength, (std::vector<double>{12.05, 6.0}));
}

TEST(ExdParse, IdLinesUnitLinesAndTheEndsOfAFile) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> ids;
    double unit;
  };
  // One valid row of three numbers, so every block here is well formed and only its ID or the unit
  // line matters.
  const std::vector<std::string> row = {"100 10 10"};
  // Leading '_' are skipped and the ID ends at the next '_' ("__A_B[1:2]" gives "A"). Brackets are
  // then cut ("[C]x" gives "C"). Unit 0, or a unit with no digits, means feet (0.3048). The other
  // units tried give 1.0. An ID line left empty by the cuts, or a short line, ends the file: the
  // parse still succeeds with the curves before it, and B is not read.
  const Case cases[] = {
      {"an ID is cut at '_' then at '[' or ']'",
       Block("__A_B[1:2]", "1", row) + Block("[C]x", "1", row),
       {"A", "C"},
       1.0},
      {"unit 0 is feet", "unit = 0\n" + Block("A", "1", row), {"A"}, 0.3048},
      {"a unit without digits is feet", "unit =\n" + Block("A", "1", row), {"A"}, 0.3048},
      {"a unit line between blocks",
       Block("A", "1", row) + "unit = 12\n" + Block("B", "1", row),
       {"A", "B"},
       1.0},
      {"an ID line with nothing left ends the file",
       Block("A", "1", row) + "ID : _[_\n" + Block("B", "1", row),
       {"A"},
       1.0},
      {"an ID line with nothing left after the second cut ends the file",
       Block("A", "1", row) + "ID : ]]\n" + Block("B", "1", row),
       {"A"},
       1.0},
      {"a short line ends the file", Block("A", "1", row) + "\n" + Block("B", "1", row), {"A"}, 1.0},
  };
  // Every case must parse successfully. Only the IDs, in file order, and the unit factor are
  // compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExdFile file;
    const ExdParse parsed = ParseExdText(c.text, "f", file);
    ASSERT_TRUE(parsed.ok) << parsed.message;
    std::vector<std::string> ids;
    for (const ExdCurve& curve : file.curves) ids.push_back(curve.id);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(file.unitFactor, c.unit);
  }
  std::string id;
  // A return of 0 means an ID was found. The leading "]]" and the trailing "[0:1]" are cut, which
  // is how an exported ID such as "L1_[0:1]" reads back as "L1".
  EXPECT_EQ(ExtractMeasID("]]S1[0:1]", id), 0);
  EXPECT_EQ(id, "S1");
}

// Runs each test in the started program with the set-up window's project ID set to "Hill".
// Imported measurements register under that project, so every lookup below uses "Hill".
class ExdImport : public zv::test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    // If the base set-up failed, the panels may not exist, so the control is not touched.
    if (HasFatalFailure()) return;
    zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_PROJID,
                       std::string("Hill"));
  }
  // Writes the text into the test's temporary folder and returns the full path for LoadExdData.
  std::string Write(const std::string& name, const std::string& text) const {
    zv::test::WriteFileBytes(dir / name, text);
    return (dir / name).string();
  }
  // Returns nullptr when no pair record has the key, since p starts as nullptr.
  static zv::project::PMeasInfo* Pair(int key) {
    zv::project::PMeasInfo* p = nullptr;
    zv::project::FindFirstByKey(zv::project::DataBase->PMeasInfoList.get(), key, p);
    return p;
  }
  // The number of registered IDs. It shows whether an import added a measurement or replaced one.
  static int Count() { return zv::lists::ListNumItems(zv::project::DataBase->IDList); }

  zv::test::TempDir dir;
};

// Each curve registers as "<curve ID>@<name given to LoadExdData>". A curve of n points gets a
// two-channel set-up with n + 1 lines, span n, deltaF 1 and deltaT 0.5 / n. For example, S1 has 3
// points, so 4 lines and deltaT 1/6. It also gets one included pair from channel 0 to channel 1
// that holds the n points.
TEST_F(ExdImport, EveryCurveBecomesAMeasurementOfTheSetUpWindowsProject) {
  const std::string path = Write("site.exd", FixtureText());
  ASSERT_EQ(LoadExdData(path, "site"), 0);
  struct Expect {
    const char* id;
    int n;
    double firstVelocity;
  };
  for (const Expect& e : {Expect{"S1@site", 3, 120.5}, Expect{"S2@site", 2, 150.0}}) {
    SCOPED_TRACE(e.id);
    const int key = zv::project::GetKeyFromID("Hill", e.id);
    ASSERT_GT(key, 0);
    zv::project::KeyRecords r;
    std::string p, m;
    ASSERT_EQ(zv::project::GetInfoFromKey(key, p, m, r), key);
    ASSERT_NE(r.hw, nullptr);
    EXPECT_EQ(r.hw->nChannels, 2);
    EXPECT_EQ(r.hw->nLines, e.n + 1);
    EXPECT_EQ(r.hw->freqSpan, e.n);
    EXPECT_EQ(r.hw->deltaF, 1.0);
    EXPECT_EQ(r.hw->deltaT, 0.5 / e.n);
    EXPECT_EQ(r.hw->nAverages, 5);
    EXPECT_EQ(r.hw->trigLevel, 0.05);
    ASSERT_NE(r.meas, nullptr);
    EXPECT_EQ(r.meas->unitFactor, 1.0);
    ASSERT_NE(r.raw, nullptr);
    const zv::project::PMeasInfo* pair = Pair(key);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->ChA, 0);
    EXPECT_EQ(pair->ChB, 1);
    EXPECT_EQ(pair->NumDispPoints, e.n);
    EXPECT_EQ(pair->Included, 1);
    EXPECT_EQ(pair->DispVel[0], e.firstVelocity);
  }
}

TEST_F(ExdImport, ACurveOfTheProgramsOwnExportImportsBackToItsPrintedPrecision) {
  ASSERT_EQ(LoadExdData(Write("site.exd", FixtureText()), "site"), 0);
  zv::project::PMeasInfo* pair = Pair(zv::project::GetKeyFromID("Hill", "S1@site"));
  ASSERT_NE(pair, nullptr);
  // Many-digit values and a small 1.0e-3 exercise the export's printed precision.
  const std::vector<double> vel = {123.456789, 98.7654321, 1.0e-3};
  const std::vector<double> freq = {3.14159265, 27.1828183, 1234.56789};
  for (std::size_t i = 0; i < 3; ++i) {
    pair->DispVel[i] = vel[i];
    pair->DispFreq[i] = freq[i];
    pair->DispWavelength[i] = vel[i] / freq[i];
  }
  zv::project::PMeasInfo* other = Pair(zv::project::GetKeyFromID("Hill", "S2@site"));
  ASSERT_NE(other, nullptr);
  // With S2 excluded, the export holds only S1's curve.
  other->Included = 0;
  // The exported ID is "S1@site". It has no '_', so it survives the ID cuts and re-imports as
  // "S1@site@round".
  ASSERT_EQ(LoadExdData(Write("round.exd", ExdText(*zv::project::DataBase)), "round"), 0);
  const zv::project::PMeasInfo* back = Pair(zv::project::GetKeyFromID("Hill", "S1@site@round"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->NumDispPoints, 3);
  for (std::size_t i = 0; i < 3; ++i) {
    // A relative tolerance of 5e-6 allows for the digits the export prints.
    EXPECT_TRUE(zv::test::NearRel(vel[i], back->DispVel[i], 5e-6));
    EXPECT_TRUE(zv::test::NearRel(freq[i], back->DispFreq[i], 5e-6));
    EXPECT_TRUE(zv::test::NearRel(vel[i] / freq[i], back->DispWavelength[i], 5e-6));
  }
}

// A good block comes first in most cases, so each reported line shows where the parse stopped. It
// also lets the test prove that the good block is not imported when a later one fails.
TEST_F(ExdImport, ABadFileIsRefusedWholeWithItsLine) {
  const std::vector<std::string> row = {"100 10 10"};
  const std::string good = Block("A", "1", row);
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"count missing", good + "ID : B\nNo. of Points\n", "line 9: the number of points is missing"},
      {"count without a number", good + "ID : B\nPoints : many\n", "line 9: the number of points is missing"},
      {"no count line", good + "ID : B\n", "line 8: the number of points is missing"},
      {"negative count", good + Block("B", "-1", {}), "line 9: the number of points -1 is negative"},
      {"count too large", good + Block("B", "3", {"1 2 3", "4 5 6"}),
       "line 9: the number of points 3 is larger"},
      {"huge count", good + Block("B", "99999999999999999999", {}), "is larger than the lines left"},
      {"short row", good + Block("B", "2", {"1 2 3", "4, 5"}), "line 15: a data row holds fewer than three"},
      {"a word in a row", good + Block("B", "1", {"1 x 3"}), "fewer than three numbers"},
      {"nan", good + Block("B", "1", {"1 nan 3"}), "line 14: the value \"nan\" is not a finite number"},
      {"inf", good + Block("B", "1", {"inf 2 3"}), "not a finite number"},
      {"300-character ID", good + Block(std::string(300, 'x'), "1", row), "line 8: the measurement ID"},
      {"a decimal comma", good + Block("B", "1", {"100,5 10 9,95"}),
       "line 14: the file uses decimal commas (\"100,5\"): numbers must be written with a point"},
      {"a decimal comma after points grouping thousands", good + Block("B", "1", {"2.710,5 10 9"}),
       "line 14: the file uses decimal commas (\"2.710,5\"): numbers must be written with a point"},
      {"commas alone between numbers written with decimal commas",
       Block("B", "2", {"120,5,10,12,05,0,9", "130,25,20,6,5125,0,8"}),
       "line 7: the file uses decimal commas (\"120,5,10,12,05,0,9\"): numbers must be written with a point"},
      {"one curve written with decimal commas between commas, another with points",
       Block("B", "2", {"120,5,10,12,05,0,9", "130,25,20,6,5125,0,8"}) +
           Block("C", "1", {"150.5,10,15.05,0.9"}),
       "line 7: the file uses decimal commas (\"120,5,10,12,05,0,9\"): numbers must be written with a point"},
      {"a row with decimal commas between commas after rows with points",
       Block("B", "2", {"150.5,10,15.05,0.9", "120,5,10,12,05,0,9"}),
       "line 8: the file uses decimal commas (\"120,5,10,12,05,0,9\"): numbers must be written with a point"},
      {"semicolons between the fields", good + Block("B", "1", {"100;10;10"}),
       "line 14: the fields are separated by semicolons (\"100;10;10\")"},
      {"an empty file", "", "line 1: no dispersion curve"},
      {"a representative-curve file", zv::test::ReadFileBytes(zv::test::DataPath("rep/two_pair.icd")),
       "line 1: no dispersion curve"},
      {"blocks without points", Block("A", "0", {}) + Block("B", "0", {}),
       "no dispersion curve holds a point"},
  };
  // Every refused file must leave the encoded project byte for byte as it was.
  const ByteBuffer before = EncodeCurrentProject();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("bad.exd", c.text);
    popups.ExpectMessage(c.reason);
    EXPECT_EQ(LoadExdData(path, "bad"), -1);
    // The last popup shown must be the read-error message, whatever the case's reason.
    EXPECT_TRUE(popups.Shown().back().message.starts_with(kErrorInReadingText));
    EXPECT_TRUE(EncodeCurrentProject() == before);
    EXPECT_EQ(zv::project::GetKeyFromID("Hill", "A@bad"), -1) << "the good block before is not imported";
  }
  popups.ExpectMessage(kErrorInReadingText);
  // A file that does not exist is refused with the same read-error text.
  EXPECT_EQ(LoadExdData((dir / "none.exd").string(), "none"), -1);
  // A project ID too long to register stops the import before anything changes.
  zv::ui::SetCtrlVal(zv::project::PanelHandle(zv::project::kSlotHMSETUP), zv::res::HMSETUP_PROJID,
                     std::string(250, 'p'));
  // A 250-character project ID cannot be registered, so even a good file is refused and the
  // project is unchanged.
  popups.ExpectMessage("project ID is too long");
  EXPECT_EQ(LoadExdData(Write("good.exd", good), "good"), -1);
  EXPECT_TRUE(EncodeCurrentProject() == before);
}

TEST_F(ExdImport, TheQuestionsAtARegisteredIdAndABlockOfNoPoints) {
  // The leading 0-point block must be skipped without stopping the import of the fixture's curves
  // after it.
  const std::string text = Block("Z0", "0", {}) + FixtureText();
  const std::string path = Write("site.exd", text);
  ASSERT_EQ(LoadExdData(path, "site"), 0);
  EXPECT_EQ(zv::project::GetKeyFromID("Hill", "Z0@site"), -1) << "a block of 0 points makes no measurement";
  const int s1 = zv::project::GetKeyFromID("Hill", "S1@site");
  const int s2 = zv::project::GetKeyFromID("Hill", "S2@site");
  const int count = Count();

  // Twice: one question per curve; Yes keeps the keys and replaces the curves.
  Pair(s1)->DispVel[0] = -1.0;
  // Setting DispVel[0] to -1 marks each curve, so a later import shows whether it replaced that
  // curve.
  Pair(s2)->DispVel[0] = -1.0;
  // One overwrite question per curve, S1 then S2. Answer 1 overwrites in place: the same keys and
  // the same ID count.
  popups.ExpectConfirm(1, "The same measurement ID is in the list. Overwrite it ?").ExpectConfirm(1);
  ASSERT_EQ(LoadExdData(path, "site"), 0);
  EXPECT_EQ(Count(), count);
  EXPECT_EQ(zv::project::GetKeyFromID("Hill", "S1@site"), s1);
  EXPECT_EQ(Pair(s1)->DispVel[0], 120.5);
  EXPECT_EQ(Pair(s2)->DispVel[0], 150.0);

  // Cancel at the prompt skips that curve; an empty answer acts as Yes.
  Pair(s1)->DispVel[0] = -1.0;
  Pair(s2)->DispVel[0] = -1.0;
  // For S1, No then Cancel at the ID prompt leaves its curve at -1. For S2, No then an empty ID
  // acts as Yes and restores 150.
  popups.ExpectConfirm(0)
      .ExpectPromptCancel("Please enter a new measurement ID.")
      .ExpectConfirm(0)
      .ExpectPrompt("");
  ASSERT_EQ(LoadExdData(path, "site"), 0);
  EXPECT_EQ(Pair(s1)->DispVel[0], -1.0);
  EXPECT_EQ(Pair(s2)->DispVel[0], 150.0);
  EXPECT_EQ(Count(), count);

  // A typed ID registers a new measurement of the set-up window's project.
  popups.ExpectConfirm(0).ExpectPrompt("S1 again").ExpectConfirm(1);
  ASSERT_EQ(LoadExdData(path, "site"), 0);
  const int again = zv::project::GetKeyFromID("Hill", "S1 again");
  ASSERT_GT(again, 0);
  EXPECT_EQ(Pair(again)->NumDispPoints, 3);
  // The original S1 is untouched because its curve went to the new ID.
  EXPECT_EQ(Pair(s1)->DispVel[0], -1.0);
}

TEST_F(ExdImport, AReusedPairRecordIsRebuiltForALongerCurve) {
  // The first import sizes L's pair arrays for 2 points.
  ASSERT_EQ(LoadExdData(Write("site.exd", Block("L", "2", {"1 2 3", "4 5 6"})), "site"), 0);
  std::vector<std::string> rows;
  // Row i is "100+i i 1", so the 40th velocity is 140.
  for (int i = 1; i <= 40; ++i) rows.push_back(std::to_string(100 + i) + " " + std::to_string(i) + " 1");
  popups.ExpectConfirm(1);
  // Yes to the overwrite reuses the pair record, which must now grow to hold 40 points.
  ASSERT_EQ(LoadExdData(Write("site.exd", Block("L", "40", rows)), "site"), 0);
  const zv::project::PMeasInfo* pair = Pair(zv::project::GetKeyFromID("Hill", "L@site"));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->NumDispPoints, 40);
  ASSERT_GE(pair->DispVel.size(), 40U);
  EXPECT_EQ(pair->DispVel[39], 140.0);
}

TEST_F(ExdImport, AFeetFileIntoAMetreProjectConvertsItAndStaysInFeetAfterSaveAndReopen) {
  // The start-up measurement is given metre locations that are whole numbers of feet.
  zv::project::MeasSetup* startUp = zv::lists::ListGetItem(zv::project::DataBase->MeasList, 1);
  ASSERT_NE(startUp, nullptr);
  startUp->sourceLoc = -0.3048;
  startUp->recLoc.assign(startUp->recLoc.size(), 3.048);
  ASSERT_EQ(zv::project::LengthUnitFactor, 1.0);
  // "unit = 0" marks the file as feet.
  ASSERT_EQ(LoadExdData(Write("feet.exd", "unit = 0\n" + Block("F", "1", {"100 10 10"})), "feet"), 0);
  // The project switches to feet. The existing locations are divided by 0.3048: -0.3048 becomes -1
  // and 3.048 becomes 10.
  EXPECT_EQ(zv::project::LengthUnitFactor, 0.3048);
  EXPECT_DOUBLE_EQ(startUp->sourceLoc, -1.0);
  EXPECT_DOUBLE_EQ(startUp->recLoc[0], 10.0);
  EXPECT_EQ(startUp->unitFactor, 0.3048);
  zv::project::KeyRecords r;
  std::string p, m;
  ASSERT_GT(zv::project::GetInfoFromKey(zv::project::GetKeyFromID("Hill", "F@feet"), p, m, r), 0);
  EXPECT_EQ(r.meas->unitFactor, 0.3048);
  EXPECT_EQ(Pair(zv::project::GetKeyFromID("Hill", "F@feet"))->DispVel[0], 100.0)
      << "the curve is in the file's unit";

  zv::project::CurrentProjectPath = (dir / "feet.da").string();
  ASSERT_EQ(SaveRawData(), 0);
  // The unit is reset before reopening, so the 0.3048 checked after reopening must come from the
  // saved file.
  zv::project::LengthUnitFactor = 1.0;
  ASSERT_EQ(OpenFileProc((dir / "feet.da").string()), 0);
  EXPECT_EQ(zv::project::LengthUnitFactor, 0.3048);
}

TEST_F(ExdImport, TheMenuCommandImportsAndShowsTheDispersionCurvePage) {
  const std::string path = Write("site.exd", FixtureText());
  // The menu command asks for an existing file with this dialog title and imports it under the
  // file's base name, "site".
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, path, "Load EXD file from Zelvora Ver 1.");
  int bar = 0;
  ASSERT_EQ(zv::ui::GetPanelMenuBar(zv::project::PanelHandle(zv::project::kSlotPANEL), bar), zv::ui::kOk);
  ASSERT_EQ(zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_FILE_IMPORT_EXDFILE), zv::ui::kOk);
  EXPECT_GT(zv::project::GetKeyFromID("Hill", "S1@site"), 0);
  int visible = 0;
  zv::ui::GetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotDISPCURV), zv::ui::Attr::Visible,
                            visible);
  EXPECT_EQ(visible, 1);
  // Tab page 2 of the main panel is the dispersion-curve page.
  zv::ui::GetActiveTabPage(zv::project::PanelHandle(zv::project::kSlotPANEL), zv::res::PANEL_KiroqPANEL,
                           visible);
  EXPECT_EQ(visible, 2) << "the dispersion-curve page is shown";
  zv::ui::GetPanelAttribute(zv::project::PanelHandle(zv::project::kSlotSASW), zv::ui::Attr::Visible, visible);
  EXPECT_EQ(visible, 1) << "the analysis page keeps its tab";
  // A name chosen as new that does not exist is reported and nothing is read.
  popups.ExpectFileSelect(zv::ui::kNewFileSelected, (dir / "nothing.exd").string())
      .ExpectMessage("File does not exist.");
  ASSERT_EQ(zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_FILE_IMPORT_EXDFILE), zv::ui::kOk);
  // An empty file gives no curve: it is refused, not imported as nothing.
  const ByteBuffer before = EncodeCurrentProject();
  // The message names the file before the parse reason.
  popups.ExpectFileSelect(zv::ui::kExistingFileSelected, Write("empty.exd", ""))
      .ExpectMessage("empty.exd: line 1: no dispersion curve");
  ASSERT_EQ(zv::ui::CallMenuCallback(bar, zv::res::MAINMENU_FILE_IMPORT_EXDFILE), zv::ui::kOk);
  EXPECT_TRUE(EncodeCurrentProject() == before);
}

}  // namespace
}  // namespace zv::fileio
