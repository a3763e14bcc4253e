// Screen commands: video modes, text, pixels, pictures, ports and memory,
// written as a program on the PC would write them.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "host/png_reader.h"
#include "host/session.h"
#include "host/session_args.h"
#include "host/session_command.h"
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

CommandTable Session::screenCommands() {
  constexpr CommandKind kOnPc = CommandKind::PowersOn;
  return {
      {"mode", "mode N", kOnPc, 1, 1, &Session::setMode},
      {"display", "display mono|color", kOnPc, 1, 1, &Session::selectDisplay},
      {"page", "page N", kOnPc, 1, 1, &Session::selectPage},
      {"cursor", "cursor COL ROW", kOnPc, 2, 2, &Session::setCursor},
      {"text", "text COL ROW ATTR \"TEXT\"", kOnPc, 4, 4, &Session::writeText},
      {"fill", "fill ATTR CHAR", kOnPc, 2, 2, &Session::fillPage},
      {"load-cells", "load-cells FILE", kOnPc, 1, 1, &Session::loadCells},
      {"pixel", "pixel X Y VALUE", kOnPc, 3, 3, &Session::writePixel},
      {"load-image", "load-image FILE", kOnPc, 1, 1, &Session::loadImage},
      {"hercules", "hercules graphics|text [page 0|1]", kOnPc, 1, 3, &Session::switchHercules},
      {"poke", "poke SEG:OFF BYTE...", kOnPc, 2, kAnyWordCount, &Session::pokeBytes},
      {"out", "out PORT VALUE", kOnPc, 2, 2, &Session::writePort},
      {"in", "in PORT", kOnPc, 1, 1, &Session::readPort},
      {"palette", "palette REG VALUE", kOnPc, 2, 2, &Session::setPalette},
  };
}

// A mode the BIOS would not set is a fault of the script (a program's own
// call to the BIOS just does nothing, as on a PC).
void Session::setMode(const Command& c) {
  uint8_t mode = uint8_t(numberArg(c, 0, 0x7F));
  std::vector<uint8_t> known = pc_->video().knownModes();
  if (std::find(known.begin(), known.end(), mode) == known.end()) {
    std::string list;
    for (uint8_t k : known) list += (list.empty() ? "" : ", ") + (k < 10 ? std::to_string(k) : pc::hex2(k) + "h");
    throw ScriptError("mode " + c.args[0].text + " is not a mode of this PC's video BIOS (it knows " + list + ")");
  }
  pc::Regs r;
  r.ax = mode;
  videoBios(c, r, false);
}

void Session::selectDisplay(const Command& c) {
  if (c.args[0].text != "mono" && c.args[0].text != "color") throw usageError(c);
  bool mono = c.args[0].text == "mono";
  onPc(c, [this, mono] { pc_->video().setActiveDisplay(mono); });
}

void Session::selectPage(const Command& c) {
  pc::Regs r;
  r.ax = uint16_t(0x0500 | numberArg(c, 0, 7));
  videoBios(c, r, false);
}

void Session::setCursor(const Command& c) {
  pc::Regs r;
  r.ax = 0x0200;
  r.setDl(uint8_t(numberArg(c, 0, 255)));
  r.setDh(uint8_t(numberArg(c, 1, 255)));
  videoBios(c, r, true);
}

void Session::writePixel(const Command& c) {
  pc::Regs r;
  r.cx = uint16_t(numberArg(c, 0, 0xFFFF));
  r.dx = uint16_t(numberArg(c, 1, 0xFFFF));
  r.ax = uint16_t(0x0C00 | numberArg(c, 2, 255));
  videoBios(c, r, true);
}

namespace {

// A picture through the decoder given to the session, checked as
// decodePng checks one; the decoder's size first, so no dots of a picture
// of another size are taken.
pc::DisplayImage decodedPicture(const pc::programs::PictureDecoder& decoder, std::string_view bytes,
                                const std::string& name, const pc::ImageFormat& format) {
  std::optional<pc::programs::PictureSize> size = decoder.size(bytes);
  if (!size) throw ScriptError(name + ": not a picture the decoder reads");
  auto text = [](int width, int height) { return std::to_string(width) + "x" + std::to_string(height); };
  if (size->width != format.width || size->height != format.height) {
    throw ScriptError(name + ": " + format.modeName + " needs a picture of " + text(format.width, format.height) +
                      ", not " + text(size->width, size->height));
  }
  std::optional<pc::DisplayImage> image = decoder.pixels(bytes, *size);
  if (!image) throw ScriptError(name + ": the picture's data is damaged");
  return std::move(*image);
}

}  // namespace

void Session::loadImage(const Command& c) {
  const std::string& name = c.args[0].text;
  std::string bytes = readInput(name, kMaxPictureFileBytes);
  std::optional<pc::ImageFormat> format;
  onPc(c, [this, &format] { format = pc_->video().imageFormat(); });
  if (!format) throw ScriptError("load-image needs a graphics mode");
  std::string shownName = fileIn(options_.scriptDir, name).string();
  pc::DisplayImage image = options_.pictures.usable() ? decodedPicture(options_.pictures, bytes, shownName, *format)
                                                      : decodePng(bytes, shownName, *format);
  onPc(c, [this, &image] { pc_->video().loadImage(image); });
}

void Session::switchHercules(const Command& c) {
  if ((c.args[0].text != "graphics" && c.args[0].text != "text") || c.args.size() == 2 ||
      (c.args.size() == 3 && c.args[1].text != "page")) {
    throw usageError(c);
  }
  bool graphics = c.args[0].text == "graphics";
  int page = c.args.size() == 3 ? int(numberArg(c, 2, 1)) : 0;
  onPc(c, [this, graphics, page] { pc_->video().setHercules(graphics, page); });
}

void Session::pokeBytes(const Command& c) {
  auto at = parseSegOff(c.args[0].text);
  if (!at) throw ScriptError("bad address \"" + c.args[0].text + "\" (SEG:OFF in hexadecimal)");
  std::vector<uint8_t> bytes;
  for (size_t i = 1; i < c.args.size(); ++i) bytes.push_back(uint8_t(numberArg(c, i, 255)));
  SegOff where = *at;
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, where, bytes] {
    for (size_t i = 0; i < bytes.size(); ++i) m.write8(where.segment, uint16_t(where.offset + i), bytes[i]);
  });
}

void Session::writePort(const Command& c) {
  uint16_t port = uint16_t(numberArg(c, 0, 0xFFFF));
  uint8_t value = uint8_t(numberArg(c, 1, 255));
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, port, value] { m.out(port, value); });
}

void Session::readPort(const Command& c) {
  uint16_t port = uint16_t(numberArg(c, 0, 0xFFFF));
  uint8_t value = 0;
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, port, &value] { value = m.in(port); });
  emit("in " + c.args[0].text + ": " + pc::hex2(value));
}

void Session::setPalette(const Command& c) {
  pc::Regs r;
  r.ax = 0x1000;
  r.setBl(uint8_t(numberArg(c, 0, 16)));
  r.setBh(uint8_t(numberArg(c, 1, 63)));
  videoBios(c, r, false);
}

// ---- text, fill and load-cells ----------------------------------------------
// Character/attribute pairs into the text buffer of the active page, as a
// program writes them.

namespace {

// The active text page: where it lies in video memory and its width.
struct TextPage {
  uint16_t segment;
  uint16_t base;
  unsigned columns;
  unsigned cells() const { return columns * 25; }
};

TextPage activeTextPage(pc::Machine& m) {
  unsigned columns = pc::bda::Area(m).word(pc::bda::kColumns);
  if (columns == 0) columns = 80;
  uint16_t segment = pc::bda::Area(m).word(pc::bda::kCrtcPort) == 0x3B4 ? 0xB000 : 0xB800;
  return {segment, pc::bda::Area(m).word(pc::bda::kPageStart), columns};
}

}  // namespace

void Session::writeText(const Command& c) {
  unsigned col = unsigned(numberArg(c, 0, 255));
  unsigned row = unsigned(numberArg(c, 1, 255));
  uint8_t attr = uint8_t(numberArg(c, 2, 255));
  unsigned columns = pc::bda::Area(pc_->machine()).word(pc::bda::kColumns);
  if (columns == 0) columns = 80;
  if (col >= columns || row >= 25) throw ScriptError("text: position outside the screen");
  std::string cells;
  for (char ch : toCp437(c.args[3])) {
    cells += ch;
    cells += char(attr);
  }
  unsigned startCell = row * columns + col;
  if (startCell + cells.size() / 2 > columns * 25) throw ScriptError("text: the text runs past the screen");
  putCells(c, std::move(cells), startCell);
}

void Session::fillPage(const Command& c) {
  uint8_t attr = uint8_t(numberArg(c, 0, 255));
  uint8_t ch = 0;
  if (c.args[1].quoted) {
    std::string t = toCp437(c.args[1]);
    if (t.size() != 1) throw ScriptError("fill: CHAR is one character");
    ch = uint8_t(t[0]);
  } else {
    ch = uint8_t(numberArg(c, 1, 255));
  }
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, ch, attr] {
    TextPage page = activeTextPage(m);
    for (unsigned i = 0; i < page.cells(); ++i) {
      m.write8(page.segment, uint16_t(page.base + 2 * i), ch);
      m.write8(page.segment, uint16_t(page.base + 2 * i + 1), attr);
    }
  });
}

void Session::loadCells(const Command& c) {
  // No text screen holds more than 80 x 43 cells of two bytes.
  std::string cells = readInput(c.args[0].text, 80 * 43 * 2);
  if (cells.size() % 2) throw ScriptError("load-cells: the file holds an odd number of bytes");
  putCells(c, std::move(cells), 0);
}

// Pairs from `startCell` on, as far as the page goes.
void Session::putCells(const Command& c, std::string cells, unsigned startCell) {
  pc::Machine& m = pc_->machine();
  onPc(c, [&m, cells = std::move(cells), startCell] {
    TextPage page = activeTextPage(m);
    unsigned count = std::min<unsigned>(unsigned(cells.size()), 2 * (page.cells() - startCell));
    for (unsigned i = 0; i < count; ++i) {
      m.write8(page.segment, uint16_t(page.base + 2 * startCell + i), uint8_t(cells[i]));
    }
  });
}

}  // namespace host
