// What the window test needs of the X display that xdotool and xwd do not
// give:
//   window_probe compare SHOT.xwd SCREEN.png OUT.png
//     reads the window's picture (xwd -id), samples the middle of every
//     screen dot where the window drew it (the 4:3 placement, nearest
//     neighbour), writes that as OUT.png and compares it with the
//     save-screen picture; the cursor cell may differ (it blinks).
//     Exit 0 when at most one 8 x 14 cell of dots differs, 1 otherwise.
//   window_probe close WINDOW-ID
//     asks the window to close as its close button does (WM_DELETE_WINDOW).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/live/live_scale.h"
#include "host/png_writer.h"
#include "tests/png_read_back.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>

namespace {

uint32_t dotAt(const pc::DisplayImage& picture, int x, int y) {
  return picture.rgb[size_t(y) * size_t(picture.width) + size_t(x)];
}

uint32_t bigEndian32(const std::string& bytes, size_t offset) {
  if (offset + 4 > bytes.size()) throw std::runtime_error("the xwd file is cut off");
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | uint8_t(bytes[offset + i]);
  return v;
}

int shiftOf(uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// The header is 25 big-endian words; then the window's name, then one
// 12-byte colour entry per colour, then the rows. Only the 32-bit true
// colour pictures an X server of today writes are read.
pc::DisplayImage readXwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&](int n) { return bigEndian32(bytes, size_t(n) * 4); };
  const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7);
  const uint32_t bitsPerPixel = word(11), bytesPerLine = word(12);
  const uint32_t redMask = word(14), greenMask = word(15), blueMask = word(16), colours = word(19);
  if (word(1) != 7 || bitsPerPixel != 32) throw std::runtime_error(path + ": not a 32-bit xwd picture");
  size_t offset = size_t(headerSize) + size_t(colours) * 12;
  if (offset + size_t(bytesPerLine) * height > bytes.size()) throw std::runtime_error(path + ": cut off");
  pc::DisplayImage picture{int(width), int(height), {}};
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t p = offset + size_t(y) * bytesPerLine + size_t(x) * 4;
      uint32_t v = 0;
      for (size_t i = 0; i < 4; ++i) {
        uint32_t b = uint8_t(bytes[p + i]);
        v |= byteOrder == 0 ? b << (8 * i) : b << (8 * (3 - i));  // 0: least significant byte first
      }
      auto channel = [&](uint32_t mask) { return ((v & mask) >> shiftOf(mask)) & 0xFF; };
      picture.rgb.push_back(channel(redMask) << 16 | channel(greenMask) << 8 | channel(blueMask));
    }
  }
  return picture;
}

// Screen dot (x, y) is drawn over [at.x + x * at.width / width, ...): its
// middle is safe from the rounding of any nearest-neighbour scaler.
pc::DisplayImage sampleScreen(const pc::DisplayImage& shot, int width, int height) {
  host::live::Placement at = host::live::fitFourByThree(width, shot.width, shot.height);
  pc::DisplayImage screen{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int sx = at.x + int((int64_t(2 * x + 1) * at.width) / (2 * width));
      int sy = at.y + int((int64_t(2 * y + 1) * at.height) / (2 * height));
      screen.rgb.push_back(dotAt(shot, sx, sy));
    }
  }
  return screen;
}

int compare(const std::string& shotPath, const std::string& screenPath, const std::string& outPath) {
  pc::DisplayImage screen = pc::test::readPngFile(screenPath);
  pc::DisplayImage sampled = sampleScreen(readXwd(shotPath), screen.width, screen.height);
  host::writePng(outPath, sampled);
  constexpr int kCursorCellDots = 8 * 14;
  int differing = 0;
  for (size_t i = 0; i < screen.rgb.size(); ++i) differing += screen.rgb[i] != sampled.rgb[i];
  std::cout << differing << " of " << screen.rgb.size() << " dots differ from " << screenPath << "\n";
  return differing <= kCursorCellDots ? 0 : 1;
}

int closeWindow(const std::string& id) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no display");
  Window window = Window(std::stoul(id, nullptr, 0));
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "compare") return compare(args[1], args[2], args[3]);
    if (args.size() == 2 && args[0] == "close") return closeWindow(args[1]);
    std::cerr << "usage: window_probe compare SHOT.xwd SCREEN.png OUT.png | close WINDOW-ID\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "window_probe: " << e.what() << "\n";
    return 2;
  }
}
