/*
 * Encodes and decodes the little-endian binary fields declared with ByteWriter and ByteReader, and
 * computes the ByteHash of written bytes. Every ByteWriter value goes through Append or
 * AppendZeros. By mode, these store the bytes, only count them, compare them with the expected
 * bytes or feed them to the hash; in Store mode the stored bytes are also hashed in 16384-byte
 * pieces as they build up. ByteReader methods check the room with Take or Need, decode at offset_
 * and then advance it. Every failure goes through Fail, which keeps only the first. On a
 * little-endian machine arrays are copied whole; elsewhere each value is converted byte by byte.
 */
#include "fileio/byte_buffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace zv::fileio {

namespace {

// The whole-array memcpy paths below depend on these sizes and on doubles having the IEEE-754
// layout the file uses.
static_assert(sizeof(int) == kInt32Size && sizeof(double) == kDoubleSize);
static_assert(std::numeric_limits<double>::is_iec559);

// On a little-endian machine the file's bytes of an int32 or a double are those of the value in
// memory, so whole arrays are copied as they are; elsewhere each value is taken apart.
constexpr bool kNativeLittleEndian = std::endian::native == std::endian::little;

// Lowest byte first: a value of 0x0102 with Size 4 gives the bytes 02 01 00 00.
template <std::size_t Size>
std::array<unsigned char, Size> LittleEndianBytes(std::uint64_t value) {
  std::array<unsigned char, Size> bytes{};
  for (std::size_t i = 0; i < Size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return bytes;
}

// The inverse of LittleEndianBytes: byte i is shifted left by 8·i, so the bytes 02 01 give 0x0102
// whatever the machine's order.
std::uint64_t GetLittleEndian(const unsigned char* in, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return value;
}

// The file's bits of a value, and a value from the file's bytes.
std::uint64_t BitsOf(int value) {
  // Going through uint32 keeps a negative int from sign-extending: -1 gives 0xFFFFFFFF, whose four
  // low bytes are all that LittleEndianBytes<4> writes.
  return static_cast<std::uint32_t>(value);
}

std::uint64_t BitsOf(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

template <class T>
T ValueAt(const unsigned char* in) {
  // The uint32-to-int conversion takes the bits back modulo 2^32, so FF FF FF FF reads as -1.
  if constexpr (std::is_same_v<T, double>)
    return std::bit_cast<double>(GetLittleEndian(in, kDoubleSize));
  else
    return static_cast<int>(static_cast<std::uint32_t>(GetLittleEndian(in, kInt32Size)));
}

}  // namespace

namespace {

// The fingerprint stays in memory: words are taken in the machine's own byte order.
std::uint64_t WordAt(const unsigned char* in, std::size_t size) {
  // A short tail word (size below 8) leaves the rest of `word` zero, so a partial word is padded
  // with zeros.
  std::uint64_t word = 0;
  std::memcpy(&word, in, size);
  return word;
}

// Each lane shifts by its own amount: that keeps the compiler from packing the lanes into vector
// registers, which have no 64-bit multiplication and would make the hash several times slower.
template <int Shift>
std::uint64_t Step(std::uint64_t hash, std::uint64_t word) {
  constexpr std::uint64_t kPrime = 1099511628211ull;
  hash = (hash ^ word) * kPrime;
  return hash ^ (hash >> Shift);
}

constexpr std::size_t kWordSize = sizeof(std::uint64_t);

// Bytes stored are given to the hash a piece of this size at a time.
constexpr std::size_t kHashPiece = 16384;

}  // namespace

// The 32-byte block is four consecutive 8-byte words, one per lane, so the four multiplications do
// not depend on each other.
void ByteHash::Block(const unsigned char* block) {
  lanes_[0] = Step<32>(lanes_[0], WordAt(block, kWordSize));
  lanes_[1] = Step<31>(lanes_[1], WordAt(block + kWordSize, kWordSize));
  lanes_[2] = Step<30>(lanes_[2], WordAt(block + 2 * kWordSize, kWordSize));
  lanes_[3] = Step<29>(lanes_[3], WordAt(block + 3 * kWordSize, kWordSize));
}

// A zero-size call returns before length_ changes, so empty pieces leave the hash as it is.
void ByteHash::Add(const unsigned char* bytes, std::size_t size) {
  if (size == 0) return;
  length_ += size;
  if (pendingSize_ > 0) {
    // Bytes left over from an earlier call are topped up to a whole block first. For example, 20
    // pending bytes and a 30-byte call take 12 bytes, hash one block and keep the remaining 18 as
    // pending.
    const std::size_t taken = std::min(size, kBlock - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, bytes, taken);
    pendingSize_ += taken;
    bytes += taken;
    size -= taken;
    if (pendingSize_ < kBlock) return;
    Block(pending_.data());
    pendingSize_ = 0;
  }
  // Whole blocks are hashed straight from the caller's bytes; only a tail shorter than kBlock is
  // copied.
  for (; size >= kBlock; bytes += kBlock, size -= kBlock) Block(bytes);
  if (size > 0) std::memcpy(pending_.data(), bytes, size);
  pendingSize_ = size;
}

std::uint64_t ByteHash::Value() const {
  // Works on a copy so that later Add calls continue from the unfinished state, not from the
  // folded one.
  ByteHash rest = *this;
  std::uint64_t& a = rest.lanes_[0];
  // Pending bytes go into lane 0 one word at a time. Thirteen pending bytes give one 8-byte word,
  // then a 5-byte word padded with zeros.
  for (std::size_t i = 0; i < rest.pendingSize_; i += kWordSize)
    a = Step<32>(a, WordAt(rest.pending_.data() + i, std::min(kWordSize, rest.pendingSize_ - i)));
  std::uint64_t hash = kOffsetBasis;
  for (std::uint64_t lane : rest.lanes_) hash = Step<32>(hash, lane);
  // The byte count is joined last, because zero padding would otherwise make "abc" and "abc\0"
  // fold into the same word.
  return Step<32>(hash, length_);
}

void ByteWriter::Compare(const unsigned char* first, std::size_t size) {
  if (matching_) {
    // The min keeps the subtraction from wrapping when more bytes have been given than expected.
    // When the piece does not fit, the comparison is cut short, so nothing past expected_ is read.
    const bool fits = size <= expected_.size() - std::min(measured_, expected_.size());
    if (first != nullptr)
      matching_ = fits && std::memcmp(expected_.data() + measured_, first, size) == 0;
    else
      matching_ = fits && std::all_of(expected_.begin() + static_cast<std::ptrdiff_t>(measured_),
                                      expected_.begin() + static_cast<std::ptrdiff_t>(measured_ + size),
                                      [](unsigned char b) { return b == 0; });
  }
  // Counting goes on after a mismatch, so that Matches also needs the total size to equal the
  // expected size.
  measured_ += size;
}

void ByteWriter::Append(const unsigned char* first, std::size_t size) {
  // Only Store mode keeps bytes. Compare counts inside Compare, Hash feeds the hash and counts,
  // and Measure only counts.
  if (mode_ != Mode::Store) {
    if (mode_ == Mode::Compare) return Compare(first, size);
    if (mode_ == Mode::Hash) hash_.Add(first, size);
    measured_ += size;
    return;
  }
  bytes_.insert(bytes_.end(), first, first + size);
  if (bytes_.size() - hashed_ >= kHashPiece) HashStored();
}

void ByteWriter::AppendZeros(std::size_t size) {
  if (mode_ != Mode::Store) {
    if (mode_ == Mode::Compare) return Compare(nullptr, size);
    if (mode_ == Mode::Hash) {
      // Add needs real bytes, so the zeros are hashed in pieces of at most 256 from a static
      // all-zero array rather than by allocating `size` bytes.
      static constexpr std::array<unsigned char, 256> kZeros{};
      for (std::size_t left = size; left > 0;) {
        const std::size_t piece = std::min(left, kZeros.size());
        hash_.Add(kZeros.data(), piece);
        left -= piece;
      }
    }
    measured_ += size;
    return;
  }
  // The unhashed tail is handed to the hash each time it reaches kHashPiece bytes, while it is
  // still recently written.
  bytes_.insert(bytes_.end(), size, 0);
  if (bytes_.size() - hashed_ >= kHashPiece) HashStored();
}

void ByteWriter::HashStored() {
  // Gives the hash only the bytes after hashed_. In modes other than Store both are zero, and Add
  // returns at once on size zero.
  hash_.Add(bytes_.data() + hashed_, bytes_.size() - hashed_);
  hashed_ = bytes_.size();
}

std::uint64_t ByteWriter::Hash() {
  // Flushes the stored tail first, so the value covers every byte stored so far.
  HashStored();
  return hash_.Value();
}

template <class T>
void ByteWriter::Value(T value) {
  const auto bytes = LittleEndianBytes<sizeof(T)>(BitsOf(value));
  Append(bytes.data(), bytes.size());
}

void ByteWriter::Int32(int value) {
  Value(value);
}

void ByteWriter::Double(double value) {
  Value(value);
}

void ByteWriter::Text(std::string_view text) {
  // At most 255 text bytes, so at least one zero follows. "abc" writes 3 bytes and 253 zeros, 256
  // bytes in all.
  const std::size_t length = std::min(text.size(), kTextSize - 1);
  Append(reinterpret_cast<const unsigned char*>(text.data()), length);
  AppendZeros(kTextSize - length);
}

void ByteWriter::Text(const zv::project::TextField& field) {
  Text(zv::project::FieldText(field));
}

template <class T>
void ByteWriter::Values(std::span<const T> values, std::size_t count) {
  // A value beyond the end is written as zero bytes: 0 and 0.0 alike.
  const std::size_t given = std::min(count, values.size());
  // The in-memory bytes already match the file here (see kNativeLittleEndian), so the whole array
  // is appended in one copy.
  if constexpr (kNativeLittleEndian) {
    Append(reinterpret_cast<const unsigned char*>(values.data()), given * sizeof(T));
  } else {
    for (std::size_t i = 0; i < given; ++i) Value(values[i]);
  }
  // Five values requested from a span of three doubles write 24 value bytes and then 16 zero
  // bytes.
  AppendZeros((count - given) * sizeof(T));
}

void ByteWriter::Int32s(std::span<const int> values, std::size_t count) {
  Values(values, count);
}

void ByteWriter::Doubles(std::span<const double> values, std::size_t count) {
  Values(values, count);
}

bool ByteReader::Take(std::size_t size, std::string_view what) {
  if (!Ok()) return false;
  // Take does not move offset_, so a failure message names the byte where the field starts.
  if (Remaining() < size) return Fail(ReadStatus::Truncated, "the data ends inside " + std::string(what));
  return true;
}

bool ByteReader::Int32(int& value, std::string_view what) {
  if (!Take(kInt32Size, what)) return false;
  value = ValueAt<int>(bytes_.data() + offset_);
  offset_ += kInt32Size;
  return true;
}

bool ByteReader::Double(double& value, std::string_view what) {
  if (!Take(kDoubleSize, what)) return false;
  value = ValueAt<double>(bytes_.data() + offset_);
  offset_ += kDoubleSize;
  return true;
}

bool ByteReader::Text(zv::project::TextField& field, std::string_view what) {
  if (!Take(kTextSize, what)) return false;
  const unsigned char* in = bytes_.data() + offset_;
  // Only the first 255 bytes are searched for the NUL. With none there, the text is cut to 255
  // characters, and the fill below leaves the field's last byte zero.
  const void* nul = std::memchr(in, '\0', kTextSize - 1);
  const std::size_t length =
      nul == nullptr ? kTextSize - 1 : static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - in);
  field.fill('\0');
  std::memcpy(field.data(), in, length);
  // The offset moves by the full 256 bytes whatever the text length, so the next field is read at
  // its fixed position.
  offset_ += kTextSize;
  return true;
}

template <class T>
bool ByteReader::Values(std::span<T> out, std::size_t count, std::string_view what) {
  // The size check against `out` comes first, so the memcpy below never writes past the caller's
  // array.
  if (count > out.size()) return Fail(ReadStatus::Damaged, std::string(what) + " does not fit its array");
  if (!Need(static_cast<long long>(count), sizeof(T), what)) return false;
  const unsigned char* in = bytes_.data() + offset_;
  if constexpr (kNativeLittleEndian) {
    // The count > 0 guard avoids calling memcpy when there is nothing to copy.
    if (count > 0) std::memcpy(out.data(), in, count * sizeof(T));
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = ValueAt<T>(in + i * sizeof(T));
  }
  offset_ += count * sizeof(T);
  return true;
}

bool ByteReader::Int32s(std::span<int> out, std::size_t count, std::string_view what) {
  return Values(out, count, what);
}

bool ByteReader::Doubles(std::span<double> out, std::size_t count, std::string_view what) {
  return Values(out, count, what);
}

bool ByteReader::Need(long long count, std::size_t width, std::string_view what) {
  if (!Ok()) return false;
  // A negative count is Damaged rather than Truncated, because no file of this kind can hold it.
  if (count < 0)
    return Fail(ReadStatus::Damaged, "negative count " + std::to_string(count) + " of " + std::string(what));
  const auto bytes = static_cast<unsigned long long>(count);
  // The division avoids multiplying count by width, which could overflow. With 20 bytes left and
  // width 8, the limit is 2: a count of 2 passes (16 bytes) and 3 fails. A width of 0 lets any
  // non-negative count pass.
  if (width != 0 && bytes > Remaining() / width)
    return Fail(ReadStatus::Truncated, std::to_string(count) + " " + std::string(what) +
                                           " need more than the " + std::to_string(Remaining()) +
                                           " bytes left");
  return true;
}

bool ByteReader::InRange(long long value, long long low, long long high, std::string_view what) {
  if (!Ok()) return false;
  if (value >= low && value <= high) return true;
  return Fail(ReadStatus::Damaged, std::string(what) + " " + std::to_string(value) + " is outside " +
                                       std::to_string(low) + ".." + std::to_string(high));
}

bool ByteReader::Fail(ReadStatus status, std::string_view message) {
  // Only the first failure is recorded, so the message names the field where reading went wrong,
  // not the later reads that stopped because of it.
  if (Ok()) {
    status_ = status;
    message_ = std::string(message) + " (byte " + std::to_string(offset_) + ")";
  }
  return false;
}

void ByteReader::AddContext(std::string_view context) {
  // Context is added only after a failure, so a read that succeeded keeps an empty message.
  if (!Ok() && !context.empty()) message_ += ", " + std::string(context);
}

}  // namespace zv::fileio
