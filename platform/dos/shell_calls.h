// The DOS calls COMMAND.COM makes beyond those of the DOS client: the
// folder search (1Ah, 4Eh, 4Fh), the free space (36h) and the version
// (30h). The search uses the DTA at offset 80h of COMMAND.COM's prefix,
// where DOS put it at the start, and the name behind it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/guest/dos_client.h"

namespace pc::dos::shell {

// One entry a search found, as the DTA gives it.
struct FoundEntry {
  std::string name;  // "NAME.EXT"
  uint8_t attributes = 0;
  uint16_t time = 0;  // DOS packing: hours, minutes, two-second steps
  uint16_t date = 0;  // DOS packing: years since 1980, month, day
  uint32_t size = 0;
};

class FolderSearch {
 public:
  explicit FolderSearch(const guest::DosClient& dos) : dos_(dos) {}
  // The first entry matching `searchName` (wildcards allowed) with `attributes`;
  // none when nothing matches or the name is too long. `error` gets the
  // DOS error of a failed search.
  std::optional<FoundEntry> first(std::string_view searchName, uint8_t attributes, uint16_t* error = nullptr) const;
  std::optional<FoundEntry> next() const;

 private:
  std::optional<FoundEntry> entry(Regs& r, uint16_t* error) const;
  const guest::DosClient& dos_;
};

uint32_t freeBytes(const guest::DosClient& dos);
std::string dosVersion(const guest::DosClient& dos);  // "3.30"

}  // namespace pc::dos::shell
