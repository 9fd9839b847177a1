#pragma once
// Whole files into byte buffers. Files are written through zv::files::ReplaceFile
// (platform/files/replace_file.h), which replaces them safely. Messages name the path.

#include <string>

#include "fileio/byte_buffer.h"

namespace zv::fileio {

/// Reads a whole regular file into `bytes`. Returns 0, or -1 with a message (the file cannot
/// be opened or read, or is not a regular file).
int ReadWholeFile(const std::string& path, ByteBuffer& bytes, std::string& message);

}  // namespace zv::fileio
