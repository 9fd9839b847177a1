/*
 * Keeps, in two function-local statics, whether fingerprints are taken and the fingerprint of the
 * project as last opened or saved. The Mark functions set that fingerprint, from bytes already at
 * hand when they can and otherwise by encoding the project in use. The queries encode the project
 * again and compare length and hash. OfferToSaveChanges builds on that comparison to ask before a
 * project is discarded.
 */
#include "fileio/unsaved_changes.h"

#include <cstdint>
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

// The encoded project's length and its ByteHash: two projects that encode differently
// practically never share both.
struct Fingerprint {
  std::size_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const Fingerprint&) const = default;
};

bool& Watched() {
  static bool watched = true;
  return watched;
}

std::optional<Fingerprint>& Remembered() {
  static std::optional<Fingerprint> fingerprint;
  return fingerprint;
}

// The fingerprint of the project in use, taken as it is encoded, with no buffer for its image (so
// that whether it changed can be told however short memory is); nothing when it cannot be encoded.
std::optional<Fingerprint> CurrentFingerprint() {
  // Running out of memory while encoding gives no fingerprint, which ProjectHasUnsavedChanges
  // counts as a change and ProjectUnchangedSinceRemembered as not unchanged.
  try {
    const ProjectImageDigest digest = DigestProjectInUse();
    return Fingerprint{digest.size, digest.hash};
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

void WatchUnsavedChanges(bool watched) {
  Watched() = watched;
  // Switching off forgets the fingerprint, so both queries answer false until one is remembered
  // again.
  if (!watched) Remembered().reset();
}

bool UnsavedChangesWatched() {
  return Watched();
}

void MarkProjectSaved() {
  if (Watched()) Remembered() = CurrentFingerprint();
}

void MarkProjectRead(std::span<const unsigned char> read, std::uint64_t hash, bool asRead) {
  if (!Watched()) return;
  // Running out of memory while comparing forgets the fingerprint, so the project then reads as
  // having no unsaved changes.
  try {
    if (asRead && ProjectInUseEncodesAs(read)) {
      Remembered() = Fingerprint{read.size(), hash};
      return;
    }
  } catch (const std::bad_alloc&) {
    Remembered() = std::nullopt;
    return;
  }
  // When the file was not read as is, or the project encodes differently, the fingerprint is taken
  // by encoding the project.
  MarkProjectSaved();
}

void MarkProjectSaved(const ByteBuffer& written, std::uint64_t hash) {
  if (Watched()) Remembered() = Fingerprint{written.size(), hash};
}

bool ProjectHasUnsavedChanges() {
  if (!Remembered()) return false;
  const std::optional<Fingerprint> now = CurrentFingerprint();
  return !now || *now != *Remembered();
}

bool ProjectUnchangedSinceRemembered() {
  if (!Remembered()) return false;
  const std::optional<Fingerprint> now = CurrentFingerprint();
  return now && *now == *Remembered();
}

RememberedProject RememberedFingerprint() {
  if (!Remembered()) return {};
  return {true, Remembered()->size, Remembered()->hash};
}

void RestoreRememberedFingerprint(const RememberedProject& remembered) {
  if (remembered.remembered)
    Remembered() = Fingerprint{remembered.size, remembered.hash};
  else
    Remembered().reset();
}

int OfferToSaveChanges() {
  if (!zv::ui::HasFrontEnd() || !ProjectHasUnsavedChanges()) return 0;
  const std::string& path = zv::project::CurrentProjectPath;
  const std::string question = zv::project::Printf(
      kSaveChangesFormat, path.empty() ? kUnnamedProjectText : zv::numerics::QuotedInput(path).c_str());
  const int answer = zv::ui::YesNoCancelPopup(zv::project::ProgramTitle, question);
  // Answer 0 is No and goes on, and 1 is Yes and saves. Any other answer abandons the command, as
  // does a save that does not return 0.
  if (answer == 0) return 0;
  if (answer != 1) return -1;
  return (path.empty() ? SaveAsRawData() : SaveRawData()) == 0 ? 0 : -1;
}

}  // namespace zv::fileio
