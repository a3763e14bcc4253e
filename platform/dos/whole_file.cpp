#include "platform/dos/whole_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/dos/drive.h"

namespace pc::dos {

namespace {

// A leading dot: no DOS name resolves to it, so no program on the PC ever
// opens a file still being written.
std::string besideName(const std::string& name) { return "." + name + "." + std::to_string(::getpid()) + ".new"; }

bool writeAndSync(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return ::fsync(fd) == 0;
}

[[noreturn]] void failWith(const std::string& what, const std::filesystem::path& shown, int error) {
  throw std::runtime_error("cannot " + what + " " + shown.string() + ": " + std::strerror(error));
}

}  // namespace

int renameNoReplace(int fromDir, const char* from, int toDir, const char* to) {
#ifdef __EMSCRIPTEN__
  // The browser page's file system (emcc) has neither the flag nor hard
  // links, and the PC is its only writer: a taken name is refused first.
  struct stat taken;
  if (::fstatat(toDir, to, &taken, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
#else
  if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A filesystem without the flag: a hard link refuses an existing name
  // just as firmly, and dropping the old name completes the move.
  if (::linkat(fromDir, from, toDir, to, 0) != 0) return errno;
  ::unlinkat(fromDir, from, 0);
  return 0;
#endif
}

bool writeWholeFile(int dirFd, const std::string& name, std::string_view content, Placing how,
                    const std::filesystem::path& shown) {
  const std::string temp = besideName(name);
  ::unlinkat(dirFd, temp.c_str(), 0);  // left by a crash of this same process id
  int fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) failWith("create", shown, errno);
  UniqueFd file(fd);
  if (!writeAndSync(fd, content)) {
    int error = errno;
    ::unlinkat(dirFd, temp.c_str(), 0);
    failWith("write", shown, error);
  }
  int error = 0;
  if (how == Placing::Replace) {
    error = ::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) == 0 ? 0 : errno;
  } else {
    error = renameNoReplace(dirFd, temp.c_str(), dirFd, name.c_str());
  }
  if (error == 0) return true;
  ::unlinkat(dirFd, temp.c_str(), 0);
  if (error == EEXIST && how == Placing::KeepExisting) return false;
  failWith("create", shown, error);
}

bool writeWholeFile(const std::filesystem::path& file, std::string_view content, Placing how) {
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failWith("open the folder of", file, errno);
  UniqueFd dir(fd);
  return writeWholeFile(dir.get(), file.filename().string(), content, how, file);
}

}  // namespace pc::dos
