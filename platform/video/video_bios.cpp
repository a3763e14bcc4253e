#include "platform/video/video_bios.h"

#include <algorithm>
#include <span>

#include "platform/bios/bios_data_area.h"
#include "platform/guest/video_ports.h"

namespace pc {
namespace {

constexpr uint16_t kBlankCell = 0x0720;

// Vector 1Dh points to the CRT parameters in the system ROM, where a PC
// BIOS keeps them; nothing here reads them.
constexpr FarPtr kVideoParameterTable{0xF0A4, 0xF000};

}  // namespace

VideoBios::VideoBios(Machine& machine, VideoHardware& hw, bool egaSaveArea)
    : m_(machine), hw_(hw), egaSaveArea_(egaSaveArea) {}

void VideoBios::powerOn() {
  // A routine of the machine's own: a text print makes two calls a cell.
  FarPtr entry = m_.registerRomRoutine(nativeRoutine<&VideoBios::handle>(this));
  m_.setVector(0x10, entry);
  m_.setVector(0x1D, kVideoParameterTable);
  m_.setVector(0x1F, FarPtr{});
  if (hw_.ega()) installEgaTables();
  // The power-on display is the one the equipment word names.
  setMode(monoActive() ? 7 : 3);
}

uint16_t VideoBios::activeCrtcPort() {
  return monoActive() ? video_ports::kMonoCrtcIndex : video_ports::kColourCrtcIndex;
}

uint8_t* VideoBios::textRam(uint32_t& mask) {
  if (monoActive()) {
    mask = hw_.monoTextMask();
    return hw_.monoRam.data();
  }
  mask = hw_.colourTextMask();
  return hw_.colourRam.data();
}

uint8_t VideoBios::charHeight(const ModeInfo& info) {
  if (info.monochrome) return 14;
  if (!hw_.ega() || hw_.colour != ColourCard::Ega) return 8;
  if (info.mode == 0x10) return 14;
  bool enhanced = hw_.ega()->kind() == AdapterKind::Ega64;
  return (enhanced && info.mode <= 3) ? 14 : 8;
}

void VideoBios::handle(Regs& r) {
  switch (r.ah()) {
    case 0x00: setMode(r.al()); break;
    case 0x01: setCursorShape(r.ch(), r.cl()); break;
    case 0x02: setCursor(r.bh(), r.dh(), r.dl()); break;
    case 0x03: {
      uint8_t page = uint8_t(r.bh() & 7);
      r.dx = uint16_t(bda_.byte(uint16_t(bda::kCursorPositions.offset + 2 * page + 1)) << 8 | bda_.byte(uint16_t(bda::kCursorPositions.offset + 2 * page)));
      r.cx = uint16_t(bda_.byte(bda::kCursorShape.offset + 1) << 8 | bda_.byte(bda::kCursorShape.offset));
      break;
    }
    case 0x05: selectPage(r.al()); break;
    case 0x06:
    case 0x07: scroll(r.ah() == 6, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl()); break;
    case 0x08: readCharAttr(r); break;
    case 0x09: writeChars(r.bh(), r.al(), r.bl(), r.cx, true); break;
    case 0x0A: writeChars(r.bh(), r.al(), r.bl(), r.cx, false); break;
    case 0x0B: setCgaPalette(r.bh(), r.bl()); break;
    case 0x0C: writePixel(r.bh(), r.cx, r.dx, r.al()); break;
    case 0x0D: r.setAl(readPixel(r.bh(), r.cx, r.dx)); break;
    case 0x0E: teletype(r.al(), r.bl()); break;
    case 0x0F:
      // The EGA BIOS adds the keep-memory flag of the last mode set.
      r.setAl(uint8_t(bda_.byte(bda::kVideoMode) | (hw_.ega() ? bda_.byte(bda::kEgaInfo) & 0x80 : 0)));
      r.setAh(uint8_t(bda_.word(bda::kColumns)));
      r.setBh(bda_.byte(bda::kActivePage));
      break;
    case 0x10: if (hw_.ega()) egaPaletteFunction(r); break;
    case 0x12: if (hw_.ega() && r.bl() == 0x10) egaInfo(r); break;
    case 0x13: writeString(r); break;
    default: break;
  }
}

// ---- set mode ---------------------------------------------------------------

bool VideoBios::takesMode(uint8_t mode) {
  const ModeInfo* info = findMode(mode);
  if (!info) return false;
  if (info->monochrome) return hw_.mono != MonoCard::None && (!info->egaOnly || hw_.egaDrives(true));
  // A monochrome-only PC knows one mode only and sets it for any other.
  if (hw_.colour == ColourCard::None) return true;
  return !info->egaOnly || hw_.egaDrives(false);
}

void VideoBios::setMode(uint8_t modeByte) {
  bool clear = !(modeByte & 0x80);
  uint8_t mode = uint8_t(modeByte & 0x7F);
  if (!takesMode(mode)) return;
  const ModeInfo* info = findMode(mode);
  bool onMono = info->monochrome;
  if (!onMono && hw_.colour == ColourCard::None) {
    info = findMode(7);
    onMono = true;
  }
  uint16_t equipment = bda_.word(bda::kEquipment);
  if (onMono) {
    equipment = uint16_t(equipment | 0x30);
  } else if ((equipment & 0x30) == 0x30 || (equipment & 0x30) == 0) {
    equipment = uint16_t((equipment & ~0x30) | 0x20);
  }
  bda_.setWord(bda::kEquipment, equipment);
  programMode(*info, onMono, clear);
  fillModeData(*info, onMono, clear);
}

void VideoBios::programMode(const ModeInfo& info, bool onMono, bool clear) {
  if (hw_.egaDrives(onMono)) {
    programEga(info, onMono);
  } else {
    programCgaOrMono(info, onMono);
  }
  if (!clear) return;
  if (info.layout == ModeLayout::Planar) {
    for (auto& plane : hw_.egaPlanes()->planes) plane.fill(0);
    return;
  }
  std::span<uint8_t> ram = onMono ? std::span<uint8_t>(hw_.monoRam) : std::span<uint8_t>(hw_.colourRam);
  if (info.graphics()) {
    std::fill(ram.begin(), ram.end(), uint8_t(0));
    return;
  }
  for (size_t i = 0; i + 1 < ram.size(); i += 2) {
    ram[i] = uint8_t(kBlankCell);
    ram[i + 1] = uint8_t(kBlankCell >> 8);
  }
}

void VideoBios::fillModeData(const ModeInfo& info, bool onMono, bool clear) {
  bda_.setByte(bda::kVideoMode, info.mode);
  bda_.setWord(bda::kColumns, info.columns);
  bda_.setWord(bda::kPageSize, info.pageSize);
  bda_.setWord(bda::kPageStart, 0);
  for (uint16_t i = 0; i < 16; ++i) bda_.setByte(uint16_t(bda::kCursorPositions.offset + i), 0);
  bda_.setByte(bda::kActivePage, 0);
  bda_.setWord(bda::kCrtcPort, onMono ? 0x3B4 : 0x3D4);
  bda_.setByte(bda::kModeSelect, onMono ? 0x29 : modeControlFor(info));
  bda_.setByte(bda::kPaletteByte, onMono ? 0x30 : colourSelectFor(info));
  bool graphics = info.graphics();
  uint8_t height = charHeight(info);
  if (const EgaCard* ega = hw_.ega()) {
    bool egaHere = hw_.egaDrives(onMono);
    bda_.setByte(bda::kRowsMinusOne, 24);
    bda_.setWord(bda::kCharHeight, height);
    uint8_t memoryBits = uint8_t((ega->memoryKb() / 64 - 1) << 5);
    uint8_t egaInfo = uint8_t(memoryBits | (hw_.isEgaMono() ? 0x02 : 0) | (egaHere ? 0 : 0x08) | (clear ? 0 : 0x80));
    bda_.setByte(bda::kEgaInfo, egaInfo);
    bda_.setByte(bda::kEgaSwitches, ega->switches());
    if (egaHere) recordPalette();
  }
  if (graphics) {
    setCursorShape(0x20, 0);  // no cursor on graphics screens
  } else if (height == 14) {
    setCursorShape(0x0B, 0x0C);
  } else {
    setCursorShape(0x06, 0x07);
  }
  updateHardwareCursor();
}

// ---- cursor and pages -------------------------------------------------------

void VideoBios::setCursorShape(uint8_t start, uint8_t end) {
  bda_.setByte(bda::kCursorShape.offset, end);
  bda_.setByte(bda::kCursorShape.offset + 1, start);
  uint16_t crtc = activeCrtcPort();
  writeCrtc(crtc, crtc_regs::kCursorStart, start);
  writeCrtc(crtc, crtc_regs::kCursorEnd, end);
}

void VideoBios::setCursor(uint8_t page, uint8_t row, uint8_t col) {
  page &= 7;
  bda_.setByte(uint16_t(bda::kCursorPositions.offset + 2 * page), col);
  bda_.setByte(uint16_t(bda::kCursorPositions.offset + 2 * page + 1), row);
  if (page == bda_.byte(bda::kActivePage)) moveHardwareCursor(CursorPosition{col, row});
}

VideoBios::CursorPosition VideoBios::cursorOf(uint8_t page) {
  return CursorPosition{bda_.byte(uint16_t(bda::kCursorPositions.offset + 2 * page)), bda_.byte(uint16_t(bda::kCursorPositions.offset + 2 * page + 1))};
}

void VideoBios::updateHardwareCursor() { moveHardwareCursor(cursorOf(bda_.byte(bda::kActivePage) & 7)); }

void VideoBios::moveHardwareCursor(CursorPosition at) {
  uint16_t address = uint16_t(bda_.word(bda::kPageStart) / 2 + at.row * columns() + at.col);
  writeCrtcWord(activeCrtcPort(), crtc_regs::kCursorHigh, address);
}

void VideoBios::selectPage(uint8_t page) {
  page &= 7;
  const ModeInfo* info = modeInfo();
  bda_.setByte(bda::kActivePage, page);
  uint16_t start = uint16_t(pageStart(page));
  bda_.setWord(bda::kPageStart, start);
  bool planar = info && info->layout == ModeLayout::Planar;
  writeCrtcWord(activeCrtcPort(), crtc_regs::kStartHigh, planar ? start : uint16_t(start / 2));
  updateHardwareCursor();
}

// ---- text ---------------------------------------------------------------------

void VideoBios::scroll(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                       uint8_t right) {
  uint8_t cols = columns();
  right = std::min<uint8_t>(right, uint8_t(cols - 1));
  bottom = std::min<uint8_t>(bottom, lastRow());
  if (top > bottom || left > right) return;
  const ModeInfo* info = modeInfo();
  if (info && info->graphics()) {
    scrollGraphics(up, lines, attr, top, left, bottom, right);
    return;
  }
  uint32_t mask;
  uint8_t* ram = textRam(mask);
  uint32_t base = pageStart(bda_.byte(bda::kActivePage));
  int height = bottom - top + 1;
  if (lines == 0 || lines > height) lines = uint8_t(height);
  auto cell = [&](int row, int col) { return (base + uint32_t(row * cols + col) * 2) & mask; };
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int from = up ? row + lines : row - lines;
    bool fromInside = up ? from <= bottom : from >= top;
    for (int col = left; col <= right; ++col) {
      uint32_t to = cell(row, col);
      if (fromInside) {
        uint32_t src = cell(from, col);
        ram[to] = ram[src];
        ram[(to + 1) & mask] = ram[(src + 1) & mask];
      } else {
        ram[to] = ' ';
        ram[(to + 1) & mask] = attr;
      }
    }
  }
}

void VideoBios::readCharAttr(Regs& r) {
  uint8_t page = uint8_t(r.bh() & 7);
  auto [col, row] = cursorOf(page);
  const ModeInfo* info = modeInfo();
  if (info && info->graphics()) {
    r.ax = recogniseGlyph(page, col, row);
    return;
  }
  uint32_t mask;
  uint8_t* ram = textRam(mask);
  uint32_t at = (pageStart(page) + uint32_t(row * columns() + col) * 2) & mask;
  r.ax = uint16_t(ram[(at + 1) & mask] << 8 | ram[at]);
}

void VideoBios::writeChars(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count, bool withAttr) {
  page &= 7;
  auto [col, row] = cursorOf(page);
  const ModeInfo* info = modeInfo();
  uint8_t cols = columns();
  if (info && info->graphics()) {
    for (uint16_t i = 0; i < count && col + i < cols; ++i) paintGlyph(page, uint8_t(col + i), row, ch, attr);
    return;
  }
  uint32_t mask;
  uint8_t* ram = textRam(mask);
  uint32_t at = pageStart(page) + uint32_t(row * cols + col) * 2;
  for (uint16_t i = 0; i < count; ++i, at += 2) {
    ram[at & mask] = ch;
    if (withAttr) ram[(at + 1) & mask] = attr;
  }
}

void VideoBios::teletype(uint8_t ch, uint8_t colour) {
  uint8_t page = bda_.byte(bda::kActivePage) & 7;
  auto [col, row] = cursorOf(page);
  uint8_t cols = columns();
  switch (ch) {
    case 0x07: return;  // the bell is not sounded
    case 0x08: if (col > 0) --col; break;
    case 0x0D: col = 0; break;
    case 0x0A: ++row; break;
    default: {
      const ModeInfo* info = modeInfo();
      if (info && info->graphics()) {
        paintGlyph(page, col, row, ch, colour);
      } else {
        writeChars(page, ch, 0, 1, false);
      }
      if (++col >= cols) {
        col = 0;
        ++row;
      }
      break;
    }
  }
  if (row > lastRow()) {
    row = lastRow();
    uint8_t fill = 0;
    const ModeInfo* info = modeInfo();
    if (!info || !info->graphics()) {
      uint32_t mask;
      uint8_t* ram = textRam(mask);
      fill = ram[(pageStart(page) + uint32_t(row * cols + col) * 2 + 1) & mask];
    }
    scroll(true, 1, fill, 0, 0, row, uint8_t(cols - 1));
  }
  setCursor(page, row, col);
}

// Function 13h: ES:BP string of CX characters at row DH, column DL of
// page BH; AL bit 0 moves the cursor, bit 1 says the string carries an
// attribute after each character (else BL is the attribute).
void VideoBios::writeString(Regs& r) {
  uint8_t page = uint8_t(r.bh() & 7);
  uint16_t savedPos = bda_.word(uint16_t(bda::kCursorPositions.offset + 2 * page));
  bool withAttrs = r.al() & 2;
  uint8_t saveActive = bda_.byte(bda::kActivePage);
  bda_.setByte(bda::kActivePage, page);
  setCursor(page, r.dh(), r.dl());
  uint16_t at = r.bp;
  for (uint16_t i = 0; i < r.cx; ++i) {
    uint8_t ch = m_.read8(r.es, at++);
    uint8_t attr = withAttrs ? m_.read8(r.es, at++) : r.bl();
    if (ch == 0x07 || ch == 0x08 || ch == 0x0A || ch == 0x0D) {
      teletype(ch, attr);
      continue;
    }
    writeChars(page, ch, attr, 1, true);
    teletype(ch, attr);  // advances (and rewrites the same character)
  }
  bda_.setByte(bda::kActivePage, saveActive);
  if (!(r.al() & 1)) bda_.setWord(uint16_t(bda::kCursorPositions.offset + 2 * page), savedPos);
  updateHardwareCursor();
}

void VideoBios::setCgaPalette(uint8_t id, uint8_t value) {
  uint8_t palette = bda_.byte(bda::kPaletteByte);
  if (id == 0) {
    palette = uint8_t((palette & 0xE0) | (value & 0x1F));
  } else {
    palette = uint8_t((palette & 0xDF) | ((value & 1) << 5));
  }
  bda_.setByte(bda::kPaletteByte, palette);
  m_.out(video_ports::kColourSelect, palette);
}

}  // namespace pc
