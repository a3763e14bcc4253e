// Drive C: as a host folder. Every DOS name is resolved component by
// component against the real directory listing, case-insensitively, with
// no symbolic link followed anywhere below the folder, so no name can
// reach outside it. Writes go straight to the host file; a file written
// through a handle is made durable when it is closed, as DOS writes its
// buffers out at a close, so a copy that a program closed before deleting
// the original survives a crash of the host.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos_errors.h"
#include "platform/dos/dos_names.h"

namespace pc::dos {

// An open host file descriptor, closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Directory path below the drive folder, as host names of its components.
using HostDir = std::vector<std::string>;

// Where a DOS name leads: the directory that holds it (open), the host
// name of the last component (an upper-case name when it does not exist
// yet), and what stands there.
struct Location {
  UniqueFd dir;
  HostDir dirPath;
  std::string hostName;
  bool exists = false;
  struct stat info {};
  bool isRoot() const { return hostName.empty(); }
};

struct Resolution {
  DosError error = kOk;
  Location where;
};

// DOS attribute bits (function 43h).
constexpr uint16_t kAttrReadOnly = 0x01;
constexpr uint16_t kAttrDirectory = 0x10;
constexpr uint16_t kAttrArchive = 0x20;

enum class OpenMode : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

class Drive {
 public:
  explicit Drive(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // The last component need not exist; every directory before it must.
  Resolution resolve(std::string_view dosName, const HostDir& cwd) const;
  // A directory as a whole (for changing into it).
  DosError resolveDirectory(std::string_view dosName, const HostDir& cwd, HostDir& out) const;
  // The current directory still leads to a directory of the drive.
  bool directoryExists(const HostDir& dir) const;

  // Opens an existing regular file; a read-only one only for reading.
  DosError open(std::string_view dosName, const HostDir& cwd, OpenMode mode, UniqueFd& out) const;
  // Creates or truncates; a new file gets the upper-case name.
  DosError create(std::string_view dosName, const HostDir& cwd, uint16_t attributes, UniqueFd& out) const;
  DosError remove(std::string_view dosName, const HostDir& cwd) const;
  DosError rename(std::string_view from, std::string_view to, const HostDir& cwd) const;
  DosError getAttributes(std::string_view dosName, const HostDir& cwd, uint16_t& attributes) const;
  DosError setAttributes(std::string_view dosName, const HostDir& cwd, uint16_t attributes) const;

  // Puts a file into the root unless a file of that name is there; the
  // file appears complete or not at all.
  void installFile(const std::string& dosName, const std::string& content) const;

  // From now on the drive has `bytes` free: what the files hold now plus
  // `bytes` is all it can hold, and deleting or shortening a file makes
  // room again. Without a limit the host folder's own space counts.
  void limitFreeSpace(uint64_t bytes);
  // How many of `wanted` bytes a write at the file's current position can
  // store before the drive is full.
  size_t writableBytes(int fd, size_t wanted) const;
  // What DOS reports free: a disk of `diskBytes` (or of the limit above,
  // when that is smaller) less what the files hold.
  uint64_t freeBytes(uint64_t diskBytes) const;

  // "DIR\SUB" for the current-directory call: DOS names, no leading backslash.
  static std::string dosPathOf(const HostDir& dir);

 private:
  UniqueFd openRoot() const;
  uint64_t usedBytes() const;
  std::filesystem::path root_;
  std::optional<uint64_t> capacity_;
};

}  // namespace pc::dos
