#include "host/drive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace host {

namespace {

int openFolder(const std::filesystem::path& folder) {
  int fd;
  do {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    throw std::runtime_error("cannot open the drive folder " + folder.string() + ": " + std::strerror(errno));
  }
  return fd;
}

// 0 when taken, else the errno of the refusal.
int tryLock(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

}  // namespace

DriveLock::DriveLock(const std::filesystem::path& folder) : folder_(folder), fd_(openFolder(folder)) {
  int error = tryLock(fd_);
  if (error == 0) return;
  ::close(fd_);
  fd_ = -1;
  if (error == EWOULDBLOCK) {
    throw DriveInUse("the drive folder " + folder.string() + " is in use by another dumpo-pc session");
  }
  throw std::runtime_error("cannot lock the drive folder " + folder.string() + ": " + std::strerror(error));
}

DriveLock::DriveLock(DriveLock&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(std::exchange(other.fd_, -1)) {}

DriveLock& DriveLock::operator=(DriveLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    folder_ = std::move(other.folder_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Closing the only descriptor of the open file releases the lock.
DriveLock::~DriveLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace host
