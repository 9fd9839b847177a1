#pragma once
// Whether the project in use holds changes its file does not. The project remembers a
// fingerprint of what a save would write whenever it is opened, created (New, start-up) or
// saved; it has unsaved changes while its fingerprint differs from the remembered one. So every
// command that changes the database, the analysis records or the modeling records (or the
// model-source lists the file keeps) marks it, by whatever road it came (window, chain or
// batch), and a change undone again leaves it clean. An automatic save writes another file and
// leaves the remembered fingerprint as it was. A run that never asks (one without a window) takes
// no fingerprint at all.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fileio/byte_buffer.h"

namespace zv::fileio {

/// "Save the changes to <file>?": the question asked before the project in use is discarded.
inline constexpr char kSaveChangesFormat[] = "Save the changes to %s?";
/// What the question names for a project without a file.
inline constexpr char kUnnamedProjectText[] = "the new project";

/// Whether fingerprints are taken (the default). A run that never asks about unsaved changes
/// turns them off before it starts: opening and saving then remember nothing, and
/// ProjectHasUnsavedChanges is false.
void WatchUnsavedChanges(bool watched);
bool UnsavedChangesWatched();

/// Remembers the project in use as the one its file holds.
void MarkProjectSaved();
/// The same for a project just opened from `read`, the file's bytes, whose ByteHash is `hash`.
/// Where `asRead` (the whole file was read, nothing was repaired, nothing was noted) and the
/// project encodes to exactly those bytes, their length and hash are its fingerprint and nothing
/// is encoded into a buffer; otherwise the project is encoded as by MarkProjectSaved().
void MarkProjectRead(std::span<const unsigned char> read, std::uint64_t hash, bool asRead);
/// The same with the bytes a save has just written of the project in use and their ByteHash,
/// taken as they were encoded (nothing is encoded again).
void MarkProjectSaved(const ByteBuffer& written, std::uint64_t hash);

/// True when the project in use differs from the one last remembered (also when it cannot be
/// encoded now); false before anything was remembered.
bool ProjectHasUnsavedChanges();
/// True only when a fingerprint is remembered and the project in use has it.
bool ProjectUnchangedSinceRemembered();

/// The remembered fingerprint, for a command that puts everything back when it fails.
struct RememberedProject {
  bool remembered = false;
  std::size_t size = 0;
  std::uint64_t hash = 0;
};
RememberedProject RememberedFingerprint();
void RestoreRememberedFingerprint(const RememberedProject& remembered);

/// Called before a command that discards the project in use (File > Open, New, Exit and the
/// recall button). In the window, when the project has unsaved changes, asks "Save the changes
/// to <file>?" with Yes, No and Cancel: Yes saves (Save, or Save As when the project has no
/// file), No goes on without saving, Cancel abandons the command. Without a window nothing is
/// asked. Returns 0 when the command may go on; -1 when it is abandoned: Cancel, or a save that
/// was cancelled or failed (its message has been shown).
int OfferToSaveChanges();

}  // namespace zv::fileio
