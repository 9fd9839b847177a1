#pragma once
// Whole files into byte buffers. Files are written through zv::files::ReplaceFile
// (platform/files/replace_file.h), which replaces them safely. Messages name the path.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "fileio/byte_buffer.h"

namespace zv::fileio {

/// A whole file's bytes, held in storage that nothing filled before the read.
class FileImage {
 public:
  std::span<const unsigned char> Bytes() const { return {data_.get(), size_}; }
  std::size_t Size() const { return size_; }
  /// Storage for `size` bytes in place of the image's, not filled: the caller fills it.
  unsigned char* Allocate(std::size_t size) {
    data_ = std::make_unique_for_overwrite<unsigned char[]>(size);
    size_ = size;
    return data_.get();
  }

 private:
  std::unique_ptr<unsigned char[]> data_;
  std::size_t size_ = 0;
};

/// Reads a whole regular file into `bytes`, in one go. Returns 0, or -1 with a message (the file
/// cannot be opened or read, or is not a regular file).
int ReadWholeFile(const std::string& path, ByteBuffer& bytes, std::string& message);
/// The same into a FileImage, for files read only to be decoded (a project).
int ReadWholeFile(const std::string& path, FileImage& image, std::string& message);

}  // namespace zv::fileio
