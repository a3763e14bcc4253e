// The video BIOS (interrupt 10h) of the simulated PC. It keeps its state
// in the BIOS data area as a PC BIOS does, so a program that rewrites
// 0040:0049-0066 or the equipment word sees the BIOS follow it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bios/bios_data_area.h"
#include "platform/guest/video_ports.h"
#include "platform/machine.h"
#include "platform/video/video_hardware.h"
#include "platform/video/video_modes.h"

namespace pc {

// Where the EGA BIOS keeps its save-pointer table (ROM) and where its
// dynamic save area lies when it has one (RAM below DOS).
constexpr FarPtr kEgaSavePointerTable{0x0100, 0xC000};
constexpr FarPtr kEgaDynamicSaveArea{0x0000, 0x0060};
constexpr FarPtr kEgaFont8x8{0x1000, 0xC000};
constexpr FarPtr kEgaFont8x14{0x1800, 0xC000};

class VideoBios {
 public:
  VideoBios(Machine& machine, VideoHardware& hw, bool egaSaveArea);

  // Vectors 10h, 1Dh, 1Fh and 43h, the EGA ROM tables, the BIOS video data
  // and the start mode of the active display.
  void powerOn();
  void handle(Regs& regs);

  // ---- used by the host front end and the screen image -----------------
  void setMode(uint8_t modeByte);
  // True when set mode takes `mode` (a monochrome-only PC takes the colour
  // modes as its mode 7); for every other number it does nothing.
  bool takesMode(uint8_t mode);
  // By the equipment word; inline: reading or setting a cell asks it.
  bool monoActive() {
    bool wantMono = (bda_.word(bda::kEquipment) & 0x30) == 0x30;
    if (wantMono && hw_.mono == MonoCard::None) return false;
    if (!wantMono && hw_.colour == ColourCard::None) return true;
    return wantMono;
  }
  uint8_t currentMode() { return bda_.byte(bda::kVideoMode); }
  // Pixel access in the BIOS's current mode on page `page`; nothing for
  // text modes. Values as functions 0Ch/0Dh take and give them.
  uint8_t readPixel(uint8_t page, uint16_t x, uint16_t y);
  void writePixel(uint8_t page, uint16_t x, uint16_t y, uint8_t value);
  // Line y from x = 0 on, each pixel as writePixel writes it; in the
  // planar modes eight at a time (a picture loaded whole).
  void writePixelRow(uint8_t page, uint16_t y, const uint8_t* values, uint16_t count);

 private:
  // ---- the adapter behind the BIOS ---------------------------------------
  // The CRT controller index port of the active display.
  uint16_t activeCrtcPort();
  uint8_t* textRam(uint32_t& mask);
  // The mode the BIOS data names, looked up again only when that byte
  // changes (a program may rewrite it).
  const ModeInfo* modeInfo() {
    uint8_t mode = bda_.byte(bda::kVideoMode);
    if (mode != lookedUpMode_) {
      lookedUpMode_ = mode;
      lookedUpInfo_ = findMode(mode);
    }
    return lookedUpInfo_;
  }
  uint32_t pageStart(uint8_t page) { return uint32_t(page) * bda_.word(bda::kPageSize); }
  uint8_t columns() { return uint8_t(bda_.word(bda::kColumns)); }
  uint8_t lastRow() { return hw_.ega() && bda_.byte(bda::kRowsMinusOne) ? bda_.byte(bda::kRowsMinusOne) : 24; }
  uint8_t charHeight(const ModeInfo& info);

  // ---- functions ---------------------------------------------------------
  void programMode(const ModeInfo& info, bool onMono, bool clear);
  void fillModeData(const ModeInfo& info, bool onMono, bool clear);
  void setCursorShape(uint8_t start, uint8_t end);
  void setCursor(uint8_t page, uint8_t row, uint8_t col);
  // Where the BIOS data keeps the cursor of `page`.
  struct CursorPosition {
    uint8_t col, row;
  };
  CursorPosition cursorOf(uint8_t page);
  void updateHardwareCursor();
  // The active page's cursor, just set to `at`, into the CRT controller.
  void moveHardwareCursor(CursorPosition at);
  void selectPage(uint8_t page);
  void scroll(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  void readCharAttr(Regs& regs);
  void writeChars(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count, bool withAttr);
  void teletype(uint8_t ch, uint8_t colour);
  void writeString(Regs& regs);
  void setCgaPalette(uint8_t id, uint8_t value);
  void egaPaletteFunction(Regs& regs);
  void egaInfo(Regs& regs);

  // ---- graphics screens (video_bios_graphics.cpp) ------------------------
  void paintGlyph(uint8_t page, uint8_t col, uint8_t row, uint8_t ch, uint8_t colour);
  uint8_t recogniseGlyph(uint8_t page, uint8_t col, uint8_t row);
  void scrollGraphics(bool up, uint8_t lines, uint8_t fill, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right);
  // Dot rows of one character cell on the current graphics screen.
  int graphicsCellHeight();
  // The glyph of `ch` in the current graphics mode, or false when there
  // is none (80h-FFh in CGA modes without a table at vector 1Fh).
  bool glyphRows(uint8_t ch, int height, uint8_t* rows);

  // ---- programming the cards (video_bios_modes.cpp) ---------------------
  // Through the card's ports, as ROM code does: each access takes the
  // time of a port access. Inline: setting the cursor makes four a cell.
  void writeCrtc(uint16_t indexPort, uint8_t reg, uint8_t value) {
    m_.out(indexPort, reg);
    m_.out(uint16_t(indexPort + video_ports::kCrtcDataOffset), value);
  }
  void writeCrtcWord(uint16_t indexPort, uint8_t highReg, uint16_t value) {
    writeCrtc(indexPort, highReg, uint8_t(value >> 8));
    writeCrtc(indexPort, uint8_t(highReg + 1), uint8_t(value));
  }
  static uint8_t modeControlFor(const ModeInfo& info);
  static uint8_t colourSelectFor(const ModeInfo& info);
  void programCgaOrMono(const ModeInfo& info, bool onMono);
  void programEga(const ModeInfo& info, bool onMono);
  void writeAttribute(uint8_t reg, uint8_t value);
  void writeAttributes(const uint8_t* values, uint8_t first, uint8_t count);

  // ---- EGA (video_bios_ega.cpp) ------------------------------------------
  void loadDefaultPalette(uint8_t mode, bool onMono);
  void recordPalette();
  void installEgaTables();

  Machine& m_;
  VideoHardware& hw_;
  bool egaSaveArea_;
  // What the BIOS last wrote into the attribute controller, which cannot
  // be read back: the palette goes to the save area from here.
  std::array<uint8_t, attribute_regs::kCount> attributes_{};
  bda::Area bda_{m_};  // where the BIOS keeps its video state
  uint16_t lookedUpMode_ = 0x100;  // none yet
  const ModeInfo* lookedUpInfo_ = nullptr;
};

}  // namespace pc
