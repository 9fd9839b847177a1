#pragma once
// Scratch files: the contents a command builds piece by piece before they replace a file whole
// (zv::files::ReplaceFile). A scratch file is made without a name in the folder given where the
// system can (O_TMPFILE); elsewhere it is created new and exclusively under a unique name (never
// an existing file or link of any name), locked, and its name is removed at once. A folder that a
// FUSE driver or a network share serves (which may keep a file removed while it is open under a
// name of its own, or lose it) has its scratch files made so in the system's folder for temporary
// files instead, where that lies on a medium of this machine. It lives only
// as the open file, which its writers fill and its owner reads back, and no file of the folder is
// ever opened by its name. A name that a run killed between its making and its removal left is
// removed by a later Create in that folder, once its lock shows that its run has ended.

#include <string>
#include <string_view>

namespace zv::files {

class ScratchFile {
 public:
  ScratchFile() = default;
  /// Closes the file (which then is gone).
  ~ScratchFile();
  ScratchFile(ScratchFile&& other) noexcept;
  ScratchFile& operator=(ScratchFile&& other) noexcept;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  /// Creates an empty scratch file in `folder` ("" the working folder); an open one is closed
  /// first. Returns 0, or -1 with the reason (the folder's).
  int Create(const std::string& folder, std::string& message);
  bool IsOpen() const { return fd_ >= 0; }

  /// Appends `bytes` at the end. Returns 0, or -1 with the reason.
  int Append(std::string_view bytes, std::string& message);
  /// Everything appended so far. Returns 0, or -1 with the reason.
  int ReadAll(std::string& bytes, std::string& message) const;

  /// Closes the file (which then is gone).
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace zv::files
