#include "setup/file_io.h"

#include "setup/dum_const.h"
#include "setup/memory_layout.h"

namespace setup {

namespace {

constexpr uint8_t kReadWrite = 2;
constexpr int kPhysicalEnd = -1;
constexpr int kReadFailed = -2;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

uint16_t FileIO::readBufferOffset(int slot) const {
  return uint16_t(layout::kReadBuffers + slot * layout::kReadBufferSize);
}

int FileIO::claimSlot() {
  for (int i = 0; i < layout::kFileSlots; ++i) {
    if (!slotBusy_[i]) {
      slotBusy_[i] = true;
      return i;
    }
  }
  return -1;
}

void FileIO::releaseSlot(TextFile& file) {
  if (file.slot >= 0) slotBusy_[file.slot] = false;
  file.slot = -1;
}

bool FileIO::fileExists(std::string_view name) {
  dos_.putString(layout::kFileName, name, kNameCapacity);
  pc::guest::DosAnswer a = dos_.open(layout::kFileName, kReadWrite);
  if (!a.ok) return false;
  dos_.close(a.value);
  return true;
}

bool FileIO::openText(TextFile& file, std::string_view name, int mode) {
  file = TextFile{};
  file.name = std::string(name.substr(0, kNameCapacity));
  if (mode != 0 && mode != 1) return false;
  int slot = claimSlot();
  if (slot < 0) return false;
  dos_.putString(layout::kFileName, file.name, kNameCapacity);
  pc::guest::DosAnswer a = dos_.open(layout::kFileName, kReadWrite);
  if (!a.ok && mode == 1) a = dos_.create(layout::kFileName);
  if (!a.ok) {
    slotBusy_[slot] = false;
    return false;
  }
  file.open = true;
  file.handle = a.value;
  file.slot = slot;
  return true;
}

int FileIO::peekByte(TextFile& file) {
  if (file.position >= file.bufferStart + file.bufferFill) {
    // The DOS file pointer stands behind the buffer while reading.
    file.bufferStart += file.bufferFill;
    file.bufferFill = 0;
    pc::guest::DosAnswer a = dos_.read(file.handle, readBufferOffset(file.slot), layout::kReadBufferSize);
    if (!a.ok) return kReadFailed;
    file.bufferFill = a.value > layout::kReadBufferSize ? layout::kReadBufferSize : a.value;
    if (file.bufferFill == 0) return kPhysicalEnd;
  }
  return dos_.byteAt(uint16_t(readBufferOffset(file.slot) + (file.position - file.bufferStart)));
}

LineRead FileIO::readLine(TextFile& file, std::string& line) {
  line.clear();
  LineRead result;
  if (!file.open || file.writing) {
    result.ok = false;
    return result;
  }
  for (;;) {
    int b = file.atEnd ? kPhysicalEnd : peekByte(file);
    if (b == kReadFailed) {
      result.ok = false;
      return result;
    }
    if (b == kPhysicalEnd || b == kEndOfFile) {
      file.atEnd = true;
      file.lastLineOpen = !line.empty() || file.midLine;
      file.midLine = false;
      result.eof = true;
      return result;
    }
    if (b == '\r' || b == '\n') {
      ++file.position;
      if (b == '\r' && peekByte(file) == '\n') ++file.position;
      file.midLine = false;
      return result;
    }
    if (line.size() == kLineCapacity) {
      file.midLine = true;
      result.complete = false;
      return result;
    }
    line.push_back(char(b));
    ++file.position;
  }
}

bool FileIO::startWriting(TextFile& file) {
  if (!file.open) return false;
  file.writing = true;
  bool ok = dos_.seekFromStart(file.handle, file.position).ok;
  // A write of no bytes cuts the file off at the position.
  ok = dos_.write(file.handle, layout::kWriteBuffer, 0).ok && ok;
  if (ok && file.lastLineOpen) {
    file.lastLineOpen = false;
    ok = writeBytes(file, kLineEnd);
  }
  return ok;
}

bool FileIO::writeBytes(TextFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t n = bytes.size() < layout::kWriteBufferSize ? bytes.size() : layout::kWriteBufferSize;
    dos_.putBytes(layout::kWriteBuffer, bytes.substr(0, n));
    pc::guest::DosAnswer a = dos_.write(file.handle, layout::kWriteBuffer, uint16_t(n));
    if (!a.ok || a.value != n) return false;
    file.position += uint32_t(n);
    bytes.remove_prefix(n);
  }
  return true;
}

bool FileIO::writeLine(TextFile& file, std::string_view line) {
  if (!file.open) return false;
  bool ok = true;
  // A file opened and written at once is written from its start.
  if (!file.writing) ok = startWriting(file);
  file.wroteText = true;
  ok = writeBytes(file, line) && ok;
  return writeBytes(file, kLineEnd) && ok;
}

bool FileIO::cutAt(TextFile& file, uint32_t position) {
  if (!file.open || !file.writing) return false;
  file.position = position;
  bool ok = dos_.seekFromStart(file.handle, position).ok;
  return dos_.write(file.handle, layout::kWriteBuffer, 0).ok && ok;
}

bool FileIO::closeText(TextFile& file) {
  if (!file.open) return false;
  bool ok = true;
  if (file.wroteText) {
    const char marker = char(kEndOfFile);
    ok = writeBytes(file, std::string_view(&marker, 1));
  }
  ok = dos_.close(file.handle).ok && ok;
  file.open = false;
  releaseSlot(file);
  return ok;
}

bool FileIO::deleteFile(std::string_view name) {
  dos_.putString(layout::kFileName, name, kNameCapacity);
  return dos_.remove(layout::kFileName).ok;
}

bool FileIO::renameFile(TextFile& file, std::string_view newName) {
  dos_.putString(layout::kFileName, file.name, kNameCapacity);
  dos_.putString(layout::kSecondName, newName, kNameCapacity);
  if (!dos_.rename(layout::kFileName, layout::kSecondName).ok) return false;
  file.name = std::string(newName.substr(0, kNameCapacity));
  return true;
}

LineRead FileIO::readWholeLine(TextFile& file, std::string& line) {
  line.clear();
  std::string piece;
  LineRead r;
  do {
    r = readLine(file, piece);
    line += piece;
  } while (r.ok && !r.eof && !r.complete);
  return r;
}

void FileIO::skipLines(TextFile& file, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    LineRead r = readWholeLine(file, line);
    if (!r.ok || r.eof) return;
  }
}

bool FileIO::skipToEnd(TextFile& file) {
  std::string line;
  LineRead r;
  do {
    r = readLine(file, line);
  } while (r.ok && !r.eof);
  return r.ok;
}

}  // namespace setup
