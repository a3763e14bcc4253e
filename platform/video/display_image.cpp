#include "platform/video/display_image.h"

#include <array>

#include "platform/video/rom_fonts.h"
#include "platform/video/video_modes.h"

namespace pc {
namespace {

constexpr std::array<uint32_t, 16> kRgb16 = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr uint32_t kMonoOff = 0x000000, kMonoNormal = 0x00AA00, kMonoBright = 0x55FF55;

// How one text screen is drawn.
struct TextScreen {
  const uint8_t* ram;
  uint32_t mask;
  uint32_t start;       // byte offset of the first cell
  int columns;
  int cellWidth;        // dots per cell on the display (9 monochrome, 16 for 40 columns)
  int cellHeight;
  const uint8_t* font;  // 8 x cellHeight glyphs
  bool mono;
  bool blinkBit;        // attribute bit 7 blinks instead of brightening the background
  DisplayPhase phase;   // blinking characters and the cursor shown or not
  uint32_t cursor;      // cell address of the cursor (words), or UINT32_MAX
  int cursorStart, cursorEnd;
};

}  // namespace

std::array<uint32_t, 4> cgaGraphicsColours(uint8_t modeReg, uint8_t colourReg) {
  if (modeReg & 0x10) return {kRgb16[0], kRgb16[colourReg & 15], 0, 0};
  int intense = (colourReg & 0x10) ? 8 : 0;
  bool palette1 = colourReg & 0x20;
  bool burstOff = modeReg & 0x04;
  std::array<int, 3> base = burstOff   ? std::array<int, 3>{3, 4, 7}
                            : palette1 ? std::array<int, 3>{3, 5, 7}
                                       : std::array<int, 3>{2, 4, 6};
  return {kRgb16[colourReg & 15], kRgb16[size_t(base[0] + intense)], kRgb16[size_t(base[1] + intense)],
          kRgb16[size_t(base[2] + intense)]};
}

uint32_t egaColour(const EgaCard::View& ega, int c) {
  uint8_t v = ega.palette[size_t(c & 15)];
  return ega.sixtyFourColours ? rgbOf64(v) : rgbOf16((v & 7) | ((v & 0x10) >> 1));
}

CellColours monoAttribute(uint8_t attr) {
  bool bright = attr & 0x08;
  if ((attr & 0x77) == 0x70) return {kMonoOff, kMonoNormal, false};  // reverse video
  if ((attr & 0x77) == 0x00) return {kMonoOff, kMonoOff, false};
  return {bright ? kMonoBright : kMonoNormal, kMonoOff, (attr & 0x07) == 0x01};
}

TextColours cgaTextColours() { return kRgb16; }

TextColours egaTextColours(const EgaCard::View& view) {
  TextColours colours;
  for (int c = 0; c < 16; ++c) colours[size_t(c)] = egaColour(view, c);
  return colours;
}

TextColours colourTextColours(const VideoHardware& hw) {
  return hw.colour == ColourCard::Ega ? egaTextColours(hw.ega()->view()) : cgaTextColours();
}

namespace {

void drawText(const TextScreen& t, const TextColours& colours, DisplayImage& img) {
  const int fontWidth = t.cellWidth == 16 ? 16 : 8;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < t.columns; ++col) {
      uint32_t cellIndex = uint32_t(row * t.columns + col);
      uint32_t at = (t.start + cellIndex * 2) & t.mask;
      uint8_t ch = t.ram[at];
      uint8_t attr = t.ram[(at + 1) & t.mask];
      CellColours c;
      if (t.mono) {
        c = monoAttribute(attr);
      } else {
        int back = t.blinkBit ? (attr >> 4) & 7 : attr >> 4;
        c = {colours[size_t(attr & 15)], colours[size_t(back & 15)], false};
      }
      // A blinking character in its dark phase shows its background only.
      if (t.blinkBit && (attr & 0x80) && !t.phase.blinkingOn) c = {c.back, c.back, false};
      bool cursorHere = t.phase.cursorOn && t.cursor == (t.start / 2 + cellIndex) % (t.mask / 2 + 1);
      const uint8_t* glyph = &t.font[size_t(ch) * size_t(t.cellHeight)];
      for (int r = 0; r < t.cellHeight; ++r) {
        uint8_t bits = glyph[r];
        bool solid = (c.underline && r == t.cellHeight - 1) ||
                     (cursorHere && r >= t.cursorStart && r <= t.cursorEnd);
        uint32_t* line = &img.rgb[size_t((row * t.cellHeight + r) * img.width + col * t.cellWidth)];
        for (int x = 0; x < t.cellWidth; ++x) {
          int dot = fontWidth == 16 ? x / 2 : x;
          bool on;
          if (dot < 8) {
            on = bits & (0x80 >> dot);
          } else {  // the ninth dot repeats the eighth for the line-drawing characters
            on = ch >= 0xC0 && ch <= 0xDF && (bits & 1);
          }
          line[x] = (on || solid) ? c.fore : c.back;
        }
      }
    }
  }
}

TextScreen textScreen(const uint8_t* ram, uint32_t mask, const CrtcView& crtc, int columns, int cellWidth,
                      int cellHeight, bool mono, bool blinkBit, DisplayPhase phase) {
  TextScreen t{};
  t.phase = phase;
  t.ram = ram;
  t.mask = mask;
  t.start = uint32_t(crtc.startAddress) * 2;
  t.columns = columns;
  t.cellWidth = cellWidth;
  t.cellHeight = cellHeight;
  t.font = cellHeight == 14 ? kRomFont8x14.data() : kRomFont8x8.data();
  t.mono = mono;
  t.blinkBit = blinkBit;
  int start = crtc.cursorStart, end = crtc.cursorEnd & 0x1F;
  t.cursor = UINT32_MAX;
  if (!(start & 0x20)) {
    t.cursor = crtc.cursorAddress;
    t.cursorStart = start & 0x1F;
    t.cursorEnd = end;
  }
  return t;
}

DisplayImage blank(int width, int height) {
  DisplayImage img;
  img.width = width;
  img.height = height;
  img.rgb.assign(size_t(width * height), 0);
  return img;
}

// CGA graphics (also the EGA's modes 4-6): 320 x 200 dots doubled, or 640 x 200.
DisplayImage drawCgaGraphics(const uint8_t* ram, uint8_t modeReg, uint8_t colourReg) {
  DisplayImage img = blank(640, 200);
  bool hires = modeReg & 0x10;
  std::array<uint32_t, 4> colours = cgaGraphicsColours(modeReg, colourReg);
  for (int y = 0; y < 200; ++y) {
    const uint8_t* line = &ram[cgaRowOffset(uint32_t(y))];
    for (int x = 0; x < 640; ++x) {
      int v = hires ? (line[x >> 3] >> (7 - (x & 7))) & 1 : (line[x >> 3] >> (6 - 2 * ((x >> 1) & 3))) & 3;
      img.rgb[size_t(y * 640 + x)] = colours[size_t(v)];
    }
  }
  return img;
}

// The EGA's own graphics: 320 x 200 dots doubled, 640 x 200 or 640 x 350.
DisplayImage drawPlanar(const EgaCard& ega, const EgaCard::View& view, bool mono) {
  int scale = view.width == 320 ? 2 : 1;
  DisplayImage img = blank(640, view.lines);
  ModeInfo layout;
  layout.bytesPerLine = uint16_t(view.width / 8);
  const EgaPlanes& planes = ega.planes();
  for (int y = 0; y < view.lines; ++y) {
    for (int x = 0; x < 640; ++x) {
      int px = x / scale;
      uint32_t offset = planarOffset(layout, view.crtc.startAddress, uint32_t(px), uint32_t(y));
      int v = planes.pixel(offset, 7 - (px & 7));
      uint32_t rgb;
      if (mono) {
        rgb = monoLevel((v & 3) == 3 ? 2 : (v & 3) ? 1 : 0);
      } else {
        rgb = egaColour(view, v);
      }
      img.rgb[size_t(y * 640 + x)] = rgb;
    }
  }
  return img;
}

DisplayImage drawHerculesGraphics(const uint8_t* ram, const HerculesCard::View& view) {
  DisplayImage img = blank(720, 348);
  uint32_t page = view.secondPage ? 0x8000 : 0;
  for (int y = 0; y < 348; ++y) {
    const uint8_t* line = &ram[page + herculesRowOffset(uint32_t(y))];
    for (int x = 0; x < 720; ++x) {
      img.rgb[size_t(y * 720 + x)] = (line[x >> 3] >> (7 - (x & 7))) & 1 ? kMonoNormal : kMonoOff;
    }
  }
  return img;
}

DisplayImage drawMono(const VideoHardware& hw, DisplayPhase phase) {
  if (const HerculesCard* hgc = hw.herculesCard(); hgc && hgc->view().graphics) {
    return drawHerculesGraphics(hw.monoRam.data(), hgc->view());
  }
  if (hw.isEgaMono()) {
    EgaCard::View view = hw.ega()->view();
    if (view.graphics) return drawPlanar(*hw.ega(), view, true);
  }
  DisplayImage img = blank(720, 350);
  uint32_t mask = hw.monoTextMask();
  drawText(textScreen(hw.monoRam.data(), mask, hw.crtcView(true), 80, 9, 14, true, true, phase), cgaTextColours(),
           img);
  return img;
}

DisplayImage drawColourText(const TextScreen& t, const TextColours& colours) {
  DisplayImage img = blank(640, 25 * t.cellHeight);
  drawText(t, colours, img);
  return img;
}

DisplayImage drawEga(const VideoHardware& hw, DisplayPhase phase) {
  const EgaCard& ega = *hw.ega();
  EgaCard::View view = ega.view();
  if (view.graphics && !view.planar) {
    return drawCgaGraphics(hw.colourRam.data(), view.cgaColours.modeControl, view.cgaColours.colourSelect);
  }
  if (view.graphics) return drawPlanar(ega, view, false);
  // The ROM fonts have 8 and 14 rows.
  int cellHeight = view.cellHeight >= 14 ? 14 : 8;
  TextScreen t = textScreen(hw.colourRam.data(), 0x7FFF, view.crtc, view.columns, view.columns == 40 ? 16 : 8,
                            cellHeight, false, view.blink, phase);
  return drawColourText(t, egaTextColours(view));
}

DisplayImage drawColour(const VideoHardware& hw, DisplayPhase phase) {
  if (hw.colour == ColourCard::Ega) return drawEga(hw, phase);
  CgaCard::View view = hw.cga()->view();
  if (view.colours.graphics()) {
    return drawCgaGraphics(hw.colourRam.data(), view.colours.modeControl, view.colours.colourSelect);
  }
  int columns = view.colours.eightyColumns() ? 80 : 40;
  TextScreen t = textScreen(hw.colourRam.data(), 0x3FFF, view.crtc, columns, columns == 40 ? 16 : 8, 8, false,
                            view.colours.blink(), phase);
  return drawColourText(t, cgaTextColours());
}

}  // namespace

uint32_t rgbOf16(int colour) { return kRgb16[size_t(colour & 15)]; }
uint32_t monoLevel(int level) { return level >= 2 ? kMonoBright : level ? kMonoNormal : kMonoOff; }

uint32_t rgbOf64(int c) {
  auto level = [c](int primary, int secondary) {
    return uint32_t(((c >> primary) & 1) * 0xAA + ((c >> secondary) & 1) * 0x55);
  };
  return level(2, 5) << 16 | level(1, 4) << 8 | level(0, 3);
}

DisplayImage renderDisplay(const VideoHardware& hw, bool monochrome, DisplayPhase phase) {
  return monochrome ? drawMono(hw, phase) : drawColour(hw, phase);
}

}  // namespace pc
