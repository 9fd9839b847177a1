// The committed fixture project file, whole, cut at every byte, with absurd counts, with bytes
// flipped, and files that are no project at all. Everything is read from memory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fileio/byte_buffer.h"
#include "fileio/project_file.h"
#include "tests/fileio/fixture_project.h"
#include "tests/util/test_util.h"

namespace zv::fileio {
namespace {

using test::D;
using test::I;
using test::T;

// Fixture read by FixtureBytes and, when ZV_REGENERATE_FIXTURES is set, rewritten in the test data
// directory by the first test.
constexpr char kFixtureFile[] = "fileio/fixture_2ch_8lines.da";

// Section 4, image A: capacities 4 layers, 3 pairs, 4 receivers, 6 points, 12 array values;
// 4 array points on 2 pairs. B likewise. C and D: rows 0..2 (SMP) and 0..3 (INV) of 2 layers,
// 3 points, 2 curves; 3 and 4 RMS values.
constexpr std::size_t FModelImage() {
  // Terms follow the field order given above. The same size is used for image A at L::modeling and
  // image B at L::theo, so changing one term shifts theo, smp, inv, lists and size together.
  return 8 * I + D + 6 * 4 * D + 3 * I + D + 3 * 6 * D + 3 * I + 4 * D + 4 * D + 2 * I + (4 + 2 * 8) * D +
         3 * (2 * I + 2 * D) + 2 * I;
}
constexpr std::size_t InvImage(std::size_t runCount, std::size_t capRows) {
  // Each history image holds one row more than its run count, and every per-row block scales with
  // it.
  const std::size_t rows = runCount + 1;
  return 10 * I + 2 * D + (rows * 3 * 7 + rows * 3 + rows * 6 * 2 + capRows + rows * 2) * D + 6 * D + 2 * I;
}

// Byte offsets of the fixture file, from the layout of the project file (not from the writer).
struct FixtureLayout {
  static constexpr std::size_t nch = test::kFixtureChannels;
  static constexpr std::size_t lines = test::kFixtureLines;
  // Section 1: count; per entry key, two texts, the set-up (key, channels, lines; span; the
  // three import fields for the second entry; length, interval, step; per channel two ints and
  // a double; spare factor; trigger channel and slope; delay and level; three ints).
  static constexpr std::size_t hwSetup = 3 * I + D + 3 * D + nch * (2 * I + D) + D + 2 * I + 2 * D + 3 * I;
  static constexpr std::size_t entry1 = I + 2 * T + hwSetup;
  static constexpr std::size_t entry2 = entry1 + 2 * D + I;
  // Skips the entry count, the first entry's key and its two texts, then the set-up's own key,
  // landing on its channel count.
  static constexpr std::size_t firstChannels = I + I + 2 * T + I;
  static constexpr std::size_t firstLines = firstChannels + I;
  static constexpr std::size_t measCount = I + entry1 + entry2;
  static constexpr std::size_t measSetup = I + D + nch * D + I + D;
  // Skips the set-up count and the two measurement set-ups to land on the raw-data record count.
  static constexpr std::size_t rawCount = measCount + I + 2 * measSetup;
  // Section 2: per record its key and six arrays of 2 x lines x channels doubles.
  static constexpr std::size_t rawRecord = I + 6 * 2 * lines * nch * D;
  // Both raw records have the same size, since each holds six full 2 x lines x channels arrays.
  static constexpr std::size_t maskCount = rawCount + I + 2 * rawRecord;
  // Section 3: two masks, two pair records (2 x 3 Gabor cells), one global curve of 4 points,
  // pair curves of 3 and 0 points.
  static constexpr std::size_t mask = 3 * I + 2 * D + 3 * I;
  static constexpr std::size_t pairCount = maskCount + I + 2 * mask;
  // The first int of the first pair record is its measurement key, which the patch test sets to a
  // key no measurement has.
  static constexpr std::size_t pair1 = pairCount + I;
  static constexpr std::size_t timeDiv =
      pair1 + 3 * I + 21 * 2 * lines * D + lines * I + 3 * lines * D + I + 10 * D;
  static constexpr std::size_t freqDiv = timeDiv + I + 2 * D;
  // Skips the frequency-division count, five doubles and the 2 x 3 Gabor cells of three doubles
  // each.
  static constexpr std::size_t phaseOption = freqDiv + I + 5 * D + 2 * 3 * 3 * D;
  static constexpr std::size_t pointCount = phaseOption + 2 * I;
  // Record size is taken as the distance from pair1 to the end of the first record. globalCount
  // assumes both pair records of the fixture are this long.
  static constexpr std::size_t pair = phaseOption + 6 * I + D + 2 * I - pair1;
  static constexpr std::size_t curveFixed = 5 * I + T + D;
  static constexpr std::size_t globalCount = pair1 + 2 * pair;
  // Point count of the global curve sits two ints into the curve record.
  static constexpr std::size_t firstCurvePoints = globalCount + 2 * I;
  static constexpr std::size_t arrayCount = globalCount + I + curveFixed + 4 * 6 * D;
  // Section 4 starts after the pair curves, whose 3 and 0 points add 3 x 6 doubles in all. Its
  // first int, the layer capacity, reads 4.
  static constexpr std::size_t modeling = arrayCount + I + 2 * curveFixed + 3 * 6 * D;
  // Fifth int of section 4 is the array-data capacity.
  static constexpr std::size_t capArrayData = modeling + 4 * I;
  static constexpr std::size_t nLayers = modeling + 7 * I + D;
  // Repeats the leading terms of FModelImage up to the array-point count, so both must change
  // together.
  static constexpr std::size_t nDispPoints =
      modeling + 8 * I + D + 6 * 4 * D + 3 * I + D + 3 * 6 * D + 3 * I + 4 * D + 4 * D;
  static constexpr std::size_t nDispCurves = nDispPoints + I;
  static constexpr std::size_t theo = modeling + FModelImage();
  static constexpr std::size_t smp = theo + FModelImage();
  static constexpr std::size_t smpRows = smp + 4 * I;
  static constexpr std::size_t smpRunCount = smp + 8 * I;
  // SMP history has 2 runs and 3 capacity rows; INV, which follows, has 3 runs and 4.
  static constexpr std::size_t inv = smp + InvImage(2, 3);
  static constexpr std::size_t lists = inv + InvImage(3, 4);
  static constexpr std::size_t copyPrfCount = lists + I + 4 * I;
  static constexpr std::size_t invSmpCount = copyPrfCount + I + 3 * I;
  // After the list-item count come four ints, the copy count, three ints, the INV_SMP count and
  // six ints, and the file ends there.
  static constexpr std::size_t size = invSmpCount + I + 6 * I;
};

using L = FixtureLayout;

// Each call returns a fresh copy, so tests may patch their bytes without affecting one another.
ByteBuffer FixtureBytes() {
  const std::string bytes = zv::test::ReadFileBytes(zv::test::DataPath(kFixtureFile));
  return ByteBuffer(bytes.begin(), bytes.end());
}

// Writes low byte first. For example, -1 becomes FF FF FF FF. There is no bounds check; the patch
// test asserts at + 4 < size first.
void PutInt(ByteBuffer& bytes, std::size_t at, int value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i));
}

int GetInt(const ByteBuffer& bytes, std::size_t at) {
  unsigned value = 0;
  // Gathers the four bytes low byte first. The final cast maps values of 0x80000000 and above back
  // to negative ints.
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<unsigned>(bytes[at + i]) << (8 * i);
  return static_cast<int>(value);
}

ProjectDecode Decode(std::span<const unsigned char> bytes) {
  // Every duplicate-ID question gets a default-constructed choice, so decoding never waits on a
  // prompt.
  return DecodeProject(bytes, [](const std::string&, const std::string&) { return DuplicateIdChoice{}; });
}

TEST(FixtureFile, IsTheFixtureProjectByteForByte) {
  const ByteBuffer written = EncodeProject(test::MakeFixtureProject().Source());
  // Regenerating writes the file before it is read, so the comparison below then passes.
  if (std::getenv("ZV_REGENERATE_FIXTURES") != nullptr)
    zv::test::WriteFileBytes(std::filesystem::path(ZV_TEST_DATA_DIR) / kFixtureFile,
                             std::string(written.begin(), written.end()));
  EXPECT_EQ(FixtureBytes(), written)
      << "the project file layout changed (ZV_REGENERATE_FIXTURES=1 rewrites it)";
}

// Checks that the layout's offsets land on known counts. The cut, patch and flip tests all write
// at these offsets, so a drifted layout would make them test the wrong bytes.
TEST(FixtureFile, HasTheSizeAndFieldsItsLayoutImplies) {
  const ByteBuffer bytes = FixtureBytes();
  ASSERT_EQ(bytes.size(), L::size);
  EXPECT_EQ(GetInt(bytes, 0), 2);
  EXPECT_EQ(GetInt(bytes, I), 1);
  const std::string projectField(bytes.begin() + 2 * I, bytes.begin() + 2 * I + T);
  // Whole field of T bytes is compared, so the zeros after the text must be written too.
  EXPECT_EQ(projectField, std::string("Site A||||   2") + std::string(T - 14, '\0'));
  EXPECT_EQ(GetInt(bytes, L::firstChannels), 2);
  EXPECT_EQ(GetInt(bytes, L::firstLines), 8);
  EXPECT_EQ(GetInt(bytes, L::measCount), 2);
  EXPECT_EQ(GetInt(bytes, L::rawCount), 2);
  EXPECT_EQ(GetInt(bytes, L::maskCount), 2);
  EXPECT_EQ(GetInt(bytes, L::pairCount), 2);
  EXPECT_EQ(GetInt(bytes, L::timeDiv), 3);
  EXPECT_EQ(GetInt(bytes, L::freqDiv), 2);
  EXPECT_EQ(GetInt(bytes, L::pointCount), 3);
  EXPECT_EQ(GetInt(bytes, L::globalCount), 1);
  EXPECT_EQ(GetInt(bytes, L::arrayCount), 2);
  // Offset L::modeling holds the layer capacity of image A.
  EXPECT_EQ(GetInt(bytes, L::modeling), 4);
  EXPECT_EQ(GetInt(bytes, L::nDispCurves), 2);
  EXPECT_EQ(GetInt(bytes, L::smpRows), 3);
  EXPECT_EQ(GetInt(bytes, L::lists), 4);
  EXPECT_EQ(GetInt(bytes, L::invSmpCount), 6);
}

TEST(FixtureFile, ReadsBackIntoTheSameProject) {
  const ByteBuffer bytes = FixtureBytes();
  ProjectDecode decoded = Decode(bytes);
  ASSERT_EQ(decoded.status, ReadStatus::Ok) << decoded.message;
  // Only a complete modeling section has all four records, which the next lines dereference.
  ASSERT_EQ(decoded.data.modeling, kSectionComplete);
  const ProjectData& d = decoded.data;
  const ModelingRecords& m = d.model;
  // Re-encoding the decoded records must give back the file byte for byte.
  EXPECT_EQ(EncodeProject({*d.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists}), bytes);
  EXPECT_EQ(d.setup.loadKeys, (std::vector<int>{1, 3}));
}

TEST(FixtureFile, CutAtAnyByteIsRefusedButWhereAnOlderFileEnds) {
  const ByteBuffer bytes = FixtureBytes();
  ASSERT_EQ(bytes.size(), L::size);
  struct CutPoint {
    std::size_t length;
    SectionResult result;
  };
  // Only these four prefix lengths end where an older file ends; each decodes as Ok with the
  // listed later sections absent.
  const CutPoint valid[] = {{L::modeling, kFModelAbsent},
                            {L::theo, kTheoDispAbsent},
                            {L::smp, kSmpAbsent},
                            {L::lists, kListsAbsent}};
  int refused = 0;
  int failures = 0;
  // Lengths run up to, but not including, the full size. The loop gives up after 10 failures to
  // keep the output short.
  for (std::size_t length = 0; length < bytes.size() && failures < 10; ++length) {
    const ProjectDecode decoded = Decode(std::span<const unsigned char>(bytes.data(), length));
    const CutPoint* cut = nullptr;
    for (const CutPoint& c : valid)
      if (c.length == length) cut = &c;
    if (cut != nullptr) {
      EXPECT_EQ(decoded.status, ReadStatus::Ok) << "cut at " << length << ": " << decoded.message;
      EXPECT_EQ(decoded.data.modeling, cut->result) << "cut at " << length;
      continue;
    }
    // A refusal needs both a non-Ok status and a message.
    if (decoded.status == ReadStatus::Ok || decoded.message.empty()) {
      ADD_FAILURE() << "a file cut at byte " << length << " was not refused with a message";
      ++failures;
      continue;
    }
    ++refused;
    // ASSERT stops the test at the first refused prefix that still hands out records.
    ASSERT_EQ(decoded.data.db, nullptr) << "a refused file hands out no records";
  }
  // Every prefix except the four valid ends must be refused. For example, a 1000-byte file would
  // need 996 refusals.
  EXPECT_EQ(refused, static_cast<int>(bytes.size()) - 4);
}

TEST(FixtureFile, TheFourOlderFileEndsLeaveTheMissingRecordsAbsent) {
  const ByteBuffer bytes = FixtureBytes();
  const std::size_t ends[] = {L::modeling, L::theo, L::smp, L::lists};
  for (std::size_t length : ends) {
    SCOPED_TRACE(length);
    const ProjectDecode decoded = Decode(std::span<const unsigned char>(bytes.data(), length));
    ASSERT_EQ(decoded.status, ReadStatus::Ok) << decoded.message;
    const ModelingRecords& m = decoded.data.model;
    // Each record exists exactly when the cut lies past its start.
    EXPECT_EQ(m.fmodel != nullptr, length > L::modeling);
    EXPECT_EQ(m.theo != nullptr, length > L::theo);
    EXPECT_EQ(m.smp != nullptr, length > L::smp);
    // INV is checked against L::smp as well, because no valid end lies between SMP and INV.
    EXPECT_EQ(m.inv != nullptr, length > L::smp);
    EXPECT_TRUE(m.lists.iterNo.empty() && m.lists.invSmp.empty());
    // db is dereferenced, since every valid end lies after sections 1 to 3.
    EXPECT_EQ(zv::lists::ListNumItems(decoded.data.db->PMeasInfoList), 2) << "sections 1 to 3 are complete";
  }
}

TEST(FixtureFile, AbsurdCountsAndDivisionsAreRefused) {
  struct Patch {
    const char* what;
    std::size_t at;
    int value;
  };
  const std::size_t pairKey = L::pair1;
  // Each patch overwrites one int of an otherwise intact file, so a refusal can only come from
  // that value.
  const Patch patches[] = {
      {"measurement count", 0, 0x7fffffff},
      {"negative measurement count", 0, -1},
      {"channel count", L::firstChannels, 100000},
      {"negative line count", L::firstLines, -5},
      {"huge line count", L::firstLines, 1 << 30},
      {"set-ups beyond the measurements", L::measCount, 3},
      {"raw data beyond the measurements", L::rawCount, 3},
      {"negative raw-data count", L::rawCount, -1},
      {"mask count", L::maskCount, 0x10000000},
      {"negative pair count", L::pairCount, -2},
      {"huge pair count", L::pairCount, 0x7fffffff},
      {"pair of an unknown measurement", pairKey, 9},
      {"Gabor time divisions over 50", L::timeDiv, 51},
      {"Gabor frequency divisions over 50", L::freqDiv, 51},
      {"negative Gabor divisions", L::timeDiv, -1},
      {"more points than lines", L::pointCount, 9},
      {"phase option", L::phaseOption, 3},
      {"curve count", L::globalCount, 1 << 20},
      {"negative curve points", L::firstCurvePoints, -1},
      {"huge curve points", L::firstCurvePoints, 0x7fffffff},
      {"layer capacity", L::modeling, 0x7fffffff},
      {"array-data capacity", L::capArrayData, 1 << 30},
      {"layers beyond the capacity", L::nLayers, 5},
      {"array points beyond the capacity", L::nDispPoints, 7},
      {"pairs beyond the capacity", L::nDispCurves, 4},
      {"history rows capacity", L::smpRows, 100000000},
      {"history rows beyond the capacity", L::smpRunCount, 4},
      {"list item count", L::lists, 1 << 30},
      {"a row INV does not have", L::lists + I, 9},
      {"an empty INV_SMP", L::invSmpCount, 0},
  };
  const ByteBuffer original = FixtureBytes();
  for (const Patch& p : patches) {
    SCOPED_TRACE(p.what);
    ByteBuffer bytes = original;
    // Guards PutInt's unchecked write.
    ASSERT_LT(p.at + 4, bytes.size());
    PutInt(bytes, p.at, p.value);
    const ProjectDecode decoded = Decode(bytes);
    EXPECT_NE(decoded.status, ReadStatus::Ok);
    EXPECT_FALSE(decoded.message.empty());
  }
  ByteBuffer bytes = original;
  // Beyond refusing, the message must name the field and the value read.
  PutInt(bytes, L::timeDiv, 51);
  EXPECT_NE(Decode(bytes).message.find("Gabor time divisions 51"), std::string::npos);
}

TEST(FixtureFile, FilesThatAreNoProjectAreRefused) {
  // Fixed seed keeps the noise, and so any failure, reproducible.
  std::mt19937 random(7);
  ByteBuffer noise(3000);
  for (unsigned char& b : noise) b = static_cast<unsigned char>(random());
  const std::string text = "This is a text file, not a project.\n";
  const ByteBuffer png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // The copy in once is needed because inserting a vector's own range into itself is not allowed.
  ByteBuffer twice = FixtureBytes();
  const ByteBuffer once = twice;
  twice.insert(twice.end(), once.begin(), once.end());
  const std::vector<std::pair<const char*, ByteBuffer>> files = {
      {"empty", {}},    {"text", ByteBuffer(text.begin(), text.end())}, {"image", png},
      {"noise", noise}, {"a project with data after it", twice},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const ProjectDecode decoded = Decode(bytes);
    EXPECT_NE(decoded.status, ReadStatus::Ok);
    EXPECT_FALSE(decoded.message.empty());
  }
}

// Reads a damaged image: refused with a message, or a project that saves and reads back the
// same. Returns true when it was refused.
bool RefusedOrConsistent(const ByteBuffer& bytes, const std::string& where) {
  const ProjectDecode decoded = Decode(bytes);
  if (decoded.status != ReadStatus::Ok) {
    EXPECT_FALSE(decoded.message.empty()) << where;
    return true;
  }
  const ProjectData& d = decoded.data;
  // A file ending at an older end lacks records to re-save, so it counts as not refused without a
  // further check.
  if (d.modeling != kSectionComplete) return false;
  const ModelingRecords& m = d.model;
  // What counts is that saving is stable from here on, not that the original bytes return, since a
  // flipped value byte legitimately changes the content.
  const ByteBuffer saved = EncodeProject({*d.db, *m.fmodel, *m.theo, *m.smp, *m.inv, m.lists});
  const ProjectDecode again = Decode(saved);
  EXPECT_EQ(again.status, ReadStatus::Ok) << where << ": " << again.message;
  // Stops before dereferencing records that a failed second read did not produce.
  if (again.status != ReadStatus::Ok) return false;
  const ModelingRecords& m2 = again.data.model;
  EXPECT_EQ(EncodeProject({*again.data.db, *m2.fmodel, *m2.theo, *m2.smp, *m2.inv, m2.lists}), saved)
      << where;
  return false;
}

TEST(FixtureFile, AFlippedByteIsRefusedOrGivesAProjectThatSavesAndReadsAgain) {
  const ByteBuffer original = FixtureBytes();
  std::mt19937 random(20261214);
  std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
  // Mask starts at 1 so the XOR always changes the byte.
  std::uniform_int_distribution<int> mask(1, 255);
  for (int flip = 0; flip < 400; ++flip) {
    ByteBuffer bytes = original;
    const std::size_t at = position(random);
    bytes[at] = static_cast<unsigned char>(bytes[at] ^ mask(random));
    RefusedOrConsistent(bytes, "byte " + std::to_string(at));
  }
  // Most bytes are values, whose changes no reader can tell; the counts, capacities and keys
  // that shape the file get every single-bit flip.
  const std::size_t words[] = {0,
                               I,
                               L::firstChannels,
                               L::firstLines,
                               L::measCount,
                               L::rawCount,
                               L::maskCount,
                               L::pairCount,
                               L::pair1,
                               L::timeDiv,
                               L::freqDiv,
                               L::pointCount,
                               L::globalCount,
                               L::firstCurvePoints,
                               L::arrayCount,
                               L::modeling,
                               L::capArrayData,
                               L::nLayers,
                               L::nDispPoints,
                               L::nDispCurves,
                               L::theo,
                               L::smp,
                               L::smpRows,
                               L::smpRunCount,
                               L::inv,
                               L::lists,
                               L::copyPrfCount,
                               L::invSmpCount};
  int refused = 0;
  for (std::size_t word : words)
    for (std::size_t byte = 0; byte < 4; ++byte)
      for (int bit = 0; bit < 8; ++bit) {
        ByteBuffer bytes = original;
        // Bit label 8 * byte + bit numbers the int's bits from the least significant, matching the
        // little-endian layout.
        bytes[word + byte] = static_cast<unsigned char>(bytes[word + byte] ^ (1 << bit));
        if (RefusedOrConsistent(bytes,
                                "word " + std::to_string(word) + " bit " + std::to_string(8 * byte + bit)))
          ++refused;
      }
  // Requires more than half of all single-bit flips to be refused. With 28 words that is 896
  // flips, of which over 448 must be refused.
  EXPECT_GT(refused, static_cast<int>(std::size(words)) * 16);
}

}  // namespace
}  // namespace zv::fileio
