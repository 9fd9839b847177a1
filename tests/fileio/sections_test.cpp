// The byte layout of the four sections, written and read through their section functions.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "fileio/analysis_section.h"
#include "fileio/modeling_section.h"
#include "fileio/setup_section.h"
#include "tests/fileio/fixture_project.h"

namespace zv::fileio {
namespace {

using zv::lists::ListGetItem;
using zv::lists::ListNumItems;

// Sizes of the byte images of the layout.
using test::D;
using test::I;
using test::T;

// An ID entry's hardware set-up without its per-channel fields and without the three fields of
// imported spectra: key, channels, lines; span, record length, interval, step; spare factor;
// trigger channel, slope; delay, level; averaging, spare flag, averages.
constexpr std::size_t kHWSetupFixedBytes = 3 * I + 4 * D + D + 2 * I + 2 * D + 3 * I;
// Each channel adds two ints and one double to a set-up entry, so an entry of n channels grows by
// n times this; the one-channel test below adds it once.
constexpr std::size_t kHWSetupPerChannelBytes = 2 * I + D;

// Writes the set-up section alone into a fresh buffer, so sizes and reads below see no bytes of
// another section.
ByteBuffer Section1(const zv::project::DataBaseRecord& db) {
  ByteWriter out;
  StoreMHWSetup(out, db);
  return out.Take();
}

// Reads what Section1 wrote into db, passing the duplicate-ID handler through; an empty handler is
// the default for files whose IDs do not repeat.
int ReadSection1(const ByteBuffer& bytes, zv::project::DataBaseRecord& db, SetupSectionState& state,
                 const DuplicateIdHandler& onDuplicate = {}) {
  ByteReader in(bytes);
  const int status = ReadMHWSetup(in, db, state, onDuplicate);
  // The status and the reader must agree: a 0 status with a failed reader, or a failing status
  // with a reader still Ok, fails the test and prints the reader's message.
  EXPECT_EQ(status == 0, in.Ok()) << in.Message();
  return status;
}

TEST(ProjectIdField, SplitsAtTheFirstMarkerThatStartsBeforeTheLastFourCharacters) {
  struct Case {
    const char* field;
    const char* projID;
    int overSampling;
  };
  // A marker splits only where it starts before the last four characters: "A||||" has its marker
  // at index 1, where those four begin, so nothing is split and the factor is 0; "X||||Y||||   3"
  // splits at the first marker, and the rest is no number, so the factor is 0; a number too large
  // for an int also gives 0.
  const Case cases[] = {
      {"Site A||||   2", "Site A", 2},
      {"A||||", "A||||", 0},
      {"Site B||||", "Site B||||", 0},
      {"X||||Y||||   3", "X", 0},
      {"P||||-12", "P", -12},
      {"No marker", "No marker", 0},
      {"||||  16", "", 16},
      {"Q||||99999999999", "Q", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string projID;
    // The factor starts at -1 so that each case shows the split writes it, including the 0 of a
    // field without a marker.
    int factor = -1;
    SplitProjectIdField(c.field, projID, factor);
    EXPECT_EQ(projID, c.projID);
    EXPECT_EQ(factor, c.overSampling);
  }
  // The factor is padded to four characters after the marker: 2 becomes "   2".
  EXPECT_EQ(ProjectIdFieldText("Site A", 2), "Site A||||   2");
  // 247 characters, the four-character marker and the four digits of 1234 make 247 + 4 + 4 = 255.
  EXPECT_EQ(ProjectIdFieldText(std::string(247, 'p'), 1234).size(), 255u);
}

TEST(SetupSection, AChannelCountOfZeroOrLessReadsAsEightChannels) {
  for (int stored : {0, -3}) {
    SCOPED_TRACE(stored);
    test::FixtureProject project = test::MakeFixtureProject();
    // Only the first set-up's count is changed; the test expects the reader to size all
    // per-channel arrays for 8 channels, including the receiver locations of the matching
    // measurement.
    ListGetItem(project.db->HWSetupList, 1)->nChannels = stored;
    const ByteBuffer bytes = Section1(*project.db);
    auto db = zv::project::MakeDataBase();
    SetupSectionState state;
    ASSERT_EQ(ReadSection1(bytes, *db, state), 0);
    const zv::project::HWSetup* hw = ListGetItem(db->HWSetupList, 1);
    EXPECT_EQ(hw->nChannels, 8);
    EXPECT_EQ(hw->coupling.size(), 8u);
    EXPECT_EQ(hw->inputRange.size(), 8u);
    EXPECT_EQ(ListGetItem(db->MeasList, 1)->recLoc.size(), 8u);
  }
}

TEST(SetupSection, OnlyANegativeSpanCarriesTheThreeFieldsOfImportedSpectra) {
  struct Case {
    double span;
    bool extra;
  };
  // Only -1000 is below zero; NaN compares false with zero, so it is expected to behave like the
  // positive and zero spans and carry no extra fields.
  const Case cases[] = {
      {-1000.0, true}, {0.0, false}, {1000.0, false}, {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    auto db = zv::project::MakeDataBase();
    // One ID and one set-up under key 5, with a single channel so the entry size holds one
    // per-channel block.
    auto id = std::make_unique<zv::project::IDInfo>();
    id->key = 5;
    zv::project::CopyTextField(id->ProjID, "P");
    zv::project::CopyTextField(id->measID, "M");
    zv::lists::ListInsertItem(db->IDList, std::move(id), zv::lists::kEndOfList);
    auto hw = std::make_unique<zv::project::HWSetup>();
    hw->key = 5;
    hw->nChannels = 1;
    hw->freqSpan = c.span;
    // freqStart and bandOffset are set in every case, but the test expects them back only when the
    // span is negative; otherwise they read as 0.
    hw->freqStart = 7.5;
    hw->bandOffset = 1;
    zv::lists::ListInsertItem(db->HWSetupList, std::move(hw), zv::lists::kEndOfList);
    const ByteBuffer bytes = Section1(*db);
    // An int and two text fields of the ID, the fixed and one channel's set-up bytes, and for a
    // negative span two doubles and an int more.
    const std::size_t entry =
        I + 2 * T + kHWSetupFixedBytes + kHWSetupPerChannelBytes + (c.extra ? 2 * D + I : 0);
    // The section adds one int before the entry and one after it.
    EXPECT_EQ(bytes.size(), I + entry + I);

    auto read = zv::project::MakeDataBase();
    SetupSectionState state;
    ASSERT_EQ(ReadSection1(bytes, *read, state), 0);
    const zv::project::HWSetup* back = ListGetItem(read->HWSetupList, 1);
    EXPECT_EQ(back->freqStart, c.extra ? 7.5 : 0.0);
    EXPECT_EQ(back->bandOffset, c.extra ? 1 : 0);
  }
}

TEST(SetupSection, IdsNewToTheDatabaseGetTheirStoredKeysAndTheSetUpsFollowByPosition) {
  const test::FixtureProject project = test::MakeFixtureProject();
  const ByteBuffer bytes = Section1(*project.db);
  auto db = zv::project::MakeDataBase();
  SetupSectionState state;
  ASSERT_EQ(ReadSection1(bytes, *db, state), 0);
  // The fixture's two IDs store keys 1 and 3; the database is empty, so both keep them and the
  // first key read is 1.
  EXPECT_EQ(state.loadKeys, (std::vector<int>{1, 3}));
  EXPECT_EQ(state.firstKey, 1);
  // Set-ups carry their keys by position: the second set-up takes the second ID's key, 3, and the
  // measurement list follows likewise.
  EXPECT_EQ(ListGetItem(db->HWSetupList, 2)->key, 3);
  EXPECT_EQ(ListGetItem(db->HWSetupList, 1)->overSampling, 2);
  EXPECT_EQ(ListGetItem(db->MeasList, 2)->key, 3);
  EXPECT_EQ(ListGetItem(db->MeasList, 2)->recLoc[1], 6.0);
  EXPECT_TRUE(state.unitFactorRead);
  // Each set-up read overwrites the unit factor, so the state holds the value of the last one.
  EXPECT_EQ(state.unitFactor, 0.3048) << "the last set-up's unit factor";
}

// Two entries of one file with the same IDs; the handler decides about the second.
class DuplicateIds : public testing::Test {
 protected:
  // Gives the second ID the measurement name "m1", so both entries carry the same project and
  // measurement names and the reader asks the handler about the second.
  ByteBuffer TwoEntriesWithTheSameIds() {
    test::FixtureProject project = test::MakeFixtureProject();
    zv::project::CopyTextField(ListGetItem(project.db->IDList, 2)->measID, "m1");
    return Section1(*project.db);
  }
};

TEST_F(DuplicateIds, OverwriteGivesTheEntryTheFirstEntrysKeyAndSetUp) {
  auto db = zv::project::MakeDataBase();
  SetupSectionState state;
  int asked = 0;
  ASSERT_EQ(ReadSection1(TwoEntriesWithTheSameIds(), *db, state,
                         [&](const std::string& p, const std::string& m) {
                           ++asked;
                           EXPECT_EQ(p, "Site A");
                           EXPECT_EQ(m, "m1");
                           // The handler is asked once, for the second entry, with the names that
                           // repeat.
                           return DuplicateIdChoice{DuplicateIdChoice::Action::Overwrite, {}};
                         }),
            0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ListNumItems(db->IDList), 1);
  EXPECT_EQ(ListNumItems(db->HWSetupList), 1);
  EXPECT_EQ(ListNumItems(db->MeasList), 1);
  // Both entries map to key 1: one ID, one set-up and one measurement remain, the second entry's
  // data in place of the first's.
  EXPECT_EQ(state.loadKeys, (std::vector<int>{1, 1}));
  EXPECT_LT(ListGetItem(db->HWSetupList, 1)->freqSpan, 0.0) << "the second entry's set-up replaced the first";
}

TEST_F(DuplicateIds, ANewIdKeepsTheEntrysStoredKeyWhenNoMeasurementHasIt) {
  auto db = zv::project::MakeDataBase();
  SetupSectionState state;
  ASSERT_EQ(ReadSection1(TwoEntriesWithTheSameIds(), *db, state,
                         [](const std::string&, const std::string&) {
                           return DuplicateIdChoice{DuplicateIdChoice::Action::Rename, "m9"};
                         }),
            0);
  // The second entry stores key 3; its analysis records, which keep stored keys, stay with it.
  EXPECT_EQ(state.loadKeys, (std::vector<int>{1, 3}));
  EXPECT_EQ(zv::project::GetKeyFromID(*db, "Site A", "m9"), 3);
  EXPECT_EQ(ListGetItem(db->MeasList, 2)->key, 3);
}

TEST_F(DuplicateIds, ARenamedEntryTakesAKeyNoLaterEntryOfTheFileStores) {
  // Entries: key 1 "m1", key 1 "m1" again, key 2 "m3". The renamed second entry must not take
  // key 2, which the third entry stores.
  test::FixtureProject project = test::MakeFixtureProject();
  zv::project::DataBaseRecord& source = *project.db;
  // The second ID takes the first ID's key and name, so key 1 repeats and key 2 is free in the
  // database at that moment.
  ListGetItem(source.IDList, 2)->key = 1;
  zv::project::CopyTextField(ListGetItem(source.IDList, 2)->measID, "m1");
  test::detail::AddMeasurement(source, 2, "m3", 500.0, 1, 1.0);
  auto db = zv::project::MakeDataBase();
  SetupSectionState state;
  ASSERT_EQ(ReadSection1(Section1(source), *db, state,
                         [](const std::string&, const std::string&) {
                           return DuplicateIdChoice{DuplicateIdChoice::Action::Rename, "m9"};
                         }),
            0);
  // The renamed entry skips key 2 because the third entry stores it; it takes 3, and the third
  // entry then keeps its own key 2.
  EXPECT_EQ(state.loadKeys, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(zv::project::GetKeyFromID(*db, "Site A", "m9"), 3);
  EXPECT_EQ(zv::project::GetKeyFromID(*db, "Site A", "m3"), 2);
}

TEST_F(DuplicateIds, CancellingStopsTheRead) {
  auto db = zv::project::MakeDataBase();
  SetupSectionState state;
  const ByteBuffer bytes = TwoEntriesWithTheSameIds();
  ByteReader in(bytes);
  // A default-constructed choice is expected to end the read with -1 and a reader status of
  // Cancelled rather than Damaged.
  EXPECT_EQ(ReadMHWSetup(in, *db, state,
                         [](const std::string&, const std::string&) { return DuplicateIdChoice{}; }),
            -1);
  EXPECT_EQ(in.Status(), ReadStatus::Cancelled);
}

TEST(SetupSection, RefusesAKeyClaimedByTwoMeasurementsAndSetUpsBeyondTheIds) {
  test::FixtureProject project = test::MakeFixtureProject();
  // Two different IDs with key 1: the reader refuses the file and names the key in its message.
  ListGetItem(project.db->IDList, 2)->key = 1;
  auto db = zv::project::MakeDataBase();
  SetupSectionState state;
  ByteBuffer bytes = Section1(*project.db);
  ByteReader in(bytes);
  EXPECT_EQ(ReadMHWSetup(in, *db, state, {}), -1);
  EXPECT_EQ(in.Status(), ReadStatus::Damaged);
  EXPECT_NE(in.Message().find("key 1"), std::string::npos);

  // A third measurement set-up for two ID entries.
  project = test::MakeFixtureProject();
  // A third, empty measurement set-up with only two ID entries: a set-up with no ID at its
  // position is refused as damage.
  zv::lists::ListInsertItem(project.db->MeasList, std::make_unique<zv::project::MeasSetup>(),
                            zv::lists::kEndOfList);
  bytes = Section1(*project.db);
  ByteReader again(bytes);
  db = zv::project::MakeDataBase();
  SetupSectionState fresh;
  EXPECT_EQ(ReadMHWSetup(again, *db, fresh, {}), -1);
  EXPECT_EQ(again.Status(), ReadStatus::Damaged);
}

TEST(RawDataSection, StoresTwiceLinesTimesChannelsValuesOfEachArray) {
  const test::FixtureProject project = test::MakeFixtureProject();
  ByteWriter out;
  StoreRawData(out, *project.db);
  // n is twice the fixture's lines times its channels, e.g. 8 lines and 2 channels give 32 values
  // per array.
  const std::size_t n = 2 * test::kFixtureLines * test::kFixtureChannels;
  // A leading int, then twice an int followed by six arrays of n doubles.
  EXPECT_EQ(out.Size(), I + 2 * (I + 6 * n * D));
}

// Section 3 of a database, and the database read back with sections 1 and 2 before it.
struct AnalysisImage {
  // The analysis section's bytes as written.
  ByteBuffer bytes;
  // The measurements, read back from the set-up and raw-data sections, that ReadAnalysis checks
  // its records against.
  std::unique_ptr<zv::project::DataBaseRecord> measurements;
};

// Writes the analysis section on its own, then builds the measurements it needs by writing and
// reading the first two sections in a separate buffer.
AnalysisImage WriteAnalysis(const zv::project::DataBaseRecord& db) {
  AnalysisImage image;
  ByteWriter out;
  StoreAnalysis(out, db);
  image.bytes = out.Take();
  ByteWriter setup;
  StoreMHWSetup(setup, db);
  StoreRawData(setup, db);
  image.measurements = zv::project::MakeDataBase();
  // Set-up and raw data are read in the order written, sharing one state, so raw data can use what
  // the set-up read left in it.
  ByteReader in(setup.Bytes());
  SetupSectionState state;
  EXPECT_EQ(ReadMHWSetup(in, *image.measurements, state, {}), 0);
  EXPECT_EQ(ReadRawData(in, *image.measurements, state), 0);
  return image;
}

TEST(AnalysisSection, LeavesOutPairRecordsThatCannotBeSized) {
  test::FixtureProject project = test::MakeFixtureProject();
  // Keys 0, -4 and 7 match none of the fixture's measurements (keys 1 and 3), so the reader cannot
  // size their arrays.
  for (int key : {0, -4, 7}) {
    auto pair = std::make_unique<zv::project::PMeasInfo>();
    zv::project::SetupPairMeasArrays(*pair, 8);
    pair->Key = key;
    zv::lists::ListInsertItem(project.db->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);
  }
  AnalysisImage image = WriteAnalysis(*project.db);
  ByteReader in(image.bytes);
  ASSERT_EQ(ReadAnalysis(in, *image.measurements), 0) << in.Message();
  // The skipped records are still read past: the reader ends exactly at the end of the section,
  // and only the fixture's two pairs remain.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(ListNumItems(image.measurements->PMeasInfoList), 2);
}

TEST(AnalysisSection, APairRecordWhoseChannelLiesOutsideItsMeasurementIsDamage) {
  // The channels index raw-data rows and receiver locations of the measurement.
  struct Case {
    int chA, chB;
  };
  for (const Case& c : {Case{0, 2}, Case{-1, 1}, Case{5, 0}}) {
    // The trace shows both channels as one number: chA 5 and chB 0 give 50, chA -1 and chB 1 give
    // -9.
    SCOPED_TRACE(c.chA * 10 + c.chB);
    test::FixtureProject project = test::MakeFixtureProject();
    ListGetItem(project.db->PMeasInfoList, 1)->ChA = c.chA;
    ListGetItem(project.db->PMeasInfoList, 1)->ChB = c.chB;
    AnalysisImage image = WriteAnalysis(*project.db);
    ByteReader in(image.bytes);
    EXPECT_EQ(ReadAnalysis(in, *image.measurements), -1);
    EXPECT_EQ(in.Status(), ReadStatus::Damaged);
    EXPECT_NE(in.Message().find("channel"), std::string::npos) << in.Message();
  }
}

TEST(AnalysisSection, APairRecordHoldsItsArraysForTheLinesAndItsGaborCellsRowByRow) {
  test::FixtureProject project = test::MakeFixtureProject();
  // Both set-ups get 512 lines so the pair's arrays, sized for 512, match its measurement.
  for (int i = 1; i <= 2; ++i) ListGetItem(project.db->HWSetupList, i)->nLines = 512;
  // Emptying the other lists leaves one pair as the section's only record, so the byte offsets
  // below follow from its layout alone.
  zv::lists::ListClear(project.db->PMeasInfoList);
  auto pair = std::make_unique<zv::project::PMeasInfo>();
  zv::project::SetupPairMeasArrays(*pair, 512);
  pair->Key = 1;
  // A 20 by 30 grid of cells, each holding three map values.
  pair->GaborConfig.FREQDIV = 20;
  pair->GaborConfig.TIMEDIV = 30;
  pair->GaborMap[0][1][2] = 11.0;
  pair->GaborMap[1][1][2] = 12.0;
  pair->GaborMap[2][1][2] = 13.0;
  zv::lists::ListInsertItem(project.db->PMeasInfoList, std::move(pair), zv::lists::kEndOfList);
  zv::lists::ListClear(project.db->MaskingInfoList);
  zv::lists::ListClear(project.db->GDispList);
  zv::lists::ListClear(project.db->ADispList);
  ByteWriter out;
  StoreAnalysis(out, *project.db);

  const std::size_t m = 512;
  const std::size_t beforeCells =
      I + I + 3 * I + 21 * 2 * m * D + m * I + 3 * m * D + (I + 10 * D) + (2 * I + 7 * D);
  const std::size_t cells = 20 * 30;
  const std::size_t tail = 6 * I + D + 2 * I;
  // 600 cells of three doubles, the pair's tail, and two more ints of the section after it.
  EXPECT_EQ(out.Size(), beforeCells + cells * 3 * D + tail + 2 * I);
  // Cell (1, 2) is cell 1 x 30 + 2 of the grid, its three map values together.
  ByteBuffer rest(out.Bytes().begin() + static_cast<std::ptrdiff_t>(beforeCells + (30 + 2) * 3 * D),
                  out.Bytes().end());
  ByteReader cell(rest);
  double a = 0;
  double b = 0;
  double c = 0;
  // The three maps are stored together for each cell, so the next three doubles are 11, 12 and 13.
  ASSERT_TRUE(cell.Double(a, "a") && cell.Double(b, "b") && cell.Double(c, "c"));
  EXPECT_EQ(a, 11.0);
  EXPECT_EQ(b, 12.0);
  EXPECT_EQ(c, 13.0);
}

TEST(AnalysisSection, ACurveWithoutPointsStoresOnlyItsFixedFields) {
  auto db = zv::project::MakeDataBase();
  zv::lists::ListInsertItem(db->ADispList, zv::project::AllocateADispArray(3, 0, 1, 0),
                            zv::lists::kEndOfList);
  ByteWriter out;
  StoreAnalysis(out, *db);
  // Four ints of the section and the curve's five ints, one text and one double; no value per
  // point is added.
  EXPECT_EQ(out.Size(), 4 * I + (5 * I + T + D));
}

TEST(AnalysisSection, ReadingTwiceReplacesPairsAndCurvesButAddsTheMasksAgain) {
  const test::FixtureProject project = test::MakeFixtureProject();
  AnalysisImage image = WriteAnalysis(*project.db);
  for (int pass = 0; pass < 2; ++pass) {
    ByteReader in(image.bytes);
    // Each pass reads into the same measurements.
    ASSERT_EQ(ReadAnalysis(in, *image.measurements), 0) << in.Message();
  }
  // The fixture's two masks are appended on each pass, giving 4, while pairs and curves are
  // replaced and stay at 2.
  EXPECT_EQ(ListNumItems(image.measurements->MaskingInfoList), 4);
  EXPECT_EQ(ListNumItems(image.measurements->PMeasInfoList), 2);
  EXPECT_EQ(ListNumItems(image.measurements->ADispList), 2);
  const zv::project::PMeasInfo& pair = *ListGetItem(image.measurements->PMeasInfoList, 2);
  EXPECT_EQ(pair.GaborMap[2][1][2], 20.0 + 1 + 0.2 + 3);
  // The contour-level count is not in the file, so the read record keeps 10, the value a new
  // record starts with.
  EXPECT_EQ(pair.GaborConfig.NCONTLEVEL, 10) << "not stored: the default of a new record";
  EXPECT_EQ(pair.NumDispPoints, 3);
  EXPECT_EQ(pair.Color, 4);
}

// ---- modeling section ------------------------------------------------------------------------

std::size_t FModelImageSize(const zv::model::FModelRecord& r, bool theoretical) {
  // Measures an image by writing it to a scratch writer; theoretical picks which of the two
  // images' layouts is written.
  ByteWriter out;
  StoreFModelImage(out, r, theoretical);
  return out.Size();
}

std::size_t InvImageSize(const zv::model::InvAnalRecord& r) {
  ByteWriter out;
  StoreInvAnalImage(out, r);
  return out.Size();
}

TEST(ModelingSection, TheStartUpRecordsTake29848Bytes) {
  const zv::model::FModelRecord fmodel = zv::model::MakeDefaultFModelRecord();
  const zv::model::FModelRecord theo = zv::model::MakeTheoDispRecord(fmodel);
  const zv::model::InvAnalRecord smp = zv::model::MakeDefaultInvAnalRecord(true);
  const zv::model::InvAnalRecord inv = zv::model::MakeDefaultInvAnalRecord(false);
  // Empty ITERNO and COPYPRF items and a single 0 in INV_SMP, as the lists stand before any run.
  const ModelSourceValues lists{{}, {}, {0}};
  EXPECT_EQ(FModelImageSize(fmodel, false), 13928u);
  EXPECT_EQ(FModelImageSize(theo, true), 13928u);
  EXPECT_EQ(InvImageSize(smp), 1128u);
  EXPECT_EQ(InvImageSize(inv), 848u);
  ByteWriter e;
  StoreModelSourceValues(e, lists);
  EXPECT_EQ(e.Size(), 16u);
  ByteWriter all;
  StoreModeling(all, fmodel, theo, smp, inv, lists);
  // 13928 + 13928 + 1128 + 848 + 16 = 29848: the section is the four images and the lists with
  // nothing between them.
  EXPECT_EQ(all.Size(), 29848u);

  ByteReader in(all.Bytes());
  ModelingRecords read;
  // The full section reads to its end and returns kSectionComplete, with values of the default
  // records back in place.
  EXPECT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
  ASSERT_TRUE(in.Ok());
  EXPECT_EQ(read.lists.invSmp, (std::vector<int>{0}));
  EXPECT_EQ(read.fmodel->receiverLoc[7], 64.0);
  EXPECT_EQ(read.smp->runCount, 10);
}

TEST(ModelingSection, ArrayCurvesWithoutPairsStoreTheirFrequenciesOnlyInTheParameterImage) {
  zv::model::FModelRecord r = zv::model::MakeDefaultFModelRecord();
  r.nDispPoints = 12;
  r.nDispCurves = 0;
  // With no curves, the default record's curve fields drop out of the image.
  const std::size_t withoutCurves = 13928 - (50 + 2 * 350) * D;
  // Only the parameter image stores the 12 frequencies of the points; the theoretical image leaves
  // them out.
  EXPECT_EQ(FModelImageSize(r, false), withoutCurves + 12 * D);
  EXPECT_EQ(FModelImageSize(r, true), withoutCurves);
}

TEST(ModelingSection, TheLastRowsRmsErrorIsNotStored) {
  zv::model::FModelRecord fmodel = zv::model::MakeDefaultFModelRecord();
  zv::model::InvAnalRecord smp = zv::model::MakeDefaultInvAnalRecord(true);
  zv::model::InvAnalRecord inv = zv::model::MakeDefaultInvAnalRecord(false);
  // With the run count at the capacity, the row at index capRows is past the last stored row.
  inv.runCount = inv.capRows;
  inv.rowRMS[inv.capRows - 1] = 3.5;
  // Only the row below the capacity comes back; the value at capRows reads as 0.
  inv.rowRMS[inv.capRows] = 4.5;
  ByteWriter out;
  StoreModeling(out, fmodel, zv::model::MakeTheoDispRecord(fmodel), smp, inv, {{}, {}, {0}});
  ByteReader in(out.Bytes());
  ModelingRecords read;
  ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
  EXPECT_EQ(read.inv->rowRMS[inv.capRows - 1], 3.5);
  EXPECT_EQ(read.inv->rowRMS[inv.capRows], 0.0);
}

// A history of `rows` rows, each entry telling its row and column apart.
zv::model::InvAnalRecord FilledHistory(bool smp, int runCount, int layers, int points, int curves) {
  zv::model::InvAnalRecord r = zv::model::MakeDefaultInvAnalRecord(smp);
  // Makes room for runCount + 1 rows, points values per curve and layers layers before the fields
  // are filled.
  zv::model::GrowInvAnalRecord(r, runCount + 1, points, points * curves, layers);
  r.runCount = runCount;
  r.nLayers = layers;
  r.nPoints = points;
  r.nCurves = curves;
  for (long row = 0; row <= runCount; ++row) {
    for (long j = 0; j <= layers; ++j) {
      // Each value tells its row and column apart: row 5, column 3 gives 105.003.
      r.rowVs[row][j] = 100.0 + row + 1e-3 * static_cast<double>(j);
      r.rowDepth[row][j] = 0.5 * static_cast<double>(j);
      // Resolution has one column fewer than Vs and depth, so j equal to layers is skipped.
      if (j < layers) r.rowResolution[row][j] = 1.0 / static_cast<double>(row + j + 1);
    }
    // Velocities encode row and index: row 2, index 7 gives 20007.
    for (long j = 0; j < static_cast<long>(points) * curves; ++j) r.rowVel[row][j] = row * 1e4 + j;
    r.rowRMS[row] = 0.25 * static_cast<double>(row);
  }
  return r;
}

TEST(ModelingSection, HistoriesAtThePanelLimitsSaveAndReopenWithEveryRow) {
  // 1000 iterations and 1000 candidates (NITER and ALPHA_POINT at their limits); the records'
  // matrices then exceed what the reader once allowed (2^22 doubles from 486 iterations on).
  zv::model::FModelRecord fmodel = zv::model::MakeDefaultFModelRecord();
  // 60 layers and 40 points of one curve for the SMP record; 12 layers and 30 points of 7 curves
  // (210 velocities per row) for the inversion.
  const zv::model::InvAnalRecord smp = FilledHistory(true, 1000, 60, 40, 1);
  const zv::model::InvAnalRecord inv = FilledHistory(false, 1000, 12, 30, 7);
  ByteWriter out;
  StoreModeling(out, fmodel, zv::model::MakeTheoDispRecord(fmodel), smp, inv,
                {{0, 1000}, {1000}, {0, -1000}});
  ByteReader in(out.Bytes());
  ModelingRecords read;
  ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
  for (const auto& [written, back] : {std::pair{&smp, read.smp.get()}, std::pair{&inv, read.inv.get()}}) {
    ASSERT_EQ(back->runCount, 1000);
    ASSERT_GT(back->capRows, 1000);
    long differences = 0;
    // Differences are counted rather than each asserted, so a mismatch reports one number instead
    // of up to millions of failures.
    auto same = [&differences](double a, double b) { differences += a == b ? 0 : 1; };
    const long values = static_cast<long>(written->nPoints) * written->nCurves;
    for (long row = 0; row <= 1000; ++row) {
      same(back->rowRMS[row], written->rowRMS[row]);
      for (long j = 0; j <= written->nLayers; ++j) {
        same(back->rowVs[row][j], written->rowVs[row][j]);
        same(back->rowDepth[row][j], written->rowDepth[row][j]);
      }
      for (long j = 0; j < written->nLayers; ++j)
        same(back->rowResolution[row][j], written->rowResolution[row][j]);
      for (long j = 0; j < values; ++j) same(back->rowVel[row][j], written->rowVel[row][j]);
    }
    EXPECT_EQ(differences, 0);
    // The last velocity of row 1000 in the inversion is 1000 x 10000 + 209 = 10000209.
    EXPECT_EQ(back->rowVel[1000][values - 1], 1000 * 1e4 + static_cast<double>(values - 1));
  }
}

TEST(ModelingSection, ARunCountAboveTheRowCapacityGrowsTheRowsOnReading) {
  // Written by versions whose panel reading left the rows as they were.
  zv::model::FModelRecord fmodel = zv::model::MakeDefaultFModelRecord();
  zv::model::InvAnalRecord inv = zv::model::MakeDefaultInvAnalRecord(false);
  // A run count ten rows past the capacity, written without the rows beyond it.
  inv.runCount = inv.capRows + 10;
  inv.rowRMS[3] = 1.5;
  ByteWriter out;
  StoreModeling(out, fmodel, zv::model::MakeTheoDispRecord(fmodel), zv::model::MakeDefaultInvAnalRecord(true),
                inv, {{}, {}, {0}});
  ByteReader in(out.Bytes());
  ModelingRecords read;
  ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
  // The reader is expected to take a run count of 60 and grow the record to 61 rows, keeping
  // stored rows such as row 3.
  EXPECT_EQ(read.inv->runCount, 60);
  EXPECT_EQ(read.inv->capRows, 61);
  EXPECT_EQ(read.inv->rowRMS[3], 1.5);
  // Rows beyond those stored read as 0.
  EXPECT_EQ(read.inv->rowRMS[60], 0.0);
}

TEST(ModelingSection, ATheoreticalImageWithoutReceiverCapacityTakesTheParameterRecordsCapacity) {
  zv::model::FModelRecord fmodel = zv::model::MakeDefaultFModelRecord();
  zv::model::FModelRecord theo = zv::model::MakeTheoDispRecord(fmodel);
  // The last of the 16 receiver locations gets a value that must survive the changed capacity.
  theo.receiverLoc[15] = 99.0;
  ByteWriter out;
  StoreModeling(out, fmodel, theo, zv::model::MakeDefaultInvAnalRecord(true),
                zv::model::MakeDefaultInvAnalRecord(false), {{}, {}, {0}});
  ByteBuffer bytes = out.Take();
  // capReceivers is the third word of image B; the 16 values stay in the file.
  const std::size_t at = 13928 + 2 * I;
  bytes[at] = 0;
  ByteReader in(bytes);
  ModelingRecords read;
  ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
  // The reader falls back to the parameter record's capacity of 16 and still reads the 16 stored
  // locations.
  EXPECT_EQ(read.theo->capReceivers, 16);
  EXPECT_EQ(read.theo->receiverLoc[15], 99.0);
}

TEST(ModelingSection, OlderFilesEndAfterAnImageAndAZeroPresenceWordCountsAsTheEnd) {
  const test::FixtureProject p = test::MakeFixtureProject();
  ByteWriter out;
  StoreModeling(out, p.fmodel, p.theo, p.smp, p.inv, p.lists);
  const ByteBuffer& all = out.Bytes();
  // a, b and d are the ends of image A, image B and the two inversion images within the full
  // section.
  const std::size_t a = FModelImageSize(p.fmodel, false);
  const std::size_t b = a + FModelImageSize(p.theo, true);
  const std::size_t d = b + InvImageSize(p.smp) + InvImageSize(p.inv);
  struct Case {
    std::size_t length;
    SectionResult result;
  };
  for (const Case c : {Case{0, kFModelAbsent}, Case{a, kTheoDispAbsent}, Case{b, kSmpAbsent},
                       Case{d, kListsAbsent}, Case{all.size(), kSectionComplete}}) {
    SCOPED_TRACE(c.length);
    ByteReader in(std::span<const unsigned char>(all.data(), c.length));
    ModelingRecords read;
    EXPECT_EQ(ReadModeling(in, read), c.result);
    // Ending at a boundary is not an error, so the reader stays Ok.
    EXPECT_TRUE(in.Ok()) << in.Message();
    // A record is present only if its image was read: the inversion exists once both inversion
    // images were read, i.e. for kListsAbsent and kSectionComplete.
    EXPECT_EQ(read.fmodel != nullptr, c.result != kFModelAbsent);
    EXPECT_EQ(read.theo != nullptr, c.result != kFModelAbsent && c.result != kTheoDispAbsent);
    EXPECT_EQ(read.inv != nullptr, c.result == kListsAbsent || c.result == kSectionComplete);
  }
  // A stored 0 in a presence word, as the last word of the data.
  for (const Case c : {Case{0, kFModelAbsent}, Case{a, kTheoDispAbsent}, Case{b, kSmpAbsent}}) {
    ByteBuffer bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.length));
    // Four zero bytes form one stored 0 in the presence word that follows the cut.
    bytes.insert(bytes.end(), 4, 0);
    ByteReader in(bytes);
    ModelingRecords read;
    EXPECT_EQ(ReadModeling(in, read), c.result);
    EXPECT_TRUE(in.Ok()) << in.Message();
    // One byte more after the zero word: the read is expected to fail, since a stored 0 must be
    // the last word.
    bytes.push_back(0);
    ByteReader longer(bytes);
    ReadModeling(longer, read);
    EXPECT_FALSE(longer.Ok()) << "a zero presence word with data after it";
  }
}

TEST(ModelingSection, RecordsAndListValuesComeBackAsTheyWereStored) {
  const test::FixtureProject p = test::MakeFixtureProject();
  ByteWriter out;
  StoreModeling(out, p.fmodel, p.theo, p.smp, p.inv, p.lists);
  ByteReader in(out.Bytes());
  ModelingRecords read;
  ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
  EXPECT_EQ(read.lists.iterNo, p.lists.iterNo);
  EXPECT_EQ(read.lists.copyPrf, p.lists.copyPrf);
  EXPECT_EQ(read.lists.invSmp, p.lists.invSmp);
  EXPECT_EQ(read.fmodel->velocityA, p.fmodel.velocityA);
  EXPECT_EQ(read.theo->xArray, p.theo.xArray);
  // The fixture's model source index comes back as -2.
  EXPECT_EQ(read.inv->ModelSourceIndex, -2);
  EXPECT_EQ(read.inv->rowVel[3][5], p.inv.rowVel[3][5]);
  EXPECT_EQ(read.smp->rowResolution[2][1], p.smp.rowResolution[2][1]);
  ByteWriter again;
  StoreModeling(again, *read.fmodel, *read.theo, *read.smp, *read.inv, read.lists);
  // Writing the read records again gives the same bytes, so nothing is lost or changed by a read.
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST(ModelingSection, AWavelengthFilterOtherThan0FollowsTheListsAsOneNumber) {
  const test::FixtureProject p = test::MakeFixtureProject();
  ByteWriter without;
  StoreModeling(without, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0);
  ByteWriter with;
  StoreModeling(with, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.25);
  // A filter of 0 adds nothing; 0.25 adds exactly one double after the lists.
  ASSERT_EQ(with.Size(), without.Size() + D);
  for (const auto& [bytes, filter] : {std::pair{&without, 0.0}, std::pair{&with, 0.25}}) {
    ByteReader in(bytes->Bytes());
    ModelingRecords read;
    ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
    EXPECT_EQ(read.wavelengthFilter, filter);
  }
  // Part F is one number: not a number, a cut or data after it fail the read.
  ByteWriter notANumber;
  // A NaN filter is appended by hand, since it can only be written this way.
  notANumber.Double(std::numeric_limits<double>::quiet_NaN());
  ByteBuffer nan = without.Bytes();
  nan.insert(nan.end(), notANumber.Bytes().begin(), notANumber.Bytes().end());
  // One byte short of the filter's double.
  const ByteBuffer cut(with.Bytes().begin(), with.Bytes().end() - 1);
  ByteBuffer longer = with.Bytes();
  longer.push_back(0);
  for (const ByteBuffer* bytes : std::initializer_list<const ByteBuffer*>{&nan, &cut, &longer}) {
    ByteReader in(*bytes);
    ModelingRecords read;
    ReadModeling(in, read);
    EXPECT_FALSE(in.Ok());
  }
}

TEST(ModelingSection, AnIterationCountBelowTheLastRowKeepsEveryRowOfTheInversion) {
  test::FixtureProject p = test::MakeFixtureProject();
  ASSERT_EQ(p.inv.runCount, 3);
  const zv::model::InvAnalRecord inversion = p.inv;
  // The stored last row, 3, is passed separately below, so the history is written by that row and
  // not by this count.
  p.inv.runCount = 1;  // a smaller count typed for a next inversion
  ByteWriter out;
  StoreModeling(out, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0, 3);
  ByteReader in(out.Bytes());
  ModelingRecords read;
  ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
  // The read record takes 3 as its run count and gets back rows 0 to 3 of the inversion, not only
  // rows 0 and 1.
  EXPECT_EQ(read.lastInvIteration.value_or(-1), 3);
  ASSERT_EQ(read.inv->runCount, 3);
  for (long row = 0; row <= 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(read.inv->rowVs[row][1], inversion.rowVs[row][1]);
    EXPECT_EQ(read.inv->rowVel[row][5], inversion.rowVel[row][5]);
    EXPECT_EQ(read.inv->rowResolution[row][1], inversion.rowResolution[row][1]);
    EXPECT_EQ(read.inv->rowRMS[row], inversion.rowRMS[row]);
  }
}

TEST(ModelingSection, TheLastInversionRowOtherThan0FollowsTheFilterAsOneInt) {
  const test::FixtureProject p = test::MakeFixtureProject();
  ASSERT_EQ(p.inv.runCount, 3);
  ByteWriter without;
  StoreModeling(without, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0, 0);
  struct Case {
    double filter;
    int last;
    std::size_t added;  // bytes after the lists
    int read;           // the row read back
  };
  // One more history row of the fixture: 2 + 1 profile columns of 7 values, 3 frequencies, 3 x 2
  // velocities and wavelengths, 2 resolutions.
  constexpr std::size_t kRow = (3 * 7 + 3 + 12 + 2) * D;
  const Case cases[] = {
      {0.0, 2, D + I, 2},        {0.25, 3, D + I, 3}, {0.25, 0, D, -1},
      {0.0, 9, D + I + kRow, 4},  // beyond the rows INV has: the last of them, 4, kept with row 4
      {0.0, -4, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    ByteWriter out;
    StoreModeling(out, p.fmodel, p.theo, p.smp, p.inv, p.lists, c.filter, c.last);
    EXPECT_EQ(out.Size(), without.Size() + c.added);
    ByteReader in(out.Bytes());
    ModelingRecords read;
    ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
    EXPECT_EQ(read.wavelengthFilter, c.filter);
    EXPECT_EQ(read.lastInvIteration.value_or(-1), c.read);
  }
  // A project read from a file that left its last row to the items (as older versions wrote
  // it) is written without the row while the items of ITERNO give it, and with it otherwise.
  for (const Case& c : {Case{0.0, 3, 0, -1}, Case{0.25, 3, D, -1}, Case{0.0, 2, D + I, 2}}) {
    SCOPED_TRACE(c.last);
    ByteWriter out;
    StoreModeling(out, p.fmodel, p.theo, p.smp, p.inv, p.lists, c.filter, c.last, true);
    EXPECT_EQ(out.Size(), without.Size() + c.added);
    ByteReader in(out.Bytes());
    ModelingRecords read;
    ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
    EXPECT_EQ(read.lastInvIteration.value_or(-1), c.read);
    // In every case the items of ITERNO still point at row 3.
    EXPECT_EQ(LastRowOfItems(read.lists.iterNo, read.inv->runCount), 3);
  }
  // A row the image does not hold, a cut or data after the row fail the read.
  ByteWriter beyond;
  StoreModeling(beyond, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0, 0);
  // A filter of 0 and row 4 appended by hand to an image that holds rows 0 to 3.
  beyond.Double(0.0);
  beyond.Int32(4);
  ByteWriter with;
  StoreModeling(with, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0, 2);
  const ByteBuffer cut(with.Bytes().begin(), with.Bytes().end() - 1);
  ByteBuffer longer = with.Bytes();
  longer.push_back(0);
  for (const ByteBuffer* bytes : std::initializer_list<const ByteBuffer*>{&beyond.Bytes(), &cut, &longer}) {
    ByteReader in(*bytes);
    ModelingRecords read;
    ReadModeling(in, read);
    EXPECT_FALSE(in.Ok());
  }
}

TEST(ModelingSection, TheHighlightedItemsFollowTheLastRowAsThreeIntsWhenAnOpenWouldHighlightOthers) {
  test::FixtureProject p = test::MakeFixtureProject();
  // What an open highlights without them: in ITERNO the item of the last row, or the last item;
  // the first item of COPYPRF and of INV_SMP.
  struct Opened {
    std::vector<int> iterNo, copyPrf;
    int last;
    ModelSourceHighlights shown;
  };
  for (const Opened& c :
       {Opened{{0, 1, 2, 3}, {-1, 1}, 2, {2, 0, 0}}, Opened{{-1, -2, -3}, {-1}, 5, {2, 0, 0}},
        Opened{{}, {}, 0, {-1, -1, 0}}, Opened{{0}, {}, 0, {0, -1, 0}}}) {
    ModelSourceValues lists{c.iterNo, c.copyPrf, {0}};
    EXPECT_EQ(OpenedHighlights(lists, c.last), c.shown) << c.iterNo.size() << " items, last row " << c.last;
  }

  ByteWriter without;
  StoreModeling(without, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0, 0);
  // Highlights an open would not choose, so they must be written.
  p.lists.highlighted = ModelSourceHighlights{1, 2, 5};
  ByteWriter with;
  StoreModeling(with, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0, 0);
  // The three ints follow the filter and the last row, which are written (as 0.0 and 0) so that
  // the highlights have their place.
  ASSERT_EQ(with.Size(), without.Size() + D + I + 3 * I) << "the filter and the last row written before them";
  {
    ByteReader in(with.Bytes());
    ModelingRecords read;
    ASSERT_EQ(ReadModeling(in, read), kSectionComplete) << in.Message();
    EXPECT_EQ(read.lists.highlighted, p.lists.highlighted);
    // A last row written as 0 so the highlights could follow still reads back as 0, not as absent.
    EXPECT_EQ(read.lastInvIteration.value_or(-1), 0);
    ByteWriter again;
    StoreModeling(again, *read.fmodel, *read.theo, *read.smp, *read.inv, read.lists, read.wavelengthFilter,
                  read.lastInvIteration.value_or(0));
    // Writing the read values again, filter and last row included, gives the same bytes.
    EXPECT_EQ(again.Bytes(), with.Bytes());
  }
  // An item the list lacks (4 of ITERNO's four items, -1 of a list with items), a cut or data
  // after them fail the read.
  for (const ModelSourceHighlights& wrong :
       {ModelSourceHighlights{4, 0, 0}, ModelSourceHighlights{0, -1, 0}, ModelSourceHighlights{0, 0, 6}}) {
    p.lists.highlighted = wrong;
    ByteWriter out;
    StoreModeling(out, p.fmodel, p.theo, p.smp, p.inv, p.lists, 0.0, 0);
    ByteReader in(out.Bytes());
    ModelingRecords read;
    ReadModeling(in, read);
    EXPECT_FALSE(in.Ok()) << wrong[0] << " " << wrong[1] << " " << wrong[2];
  }
  const ByteBuffer cut(with.Bytes().begin(), with.Bytes().end() - 1);
  ByteBuffer longer = with.Bytes();
  longer.push_back(0);
  for (const ByteBuffer* bytes : std::initializer_list<const ByteBuffer*>{&cut, &longer}) {
    ByteReader in(*bytes);
    ModelingRecords read;
    ReadModeling(in, read);
    EXPECT_FALSE(in.Ok());
  }
}

}  // namespace
}  // namespace zv::fileio
