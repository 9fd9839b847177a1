#include "fileio/unsaved_changes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "project/shell_globals.h"
#include "project/text_format.h"
#include "fileio/project_commands.h"
#include "fileio/project_file.h"
#include "numerics/outside_input.h"
#include "platform/ui/events.h"
#include "platform/ui/popups.h"

namespace zv::fileio {

namespace {

// The encoded project's length and a 64-bit hash of its bytes: two projects that encode
// differently practically never share both. The hash costs a small part of what writing the
// bytes costs: it takes eight bytes a step, in four lanes that do not wait for each other, and
// every step (xor, multiplication by an odd number, xor of the high bits shifted down) is
// one-to-one in its lane, as is the joining of the lanes, so that two images that differ in one
// word never share it.
struct Fingerprint {
  std::size_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const Fingerprint&) const = default;
};

std::optional<Fingerprint>& Remembered() {
  static std::optional<Fingerprint> fingerprint;
  return fingerprint;
}

constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::size_t kLanes = 4;

// The fingerprint stays in memory: the words are taken in the machine's own byte order.
std::uint64_t WordAt(const unsigned char* in, std::size_t size) {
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

Fingerprint FingerprintOf(const ByteBuffer& bytes) {
  constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
  std::uint64_t a = kOffsetBasis, b = kOffsetBasis + 1, c = kOffsetBasis + 2, d = kOffsetBasis + 3;
  const unsigned char* in = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  for (; i + kLanes * kWord <= size; i += kLanes * kWord) {
    a = Step<32>(a, WordAt(in + i, kWord));
    b = Step<31>(b, WordAt(in + i + kWord, kWord));
    c = Step<30>(c, WordAt(in + i + 2 * kWord, kWord));
    d = Step<29>(d, WordAt(in + i + 3 * kWord, kWord));
  }
  for (; i < size; i += kWord) a = Step<32>(a, WordAt(in + i, std::min(kWord, size - i)));
  return {size, Step<32>(Step<32>(Step<32>(Step<32>(kOffsetBasis, a), b), c), d)};
}

// The fingerprint of the project in use; nothing when it cannot be encoded.
std::optional<Fingerprint> CurrentFingerprint() {
  try {
    ByteBuffer bytes = EncodeProjectInUse();
    const Fingerprint fingerprint = FingerprintOf(bytes);
    RecycleProjectBytes(std::move(bytes));
    return fingerprint;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

void MarkProjectSaved() {
  Remembered() = CurrentFingerprint();
}

void MarkProjectSaved(const ByteBuffer& written) {
  Remembered() = FingerprintOf(written);
}

bool ProjectHasUnsavedChanges() {
  if (!Remembered()) return false;
  const std::optional<Fingerprint> now = CurrentFingerprint();
  return !now || *now != *Remembered();
}

int OfferToSaveChanges() {
  if (!zv::ui::HasFrontEnd() || !ProjectHasUnsavedChanges()) return 0;
  const std::string& path = zv::project::CurrentProjectPath;
  const std::string question = zv::project::Printf(
      kSaveChangesFormat, path.empty() ? kUnnamedProjectText : zv::numerics::QuotedInput(path).c_str());
  const int answer = zv::ui::YesNoCancelPopup(zv::project::ProgramTitle, question);
  if (answer == 0) return 0;
  if (answer != 1) return -1;
  return (path.empty() ? SaveAsRawData() : SaveRawData()) == 0 ? 0 : -1;
}

}  // namespace zv::fileio
