#pragma once
// Makes a folder one in which no entry can be made or removed, for every user, root too, for the
// object's lifetime: the immutable attribute of the file system (which root may set), or, for
// another user, the mode 0555. Made() tells whether either could be set.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zv::test {

class UnwritableFolder {
 public:
  explicit UnwritableFolder(const std::filesystem::path& folder) : folder_(folder) {
    if (::geteuid() != 0) {
      made_ = ::chmod(folder_.c_str(), 0555) == 0;
      return;
    }
    immutable_ = SetImmutable(true);
    made_ = immutable_;
  }
  ~UnwritableFolder() {
    if (immutable_)
      SetImmutable(false);
    else if (made_)
      ::chmod(folder_.c_str(), 0755);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  bool Made() const { return made_; }

 private:
  bool SetImmutable(bool on) const {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  std::filesystem::path folder_;
  bool made_ = false;
  bool immutable_ = false;
};

}  // namespace zv::test
