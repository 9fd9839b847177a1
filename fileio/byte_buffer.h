#pragma once
// The little-endian serializer of the binary files. ByteWriter appends signed 32-bit integers,
// IEEE-754 64-bit doubles and fixed 256-byte text fields to a byte buffer; ByteReader takes them
// back from a buffer. A reader never trusts a count from its data: Need() checks that the bytes
// a count implies are there before anything is allocated for them. A reader stops at its first
// failure and keeps a status with a message naming what was being read and at which byte
// offset (0-based); callers append the context they know.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/records/text_field.h"

namespace zv::fileio {

using ByteBuffer = std::vector<unsigned char>;

inline constexpr std::size_t kInt32Size = 4;
inline constexpr std::size_t kDoubleSize = 8;
inline constexpr std::size_t kTextSize = zv::project::kTextFieldSize;

/// Why a read stopped.
enum class ReadStatus {
  Ok,
  Truncated,  ///< the data ends inside a field, or holds fewer bytes than a count needs
  Damaged,    ///< a value that no file of this kind holds (a count out of bounds, a bad key)
  Cancelled,  ///< the user cancelled a question asked during the read
};

/// A 64-bit hash of a sequence of bytes, given in pieces of any size (how the sequence is cut
/// does not change it), to tell whether two images differ; it is never stored. It takes eight
/// bytes a step, in four lanes that do not wait for each other, and every step (xor,
/// multiplication by an odd number, xor of the high bits shifted down) is one-to-one in its lane,
/// as is the joining of the lanes and the length: two sequences of one length that differ in one
/// 8-byte word never share it.
class ByteHash {
 public:
  void Add(const unsigned char* bytes, std::size_t size);
  /// The hash of the bytes given so far.
  std::uint64_t Value() const;

 private:
  static constexpr std::size_t kBlock = 32;
  static constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
  void Block(const unsigned char* block);

  std::array<std::uint64_t, 4> lanes_{kOffsetBasis, kOffsetBasis + 1, kOffsetBasis + 2, kOffsetBasis + 3};
  std::array<unsigned char, kBlock> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;
};

class ByteWriter {
 public:
  /// What the writer does with the values: keeps their bytes, or only counts them, so that a
  /// first pass can tell how large a buffer the second one needs (Reserve), or compares them with
  /// bytes given beforehand (Matches), or takes their ByteHash (Hash), keeping nothing.
  enum class Mode { Store, Measure, Compare, Hash };

  ByteWriter() = default;
  explicit ByteWriter(Mode mode) : mode_(mode) {}
  /// A writer that stores into `storage`, emptied first: its memory is used again.
  explicit ByteWriter(ByteBuffer&& storage) : bytes_(std::move(storage)) { bytes_.clear(); }
  /// A writer that compares what it is given with `expected` instead of storing it.
  explicit ByteWriter(std::span<const unsigned char> expected) : mode_(Mode::Compare), expected_(expected) {}

  /// Makes room for `size` bytes in all, so that appending up to that size copies nothing.
  void Reserve(std::size_t size) { bytes_.reserve(size); }

  void Int32(int value);
  void Double(double value);
  /// A 256-byte text field: the text (at most 255 characters are taken), then zeros.
  void Text(std::string_view text);
  /// A text field as the record holds it: its text up to the first NUL, then zeros, so that
  /// whatever followed the NUL in memory never reaches the file.
  void Text(const zv::project::TextField& field);
  /// The first `count` values; zeros stand for values beyond the end of `values`.
  void Int32s(std::span<const int> values, std::size_t count);
  void Doubles(std::span<const double> values, std::size_t count);

  /// The bytes written so far (counted or compared ones too).
  std::size_t Size() const { return mode_ == Mode::Store ? bytes_.size() : measured_; }
  /// In Compare mode: whether the bytes given so far are the expected bytes, all of them.
  bool Matches() const { return matching_ && measured_ == expected_.size(); }
  /// The ByteHash of the bytes stored (or, in Hash mode, given) so far, taken a piece at a time as
  /// they were written (while they were still in the processor's cache).
  std::uint64_t Hash();
  const ByteBuffer& Bytes() const { return bytes_; }
  ByteBuffer Take() { return std::move(bytes_); }

 private:
  void Append(const unsigned char* first, std::size_t size);
  void AppendZeros(std::size_t size);
  template <class T>
  void Value(T value);
  template <class T>
  void Values(std::span<const T> values, std::size_t count);

  void HashStored();

  void Compare(const unsigned char* first, std::size_t size);

  Mode mode_ = Mode::Store;
  std::size_t measured_ = 0;
  std::span<const unsigned char> expected_;
  bool matching_ = true;
  ByteBuffer bytes_;
  ByteHash hash_;
  std::size_t hashed_ = 0;  ///< bytes given to hash_
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return offset_; }
  std::size_t Remaining() const { return bytes_.size() - offset_; }
  bool AtEnd() const { return offset_ == bytes_.size(); }

  bool Ok() const { return status_ == ReadStatus::Ok; }
  ReadStatus Status() const { return status_; }
  const std::string& Message() const { return message_; }

  // Each reads one value, or fails (Truncated) leaving `value` as it was. `what` names the
  // field for the message.
  bool Int32(int& value, std::string_view what);
  bool Double(double& value, std::string_view what);
  /// A 256-byte text field: the text up to its NUL, zeros after it; a field without a NUL is
  /// cut at its last byte.
  bool Text(zv::project::TextField& field, std::string_view what);
  /// Reads `count` values into out[0..count); out must hold them (check with Need first).
  bool Int32s(std::span<int> out, std::size_t count, std::string_view what);
  bool Doubles(std::span<double> out, std::size_t count, std::string_view what);

  /// True when `count` elements of `width` bytes remain; a negative count is Damaged and a
  /// count the remaining bytes cannot hold is Truncated.
  bool Need(long long count, std::size_t width, std::string_view what);
  /// True when the integer lies in [low, high]; Damaged otherwise.
  bool InRange(long long value, long long low, long long high, std::string_view what);

  /// Records the first failure ("<message> (byte <offset>)") and returns false; later failures
  /// are ignored.
  bool Fail(ReadStatus status, std::string_view message);
  /// Appends context to the message of a failed read ("..., in measurement 2").
  void AddContext(std::string_view context);

 private:
  bool Take(std::size_t size, std::string_view what);
  template <class T>
  bool Values(std::span<T> out, std::size_t count, std::string_view what);

  std::span<const unsigned char> bytes_;
  std::size_t offset_ = 0;
  ReadStatus status_ = ReadStatus::Ok;
  std::string message_;
};

}  // namespace zv::fileio
