#pragma once
// A folder shared over SSH and mounted through sshfs, as a lab server's folder is on a field
// laptop: an SSH server of the share's own on the loopback (a free port, its own host key, the
// client's key and its configuration in a temporary folder, SFTP served inside the server, no
// PAM), a server account that logs in with the client's key, and sshfs mounting the shared folder
// at a local folder for every local user (root mounts it, as a desktop mounts a share for its
// user; /dev/fuse is often root's alone). sshfs shows the server's owners and gives every
// name of a file a number of its own (a hard link gets another number than the file), and the
// server, not this machine, decides what the server account may do. Only root can make one, and
// only where sshd, sshfs and /dev/fuse are there; a test skips otherwise. Each share has its own
// port and folders, so that tests may run side by side.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "tests/util/test_util.h"

namespace zv::test {

class SshfsShare {
 public:
  /// Shares a new folder (owned by `serverUser`, mode 0755) to the server account numbered
  /// `serverUser` and mounts it; every local user reaches it as that account. The account must
  /// exist and may log in without a password (not locked: a system account such as daemon or bin
  /// is), so that a local user of another number (nobody, say) meets the server's numbers.
  explicit SshfsShare(unsigned serverUser = 0);
  ~SshfsShare();
  SshfsShare(const SshfsShare&) = delete;
  SshfsShare& operator=(const SshfsShare&) = delete;

  /// Whether the share is mounted; when not, why not (for GTEST_SKIP).
  bool Ready() const { return mounted_; }
  const std::string& Why() const { return why_; }

  /// The mount point, where the local user reaches the share.
  const std::filesystem::path& path() const { return mount_; }
  /// The shared folder as the server's own disk holds it (for checks that bypass the share).
  const std::filesystem::path& serverFolder() const { return shared_; }

  /// Unmounts the share and mounts it again (after a Kill too); false when it could not.
  bool Remount();
  /// Unmounts the share; false when it could not.
  bool Unmount();
  /// Kills sshfs outright, as a lost connection does: the mount stays, and every access to it
  /// fails until it is unmounted (Remount, Unmount).
  void Kill();

 private:
  bool StartServer();
  bool Mount();
  void Reap();
  TempDir dir_;
  std::filesystem::path mount_;
  std::filesystem::path shared_;
  std::string serverName_;
  int port_ = 0;
  pid_t server_ = -1;
  pid_t sshfs_ = -1;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace zv::test
