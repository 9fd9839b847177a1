/*
 * Sets up a private SSH server and an sshfs mount of the folder it serves, for tests that need a
 * network share, all inside one temporary folder. The constructor checks for root and the tools,
 * makes host and client keys and gives the shared folder to the server account. It then calls
 * StartServer and Mount; a failing step leaves its reason in why_ and ends construction there.
 * Mount, Unmount, Remount and Kill change the mount while the server keeps running, and the
 * destructor unmounts before stopping the server. Children are started with fork and execv and
 * reaped with waitpid; a pid of -1 means none.
 */
#include "tests/util/sshfs_share.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/util/program_run.h"

namespace zv::test {

namespace fs = std::filesystem;

namespace {

constexpr char kServer[] = "/usr/sbin/sshd";

bool Quietly(const std::string& command) {
  // Output is discarded, and only a zero exit status counts as success.
  return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()) == 0;
}

// Starts `argv` as a child with stdout and stderr appended to `log`; its process ID, or -1.
pid_t Start(const std::vector<std::string>& argv, const fs::path& log) {
  const pid_t child = ::fork();
  // The parent returns the child's pid, or -1 when fork failed; only the child goes on.
  if (child != 0) return child;
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const int none = ::open("/dev/null", O_RDONLY);
  // The child exits 126 when the log or /dev/null cannot be opened or redirected, and 127 when
  // execv fails. argv[0] must be a full path, since execv does not search PATH.
  if (out < 0 || none < 0 || ::dup2(none, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

// Whether `pid` (a child) has ended; reaps it then.
bool Ended(pid_t pid) {
  int status = 0;
  // A pid of 0 or less counts as ended, so a cleared pid may be passed. WNOHANG makes this a poll.
  return pid <= 0 || ::waitpid(pid, &status, WNOHANG) == pid;
}

void Stop(pid_t& pid, int signal) {
  if (pid <= 0) return;
  ::kill(pid, signal);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Clearing the pid makes a second Stop do nothing.
  pid = -1;
}

// A port of the loopback that is free now.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  // Binding port 0 lets the kernel pick a port. The socket closes before the return, so another
  // process may take the port first; StartServer's retries cover that. The result is 0 on failure.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  // A connect only shows that something listens on the port, not that it is this sshd.
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// Whether `folder` is a mount point of this machine now.
bool MountedAt(const fs::path& folder) {
  std::ifstream table("/proc/self/mountinfo");
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    // The fifth field of each mountinfo line is the mount point, compared as a whole string with
    // folder.
    if (fields >> id >> parent >> device >> root >> point && point == folder.string()) return true;
  }
  return false;
}

std::string LastLine(const fs::path& log) {
  const std::vector<std::string> lines = TextLines(ReadFileBytes(log));
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (!line->empty()) return *line;
  // The text goes into why_ messages.
  return "no message";
}

}  // namespace

// Keys, config, logs, the served folder and the mount point all live under dir_.
SshfsShare::SshfsShare(unsigned serverUser) : mount_(dir_ / "mount"), shared_(dir_ / "server" / "share") {
  if (::geteuid() != 0) {
    why_ = "only root starts an SSH server and mounts a share";
    return;
  }
  if (::access(kServer, X_OK) != 0 || !Quietly("command -v sshfs && command -v ssh-keygen") ||
      !Quietly("test -c /dev/fuse")) {
    why_ = "sshd (openssh-server), sshfs or /dev/fuse is missing";
    return;
  }
  const struct passwd* server = ::getpwuid(serverUser);
  if (server == nullptr) {
    why_ = "no account numbered " + std::to_string(serverUser) + " for the server";
    return;
  }
  serverName_ = server->pw_name;
  // The server reads the client's key as the server account.
  fs::permissions(dir_.path(), fs::perms(0755));
  fs::create_directories(shared_);
  fs::create_directory(mount_);
  const std::string keys = "ssh-keygen -q -t ed25519 -N '' -f " + ShellQuoted((dir_ / "host_key").string()) +
                           " && ssh-keygen -q -t ed25519 -N '' -f " +
                           ShellQuoted((dir_ / "client_key").string());
  if (!Quietly(keys)) {
    why_ = "ssh-keygen cannot make the keys";
    return;
  }
  // The client's public key is the only authorized one, readable by the server account.
  fs::copy_file(dir_ / "client_key.pub", dir_ / "authorized_keys");
  fs::permissions(dir_ / "authorized_keys", fs::perms(0644));
  // The server account must own the share so that it can write the files clients change.
  if (::chown(shared_.c_str(), serverUser, server->pw_gid) != 0) {
    why_ = "the shared folder cannot be given to the server account";
    return;
  }
  // sshd started by root needs its privilege separation folder.
  fs::create_directories("/run/sshd");
  if (!StartServer()) return;
  // StartServer sets why_ itself, and Mount does not, so its reason is taken from sshfs.log here.
  if (!Mount()) why_ = "sshfs cannot mount the share: " + LastLine(dir_ / "sshfs.log");
}

bool SshfsShare::StartServer() {
  // Up to five attempts, each on a newly chosen port; a FreePort result of 0 uses up an attempt
  // too.
  for (int tries = 0; tries < 5; ++tries) {
    port_ = FreePort();
    if (port_ == 0) continue;
    // Its own keys and port, SFTP inside the server, keys only, and no PAM (not needed as root).
    std::ostringstream config;
    config << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << (dir_ / "host_key").string()
           << "\nPidFile none\nAuthorizedKeysFile " << (dir_ / "authorized_keys").string()
           << "\nStrictModes no\nUsePAM no\nPasswordAuthentication no\nKbdInteractiveAuthentication no"
           << "\nPubkeyAuthentication yes\nAllowUsers " << serverName_
           << "\nSubsystem sftp internal-sftp\nLogLevel ERROR\n";
    WriteFileBytes(dir_ / "sshd_config", config.str());
    server_ = Start({kServer, "-D", "-e", "-f", (dir_ / "sshd_config").string()}, dir_ / "sshd.log");
    if (server_ < 0) break;
    // Listening on its own port: another server that took the port first makes this one end.
    bool ended = false;
    // Polls every 50 ms, for up to about 5 s, until the port accepts or the server exits.
    for (int wait = 0; wait < 100 && !Accepts(port_) && !(ended = Ended(server_)); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The extra 100 ms and second check give a server that lost the port to another listener time
    // to exit, so that listener is not taken for it.
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!ended && !(ended = Ended(server_)) && Accepts(port_)) return true;
    // A server that exited was reaped by Ended, so only a live one is killed.
    if (ended)
      server_ = -1;
    else
      Stop(server_, SIGKILL);
  }
  // Also reached when fork fails.
  why_ = "sshd cannot serve the share: " + LastLine(dir_ / "sshd.log");
  return false;
}

bool SshfsShare::Mount() {
  if (server_ <= 0) return false;
  // Every local user reaches the mount, as the server account, and the server judges each change.
  const std::string options = "IdentityFile=" + (dir_ / "client_key").string() +
                              ",Port=" + std::to_string(port_) +
                              ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,"
                              "LogLevel=ERROR,allow_other";
  std::string sshfs = "/usr/bin/sshfs";
  // sshfs is looked for at /usr/bin, then at /bin, because Start runs it by path.
  if (::access(sshfs.c_str(), X_OK) != 0) sshfs = "/bin/sshfs";
  // -f keeps sshfs in the foreground, so its pid stays the mount's process.
  sshfs_ = Start({sshfs, "-f", "-F", "/dev/null", "-o", options,
                  serverName_ + "@127.0.0.1:" + shared_.string(), mount_.string()},
                 dir_ / "sshfs.log");
  // Waits up to 300 × 50 ms = 15 s for the mount, stopping early if sshfs exits.
  for (int wait = 0; wait < 300 && sshfs_ > 0 && !MountedAt(mount_); ++wait) {
    if (Ended(sshfs_)) {
      sshfs_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  mounted_ = sshfs_ > 0 && MountedAt(mount_);
  // A failed mount kills any sshfs still running.
  if (!mounted_) Stop(sshfs_, SIGKILL);
  return mounted_;
}

void SshfsShare::Reap() {
  // sshfs ends once its mount is gone.
  bool ended = Ended(sshfs_);
  // Allows up to 100 × 50 ms = 5 s for sshfs to exit after the unmount, then sends SIGKILL.
  for (int wait = 0; wait < 100 && !ended; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ended = Ended(sshfs_);
  }
  if (!ended) Stop(sshfs_, SIGKILL);
  sshfs_ = -1;
}

bool SshfsShare::Unmount() {
  // A plain unmount is tried first, then a lazy one; a folder not mounted counts as success.
  if (MountedAt(mount_) && !Quietly("umount " + ShellQuoted(mount_.string())) &&
      !Quietly("umount -l " + ShellQuoted(mount_.string())))
    return false;
  mounted_ = false;
  Reap();
  return true;
}

bool SshfsShare::Remount() {
  // Mount needs the server started by the constructor.
  return Unmount() && Mount();
}

void SshfsShare::Kill() {
  // sshfs is killed without unmounting first; mounted_ is cleared either way.
  Stop(sshfs_, SIGKILL);
  mounted_ = false;
}

SshfsShare::~SshfsShare() {
  // Unmounting first lets sshfs end before the server it talks to stops.
  Unmount();
  Stop(server_, SIGTERM);
}

}  // namespace zv::test
