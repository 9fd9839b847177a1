#include "fileio/file_store.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "numerics/outside_input.h"

namespace zv::fileio {

namespace fs = std::filesystem;

int ReadWholeFile(const std::string& path, ByteBuffer& bytes, std::string& message) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    message = zv::numerics::QuotedInput(path) + ": not a file that can be read";
    return -1;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    message = zv::numerics::QuotedInput(path) + ": cannot be opened for reading";
    return -1;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0) {
    message = zv::numerics::QuotedInput(path) + ": its size cannot be read";
    return -1;
  }
  try {
    bytes.assign(static_cast<std::size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    message = zv::numerics::QuotedInput(path) + ": too large to be read into memory";
    return -1;
  }
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    message = zv::numerics::QuotedInput(path) + ": cannot be read";
    return -1;
  }
  return 0;
}

}  // namespace zv::fileio
