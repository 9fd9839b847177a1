#pragma once
// Whole files to and from byte buffers. A file is replaced safely: the bytes go to a temporary
// file beside it, which is flushed to the disk and renamed over the target only when all of it
// was written, so a failed write leaves the previous file as it was. Messages name the path.

#include <span>
#include <string>

#include "fileio/byte_buffer.h"

namespace zv::fileio {

/// Suffix of the backup copy of a file about to be overwritten.
inline constexpr char kBackupSuffix[] = ".bkup";

/// Reads a whole regular file into `bytes`. Returns 0, or -1 with a message (the file cannot
/// be opened or read, or is not a regular file).
int ReadWholeFile(const std::string& path, ByteBuffer& bytes, std::string& message);

/// Writes `bytes` as the new contents of `path`: into a temporary file in the same folder,
/// flushed and synced, then, when `backup` is set and `path` exists, `path` is copied to
/// `path` + ".bkup" (replacing an older copy), then the temporary file is renamed over `path`.
/// Returns 0, or -1 with a message naming the path that failed; the previous file is then
/// untouched and no temporary file is left.
int ReplaceFile(const std::string& path, std::span<const unsigned char> bytes, bool backup,
                std::string& message);

}  // namespace zv::fileio
