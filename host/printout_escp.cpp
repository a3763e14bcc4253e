#include "host/printout_escp.h"

#include <array>
#include <optional>
#include <utility>

namespace host {

namespace {

// DEL (7Fh) is a control code of the printer, not a character: it prints
// nothing. The bytes from 80h up print through the character table.
constexpr bool isPrintable(uint8_t b) { return b >= 0x20 && b != 0x7F; }

constexpr uint8_t kEsc = 0x1B;

// Bytes still to be read, never past the end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return pos_ >= bytes_.size(); }
  size_t position() const { return pos_; }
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
  void skipPrintable() {
    while (!atEnd() && isPrintable(uint8_t(bytes_[pos_]))) ++pos_;
  }
  std::string_view since(size_t start) const { return bytes_.substr(start, pos_ - start); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Bit-image density modes: head columns (1/720 inch) per column. Modes
// below 32 have 8 dots a column, the others 24.
struct Density {
  int mode;
  int columnWidth;
  const char* name;
};
constexpr std::array<Density, 13> kDensities{{{0, 12, "single density"},
                                              {1, 6, "double density"},
                                              {2, 6, "high-speed double density"},
                                              {3, 3, "quadruple density"},
                                              {4, 9, "CRT graphics"},
                                              {5, 10, "plotter graphics"},
                                              {6, 8, "CRT graphics II"},
                                              {7, 5, "double-density plotter graphics"},
                                              {32, 12, "single density"},
                                              {33, 6, "double density"},
                                              {38, 8, "CRT graphics III"},
                                              {39, 4, "triple density"},
                                              {40, 2, "hex density"}}};
constexpr int kUnknownDensityWidth = 12;  // 60 per inch, the lowest density

EscPBitImage bitImageHeader(int mode, size_t columns) {
  EscPBitImage image{mode, columns, mode < 32 ? 1 : 3, kUnknownDensityWidth, ""};
  for (const Density& d : kDensities) {
    if (d.mode == mode) {
      image.columnWidth = d.columnWidth;
      image.density = d.name;
    }
  }
  return image;
}

// The commands with a fixed number of argument bytes. Those that change
// nothing on paper are here so that their arguments are not taken for text.
struct FixedCommand {
  uint8_t code;
  uint8_t argCount;
  const char* meaning;
};
constexpr FixedCommand kFixedCommands[] = {
    {'@', 0, "reset"},
    {'P', 0, "10 cpi"},
    {'M', 0, "12 cpi"},
    {'g', 0, "15 cpi"},
    {'E', 0, "bold"},
    {'F', 0, "bold off"},
    {'4', 0, "italic"},
    {'5', 0, "italic off"},
    {'0', 0, "line spacing 1/8 inch"},
    {'1', 0, "line spacing 7/72 inch"},
    {'2', 0, "line spacing 1/6 inch"},
    {'3', 1, "line spacing in units of the feed"},
    {'A', 1, "line spacing in 8-dot rows"},
    {'J', 1, "paper feed"},
    {'-', 1, "underline"},
    {'W', 1, "double width"},
    {'r', 1, "ribbon colour"},
    {'!', 1, "master select"},
    {'x', 1, "quality"},
    {'k', 1, "typeface"},
    {'R', 1, "international character set"},
    {'t', 1, "character table"},
    {'6', 0, "upper control codes printable"},
    {'7', 0, "upper control codes as controls"},
    {'G', 0, "double strike"},
    {'H', 0, "double strike off"},
    {'O', 0, "skip over perforation off"},
    {'T', 0, "super- and subscript off"},
    {'<', 0, "one-way printing for one line"},
    {'#', 0, "eighth bit as sent"},
    {'=', 0, "eighth bit 0"},
    {'>', 0, "eighth bit 1"},
    {'8', 0, "paper-out detector off"},
    {0x0E, 0, "double width for one line"},
    {0x0F, 0, "condensed"},
    {'9', 0, "paper-out detector on"},
    {'N', 1, "skip over perforation"},
    {'Q', 1, "right margin"},
    {'l', 1, "left margin"},
    {'S', 1, "superscript or subscript"},
    {'U', 1, "one-way printing"},
    {'w', 1, "double height"},
    {'p', 1, "proportional spacing"},
    {'q', 1, "character style"},
    {'a', 1, "justification"},
    {'s', 1, "half speed"},
    {' ', 1, "space between characters"},
    {'/', 1, "vertical tab channel"},
    {'j', 1, "reverse feed"},
    {'+', 1, "line spacing in 1/360 inch"},
    {'I', 1, "printable control codes"},
    {'i', 1, "immediate print"},
    {'m', 1, "printable upper control codes"},
    {0x19, 1, "cut-sheet feeder"},
    {'%', 1, "user-defined characters"},
    {'$', 2, "absolute horizontal position"},
    {'\\', 2, "relative horizontal position"},
    {'?', 2, "bit-image mode reassigned"},
    {':', 3, "ROM characters copied"},
};

const FixedCommand* findFixedCommand(uint8_t code) {
  for (const FixedCommand& c : kFixedCommands) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// The older bit-image commands, each one fixed density mode.
constexpr std::array<std::pair<uint8_t, int>, 4> kFixedDensityImages{
    {{'K', 0}, {'L', 1}, {'Y', 2}, {'Z', 3}}};

std::optional<int> fixedDensityMode(uint8_t code) {
  for (auto [letter, mode] : kFixedDensityImages) {
    if (code == letter) return mode;
  }
  return std::nullopt;
}

// Reads one command from `in`, whose escape and letter are already read;
// fills in everything but `bytes`.
class EscapeDecoder {
 public:
  EscapeDecoder(Reader& in, EscPCommand& command) : in_(in), command_(command), argsStart_(in.position()) {}

  void decode() {
    const uint8_t code = command_.code;
    if (std::optional<int> mode = fixedDensityMode(code)) return bitImage(*mode);
    switch (code) {
      case '*':
        if (in_.atEnd()) return cutOff();
        return bitImage(in_.next());
      case '^':  // 9-dot columns of two bytes each
        return countedSkip("9-dot bit image", 2);
      case '(':  // extended command: letter, 16-bit length, that many bytes
        return countedSkip("extended command", 1);
      case 'D':
      case 'B':
        in_.skipPast(0);
        return skipped(code == 'D' ? "tab stops" : "vertical tab stops");
      case 'C':  // page length in lines (n) or inches (0, n)
        if (in_.peek() == 0) in_.next();
        in_.take(1);
        return skipped("page length");
      default:
        return fixedCommand(code);
    }
  }

 private:
  void bitImage(int mode) {
    std::optional<size_t> columns = in_.count16();
    if (!columns) return cutOff();
    command_.kind = EscPKind::kBitImage;
    command_.image = bitImageHeader(mode, *columns);
    command_.args = in_.take(*columns * size_t(command_.image.bytesPerColumn));
  }

  // A selector byte, a 16-bit count and count times `unit` bytes.
  void countedSkip(const char* meaning, size_t unit) {
    if (!in_.atEnd()) in_.next();
    std::optional<size_t> n = in_.count16();
    if (!n) return cutOff();
    in_.take(unit * *n);
    skipped(meaning);
  }

  void skipped(const char* meaning) {
    command_.kind = EscPKind::kSkipped;
    command_.meaning = meaning;
    command_.args = in_.since(argsStart_);
  }

  void fixedCommand(uint8_t code) {
    const FixedCommand* fixed = findFixedCommand(code);
    if (!fixed) {
      command_.kind = EscPKind::kUnknown;
      return;
    }
    command_.args = in_.take(fixed->argCount);
    command_.meaning = fixed->meaning;
    command_.kind = command_.args.size() == fixed->argCount ? EscPKind::kCommand : EscPKind::kCutOff;
  }

  void cutOff() {
    command_.kind = EscPKind::kCutOff;
    command_.args = in_.since(argsStart_);
  }

  Reader& in_;
  EscPCommand& command_;
  const size_t argsStart_;
};

EscPCommand nextCommand(Reader& in) {
  const size_t start = in.position();
  EscPCommand command;
  const uint8_t first = in.next();
  if (isPrintable(first)) {
    in.skipPrintable();
    command.kind = EscPKind::kText;
    command.args = in.since(start);
  } else if (first != kEsc) {
    command.kind = EscPKind::kControl;
    command.code = first;
  } else if (in.atEnd()) {
    command.kind = EscPKind::kCutOff;
  } else {
    command.code = in.next();
    EscapeDecoder(in, command).decode();
  }
  command.bytes = in.since(start);
  return command;
}

}  // namespace

void decodeEscP(std::string_view bytes, const std::function<void(const EscPCommand&)>& visit) {
  Reader in(bytes);
  while (!in.atEnd()) visit(nextCommand(in));
}

}  // namespace host
