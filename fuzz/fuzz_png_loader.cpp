// Random bytes as a load-image file: the decoder either refuses them with a
// script error or gives a picture of exactly the size asked for, which then
// loads into a simulated display in that mode. Never a crash, and never
// more memory than the largest screen's picture.
//
// The first input byte chooses the screen (low bits) and whether every
// chunk's CRC is made right before decoding (bit 7), so that mutations of a
// header or of image data get past libpng's CRC check; the rest is the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/png_reader.h"
#include "host/script.h"
#include "platform/machine.h"
#include "platform/video/display_image.h"
#include "platform/video/video_system.h"

namespace {

// A bare machine with one adapter and its BIOS, as the PC powers it on.
struct Display {
  Display(pc::AdapterKind adapter, int mode) : video(std::make_unique<pc::VideoSystem>(m, pc::VideoConfig{{adapter}})) {
    m.write16(0x0410, video->equipmentDisplayBits());
    video->powerOn();
    if (mode < 0) {
      video->setHercules(true, 0);
    } else {
      pc::Regs r;
      r.ax = uint16_t(mode);
      m.intr(0x10, r);
    }
  }
  pc::Machine m;
  std::unique_ptr<pc::VideoSystem> video;
};

// The graphics screens of every size there is; -1: Hercules graphics.
struct Screen {
  pc::AdapterKind adapter;
  int mode;
};
constexpr Screen kScreens[] = {
    {pc::AdapterKind::Cga, 4},       // 320 x 200
    {pc::AdapterKind::Cga, 6},       // 640 x 200
    {pc::AdapterKind::Ega64, 0x10},  // 640 x 350
    {pc::AdapterKind::Hgc, -1},      // 720 x 348
};
constexpr size_t kScreenCount = sizeof kScreens / sizeof kScreens[0];

Display& display(size_t screen) {
  static std::unique_ptr<Display> displays[kScreenCount];
  if (!displays[screen]) displays[screen] = std::make_unique<Display>(kScreens[screen].adapter, kScreens[screen].mode);
  return *displays[screen];
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

uint32_t crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (char c : bytes) {
    crc ^= uint8_t(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The file with the CRC of every chunk that lies whole inside it rewritten.
std::string withRightCrcs(std::string_view file) {
  std::string out(file);
  auto byte = [&](size_t i) { return uint32_t(uint8_t(out[i])); };
  for (size_t at = 8; out.size() >= at + 12;) {
    uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (length > out.size() - at - 12) break;
    size_t end = at + 8 + length;
    uint32_t crc = crc32(std::string_view(out).substr(at + 4, 4 + length));
    for (int i = 0; i < 4; ++i) out[end + size_t(i)] = char(crc >> (24 - 8 * i));
    at = end + 4;
  }
  return out;
}

// Pictures of any size up to the largest screen's reach libpng far more
// often than those of the four real sizes; these load into no display.
std::optional<pc::ImageFormat> formatOfHeader(std::string_view file) {
  try {
    host::PngSize size = host::readPngHeader(file, "fuzz.png");
    if (size.width > uint32_t(host::kLargestScreenWidth) || size.height > uint32_t(host::kLargestScreenHeight)) {
      return std::nullopt;
    }
    return pc::ImageFormat{"the header's size", int(size.width), int(size.height)};
  } catch (const host::ScriptError&) {
    return std::nullopt;
  }
}

void decodeFor(std::string_view file, const pc::ImageFormat& format, Display* into) {
  pc::DisplayImage image;
  try {
    image = host::decodePng(file, "fuzz.png", format);
  } catch (const host::ScriptError&) {
    return;
  }
  if (image.width != format.width || image.height != format.height ||
      image.rgb.size() != size_t(image.width) * size_t(image.height)) {
    fail("the decoder gave a picture of another size than it was asked for");
  }
  if (into) into->video->loadImage(image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view given(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string mended = (data[0] & 0x80) ? withRightCrcs(given) : std::string();
  std::string_view file = (data[0] & 0x80) ? std::string_view(mended) : given;
  size_t choice = (data[0] & 0x7F) % (kScreenCount + 1);
  if (choice < kScreenCount) {
    Display& d = display(choice);
    std::optional<pc::ImageFormat> format = d.video->imageFormat();
    if (!format) fail("a graphics screen took no picture");
    decodeFor(file, *format, &d);
  } else if (auto format = formatOfHeader(file)) {
    decodeFor(file, *format, nullptr);
  }
  return 0;
}
