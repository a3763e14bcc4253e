#include "platform/dos/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "platform/dos/whole_file.h"

namespace pc::dos {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

constexpr int kNoFollow = O_NOFOLLOW | O_CLOEXEC;

DosError errorFromErrno(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kAccessDenied;
  }
}

bool isReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// The host entry whose upper-case name is `canonical`; several case
// variants of one name resolve to the smallest, so the answer is stable.
std::optional<std::string> findEntry(int dirFd, const std::string& canonical) {
  int copy = ::dup(dirFd);
  if (copy < 0) return std::nullopt;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    ::close(copy);
    return std::nullopt;
  }
  ::rewinddir(dir);
  std::optional<std::string> found;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || upperAscii(name) != canonical) continue;
    if (!found || name < *found) found = name;
  }
  ::closedir(dir);
  return found;
}

// Steps into the subdirectory `hostName` of `dirFd`, refusing links.
DosError enterDirectory(UniqueFd& dirFd, const std::string& hostName) {
  struct stat info {};
  if (::fstatat(dirFd.get(), hostName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return kPathNotFound;
  if (S_ISLNK(info.st_mode)) return kAccessDenied;
  if (!S_ISDIR(info.st_mode)) return kPathNotFound;
  int fd = ::openat(dirFd.get(), hostName.c_str(), O_RDONLY | O_DIRECTORY | kNoFollow);
  if (fd < 0) return kPathNotFound;
  dirFd = UniqueFd(fd);
  return kOk;
}

}  // namespace

Drive::Drive(std::filesystem::path root) : root_(std::move(root)) {}

UniqueFd Drive::openRoot() const {
  if (root_.empty()) return UniqueFd();
  return UniqueFd(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Resolution Drive::resolve(std::string_view dosName, const HostDir& cwd) const {
  ParsedPath parsed = parseDosPath(dosName);
  if (parsed.error != kOk) return {parsed.error, {}};
  Location where;
  where.dir = openRoot();
  if (!where.dir.valid()) return {kPathNotFound, {}};
  if (!parsed.path.absolute) {
    for (const std::string& hostName : cwd) {
      if (enterDirectory(where.dir, hostName) != kOk) return {kPathNotFound, {}};
      where.dirPath.push_back(hostName);
    }
  }
  const auto& components = parsed.path.components;
  if (components.empty()) {
    where.exists = true;
    ::fstat(where.dir.get(), &where.info);
    return {kOk, std::move(where)};
  }
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    std::optional<std::string> hostName = findEntry(where.dir.get(), components[i]);
    if (!hostName) return {kPathNotFound, {}};
    if (DosError e = enterDirectory(where.dir, *hostName); e != kOk) return {e, {}};
    where.dirPath.push_back(*hostName);
  }
  std::optional<std::string> last = findEntry(where.dir.get(), components.back());
  if (last && ::fstatat(where.dir.get(), last->c_str(), &where.info, AT_SYMLINK_NOFOLLOW) == 0) {
    where.hostName = *last;
    where.exists = true;
  } else {
    where.hostName = components.back();
  }
  return {kOk, std::move(where)};
}

DosError Drive::resolveDirectory(std::string_view dosName, const HostDir& cwd, HostDir& out) const {
  Resolution r = resolve(dosName, cwd);
  if (r.error != kOk) return kPathNotFound;
  Location& at = r.where;
  if (!at.exists || !S_ISDIR(at.info.st_mode)) return kPathNotFound;
  out = at.dirPath;
  if (!at.isRoot()) out.push_back(at.hostName);
  return kOk;
}

bool Drive::directoryExists(const HostDir& dir) const {
  UniqueFd fd = openRoot();
  if (!fd.valid()) return false;
  for (const std::string& hostName : dir) {
    if (enterDirectory(fd, hostName) != kOk) return false;
  }
  return true;
}

DosError Drive::open(std::string_view dosName, const HostDir& cwd, OpenMode mode, UniqueFd& out) const {
  Resolution r = resolve(dosName, cwd);
  if (r.error != kOk) return r.error;
  Location& at = r.where;
  if (!at.exists) return kFileNotFound;
  if (at.isRoot() || !S_ISREG(at.info.st_mode)) return kAccessDenied;
  if (mode != OpenMode::Read && isReadOnly(at.info)) return kAccessDenied;
  int access = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  int fd = ::openat(at.dir.get(), at.hostName.c_str(), access | kNoFollow | O_NONBLOCK);
  if (fd < 0) return errorFromErrno(errno);
  UniqueFd file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return kAccessDenied;
  out = std::move(file);
  return kOk;
}

DosError Drive::create(std::string_view dosName, const HostDir& cwd, uint16_t attributes, UniqueFd& out) const {
  if (attributes & (kAttrDirectory | 0x08)) return kAccessDenied;  // no directories or labels
  Resolution r = resolve(dosName, cwd);
  if (r.error != kOk) return r.error;
  Location& at = r.where;
  int fd;
  if (at.exists) {
    if (at.isRoot() || !S_ISREG(at.info.st_mode) || isReadOnly(at.info)) return kAccessDenied;
    fd = ::openat(at.dir.get(), at.hostName.c_str(), O_RDWR | O_TRUNC | kNoFollow | O_NONBLOCK);
  } else {
    mode_t mode = (attributes & kAttrReadOnly) ? 0444 : 0644;
    fd = ::openat(at.dir.get(), at.hostName.c_str(), O_RDWR | O_CREAT | O_EXCL | kNoFollow, mode);
  }
  if (fd < 0) return errorFromErrno(errno);
  out = UniqueFd(fd);
  return kOk;
}

DosError Drive::remove(std::string_view dosName, const HostDir& cwd) const {
  Resolution r = resolve(dosName, cwd);
  if (r.error != kOk) return r.error;
  Location& at = r.where;
  if (!at.exists) return kFileNotFound;
  if (at.isRoot() || !S_ISREG(at.info.st_mode) || isReadOnly(at.info)) return kAccessDenied;
  if (::unlinkat(at.dir.get(), at.hostName.c_str(), 0) != 0) return errorFromErrno(errno);
  return kOk;
}

DosError Drive::rename(std::string_view from, std::string_view to, const HostDir& cwd) const {
  Resolution source = resolve(from, cwd);
  if (source.error != kOk) return source.error;
  if (!source.where.exists) return kFileNotFound;
  if (source.where.isRoot() || !S_ISREG(source.where.info.st_mode)) return kAccessDenied;
  Resolution target = resolve(to, cwd);
  if (target.error != kOk) return target.error;
  if (target.where.exists) return kAccessDenied;
  // The look above saw no file of the new name; the move itself refuses
  // one that has appeared since, so DOS never renames over a file.
  int error = renameNoReplace(source.where.dir.get(), source.where.hostName.c_str(), target.where.dir.get(),
                              target.where.hostName.c_str());
  if (error == EEXIST) return kAccessDenied;
  if (error != 0) return errorFromErrno(error);
  return kOk;
}

DosError Drive::getAttributes(std::string_view dosName, const HostDir& cwd, uint16_t& attributes) const {
  Resolution r = resolve(dosName, cwd);
  if (r.error != kOk) return r.error;
  Location& at = r.where;
  if (at.isRoot()) return kPathNotFound;
  if (!at.exists) return kFileNotFound;
  if (S_ISDIR(at.info.st_mode)) {
    attributes = kAttrDirectory;
  } else if (S_ISREG(at.info.st_mode)) {
    attributes = uint16_t(kAttrArchive | (isReadOnly(at.info) ? kAttrReadOnly : 0));
  } else {
    return kAccessDenied;
  }
  return kOk;
}

DosError Drive::setAttributes(std::string_view dosName, const HostDir& cwd, uint16_t attributes) const {
  if (attributes & (kAttrDirectory | 0x08)) return kAccessDenied;
  Resolution r = resolve(dosName, cwd);
  if (r.error != kOk) return r.error;
  Location& at = r.where;
  if (at.isRoot()) return kPathNotFound;
  if (!at.exists) return kFileNotFound;
  if (!S_ISREG(at.info.st_mode)) return kAccessDenied;
  int fd = ::openat(at.dir.get(), at.hostName.c_str(), O_RDONLY | kNoFollow | O_NONBLOCK);
  if (fd < 0) return errorFromErrno(errno);
  UniqueFd file(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return kAccessDenied;
  mode_t mode = info.st_mode & 07777;
  mode = (attributes & kAttrReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
  if (::fchmod(fd, mode) != 0) return errorFromErrno(errno);
  return kOk;
}

void Drive::installFile(const std::string& dosName, const std::string& content) const {
  if (root_.empty()) return;
  if (!std::filesystem::is_directory(root_)) {
    throw std::runtime_error("the drive folder " + root_.string() + " does not exist");
  }
  Resolution r = resolve("\\" + dosName, {});
  if (r.error != kOk) throw std::runtime_error("not a DOS file name: " + dosName);
  if (r.where.exists) return;
  // A file of that name put there meanwhile is kept, as one found above.
  writeWholeFile(r.where.dir.get(), r.where.hostName, content, Placing::KeepExisting, root_ / r.where.hostName);
}

uint64_t Drive::usedBytes() const {
  uint64_t used = 0;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    std::filesystem::file_status status = it->symlink_status(error);
    if (!error && std::filesystem::is_regular_file(status)) used += it->file_size(error);
  }
  return used;
}

void Drive::limitFreeSpace(uint64_t bytes) { capacity_ = usedBytes() + bytes; }

size_t Drive::writableBytes(int fd, size_t wanted) const {
  if (!capacity_) return wanted;
  struct stat info {};
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0 || ::fstat(fd, &info) != 0) return wanted;
  uint64_t used = usedBytes();
  uint64_t room = *capacity_ > used ? *capacity_ - used : 0;
  // Only bytes behind the file's end take space; a gap left by a seek
  // past the end takes it too.
  uint64_t end = uint64_t(info.st_size) + room;
  if (uint64_t(at) >= end) return 0;
  return size_t(std::min<uint64_t>(wanted, end - uint64_t(at)));
}

uint64_t Drive::freeBytes(uint64_t diskBytes) const {
  uint64_t disk = capacity_ ? std::min(*capacity_, diskBytes) : diskBytes;
  uint64_t used = usedBytes();
  return disk > used ? disk - used : 0;
}

std::string Drive::dosPathOf(const HostDir& dir) {
  std::string out;
  for (const std::string& name : dir) {
    if (!out.empty()) out += '\\';
    out += upperAscii(name);
  }
  return out;
}

}  // namespace pc::dos
