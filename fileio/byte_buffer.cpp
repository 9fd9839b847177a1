#include "fileio/byte_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace zv::fileio {

namespace {

void PutLittleEndian(ByteBuffer& out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint64_t GetLittleEndian(const unsigned char* in, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  return value;
}

}  // namespace

void ByteWriter::Int32(int value) {
  PutLittleEndian(bytes_, static_cast<std::uint32_t>(value), kInt32Size);
}

void ByteWriter::Double(double value) {
  PutLittleEndian(bytes_, std::bit_cast<std::uint64_t>(value), kDoubleSize);
}

void ByteWriter::Text(std::string_view text) {
  const std::size_t length = std::min(text.size(), kTextSize - 1);
  bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  bytes_.insert(bytes_.end(), kTextSize - length, 0);
}

void ByteWriter::Text(const zv::project::TextField& field) {
  Text(zv::project::FieldText(field));
}

void ByteWriter::Int32s(std::span<const int> values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Int32(i < values.size() ? values[i] : 0);
}

void ByteWriter::Doubles(std::span<const double> values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Double(i < values.size() ? values[i] : 0.0);
}

bool ByteReader::Take(std::size_t size, std::string_view what) {
  if (!Ok()) return false;
  if (Remaining() < size) return Fail(ReadStatus::Truncated, "the data ends inside " + std::string(what));
  return true;
}

bool ByteReader::Int32(int& value, std::string_view what) {
  if (!Take(kInt32Size, what)) return false;
  value = static_cast<int>(static_cast<std::uint32_t>(GetLittleEndian(bytes_.data() + offset_, kInt32Size)));
  offset_ += kInt32Size;
  return true;
}

bool ByteReader::Double(double& value, std::string_view what) {
  if (!Take(kDoubleSize, what)) return false;
  value = std::bit_cast<double>(GetLittleEndian(bytes_.data() + offset_, kDoubleSize));
  offset_ += kDoubleSize;
  return true;
}

bool ByteReader::Text(zv::project::TextField& field, std::string_view what) {
  if (!Take(kTextSize, what)) return false;
  const unsigned char* in = bytes_.data() + offset_;
  const void* nul = std::memchr(in, '\0', kTextSize - 1);
  const std::size_t length =
      nul == nullptr ? kTextSize - 1 : static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - in);
  field.fill('\0');
  std::memcpy(field.data(), in, length);
  offset_ += kTextSize;
  return true;
}

bool ByteReader::Int32s(std::span<int> out, std::size_t count, std::string_view what) {
  if (count > out.size()) return Fail(ReadStatus::Damaged, std::string(what) + " does not fit its array");
  if (!Need(static_cast<long long>(count), kInt32Size, what)) return false;
  for (std::size_t i = 0; i < count; ++i) Int32(out[i], what);
  return Ok();
}

bool ByteReader::Doubles(std::span<double> out, std::size_t count, std::string_view what) {
  if (count > out.size()) return Fail(ReadStatus::Damaged, std::string(what) + " does not fit its array");
  if (!Need(static_cast<long long>(count), kDoubleSize, what)) return false;
  for (std::size_t i = 0; i < count; ++i) Double(out[i], what);
  return Ok();
}

bool ByteReader::Need(long long count, std::size_t width, std::string_view what) {
  if (!Ok()) return false;
  if (count < 0)
    return Fail(ReadStatus::Damaged, "negative count " + std::to_string(count) + " of " + std::string(what));
  const auto bytes = static_cast<unsigned long long>(count);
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
  if (Ok()) {
    status_ = status;
    message_ = std::string(message) + " (byte " + std::to_string(offset_) + ")";
  }
  return false;
}

void ByteReader::AddContext(std::string_view context) {
  if (!Ok() && !context.empty()) message_ += ", " + std::string(context);
}

}  // namespace zv::fileio
