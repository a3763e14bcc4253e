// SHOW reads its picture file whole into its own memory through DOS
// (open, read, close), as much as its buffer holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/guest/dos_client.h"

namespace pc::programs {

enum class FileProblem { None, NotFound, Unreadable, TooLarge };

struct FileContent {
  std::string bytes;
  FileProblem problem = FileProblem::None;
};

// `bufferOffset` and `capacity` describe a buffer in the client's data
// segment with room for capacity + 1 bytes: one more than a file may hold,
// so a larger file shows itself.
FileContent readWholeFile(const guest::DosClient& dos, std::string_view name, uint16_t bufferOffset,
                          uint16_t capacity);

}  // namespace pc::programs
