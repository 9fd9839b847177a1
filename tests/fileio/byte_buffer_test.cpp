/*
 * Tests the little-endian byte writer, reader and hash used by the project file code. ByteWriter
 * appends 32-bit ints, doubles and fixed kTextSize text fields; a writer in Measure mode only
 * counts the size it would reach. ByteReader reads the same fields back, checks counts against the
 * bytes left before anything is allocated, and keeps its first failure with a message naming the
 * field and offset. ByteHash must depend only on the byte sequence, however it is fed.
 */
#include "fileio/byte_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zv::fileio {
namespace {

// Keeps only the low 8 bits of each value.
ByteBuffer Bytes(std::initializer_list<int> values) {
  ByteBuffer out;
  for (int v : values) out.push_back(static_cast<unsigned char>(v));
  return out;
}

TEST(ByteWriter, WritesIntegersAndDoublesLittleEndian) {
  ByteWriter out;
  out.Int32(0x01020304);
  out.Int32(-2);
  out.Double(1.0);
  // 0x01020304 is stored low byte first, -2 as two's complement FE FF FF FF, and the IEEE double
  // 1.0 (0x3FF0000000000000) also low byte first.
  EXPECT_EQ(out.Bytes(), Bytes({0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF,  //
                                0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F}));
}

TEST(ByteWriter, WritesATextFieldAsItsTextThenZerosWhateverFollowedTheNulInMemory) {
  zv::project::TextField field{};
  // Filling with '#' makes any leftover bytes after the NUL visible if the writer copied them.
  field.fill('#');
  field[0] = 'A';
  field[1] = 'b';
  field[2] = '\0';
  ByteWriter out;
  out.Text(field);
  // A text field always takes kTextSize bytes, whatever the length of its text.
  ASSERT_EQ(out.Size(), kTextSize);
  EXPECT_EQ(out.Bytes()[0], 'A');
  EXPECT_EQ(out.Bytes()[1], 'b');
  for (std::size_t i = 2; i < kTextSize; ++i) ASSERT_EQ(out.Bytes()[i], 0) << "byte " << i;
}

TEST(ByteWriter, PadsShortArraysWithZeros) {
  ByteWriter out;
  const std::vector<double> values{2.0};
  // Asking for two values from a one-element array writes 2.0 and then a zero.
  out.Doubles(values, 2);
  ByteReader in(out.Bytes());
  double a = -1.0;
  double b = -1.0;
  EXPECT_TRUE(in.Double(a, "a") && in.Double(b, "b"));
  EXPECT_EQ(a, 2.0);
  EXPECT_EQ(b, 0.0);
}

// Arrays go to the buffer as their values one by one would, bit for bit (a NaN's payload, -0.0,
// a subnormal), zeros standing for values beyond the array; a writer that only counts gives
// the size a storing one reaches, and one given a used buffer starts empty.
TEST(ByteWriter, WritesArraysAsTheirValuesOneByOneAndCountsWhatItWouldWrite) {
  const std::vector<int> ints{
      0, 1, -1, 0x01020304, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // NaN is compared by its bits further down, since NaN never equals itself.
  const double payloadNan = std::bit_cast<double>(0x7ff8000000abcdefull);
  const std::vector<double> doubles{0.0,
                                    -0.0,
                                    1.5,
                                    -2.25e300,
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::infinity(),
                                    payloadNan};
  // Writes the same stream either through the array calls or value by value, so the two results
  // can be compared.
  auto writeAll = [&](ByteWriter& out, bool arrays) {
    out.Int32(7);
    out.Text("Site A");
    const std::size_t nInts = ints.size() + 3;
    const std::size_t nDoubles = doubles.size() + 2;
    if (arrays) {
      out.Int32s(ints, nInts);
      out.Doubles(doubles, nDoubles);
      out.Doubles(doubles, 3);  // fewer than the array holds
    } else {
      for (std::size_t i = 0; i < nInts; ++i) out.Int32(i < ints.size() ? ints[i] : 0);
      for (std::size_t i = 0; i < nDoubles; ++i) out.Double(i < doubles.size() ? doubles[i] : 0.0);
      for (std::size_t i = 0; i < 3; ++i) out.Double(doubles[i]);
    }
  };
  ByteWriter oneByOne;
  writeAll(oneByOne, false);
  // Starting from a buffer of 5000 bytes, equality with oneByOne shows the writer discards what it
  // was given.
  ByteWriter arrays(ByteBuffer(5000, 0xAA));
  writeAll(arrays, true);
  EXPECT_EQ(arrays.Bytes(), oneByOne.Bytes());
  ByteWriter counted(ByteWriter::Mode::Measure);
  writeAll(counted, true);
  EXPECT_EQ(counted.Size(), oneByOne.Size());
  EXPECT_TRUE(counted.Bytes().empty());

  ByteReader in(arrays.Bytes());
  int first = 0;
  zv::project::TextField text{};
  // Sentinel 99 shows every element, the padding zeros included, was overwritten.
  std::vector<int> intsRead(ints.size() + 3, 99);
  std::vector<double> doublesRead(doubles.size() + 2, 99.0);
  ASSERT_TRUE(in.Int32(first, "i") && in.Text(text, "t") && in.Int32s(intsRead, intsRead.size(), "ints") &&
              in.Doubles(doublesRead, doublesRead.size(), "doubles"));
  EXPECT_EQ(intsRead, (std::vector<int>{0, 1, -1, 0x01020304, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max(), 0, 0, 0}));
  for (std::size_t i = 0; i < doublesRead.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(doublesRead[i]),
              std::bit_cast<std::uint64_t>(i < doubles.size() ? doubles[i] : 0.0))
        << "value " << i;
  // Three doubles written by the short array call are left unread.
  EXPECT_EQ(in.Remaining(), 3 * kDoubleSize);
}

// The hash of a byte sequence does not depend on how it is cut into pieces, and a writer's is
// that of the bytes it stored, while a flipped bit anywhere (the last of an odd tail too) and
// one byte more change it.
TEST(ByteHash, DependsOnTheBytesAloneAndSeesEveryFlippedBit) {
  ByteWriter out;
  for (int i = 0; i < 10000; ++i) out.Double(std::sin(i) * 1e3);
  out.Text("tail");
  out.Int32(-5);
  const ByteBuffer& bytes = out.Bytes();
  const std::uint64_t written = out.Hash();
  // Feeds the bytes in uneven pieces; 1, 7, 32, 33 and the whole length must all give the writer's
  // hash.
  auto hashInPieces = [](const ByteBuffer& b, std::size_t piece) {
    ByteHash hash;
    for (std::size_t i = 0; i < b.size(); i += piece) hash.Add(b.data() + i, std::min(piece, b.size() - i));
    return hash.Value();
  };
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{32}, std::size_t{33}, bytes.size()})
    EXPECT_EQ(hashInPieces(bytes, piece), written) << "pieces of " << piece;
  for (std::size_t at : {std::size_t{0}, std::size_t{31}, bytes.size() / 2, bytes.size() - 1}) {
    for (int bit : {0, 7}) {
      ByteBuffer flipped = bytes;
      flipped[at] ^= static_cast<unsigned char>(1 << bit);
      EXPECT_NE(hashInPieces(flipped, bytes.size()), written) << "byte " << at << " bit " << bit;
    }
  }
  // One added zero byte must change the hash, so length counts and not only content.
  ByteBuffer longer = bytes;
  longer.push_back(0);
  EXPECT_NE(hashInPieces(longer, longer.size()), written);
}

TEST(ByteReader, ReadsBackWhatTheWriterWrote) {
  ByteWriter out;
  out.Int32(std::numeric_limits<int>::min());
  out.Double(-0.0);
  out.Double(std::numeric_limits<double>::quiet_NaN());
  out.Text("Site A");
  ByteReader in(out.Bytes());
  int i = 0;
  double negativeZero = 1.0;
  double nan = 0.0;
  zv::project::TextField text{};
  // Chained && stops at the first failed read.
  ASSERT_TRUE(in.Int32(i, "i") && in.Double(negativeZero, "z") && in.Double(nan, "n") && in.Text(text, "t"));
  EXPECT_EQ(i, std::numeric_limits<int>::min());
  // -0.0 equals 0.0, so only its sign bit shows it survived.
  EXPECT_TRUE(std::signbit(negativeZero));
  EXPECT_TRUE(std::isnan(nan));
  EXPECT_EQ(zv::project::FieldText(text), "Site A");
  EXPECT_TRUE(in.AtEnd());
}

TEST(ByteReader, CutsATextWithoutNulAtItsLastByteAndClearsWhatFollowsTheNul) {
  // With no NUL in the field, the reader forces one into the last byte, leaving kTextSize - 1
  // characters.
  ByteBuffer bytes(kTextSize, 'x');
  ByteReader in(bytes);
  zv::project::TextField text{};
  ASSERT_TRUE(in.Text(text, "t"));
  EXPECT_EQ(zv::project::FieldText(text).size(), kTextSize - 1);
  EXPECT_EQ(text[kTextSize - 1], '\0');

  // With a NUL at byte 3, everything after it is cleared, not kept from the buffer.
  bytes[3] = '\0';
  ByteReader again(bytes);
  ASSERT_TRUE(again.Text(text, "t"));
  EXPECT_EQ(zv::project::FieldText(text), "xxx");
  for (std::size_t i = 3; i < kTextSize; ++i) ASSERT_EQ(text[i], '\0');
}

TEST(ByteReader, StopsAtTheEndOfTheDataAndKeepsTheFirstFailure) {
  // One int and then two bytes, too few for a second int.
  const ByteBuffer bytes = Bytes({1, 0, 0, 0, 7, 7});
  ByteReader in(bytes);
  int value = 0;
  EXPECT_TRUE(in.Int32(value, "the count"));
  value = 42;
  EXPECT_FALSE(in.Int32(value, "the second count"));
  EXPECT_EQ(value, 42) << "a failed read leaves the value";
  EXPECT_EQ(in.Status(), ReadStatus::Truncated);
  EXPECT_NE(in.Message().find("the second count"), std::string::npos);
  // Message names the offset where the failed read began.
  EXPECT_NE(in.Message().find("byte 4"), std::string::npos);
  // After a failure, further checks fail without replacing the first message.
  EXPECT_FALSE(in.InRange(5, 0, 1, "later"));
  EXPECT_EQ(in.Message().find("later"), std::string::npos);
  in.AddContext("in measurement 2");
  EXPECT_NE(in.Message().find("in measurement 2"), std::string::npos);
}

TEST(ByteReader, ChecksCountsAgainstTheBytesLeftBeforeAnythingIsAllocated) {
  const ByteBuffer bytes(64, 0);
  struct Case {
    long long count;
    std::size_t width;
    ReadStatus expected;
  };
  const Case cases[] = {{8, 8, ReadStatus::Ok},
                        {9, 8, ReadStatus::Truncated},
                        {-1, 8, ReadStatus::Damaged},
                        {std::numeric_limits<long long>::max(), 8, ReadStatus::Truncated},
                        {0, 8, ReadStatus::Ok}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ByteReader in(bytes);
    // Need compares count times width with the 64 bytes left. 8 x 8 = 64 fits, 9 x 8 = 72 is
    // truncated, a negative count is damaged, and the largest count is refused as truncated rather
    // than overflowing.
    EXPECT_EQ(in.Need(c.count, c.width, "values"), c.expected == ReadStatus::Ok);
    EXPECT_EQ(in.Status(), c.expected);
  }
}

}  // namespace
}  // namespace zv::fileio
