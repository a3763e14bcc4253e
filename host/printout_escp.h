// The ESC/P command language of dot-matrix printers: a decoder that splits
// a byte stream into its commands, and the printer that carries them out on
// a print head. The listing (printout_listing.h) reads the same commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "host/printout_head.h"

namespace host {

enum class EscPKind {
  kText,      // a run of printable bytes (20h and above)
  kControl,   // one control code (below 20h other than ESC, or DEL)
  kCommand,   // ESC, its letter and its fixed number of argument bytes
  kBitImage,  // ESC K, L, Y, Z or *: a header and its column data
  kSkipped,   // a command of its own length that changes nothing on paper
  kUnknown,   // ESC and a letter the printer does not know: both skipped
  kCutOff,    // a command the stream ends inside, before its arguments
};

struct EscPBitImage {
  int mode = 0;             // density mode (ESC K, L, Y, Z are modes 0 to 3)
  size_t columns = 0;       // as the header announces them
  int bytesPerColumn = 1;   // 1 (8 dots) below mode 32, 3 (24 dots) from it
  int columnWidth = 0;      // head columns (1/720 inch) from one column to the next
  const char* density = ""; // the mode's name, "" for a mode the printer does not know
};

struct EscPCommand {
  EscPKind kind = EscPKind::kText;
  std::string_view bytes;   // all of it as it stands in the stream
  uint8_t code = 0;         // the control code, or the letter after ESC
  // The text of kText; the bytes after the letter of kCommand, kSkipped and
  // kCutOff; the column data of kBitImage (shorter than announced when the
  // stream ends first).
  std::string_view args;
  const char* meaning = ""; // what kCommand and kSkipped do, for people
  EscPBitImage image;       // kBitImage only
};

// Hands each command of the stream to `visit`, in order. Every byte belongs
// to exactly one command, so their `bytes` put together are the stream.
void decodeEscP(std::string_view bytes, const std::function<void(const EscPCommand&)>& visit);

// Carries out the stream: text, control codes, escape sequences and bit
// images. Unknown escape sequences are skipped (escape and one byte); a
// command cut off by the end of the stream does as much as it received.
void interpretEscP(std::string_view bytes, PrintHead& head);

}  // namespace host
