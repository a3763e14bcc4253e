#include "platform/programs/show_file.h"

#include "platform/dos/dos_errors.h"

namespace pc::programs {

namespace {

constexpr uint8_t kReadAccess = 0;
constexpr uint16_t kChunk = 0x4000;

}  // namespace

FileContent readWholeFile(const guest::DosClient& dos, std::string_view name, uint16_t bufferOffset,
                          uint16_t capacity) {
  guest::DosAnswer opened = dos.open(name, kReadAccess);
  if (!opened.ok) {
    bool missing = opened.value == dos::kFileNotFound || opened.value == dos::kPathNotFound;
    return {{}, missing ? FileProblem::NotFound : FileProblem::Unreadable};
  }
  uint16_t handle = opened.value;
  uint32_t got = 0;
  uint32_t room = uint32_t(capacity) + 1;
  FileProblem problem = FileProblem::None;
  while (got < room) {
    uint16_t want = uint16_t(room - got < kChunk ? room - got : kChunk);
    guest::DosAnswer read = dos.read(handle, uint16_t(bufferOffset + got), want);
    if (!read.ok) {
      problem = FileProblem::Unreadable;
      break;
    }
    if (read.value == 0) break;
    got += read.value;
  }
  dos.close(handle);
  if (problem == FileProblem::None && got > capacity) problem = FileProblem::TooLarge;
  if (problem != FileProblem::None) return {{}, problem};
  return {dos.getBytes(bufferOffset, uint16_t(got)), FileProblem::None};
}

}  // namespace pc::programs
