// Files and directories of drive C: through handles: 3Ch-43h, 47h, 3Bh,
// 56h. Handles 0-4 are the standard devices; files get 5 and up.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/dos/kernel.h"

namespace pc::dos {

namespace {

constexpr uint16_t kFirstFileHandle = 5;
constexpr size_t kMaxOpenFiles = 64;
constexpr uint16_t kStdin = 0;
constexpr uint16_t kStdout = 1;
constexpr uint16_t kStderr = 2;
constexpr size_t kDirectoryBuffer = 64;
constexpr size_t kStdinLineChars = 127;

bool isStandardHandle(uint16_t handle) { return handle < kFirstFileHandle; }

// The lowest handle not in use, or 0 when the table is full.
uint16_t freeHandle(const std::map<uint16_t, OpenFile>& files) {
  if (files.size() >= kMaxOpenFiles) return 0;
  uint16_t handle = kFirstFileHandle;
  while (files.count(handle)) ++handle;
  return handle;
}

}  // namespace

void Kernel::closeFilesOf(uint16_t owner) {
  std::erase_if(files, [&](const auto& entry) { return entry.second.owner == owner; });
}

void Kernel::createFile(Regs& r) {
  std::optional<std::string> name = readAsciiz(r.ds, r.dx);
  if (!name) return fail(r, kPathNotFound);
  uint16_t handle = freeHandle(files);
  if (handle == 0) return fail(r, kTooManyOpenFiles);
  UniqueFd fd;
  if (DosError e = drive.create(*name, cwd, r.cx, fd); e != kOk) return fail(r, e);
  files[handle] = OpenFile{std::move(fd), currentPsp, OpenMode::ReadWrite};
  r.ax = handle;
  succeed(r);
}

void Kernel::openFile(Regs& r) {
  uint8_t access = r.al() & 0x07;  // the sharing bits do not matter here
  if (access > 2) return fail(r, kInvalidAccessCode);
  std::optional<std::string> name = readAsciiz(r.ds, r.dx);
  if (!name) return fail(r, kPathNotFound);
  uint16_t handle = freeHandle(files);
  if (handle == 0) return fail(r, kTooManyOpenFiles);
  UniqueFd fd;
  OpenMode mode = OpenMode(access);
  if (DosError e = drive.open(*name, cwd, mode, fd); e != kOk) return fail(r, e);
  files[handle] = OpenFile{std::move(fd), currentPsp, mode};
  r.ax = handle;
  succeed(r);
}

// A program that closes a copy before deleting the original relies on
// the copy being on the disk, as DOS writes a file's buffers at its close.
void Kernel::closeFile(Regs& r) {
  if (isStandardHandle(r.bx)) return succeed(r);
  auto it = files.find(r.bx);
  if (it == files.end()) return fail(r, kInvalidHandle);
  bool stored = !it->second.written || ::fsync(it->second.fd.get()) == 0;
  files.erase(it);
  if (!stored) return fail(r, kAccessDenied);
  succeed(r);
}

void Kernel::readFile(Regs& r) {
  std::string bytes;
  if (r.bx == kStdin) {
    if (stdinLine.empty()) {
      stdinLine = readConsoleLine(kStdinLineChars) + "\r\n";
      echo("\n");
    }
    bytes = stdinLine.substr(0, r.cx);
    stdinLine.erase(0, bytes.size());
  } else if (isStandardHandle(r.bx)) {
    bytes.clear();  // nothing comes from the other devices
  } else {
    auto it = files.find(r.bx);
    if (it == files.end()) return fail(r, kInvalidHandle);
    if (it->second.mode == OpenMode::Write) return fail(r, kAccessDenied);
    bytes.resize(r.cx);
    ssize_t n;
    do {
      n = ::read(it->second.fd.get(), bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) return fail(r, kAccessDenied);
    bytes.resize(size_t(n));
  }
  for (size_t i = 0; i < bytes.size(); ++i) m.write8(r.ds, uint16_t(r.dx + i), uint8_t(bytes[i]));
  r.ax = uint16_t(bytes.size());
  succeed(r);
}

void Kernel::writeFile(Regs& r) {
  std::string bytes(r.cx, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(m.read8(r.ds, uint16_t(r.dx + i)));
  if (isStandardHandle(r.bx)) {
    if (r.bx == kStdout || r.bx == kStdin) writeConsole(1, bytes);
    if (r.bx == kStderr) writeConsole(2, bytes);
    r.ax = r.cx;
    return succeed(r);
  }
  auto it = files.find(r.bx);
  if (it == files.end()) return fail(r, kInvalidHandle);
  if (it->second.mode == OpenMode::Read) return fail(r, kAccessDenied);
  int fd = it->second.fd.get();
  it->second.written = true;
  if (bytes.empty()) {
    // Writing nothing sets the end of the file at the current position.
    off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(fd, here) != 0) return fail(r, kAccessDenied);
    r.ax = 0;
    return succeed(r);
  }
  // A full disk takes what fits, and the count tells how much went.
  bytes.resize(drive.writableBytes(fd, bytes.size()));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the host's disk is full
    done += size_t(n);
  }
  r.ax = uint16_t(done);
  succeed(r);
}

void Kernel::deleteFile(Regs& r) {
  std::optional<std::string> name = readAsciiz(r.ds, r.dx);
  if (!name) return fail(r, kPathNotFound);
  if (DosError e = drive.remove(*name, cwd); e != kOk) return fail(r, e);
  succeed(r);
}

void Kernel::seekFile(Regs& r) {
  if (isStandardHandle(r.bx)) {
    r.ax = r.dx = 0;
    return succeed(r);
  }
  auto it = files.find(r.bx);
  if (it == files.end()) return fail(r, kInvalidHandle);
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (r.al() > 2) return fail(r, kInvalidFunction);
  int32_t distance = int32_t((uint32_t(r.cx) << 16) | r.dx);
  off_t to = ::lseek(it->second.fd.get(), off_t(distance), kWhence[r.al()]);
  if (to < 0) return fail(r, kSeekError);
  r.ax = uint16_t(to);
  r.dx = uint16_t(uint64_t(to) >> 16);
  succeed(r);
}

void Kernel::fileAttributes(Regs& r) {
  std::optional<std::string> name = readAsciiz(r.ds, r.dx);
  if (!name) return fail(r, kPathNotFound);
  if (r.al() == 0) {
    uint16_t attributes = 0;
    if (DosError e = drive.getAttributes(*name, cwd, attributes); e != kOk) return fail(r, e);
    r.cx = attributes;
    return succeed(r);
  }
  if (r.al() != 1) return fail(r, kInvalidFunction);
  if (DosError e = drive.setAttributes(*name, cwd, r.cx); e != kOk) return fail(r, e);
  succeed(r);
}

void Kernel::renameFile(Regs& r) {
  std::optional<std::string> from = readAsciiz(r.ds, r.dx);
  std::optional<std::string> to = readAsciiz(r.es, r.di);
  if (!from || !to) return fail(r, kPathNotFound);
  if (DosError e = drive.rename(*from, *to, cwd); e != kOk) return fail(r, e);
  succeed(r);
}

void Kernel::currentDirectory(Regs& r) {
  if (r.dl() != 0 && r.dl() != 3) return fail(r, kInvalidDrive);
  if (!drive.directoryExists(cwd)) cwd.clear();  // removed behind DOS's back
  std::string path = Drive::dosPathOf(cwd).substr(0, kDirectoryBuffer - 1);
  for (size_t i = 0; i <= path.size(); ++i) m.write8(r.ds, uint16_t(r.si + i), i < path.size() ? uint8_t(path[i]) : 0);
  r.ax = 0x0100;
  succeed(r);
}

void Kernel::changeDirectory(Regs& r) {
  std::optional<std::string> name = readAsciiz(r.ds, r.dx);
  if (!name) return fail(r, kPathNotFound);
  HostDir target;
  if (DosError e = drive.resolveDirectory(*name, cwd, target); e != kOk) return fail(r, e);
  if (Drive::dosPathOf(target).size() >= kDirectoryBuffer) return fail(r, kPathNotFound);
  cwd = std::move(target);
  succeed(r);
}

}  // namespace pc::dos
