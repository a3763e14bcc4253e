// The build profile: everything in which DUMPO24H, DUMPO24L and DUMPO9
// differ. The driver code is one; each build hands it one of the three
// constexpr profiles below. Tables that belong to one subsystem (menu
// texts, printer commands, graphic parameter blocks) are chosen there by
// `kind`.
#pragma once

#include <cstdint>
#include <string_view>

namespace dumpo {

enum class BuildKind : uint8_t { Pins24High, Pins24Low, Pins9 };

struct BuildProfile {
  BuildKind kind;
  std::string_view name;          // "24H", "24L", "9"
  std::string_view programFile;   // "DUMPO24H.EXE"
  int pins;                       // 24 or 9
  // Image layout in paragraphs (16 bytes): prefix, code, data, stack.
  uint16_t codeParagraphs;
  uint16_t dataParagraphs;
  uint16_t stackParagraphs;
  uint16_t keptParagraphs;        // what keep-resident leaves in memory
  uint16_t startupParagraphs;     // the installation part behind the stack
  // Printer
  uint16_t bandBufferBytes;       // per band buffer: 3840, 2400, 720
  uint16_t flushBytes;            // zero bytes sent before a print after Shift+Enter
  // Menu value ranges
  uint8_t lastPrintMode;          // 5 or 4
  uint8_t lastTypeface;           // 11 or 5
  // Offsets of the handler entries in the resident code segment.
  uint16_t printScreenEntry;
  uint16_t keyboardEntry;

  constexpr bool isNinePin() const { return kind == BuildKind::Pins9; }
};

inline constexpr uint16_t kPrefixParagraphs = 0x10;

inline constexpr BuildProfile kProfile24H{
    .kind = BuildKind::Pins24High,
    .name = "24H",
    .programFile = "DUMPO24H.EXE",
    .pins = 24,
    .codeParagraphs = 0x27C,
    .dataParagraphs = 0x9F3,
    .stackParagraphs = 0x20,
    .keptParagraphs = 0xC9F,
    .startupParagraphs = 0x100,
    .bandBufferBytes = 3840,
    .flushBytes = 8640,
    .lastPrintMode = 5,
    .lastTypeface = 11,
    .printScreenEntry = 0x0080,
    .keyboardEntry = 0x00C0,
};

// The same 24-pin driver with band buffers of 2400 bytes: it keeps 11632
// bytes less in memory.
inline constexpr BuildProfile kProfile24L{
    .kind = BuildKind::Pins24Low,
    .name = "24L",
    .programFile = "DUMPO24L.EXE",
    .pins = 24,
    .codeParagraphs = 0x27C,
    .dataParagraphs = 0x71C,
    .stackParagraphs = 0x20,
    .keptParagraphs = 0x9C8,
    .startupParagraphs = 0x100,
    .bandBufferBytes = 2400,
    .flushBytes = 8640,
    .lastPrintMode = 5,
    .lastTypeface = 11,
    .printScreenEntry = 0x0080,
    .keyboardEntry = 0x00C0,
};

inline constexpr BuildProfile kProfile9{
    .kind = BuildKind::Pins9,
    .name = "9",
    .programFile = "DUMPO9.EXE",
    .pins = 9,
    .codeParagraphs = 0x2ED,
    .dataParagraphs = 0x43F,
    .stackParagraphs = 0x20,
    .keptParagraphs = 0x75C,
    .startupParagraphs = 0x100,
    .bandBufferBytes = 720,
    .flushBytes = 1920,
    .lastPrintMode = 4,
    .lastTypeface = 5,
    .printScreenEntry = 0x0090,
    .keyboardEntry = 0x00D0,
};

// The kept part is exactly prefix + code + data + stack.
static_assert(kPrefixParagraphs + kProfile24H.codeParagraphs + kProfile24H.dataParagraphs +
                  kProfile24H.stackParagraphs == kProfile24H.keptParagraphs);
static_assert(kPrefixParagraphs + kProfile24L.codeParagraphs + kProfile24L.dataParagraphs +
                  kProfile24L.stackParagraphs == kProfile24L.keptParagraphs);
static_assert(kPrefixParagraphs + kProfile9.codeParagraphs + kProfile9.dataParagraphs +
                  kProfile9.stackParagraphs == kProfile9.keptParagraphs);

}  // namespace dumpo
