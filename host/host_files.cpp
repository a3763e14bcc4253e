#include "host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace host {

std::optional<std::string> readHostFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

FileRefusal systemReason() { return FileRefusal{std::strerror(errno)}; }

}  // namespace

std::variant<std::string, FileRefusal> readRegularFile(const std::filesystem::path& file, size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then
  // refuses it like any other file that is not a regular one.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) return systemReason();
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) return systemReason();
  if (!S_ISREG(info.st_mode)) return FileRefusal{"is not a regular file"};
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(in.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return systemReason();
    }
    if (got == 0) return bytes;
    if (bytes.size() + size_t(got) > maxBytes) {
      return FileRefusal{"is larger than " + std::to_string(maxBytes) + " bytes"};
    }
    bytes.append(buffer, size_t(got));
  }
}

}  // namespace host
