#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace hg {

Result<DataDirLock> DataDirLock::Take(const std::filesystem::path& dir, Wait wait) {
  const std::filesystem::path path = dir / kFileName;
  // Never through a link; the file itself is only a place to hold the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Fail("cannot lock the data folder '" + dir.string() + "': " + std::strerror(errno));
  DataDirLock lock(fd);
  const int how = LOCK_EX | (wait == Wait::No ? LOCK_NB : 0);
  for (;;) {
    if (::flock(fd, how) == 0) break;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      const long holder = HolderOf(dir);
      return Fail("the data folder '" + dir.string() + "' is in use by another running game" +
                  (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
                  "; close it first, or start with --wait to wait until it ends");
    }
    return Fail("cannot lock the data folder '" + dir.string() + "': " + std::strerror(errno));
  }
  // The holder's id, for the message a second game gives.
  const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
  const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  (void)named;  // the lock holds all the same; only a second game's message would lack the id
  return lock;
}

long DataDirLock::HolderOf(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kFileName;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[32] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  return std::strtol(text, nullptr, 10);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace hg
