/*
 * Builds a 64 MiB image in the temporary folder through shell commands and mounts it through FUSE,
 * either as exFAT on a loop device or as FAT straight through fusefat. Each step that fails sets
 * why_ and returns with mounted_ false. The destructor undoes only the steps that succeeded: it
 * unmounts while mounted_ is true and detaches the loop device while loop_ is not empty.
 */
#include "tests/util/exfat_stick.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/util/program_run.h"

namespace zv::test {

namespace {

// Runs `command` with sh; its first line of output, or empty with `ok` false when it failed.
std::string FirstLine(const std::string& command, bool& ok) {
  // Standard error is discarded so that only the command's output is read; `ok` comes from the
  // exit status that pclose gives, not from whether a line was read.
  FILE* out = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (out == nullptr) {
    ok = false;
    return {};
  }
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, out) != nullptr;
  ok = ::pclose(out) == 0;
  std::string text = read ? line : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool Run(const std::string& command) {
  // The braces group the whole command list, so the output and errors of every part are silenced;
  // only a zero exit status counts.
  return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

ExfatStick::ExfatStick(StickFormat format) : format_(format), mount_(dir_ / "stick") {
  if (::geteuid() != 0) {
    why_ = "only root mounts a medium";
    return;
  }
  const std::string image = (dir_ / "stick.img").string();
  std::filesystem::create_directory(mount_);
  if (format_ == StickFormat::kFatThroughFusefat) {
    if (!Run("command -v mkfs.vfat && command -v fusefat && test -c /dev/fuse")) {
      why_ = "dosfstools, fusefat or /dev/fuse is missing";
      return;
    }
    if (!Run("truncate -s 64M " + ShellQuoted(image) + " && mkfs.vfat " + ShellQuoted(image))) {
      why_ = "mkfs.vfat cannot make the image";
      return;
    }
    if (!Mount()) why_ = "fusefat cannot mount here";
    return;
  }
  if (!Run("command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup")) {
    why_ = "exfatprogs, exfat-fuse or losetup is not installed";
    return;
  }
  bool ok = Run("truncate -s 64M " + ShellQuoted(image) + " && mkfs.exfat " + ShellQuoted(image));
  // losetup -f --show binds a free loop device and prints its name, for example /dev/loop3, which
  // Mount and the destructor then use.
  if (ok) loop_ = FirstLine("losetup -f --show " + ShellQuoted(image), ok);
  if (!ok || loop_.empty()) {
    why_ = "no loop device for the image";
    // Clearing loop_ keeps the destructor from detaching a device whose binding was never
    // confirmed.
    loop_.clear();
    return;
  }
  if (!Mount()) why_ = "exfat-fuse cannot mount here";
}

bool ExfatStick::Mount(const std::string& options) {
  if (format_ == StickFormat::kFatThroughFusefat)
    mounted_ = Run("timeout 20 fusefat -o " + ShellQuoted(options.empty() ? "rw+" : options) + " " +
                   ShellQuoted((dir_ / "stick.img").string()) + " " + ShellQuoted(mount_.string()));
  else
    mounted_ =
        Run("timeout 20 mount.exfat-fuse " + (options.empty() ? "" : "-o " + ShellQuoted(options) + " ") +
            ShellQuoted(loop_) + " " + ShellQuoted(mount_.string()));
  return mounted_;
}

bool ExfatStick::Remount(const std::string& options) {
  // When umount fails, mounted_ stays true and Remount returns false without trying to mount
  // again.
  if (mounted_ && Run("umount " + ShellQuoted(mount_.string()))) mounted_ = false;
  return !mounted_ && Mount(options);
}

ExfatStick::~ExfatStick() {
  if (mounted_) Run("umount " + ShellQuoted(mount_.string()));
  if (!loop_.empty()) Run("losetup -d " + ShellQuoted(loop_));
}

}  // namespace zv::test
