/*
 * Appends log lines to one file descriptor and keeps a running byte count, so that no append has
 * to ask the file system for the size. Opening seeds that count from the existing file, and each
 * append compares it with half the bound before writing. Passing that half moves the file to its
 * earlier name and starts a new one. The descriptor is owned by one object at a time, and -1 marks
 * an object that drops what it is given.
 */
#include "platform/scene/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace hg {
namespace {

// O_NOFOLLOW: a link planted in the data folder must not make the game
// append to a file elsewhere.
int OpenForAppend(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool WriteAll(int fd, std::string_view text) {
  // One write may take only part of the text, so the rest is offered again; an interrupted call is
  // retried.
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Cuts at most `limit` bytes without splitting a UTF-8 sequence.
std::string_view Head(std::string_view text, std::size_t limit) {
  // Reads text[limit], so the text must be longer than the limit. With limit 4 and "abc" plus a
  // two-byte character, byte 4 is a continuation, so the cut moves back to 3.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::filesystem::path LogFile::EarlierPath(const std::filesystem::path& path) {
  std::filesystem::path earlier = path;
  earlier.replace_extension();
  return earlier.string() + ".1" + path.extension().string();
}

Result<LogFile> LogFile::Open(const std::filesystem::path& path, std::size_t maxBytes) {
  const int fd = OpenForAppend(path);
  if (fd < 0) {
    const bool link = errno == ELOOP;
    return Fail("cannot write the log file " + path.string() + ": " +
                (link ? std::string("it is a symbolic link") : std::string(std::strerror(errno))));
  }
  struct stat st {};
  const std::size_t size = ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  return LogFile(path, maxBytes, fd, size);
}

LogFile::LogFile(std::filesystem::path path, std::size_t maxBytes, int fd, std::size_t size)
    : path_(std::move(path)), maxBytes_(maxBytes), fd_(fd), size_(size) {}

LogFile::LogFile(LogFile&& other) noexcept
    : path_(std::move(other.path_)),
      maxBytes_(other.maxBytes_),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_) {}

LogFile& LogFile::operator=(LogFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    maxBytes_ = other.maxBytes_;
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

LogFile::~LogFile() {
  if (fd_ >= 0) ::close(fd_);
}

// If reopening fails, the descriptor stays -1 and later appends return at once.
bool LogFile::Rotate() {
  ::close(fd_);
  fd_ = -1;
  // rename replaces a link named like the earlier file, never its target.
  (void)::rename(path_.c_str(), EarlierPath(path_).c_str());
  fd_ = OpenForAppend(path_);
  size_ = 0;
  return fd_ >= 0;
}

void LogFile::Append(std::string_view line) {
  if (fd_ < 0) return;
  std::string text;
  if (line.size() > LineLimit()) {
    const std::string_view head = Head(line, LineLimit());
    text.append(head);
    text += " [" + std::to_string(line.size() - head.size()) + " more bytes cut]";
  } else {
    text.append(line);
  }
  text += '\n';
  // With a bound of 262144, 131000 bytes plus a 100-byte line pass 131072 and rotate; an empty
  // file never does.
  if (size_ + text.size() > maxBytes_ / 2 && size_ > 0 && !Rotate()) return;
  if (WriteAll(fd_, text)) size_ += text.size();
}

}  // namespace hg
