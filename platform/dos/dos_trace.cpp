#include "platform/dos/dos_trace.h"

#include <array>
#include <string_view>

#include "platform/hex.h"

namespace pc::dos {

namespace {

// What a function's arguments are, for the line that shows them.
enum class Arguments : uint8_t {
  None,
  Path,         // DS:DX names a file or folder
  PathAndMode,  // and AL says how
  TwoPaths,     // DS:DX and ES:DI (rename)
  Handle,       // BX
  HandleCount,  // BX and CX bytes
  Character,    // DL
  Vector,       // AL
  Paragraphs,   // BX
  Block,        // ES
  BlockResize,  // ES and BX
  Code,         // AL
};

struct FunctionName {
  uint8_t function;
  std::string_view name;
  Arguments arguments;
};

constexpr std::array<FunctionName, 38> kFunctionNames{{
    {0x01, "read key with echo", Arguments::None},
    {0x02, "write char", Arguments::Character},
    {0x06, "direct console", Arguments::Character},
    {0x07, "read key", Arguments::None},
    {0x08, "read key", Arguments::None},
    {0x09, "write string", Arguments::None},
    {0x0A, "read line", Arguments::None},
    {0x0B, "key ready?", Arguments::None},
    {0x0E, "select drive", Arguments::None},
    {0x19, "current drive", Arguments::None},
    {0x1A, "set DTA", Arguments::None},
    {0x25, "set vector", Arguments::Vector},
    {0x2F, "get DTA", Arguments::None},
    {0x30, "version", Arguments::None},
    {0x31, "keep resident", Arguments::Code},
    {0x35, "get vector", Arguments::Vector},
    {0x36, "free space", Arguments::None},
    {0x3B, "change folder", Arguments::Path},
    {0x3C, "create", Arguments::Path},
    {0x3D, "open", Arguments::PathAndMode},
    {0x3E, "close", Arguments::Handle},
    {0x3F, "read", Arguments::HandleCount},
    {0x40, "write", Arguments::HandleCount},
    {0x41, "delete", Arguments::Path},
    {0x42, "seek", Arguments::Handle},
    {0x43, "attributes", Arguments::PathAndMode},
    {0x47, "current folder", Arguments::None},
    {0x48, "allocate", Arguments::Paragraphs},
    {0x49, "free", Arguments::Block},
    {0x4A, "resize", Arguments::BlockResize},
    {0x4B, "exec", Arguments::PathAndMode},
    {0x4C, "end program", Arguments::Code},
    {0x4D, "return code", Arguments::None},
    {0x4E, "find first", Arguments::Path},
    {0x4F, "find next", Arguments::None},
    {0x51, "get PSP", Arguments::None},
    {0x56, "rename", Arguments::TwoPaths},
    {0x62, "get PSP", Arguments::None},
}};

// A file name as the program gave it, cut short where it does not end.
std::string quotedName(Machine& m, uint16_t seg, uint16_t off) {
  constexpr uint16_t kMaxShown = 80;
  std::string out = "\"";
  for (uint16_t i = 0; i < kMaxShown; ++i) {
    uint8_t c = m.read8(seg, uint16_t(off + i));
    if (c == 0) return out + "\"";
    out += c >= 0x20 && c < 0x7F && c != '"' ? std::string(1, char(c)) : "\\x" + hex2(c);
  }
  return out + "...\"";
}

std::string argumentsText(Machine& m, const Regs& r, Arguments arguments) {
  switch (arguments) {
    case Arguments::None: return "";
    case Arguments::Path: return " " + quotedName(m, r.ds, r.dx);
    case Arguments::PathAndMode: return " " + quotedName(m, r.ds, r.dx) + " AL=" + hex2(r.al());
    case Arguments::TwoPaths: return " " + quotedName(m, r.ds, r.dx) + " to " + quotedName(m, r.es, r.di);
    case Arguments::Handle: return " handle " + std::to_string(r.bx);
    case Arguments::HandleCount: return " handle " + std::to_string(r.bx) + " " + std::to_string(r.cx) + " bytes";
    case Arguments::Character: return " DL=" + hex2(r.dl());
    case Arguments::Vector: return " " + hex2(r.al()) + "h";
    case Arguments::Paragraphs: return " " + hex4(r.bx) + " paragraphs";
    case Arguments::Block: return " block " + hex4(r.es);
    case Arguments::BlockResize: return " block " + hex4(r.es) + " to " + hex4(r.bx) + " paragraphs";
    case Arguments::Code: return " code " + hex2(r.al());
  }
  return "";
}

}  // namespace

std::string describeDosCall(Machine& m, const Regs& r) {
  std::string text = hex2(r.ah()) + "h ";
  for (const FunctionName& f : kFunctionNames) {
    if (f.function == r.ah()) return text + std::string(f.name) + argumentsText(m, r, f.arguments);
  }
  return text + "not served, AL=" + hex2(r.al());
}

std::string describeDosResult(uint8_t function, const Regs& r) {
  return hex2(function) + "h returns CF=" + (r.carry() ? "1" : "0") + " AX=" + hex4(r.ax);
}

}  // namespace pc::dos
