#include "host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>
#include <iterator>

namespace host {

std::optional<std::string> readHostFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  auto ca = std::filesystem::weakly_canonical(a, ec);
  if (ec) return false;
  auto cb = std::filesystem::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

FileRefusal refusal() { return FileRefusal{std::strerror(errno)}; }

std::variant<std::string, FileRefusal> readToEnd(int fd, size_t maxBytes) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return refusal();
    }
    if (got == 0) return bytes;
    if (bytes.size() + size_t(got) > maxBytes) {
      return FileRefusal{"larger than " + std::to_string(maxBytes) + " bytes"};
    }
    bytes.append(buffer, size_t(got));
  }
}

}  // namespace

std::variant<std::string, FileRefusal> readRegularFile(const std::filesystem::path& file, size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then
  // refuses it like any other file that is not a regular one.
  Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) return refusal();
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) return refusal();
  if (!S_ISREG(info.st_mode)) return FileRefusal{"not a regular file"};
  return readToEnd(in.fd, maxBytes);
}

std::variant<std::string, FileRefusal> readStandardInput(size_t maxBytes) { return readToEnd(STDIN_FILENO, maxBytes); }

void writeHostFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::path beside = file;
  beside.replace_filename("." + file.filename().string() + ".part");
  auto fail = [&](int error) {
    ::unlink(beside.c_str());
    throw std::runtime_error("cannot write " + file.string() + ": " + std::strerror(error));
  };
  Descriptor out{::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644)};
  if (out.fd < 0) fail(errno);
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail(n < 0 ? errno : EIO);
    done += size_t(n);
  }
  if (::close(std::exchange(out.fd, -1)) != 0) fail(errno);
  if (::rename(beside.c_str(), file.c_str()) != 0) fail(errno);
}

std::string systemReason() { return errno ? std::strerror(errno) : "the operating system gave no reason"; }

}  // namespace host
