#include "host/printout_listing.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "host/host_files.h"
#include "host/printout_escp.h"
#include "platform/video/cp437.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 32> kControlNames{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR",  "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS",  "RS", "US"};

// By the number the colour command takes; printers also take "0".."6".
constexpr std::array<const char*, 7> kRibbonColours{"black", "magenta", "cyan", "violet",
                                                    "yellow", "red", "green"};

// Argument bytes up to this many are listed one by one, longer ones as
// their length and checksum.
constexpr size_t kMaxListedArgs = 16;

std::string hexByte(uint8_t b) {
  char text[4];
  std::snprintf(text, sizeof text, "%02Xh", b);
  return text;
}

// The checksum of zip and PNG, so that other tools can recompute it.
uint32_t crc32(std::string_view data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : data) {
    crc ^= uint8_t(c);
    for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

std::string crc32Text(std::string_view data) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", unsigned(crc32(data)));
  return std::string("crc32 ") + text;
}

// The letter after ESC as the printer manuals write it.
std::string letterName(uint8_t code) {
  if (code < 0x20) return kControlNames[code];
  if (code == 0x20) return "SP";
  if (code < 0x7F) return std::string(1, char(code));
  return hexByte(code);
}

std::string quotedText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const uint8_t b = uint8_t(c);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += c;
    } else if (b == 0xFF) {
      out += "\\xFF";  // its glyph is a blank that reads as a space
    } else {
      out += pc::cp437ToUtf8(b);
    }
  }
  return out + "\"";
}

std::string decimalBytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) out += " " + std::to_string(uint8_t(c));
  return out;
}

std::string listedArgs(std::string_view args) {
  if (args.size() <= kMaxListedArgs) return decimalBytes(args);
  return " (" + std::to_string(args.size()) + " bytes, " + crc32Text(args) + ")";
}

std::string masterSelect(uint8_t n) {
  std::string out = n & 0x01 ? "master select: 12 cpi" : "master select: 10 cpi";
  constexpr std::array<std::pair<uint8_t, const char*>, 5> kStyles{
      {{0x04, "condensed"}, {0x08, "bold"}, {0x20, "double width"}, {0x40, "italic"}, {0x80, "underline"}}};
  for (auto [bit, style] : kStyles) {
    if (n & bit) out += std::string(", ") + style;
  }
  return out;
}

std::string ribbonColour(uint8_t n) {
  const int number = n >= '0' && n <= '6' ? n - '0' : n;
  if (number < int(kRibbonColours.size())) return std::string("ribbon colour ") + kRibbonColours[size_t(number)];
  return "ribbon colour " + std::to_string(n) + ", not one the ribbon has";
}

// What a command with one argument does with the value it got.
std::string commandMeaning(const EscPCommand& command) {
  if (command.args.size() != 1) return command.meaning;
  const uint8_t n = uint8_t(command.args[0]);
  const std::string value = std::to_string(n);
  switch (command.code) {
    case '-':
    case 'W': return std::string(command.meaning) + (n & 1 ? "" : " off");
    case 'r': return ribbonColour(n);
    case '!': return masterSelect(n);
    case 'x': return n & 1 ? "letter quality" : "draft quality";
    case '3': return "line spacing " + value + " units";
    case 'A': return "line spacing " + value + " 8-dot rows";
    case 'J': return "paper feed " + value + " units";
    default: return command.meaning;
  }
}

std::string bitImageLine(const EscPCommand& command) {
  const EscPBitImage& image = command.image;
  std::string line = "ESC " + letterName(command.code);
  if (command.code == '*') line += " " + std::to_string(image.mode);
  line += " n=" + std::to_string(image.columns) + "  bit image " + (image.bytesPerColumn == 1 ? "8-dot " : "24-dot ");
  const std::string dpi = std::to_string(PrintHead::kColumnsPerInch / image.columnWidth) + " dpi";
  if (*image.density) {
    line += std::string(image.density) + " (" + dpi + ")";
  } else {
    line += "in an unknown density mode (drawn at " + dpi + ")";
  }
  line += ", " + std::to_string(image.columns) + " columns, ";
  const size_t announced = image.columns * size_t(image.bytesPerColumn);
  if (command.args.size() < announced) {
    line += "cut off after " + std::to_string(command.args.size()) + " of " + std::to_string(announced) + " bytes, ";
  }
  return line + crc32Text(command.args);
}

// ESC and its letter, then the rest of the command's bytes.
std::string escapeLine(const EscPCommand& command, std::string_view rest, const std::string& meaning) {
  return "ESC " + letterName(command.code) + listedArgs(rest) + "  " + meaning;
}

std::string cutOffLine(const EscPCommand& command) {
  const std::string ending = "cut off by the end of the stream";
  if (command.bytes.size() < 2) return "ESC  " + ending;
  return escapeLine(command, command.args, *command.meaning ? command.meaning + (", " + ending) : ending);
}

// ESC ( and ESC ^: a selector, a 16-bit count, then data.
std::string countedSkipLine(const EscPCommand& command) {
  const uint8_t selector = uint8_t(command.args[0]);
  const size_t count = uint8_t(command.args[1]) | size_t(uint8_t(command.args[2])) << 8;
  const std::string selectorText = command.code == '(' ? letterName(selector) : std::to_string(selector);
  return "ESC " + letterName(command.code) + " " + selectorText + " n=" + std::to_string(count) +
         listedArgs(command.args.substr(3)) + "  " + command.meaning;
}

std::string skippedLine(const EscPCommand& command) {
  if (command.code == '(' || command.code == '^') return countedSkipLine(command);
  return escapeLine(command, command.args, command.meaning);
}

std::string controlLine(uint8_t code) {
  switch (code) {
    case 0x0C: return "FF  form feed";
    case 0x0F: return "SI  condensed";
    case 0x12: return "DC2  condensed off";
    case 0x7F: return "DEL  prints nothing";
    default: return code < kControlNames.size() ? kControlNames[code] : hexByte(code);
  }
}

std::string commandLine(const EscPCommand& command) {
  switch (command.kind) {
    case EscPKind::kText: return "text " + quotedText(command.args);
    case EscPKind::kControl: return controlLine(command.code);
    case EscPKind::kCommand: return escapeLine(command, command.args, commandMeaning(command));
    case EscPKind::kBitImage: return bitImageLine(command);
    case EscPKind::kSkipped: return skippedLine(command);
    case EscPKind::kUnknown: return "ESC " + letterName(command.code) + "  unknown, skipped";
    case EscPKind::kCutOff: return cutOffLine(command);
  }
  return {};
}

// Lines of the listing; a carriage return right before a line feed shares
// its line, as most lines of a printout end so.
class Listing {
 public:
  void add(const EscPCommand& command) {
    const bool lineFeed = command.kind == EscPKind::kControl && command.code == 0x0A;
    const bool carriageReturn = command.kind == EscPKind::kControl && command.code == 0x0D;
    if (pendingReturn_) {
      pendingReturn_ = false;
      if (lineFeed) return line("CR LF");
      line("CR");
    }
    if (carriageReturn) {
      pendingReturn_ = true;
      return;
    }
    line(commandLine(command));
  }
  std::string finish() {
    if (pendingReturn_) line("CR");
    pendingReturn_ = false;
    return std::move(text_);
  }

 private:
  void line(const std::string& text) { text_ += text + "\n"; }

  std::string text_;
  bool pendingReturn_ = false;
};

fs::path temporaryBeside(const fs::path& file) {
  return file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".part");
}

}  // namespace

std::string listEscP(std::string_view bytes) {
  Listing listing;
  decodeEscP(bytes, [&listing](const EscPCommand& command) { listing.add(command); });
  return listing.finish();
}

void writePrintoutListing(std::string_view bytes, const fs::path& file) {
  const std::string text = listEscP(bytes);
  const fs::path temporary = temporaryBeside(file);
  std::error_code ignored;
  errno = 0;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(text.data(), std::streamsize(text.size()));
  out.close();
  if (!out) {
    const std::string reason = systemReason();
    fs::remove(temporary, ignored);
    throw std::runtime_error("cannot write " + file.string() + ": " + reason);
  }
  std::error_code renamed;
  fs::rename(temporary, file, renamed);
  if (renamed) {
    fs::remove(temporary, ignored);
    throw std::runtime_error("cannot write " + file.string() + ": " + renamed.message());
  }
}

}  // namespace host
