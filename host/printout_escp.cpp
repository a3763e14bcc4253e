#include "host/printout_escp.h"

#include <array>
#include <cstdint>
#include <optional>

#include "host/printout_ribbon.h"

namespace host {

namespace {

constexpr uint8_t kEsc = 0x1B;

// Bytes still to be read, never past the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ >= bytes_.size(); }
  uint8_t next() { return uint8_t(bytes_[pos_++]); }
  std::optional<uint8_t> peek() const {
    if (atEnd()) return std::nullopt;
    return uint8_t(bytes_[pos_]);
  }
  // Up to n bytes: fewer when the stream ends first.
  std::string_view take(size_t n) {
    std::string_view part = bytes_.substr(pos_, n);
    pos_ += part.size();
    return part;
  }
  // A 16-bit count, low byte first; nullopt when the stream ends first.
  std::optional<size_t> count16() {
    std::string_view c = take(2);
    if (c.size() < 2) return std::nullopt;
    return size_t(uint8_t(c[0])) | size_t(uint8_t(c[1])) << 8;
  }
  void skipPast(uint8_t terminator) {
    while (!atEnd() && next() != terminator) {
    }
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Bit-image density modes: head columns (1/720 inch) per column and bytes
// per column. Modes below 32 have 8 dots, the others 24.
struct Density {
  int mode;
  int columnWidth;
};
constexpr std::array<Density, 13> kDensities{{{0, 12},
                                              {1, 6},
                                              {2, 6},
                                              {3, 3},
                                              {4, 9},
                                              {5, 10},
                                              {6, 8},
                                              {7, 5},
                                              {32, 12},
                                              {33, 6},
                                              {38, 8},
                                              {39, 4},
                                              {40, 2}}};
constexpr int kUnknownDensityWidth = 12;  // 60 per inch, the lowest density

void bitImage(Reader& in, PrintHead& head, int mode) {
  std::optional<size_t> columns = in.count16();
  if (!columns) return;
  int bytesPerColumn = mode < 32 ? 1 : 3;
  int width = kUnknownDensityWidth;
  for (const Density& d : kDensities) {
    if (d.mode == mode) width = d.columnWidth;
  }
  head.printColumns(in.take(*columns * size_t(bytesPerColumn)), bytesPerColumn, width);
}

bool on(uint8_t n) { return n & 1; }  // 0/1 and the digits "0"/"1"

using Action = void (*)(PrintHead&, std::string_view args);
struct EscCommand {
  uint8_t code;
  uint8_t argCount;
  Action run;
};

uint8_t arg(std::string_view args, size_t i) { return uint8_t(args[i]); }

constexpr void nothing(PrintHead&, std::string_view) {}

// The commands with a fixed number of argument bytes. Those that change
// nothing visible are here so that their arguments are not taken for text.
constexpr EscCommand kEscCommands[] = {
    {'@', 0, [](PrintHead& h, std::string_view) { h.reset(); }},
    {'P', 0, [](PrintHead& h, std::string_view) { h.setPitch(10); }},
    {'M', 0, [](PrintHead& h, std::string_view) { h.setPitch(12); }},
    {'g', 0, [](PrintHead& h, std::string_view) { h.setPitch(15); }},
    {'E', 0, [](PrintHead& h, std::string_view) { h.setBold(true); }},
    {'F', 0, [](PrintHead& h, std::string_view) { h.setBold(false); }},
    {'4', 0, [](PrintHead& h, std::string_view) { h.setItalic(true); }},
    {'5', 0, [](PrintHead& h, std::string_view) { h.setItalic(false); }},
    {'0', 0, [](PrintHead& h, std::string_view) { h.setLineSpacing(PrintHead::kRowsPerInch / 8); }},
    {'1', 0,
     [](PrintHead& h, std::string_view) { h.setLineSpacing(7 * PrintHead::kRowsPerInch / 72); }},
    {'2', 0, [](PrintHead& h, std::string_view) { h.setLineSpacing(PrintHead::kRowsPerInch / 6); }},
    {'3', 1,
     [](PrintHead& h, std::string_view a) { h.setLineSpacing(arg(a, 0) * h.profile().feedUnit); }},
    {'A', 1,
     [](PrintHead& h, std::string_view a) {
       h.setLineSpacing(arg(a, 0) * h.profile().eightDotPitch);
     }},
    {'J', 1, [](PrintHead& h, std::string_view a) { h.feed(arg(a, 0)); }},
    {'-', 1, [](PrintHead& h, std::string_view a) { h.setUnderline(on(arg(a, 0))); }},
    {'W', 1, [](PrintHead& h, std::string_view a) { h.setDoubleWidth(on(arg(a, 0))); }},
    {'r', 1,
     [](PrintHead& h, std::string_view a) {
       if (std::optional<Ink> ink = ribbon::colorOf(arg(a, 0))) h.setInk(*ink);
     }},
    {'!', 1,
     [](PrintHead& h, std::string_view a) {
       uint8_t n = arg(a, 0);
       h.setPitch(n & 0x01 ? 12 : 10);
       h.setCondensed(n & 0x04);
       h.setBold(n & 0x08);
       h.setDoubleWidth(n & 0x20);
       h.setItalic(n & 0x40);
       h.setUnderline(n & 0x80);
     }},
    // Typeface, quality, character tables, printable control codes,
    // double strike, margins, page length, tabs, spacing, direction.
    {'x', 1, nothing}, {'k', 1, nothing}, {'R', 1, nothing}, {'t', 1, nothing},
    {'6', 0, nothing}, {'7', 0, nothing}, {'G', 0, nothing}, {'H', 0, nothing},
    {'O', 0, nothing}, {'T', 0, nothing}, {'<', 0, nothing}, {'#', 0, nothing},
    {'=', 0, nothing}, {'>', 0, nothing}, {'8', 0, nothing}, {'9', 0, nothing},
    {'N', 1, nothing}, {'Q', 1, nothing}, {'l', 1, nothing}, {'S', 1, nothing},
    {'U', 1, nothing}, {'w', 1, nothing}, {'p', 1, nothing}, {'q', 1, nothing},
    {'a', 1, nothing}, {'s', 1, nothing}, {' ', 1, nothing}, {'/', 1, nothing},
    {'j', 1, nothing}, {'+', 1, nothing}, {'I', 1, nothing}, {'i', 1, nothing},
    {'m', 1, nothing}, {0x19, 1, nothing}, {'%', 1, nothing}, {'$', 2, nothing},
    {'\\', 2, nothing}, {'?', 2, nothing}, {':', 3, nothing},
};

const EscCommand* findEscCommand(uint8_t code) {
  for (const EscCommand& c : kEscCommands) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// The older bit-image commands, each one fixed density mode.
constexpr std::array<std::pair<uint8_t, int>, 4> kFixedDensityImages{
    {{'K', 0}, {'L', 1}, {'Y', 2}, {'Z', 3}}};

void escape(Reader& in, PrintHead& head) {
  if (in.atEnd()) return;
  uint8_t code = in.next();
  for (auto [letter, mode] : kFixedDensityImages) {
    if (code == letter) return bitImage(in, head, mode);
  }
  switch (code) {
    case '*':
      if (!in.atEnd()) bitImage(in, head, in.next());
      return;
    case '^':  // 9-dot columns of two bytes each: skipped
      if (!in.atEnd()) in.next();
      if (std::optional<size_t> n = in.count16()) in.take(2 * *n);
      return;
    case '(':  // extended command: letter, 16-bit length, that many bytes
      if (!in.atEnd()) in.next();
      if (std::optional<size_t> n = in.count16()) in.take(*n);
      return;
    case 'D':  // tab stops up to a zero byte
    case 'B':
      in.skipPast(0);
      return;
    case 'C':  // page length in lines (n) or inches (0, n)
      if (in.peek() == 0) in.next();
      in.take(1);
      return;
    default:
      break;
  }
  const EscCommand* command = findEscCommand(code);
  if (!command) return;  // unknown: the escape and its letter
  std::string_view args = in.take(command->argCount);
  if (args.size() == command->argCount) command->run(head, args);
}

}  // namespace

void interpretEscP(std::string_view bytes, PrintHead& head) {
  Reader in(bytes);
  while (!in.atEnd()) {
    uint8_t b = in.next();
    if (b >= 0x20) {
      head.printCharacter(b);
      continue;
    }
    switch (b) {
      case 0x0A: head.lineFeed(); break;
      case 0x0C: head.formFeed(); break;
      case 0x0D: head.carriageReturn(); break;
      case 0x0F: head.setCondensed(true); break;
      case 0x12: head.setCondensed(false); break;
      case kEsc: escape(in, head); break;
      default: break;  // other control codes change nothing here
    }
  }
}

}  // namespace host
