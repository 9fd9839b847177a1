#pragma once
// An exFAT medium mounted through FUSE, as a USB stick is on many desktops: a small image in a
// temporary folder, on a loop device, mounted with exfat-fuse. It ignores the case of letters in
// names and makes its inode numbers anew at each mount (in the order names are looked up). Or a FAT
// medium mounted through the FUSE driver fusefat (read-write), which makes no second name of a
// file and refuses some writes a disk takes. Only root can make one, and only where the medium's
// tools and FUSE are installed; a test skips otherwise.

#include <filesystem>
#include <string>

#include "tests/util/test_util.h"

namespace zv::test {

/// The file system of a stick.
enum class StickFormat { kExfat, kFatThroughFusefat };

class ExfatStick {
 public:
  explicit ExfatStick(StickFormat format = StickFormat::kExfat);
  ~ExfatStick();
  ExfatStick(const ExfatStick&) = delete;
  ExfatStick& operator=(const ExfatStick&) = delete;

  /// Whether the stick is mounted; when not, why not (for GTEST_SKIP).
  bool Ready() const { return mounted_; }
  const std::string& Why() const { return why_; }

  /// The folder where the stick is mounted.
  const std::filesystem::path& path() const { return mount_; }

  /// Unmounts the stick and mounts it again, with the driver's mount `options` ("ro,uid=65534":
  /// write-protected, its files shown as another user's) where given; false when it could not.
  bool Remount(const std::string& options = "");

 private:
  bool Mount(const std::string& options = "");
  StickFormat format_;
  TempDir dir_;
  std::filesystem::path mount_;
  std::string loop_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace zv::test
