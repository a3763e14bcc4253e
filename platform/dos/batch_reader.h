// Reading a batch file one line at a time, reopening it for every line so
// that lines a program wrote into the running batch file are seen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/guest/dos_client.h"

namespace pc::dos {

struct BatchLine {
  std::string text;     // without its line end; at most kMaxBatchLine characters kept
  uint32_t nextOffset;  // where the line after it begins
};

constexpr size_t kMaxBatchLine = 254;

enum class BatchRead { Line, End, Missing };

struct BatchReadResult {
  BatchRead what;
  BatchLine line;
};

// The line that begins at `offset`. A carriage return with a line feed, a
// carriage return alone or a line feed alone ends a line; 1Ah or the end
// of the file ends the file.
BatchReadResult readBatchLine(const guest::DosClient& dos, const std::string& file, uint32_t offset);

// The offset just behind the label line ":label" (first 8 characters,
// case-insensitive), searched from the start of the file.
std::optional<uint32_t> findBatchLabel(const guest::DosClient& dos, const std::string& file, const std::string& label);

// A label as GOTO and ":" lines write it: leading blanks and one colon
// dropped, up to the first blank, upper case, 8 characters.
std::string batchLabelName(std::string_view text);

}  // namespace pc::dos
