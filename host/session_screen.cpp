// Screen commands: video modes, text, pixels, pictures, ports and memory,
// written as a program on the PC would write them.
#include <algorithm>
#include <optional>

#include "host/png_reader.h"
#include "host/session.h"
#include "host/session_args.h"
#include "platform/bios/bios_data_area.h"
#include "platform/hex.h"

namespace host {

// A video BIOS call; on the active page (BH) when asked.
void Session::videoBios(const Command& c, pc::Regs regs, bool onActivePage) {
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, regs, onActivePage]() mutable {
    if (onActivePage) regs.setBh(pc::bda::Area(m).byte(pc::bda::kActivePage));
    m.intr(0x10, regs);
  });
}

void Session::screenCommand(const Command& c) {
  const std::string& n = c.name;
  pc::Machine& m = pc_->machine();
  pc::Regs r;
  if (n == "mode") {
    requireArgs(c, 1, 1, "mode N");
    r.ax = uint16_t(numberArg(c, 0, 0x7F));
    videoBios(c, r, false);
  } else if (n == "display") {
    requireArgs(c, 1, 1, "display mono|color");
    if (c.args[0].text != "mono" && c.args[0].text != "color") throw ScriptError("usage: display mono|color");
    bool mono = c.args[0].text == "mono";
    onPc(c, [this, mono] { pc_->video().setActiveDisplay(mono); });
  } else if (n == "page") {
    requireArgs(c, 1, 1, "page N");
    r.ax = uint16_t(0x0500 | numberArg(c, 0, 7));
    videoBios(c, r, false);
  } else if (n == "cursor") {
    requireArgs(c, 2, 2, "cursor COL ROW");
    r.ax = 0x0200;
    r.setDl(uint8_t(numberArg(c, 0, 255)));
    r.setDh(uint8_t(numberArg(c, 1, 255)));
    videoBios(c, r, true);
  } else if (n == "text" || n == "fill" || n == "load-cells") {
    writeCells(c);
  } else if (n == "pixel") {
    requireArgs(c, 3, 3, "pixel X Y VALUE");
    r.cx = uint16_t(numberArg(c, 0, 0xFFFF));
    r.dx = uint16_t(numberArg(c, 1, 0xFFFF));
    r.ax = uint16_t(0x0C00 | numberArg(c, 2, 255));
    videoBios(c, r, true);
  } else if (n == "load-image") {
    requireArgs(c, 1, 1, "load-image FILE");
    const std::string& name = c.args[0].text;
    std::string bytes = readInput(name, kMaxPictureFileBytes);
    std::optional<pc::ImageFormat> format;
    onPc(c, [this, &format] { format = pc_->video().imageFormat(); });
    if (!format) throw ScriptError("load-image needs a graphics mode");
    pc::DisplayImage image = decodePng(bytes, fileIn(options_.scriptDir, name).string(), *format);
    onPc(c, [this, &image] { pc_->video().loadImage(image); });
  } else if (n == "hercules") {
    if (c.args.empty() || (c.args[0].text != "graphics" && c.args[0].text != "text") ||
        (c.args.size() != 1 && c.args.size() != 3) || (c.args.size() == 3 && c.args[1].text != "page")) {
      throw ScriptError("usage: hercules graphics|text [page 0|1]");
    }
    bool graphics = c.args[0].text == "graphics";
    int page = c.args.size() == 3 ? int(numberArg(c, 2, 1)) : 0;
    onPc(c, [this, graphics, page] { pc_->video().setHercules(graphics, page); });
  } else if (n == "poke") {
    if (c.args.size() < 2) throw ScriptError("usage: poke SEG:OFF BYTE...");
    auto at = parseSegOff(c.args[0].text);
    if (!at) throw ScriptError("bad address \"" + c.args[0].text + "\" (SEG:OFF in hexadecimal)");
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < c.args.size(); ++i) bytes.push_back(uint8_t(numberArg(c, i, 255)));
    SegOff where = *at;
    onPc(c, [&m, where, bytes] {
      for (size_t i = 0; i < bytes.size(); ++i) m.write8(where.segment, uint16_t(where.offset + i), bytes[i]);
    });
  } else if (n == "out") {
    requireArgs(c, 2, 2, "out PORT VALUE");
    uint16_t port = uint16_t(numberArg(c, 0, 0xFFFF));
    uint8_t value = uint8_t(numberArg(c, 1, 255));
    onPc(c, [&m, port, value] { m.out(port, value); });
  } else if (n == "in") {
    requireArgs(c, 1, 1, "in PORT");
    uint16_t port = uint16_t(numberArg(c, 0, 0xFFFF));
    uint8_t value = 0;
    onPc(c, [&m, port, &value] { value = m.in(port); });
    emit("in " + c.args[0].text + ": " + pc::hex2(value));
  } else if (n == "palette") {
    requireArgs(c, 2, 2, "palette REG VALUE");
    r.ax = 0x1000;
    r.setBl(uint8_t(numberArg(c, 0, 16)));
    r.setBh(uint8_t(numberArg(c, 1, 63)));
    videoBios(c, r, false);
  }
}

// text, fill and load-cells: character/attribute pairs into the text
// buffer of the active page, as a program writes them.
void Session::writeCells(const Command& c) {
  const std::string& n = c.name;
  pc::Machine& m = pc_->machine();
  std::string cells;  // character/attribute pairs and where they start
  unsigned startCell = 0;
  bool fill = false;
  if (n == "text") {
    requireArgs(c, 4, 4, "text COL ROW ATTR \"TEXT\"");
    unsigned col = unsigned(numberArg(c, 0, 255));
    unsigned row = unsigned(numberArg(c, 1, 255));
    uint8_t attr = uint8_t(numberArg(c, 2, 255));
    unsigned columns = pc::bda::Area(m).word(pc::bda::kColumns);
    if (columns == 0) columns = 80;
    if (col >= columns || row >= 25) throw ScriptError("text: position outside the screen");
    for (char ch : toCp437(c.args[3])) {
      cells += ch;
      cells += char(attr);
    }
    startCell = row * columns + col;
    if (startCell + cells.size() / 2 > columns * 25) throw ScriptError("text: the text runs past the screen");
  } else if (n == "fill") {
    requireArgs(c, 2, 2, "fill ATTR CHAR");
    uint8_t attr = uint8_t(numberArg(c, 0, 255));
    uint8_t ch = 0;
    if (c.args[1].quoted) {
      std::string t = toCp437(c.args[1]);
      if (t.size() != 1) throw ScriptError("fill: CHAR is one character");
      ch = uint8_t(t[0]);
    } else {
      ch = uint8_t(numberArg(c, 1, 255));
    }
    cells = {char(ch), char(attr)};
    fill = true;
  } else {
    requireArgs(c, 1, 1, "load-cells FILE");
    // No text screen holds more than 80 x 43 cells of two bytes.
    cells = readInput(c.args[0].text, 80 * 43 * 2);
    if (cells.size() % 2) throw ScriptError("load-cells: the file holds an odd number of bytes");
  }
  onPc(c, [&m, cells, startCell, fill] {
    unsigned columns = pc::bda::Area(m).word(pc::bda::kColumns);
    if (columns == 0) columns = 80;
    uint16_t segment = pc::bda::Area(m).word(pc::bda::kCrtcPort) == 0x3B4 ? 0xB000 : 0xB800;
    uint16_t base = pc::bda::Area(m).word(pc::bda::kPageStart);
    unsigned total = columns * 25;
    if (fill) {
      for (unsigned i = 0; i < total; ++i) {
        m.write8(segment, uint16_t(base + 2 * i), uint8_t(cells[0]));
        m.write8(segment, uint16_t(base + 2 * i + 1), uint8_t(cells[1]));
      }
      return;
    }
    unsigned count = std::min<unsigned>(unsigned(cells.size()), 2 * (total - startCell));
    for (unsigned i = 0; i < count; ++i) m.write8(segment, uint16_t(base + 2 * startCell + i), uint8_t(cells[i]));
  });
}

}  // namespace host
