// The console: output to handles 1 and 2 through the BIOS teletype (and
// into the output record), keyboard input through interrupt 16h.
#include <string_view>

#include "platform/bios/bios_data_area.h"
#include "platform/dos/kernel.h"

namespace pc::dos {

namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kBell = 0x07;
constexpr int kTabWidth = 8;
constexpr size_t kMaxDollarString = 0x10000;
// The scan codes of the editing keys that copy from the template.
constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kF3 = 0x3D;
constexpr uint8_t kRight = 0x4D;

}  // namespace

void Kernel::writeConsole(int handle, std::string_view bytes) {
  if (bytes.empty()) return;
  if (output.empty() || output.back().handle != handle) output.push_back({handle, {}});
  output.back().bytes.append(bytes);
  uint8_t page = m.read8(bda::kSegment, bda::kActivePage.offset);
  auto teletype = [&](uint8_t c) {
    Regs v;
    v.ax = uint16_t(0x0E00 | c);
    v.bx = uint16_t((page << 8) | 0x07);
    m.intr(0x10, v);
  };
  for (char ch : bytes) {
    uint8_t c = uint8_t(ch);
    if (c != kTab) {
      teletype(c);
      continue;
    }
    // The teletype has no tab stops; DOS pads to the next one.
    Regs cursor;
    cursor.ax = 0x0300;
    cursor.bx = uint16_t(page << 8);
    m.intr(0x10, cursor);
    int column = cursor.dl();
    do {
      teletype(' ');
      ++column;
    } while (column % kTabWidth != 0);
  }
}

bool Kernel::consoleKeyWaiting() {
  if (pendingScanCode) return true;
  Regs k;
  k.ax = 0x0100;
  m.intr(0x16, k);
  return !k.zero();
}

uint8_t Kernel::readConsoleChar() {
  if (pendingScanCode) {
    uint8_t scan = *pendingScanCode;
    pendingScanCode.reset();
    return scan;
  }
  while (!consoleKeyWaiting()) m.waitForInput();
  Regs k;
  k.ax = 0x0000;
  m.intr(0x16, k);
  if (k.al() == 0) pendingScanCode = k.ah();
  return k.al();
}

std::string Kernel::readConsoleLine(size_t maxChars, std::string_view lineTemplate) {
  std::string line;
  // `count` of the template's characters (or all) from the line's end on;
  // the template is shorter than the buffer, so they always fit.
  auto copyTemplate = [&](size_t count) {
    if (line.size() >= lineTemplate.size()) return;
    std::string_view rest = lineTemplate.substr(line.size(), count);
    line += rest;
    echo(rest);
  };
  while (true) {
    uint8_t c = readConsoleChar();
    if (c == 0) {  // extended keys: the editing keys, the others are left out
      uint8_t scan = readConsoleChar();
      if (scan == kF1 || scan == kRight) copyTemplate(1);
      if (scan == kF3) copyTemplate(std::string_view::npos);
      continue;
    }
    if (c == kCarriageReturn) {
      // The screen sees the carriage return; the record keeps the line
      // that the program continues itself.
      Regs v;
      v.ax = 0x0E00 | kCarriageReturn;
      v.bx = uint16_t(m.read8(bda::kSegment, bda::kActivePage.offset) << 8);
      m.intr(0x10, v);
      return line;
    }
    if (c == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        echo("\b \b");
      }
      continue;
    }
    if (c == kEscape) {  // start the line again, as DOS does
      line.clear();
      echo("\\\r\n");
      continue;
    }
    if (line.size() >= maxChars) {
      Regs v;
      v.ax = 0x0E00 | kBell;
      m.intr(0x10, v);
      continue;
    }
    line += char(c);
    echo(std::string(1, char(c)));
  }
}

void Kernel::readCharEcho(Regs& r) {
  bool scanHalf = pendingScanCode.has_value();  // not a character: not shown
  uint8_t c = readConsoleChar();
  if (c != 0 && !scanHalf) echo(std::string(1, char(c)));
  r.setAl(c);
}

void Kernel::readCharRaw(Regs& r) { r.setAl(readConsoleChar()); }

void Kernel::writeChar(Regs& r) {
  writeConsole(1, std::string(1, char(r.dl())));
  r.setAl(r.dl());
}

void Kernel::directConsole(Regs& r) {
  if (r.dl() != 0xFF) {
    writeConsole(1, std::string(1, char(r.dl())));
    r.setAl(r.dl());
    return;
  }
  // A program that polls must not spin forever: when nothing waits, give
  // the session one chance to deliver a key before answering.
  if (!consoleKeyWaiting()) m.waitForInput();
  if (!consoleKeyWaiting()) {
    r.setAl(0);
    r.setZero(true);
    return;
  }
  r.setAl(readConsoleChar());
  r.setZero(false);
}

void Kernel::inputStatus(Regs& r) {
  if (!consoleKeyWaiting()) m.waitForInput();
  r.setAl(consoleKeyWaiting() ? 0xFF : 0x00);
}

void Kernel::writeString(Regs& r) {
  std::string text;
  for (size_t i = 0; i < kMaxDollarString; ++i) {
    char c = char(m.read8(r.ds, uint16_t(r.dx + i)));
    if (c == '$') break;
    text += c;
  }
  writeConsole(1, text);
  r.setAl('$');
}

void Kernel::bufferedInput(Regs& r) {
  uint8_t capacity = m.read8(r.ds, r.dx);
  if (capacity == 0) return;
  // The template is the line the buffer holds from the last call, when its
  // count and closing carriage return say it is one: a program that reuses
  // its buffer (COMMAND.COM) gets the last line back with F3.
  std::string lineTemplate;
  uint8_t recallable = m.read8(r.ds, uint16_t(r.dx + 1));
  if (recallable < capacity && m.read8(r.ds, uint16_t(r.dx + 2 + recallable)) == kCarriageReturn) {
    for (uint8_t i = 0; i < recallable; ++i) lineTemplate += char(m.read8(r.ds, uint16_t(r.dx + 2 + i)));
  }
  std::string line = readConsoleLine(size_t(capacity - 1), lineTemplate);
  m.write8(r.ds, uint16_t(r.dx + 1), uint8_t(line.size()));
  for (size_t i = 0; i < line.size(); ++i) m.write8(r.ds, uint16_t(r.dx + 2 + i), uint8_t(line[i]));
  m.write8(r.ds, uint16_t(r.dx + 2 + line.size()), kCarriageReturn);
}

}  // namespace pc::dos
