#include "platform/video/pixel_text.h"
#include "platform/video/video_system.h"

#include <cmath>
#include <stdexcept>

#include "platform/guest/video_ports.h"
#include "platform/video/cp437.h"
#include "platform/video/display_image.h"
#include "platform/video/nearest_colour.h"
#include "platform/video/video_bios.h"
#include "platform/video/video_hardware.h"
#include "platform/video/video_modes.h"

namespace pc {

struct VideoSystem::Impl {
  Impl(Machine& m, const VideoConfig& given)
      : machine(m), config(given), hw(m, given), bios(m, hw, given.egaBiosSaveArea) {}
  Machine& machine;
  VideoConfig config;
  VideoHardware hw;
  VideoBios bios;

  bool herculesGraphicsShown();
  void loadHerculesImage(const DisplayImage& image);
  void loadBiosImage(const DisplayImage& image);
  std::vector<uint32_t> modePalette(const ModeInfo& info);
};

VideoSystem::VideoSystem(Machine& machine, VideoConfig config)
    : impl_(std::make_unique<Impl>(machine, config)) {}

VideoSystem::~VideoSystem() = default;

void VideoSystem::powerOn() {
  impl_->hw.attach();
  impl_->bios.powerOn();
}

uint16_t VideoSystem::equipmentDisplayBits() const {
  if (impl_->config.adapters.empty()) return 0;
  switch (impl_->config.adapters.front()) {
    case AdapterKind::Mda:
    case AdapterKind::Hgc:
    case AdapterKind::HgcPlus:
    case AdapterKind::EgaMono: return 0x30;
    default: return 0x20;
  }
}

// As DOS MODE MONO and MODE CO80 do: the equipment word names the display,
// then the BIOS sets its start mode.
void VideoSystem::setActiveDisplay(bool monochrome) {
  VideoHardware& hw = impl_->hw;
  if (monochrome ? hw.mono == MonoCard::None : hw.colour == ColourCard::None) {
    throw std::runtime_error(monochrome ? "no monochrome display is installed" : "no colour display is installed");
  }
  Machine& m = impl_->machine;
  uint16_t equipment = m.read16(0x0410);
  m.write16(0x0410, uint16_t((equipment & ~0x30) | (monochrome ? 0x30 : 0x20)));
  impl_->bios.setMode(monochrome ? 7 : 3);
}

namespace {

// CRT controller values of 720 x 348 graphics and of 80 x 25 text.
constexpr uint8_t kHerculesGraphicsCrtc[12] = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                               0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
constexpr uint8_t kHerculesTextCrtc[12] = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                           0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};

}  // namespace

void VideoSystem::setHercules(bool graphics, int page) {
  if (!impl_->hw.hercules()) throw std::runtime_error("no Hercules card is installed");
  if (page != 0 && page != 1) throw std::runtime_error("the Hercules page is 0 or 1");
  Machine& m = impl_->machine;
  namespace vp = video_ports;
  m.out(vp::kHerculesConfig, graphics ? uint8_t(page ? 0x03 : 0x01) : uint8_t(0x00));
  m.out(vp::kMonoModeControl, 0x00);  // video off while the controller is reprogrammed
  const uint8_t* crtc = graphics ? kHerculesGraphicsCrtc : kHerculesTextCrtc;
  for (uint8_t i = 0; i < 12; ++i) {
    m.out(vp::kMonoCrtcIndex, i);
    m.out(vp::kMonoCrtcData, crtc[i]);
  }
  m.out(vp::kMonoModeControl, graphics ? uint8_t(0x0A | (page ? 0x80 : 0)) : uint8_t(0x28));
}

namespace {

// A line of CP437 codes as the screen report shows it: 00h and 20h blank.
std::string shownLine(const std::string& codes) {
  std::string line;
  for (char c : codes) line += c == '\0' || c == ' ' ? std::string(" ") : cp437ToUtf8(uint8_t(c));
  return line;
}

}  // namespace

std::vector<std::string> VideoSystem::screenLines() {
  if (std::optional<ImageFormat> graphics = imageFormat()) {
    // Characters are 8 x 14 on the 350-line screens, 8 x 8 on the 200-line
    // ones; on the Hercules page 9 x 14, as on its text screen. A picture
    // of a 320-dot mode shows each dot twice.
    DisplayImage picture = renderDisplay(impl_->hw, impl_->bios.monoActive());
    CellGrid grid;
    grid.height = graphics->height >= 348 ? 14 : 8;
    grid.width = impl_->herculesGraphicsShown() ? 9 : 8;
    grid.dotWidth = std::max(1, picture.width / graphics->width);
    std::vector<std::string> lines;
    for (const std::string& codes : readTextFromPixels(picture, grid)) lines.push_back(shownLine(codes));
    return lines;
  }
  Machine& m = impl_->machine;
  VideoHardware& hw = impl_->hw;
  bool mono = impl_->bios.monoActive();
  const uint8_t* ram = mono ? hw.monoRam.data() : hw.colourRam.data();
  uint32_t mask = mono ? hw.monoTextMask() : hw.colourTextMask();
  int columns = std::min<int>(m.read16(0x044A), 80);
  uint32_t start = m.read16(0x044E);
  std::vector<std::string> lines;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    size_t kept = 0;
    for (int col = 0; col < columns; ++col) {
      uint8_t ch = ram[(start + uint32_t(row * columns + col) * 2) & mask];
      if (ch == 0x00 || ch == 0x20) {
        line += ' ';
      } else {
        line += cp437ToUtf8(ch);
        kept = line.size();
      }
    }
    line.resize(kept);
    lines.push_back(std::move(line));
  }
  return lines;
}

DisplayImage VideoSystem::displayImage() { return displayImage(DisplayPhase{}); }

DisplayImage VideoSystem::displayImage(DisplayPhase phase) {
  return renderDisplay(impl_->hw, impl_->bios.monoActive(), phase);
}

std::array<uint32_t, 16> VideoSystem::colourTextColours() const { return pc::colourTextColours(impl_->hw); }

// Hercules graphics is a state of the card, not a BIOS mode: the BIOS
// still reports mode 7 while the card shows 720 x 348 dots.
bool VideoSystem::Impl::herculesGraphicsShown() {
  return bios.monoActive() && hw.herculesCard() && hw.herculesCard()->view().graphics;
}

std::vector<uint8_t> VideoSystem::knownModes() {
  std::vector<uint8_t> modes;
  for (uint8_t mode = 0; mode < 0x80; ++mode) {
    if (impl_->bios.takesMode(mode)) modes.push_back(mode);
  }
  return modes;
}

std::optional<ImageFormat> VideoSystem::imageFormat() {
  if (impl_->herculesGraphicsShown()) return ImageFormat{"Hercules graphics", 720, 348};
  const ModeInfo* info = findMode(impl_->bios.currentMode());
  if (!info || !info->graphics()) return std::nullopt;
  return ImageFormat{"mode " + std::to_string(info->mode), info->width, info->height};
}

void VideoSystem::loadImage(const DisplayImage& image) {
  std::optional<ImageFormat> format = imageFormat();
  if (!format) throw std::runtime_error("load-image needs a graphics mode");
  if (image.width != format->width || image.height != format->height ||
      image.rgb.size() != size_t(image.width) * size_t(image.height)) {
    throw std::runtime_error(format->modeName + " needs a picture of " + std::to_string(format->width) + " x " +
                             std::to_string(format->height) + ", not " + std::to_string(image.width) + " x " +
                             std::to_string(image.height));
  }
  if (impl_->herculesGraphicsShown()) {
    impl_->loadHerculesImage(image);
  } else {
    impl_->loadBiosImage(image);
  }
}

// Straight into the shown page's bits: the BIOS knows nothing of the
// Hercules graphics it did not set.
void VideoSystem::Impl::loadHerculesImage(const DisplayImage& image) {
  const std::vector<uint32_t> palette = {monoLevel(0), monoLevel(1)};
  std::vector<uint8_t> numbers = colourNumbers(image, palette);
  uint32_t page = hw.herculesCard()->view().secondPage ? 0x8000 : 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint8_t& byte = hw.monoRam[page + herculesRowOffset(uint32_t(y)) + uint32_t(x >> 3)];
      uint8_t bit = uint8_t(0x80 >> (x & 7));
      bool on = numbers[size_t(y * image.width + x)] != 0;
      byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
    }
  }
}

std::vector<uint32_t> VideoSystem::Impl::modePalette(const ModeInfo& info) {
  std::vector<uint32_t> palette;
  if (info.layout == ModeLayout::Planar) {
    if (info.mode == 0x0F) {
      palette = {monoLevel(0), monoLevel(1), monoLevel(1), monoLevel(2)};
    } else {
      EgaCard::View ega = hw.ega()->view();
      for (int v = 0; v < 16; ++v) palette.push_back(egaColour(ega, v));
    }
  } else {
    CgaColours cga = hw.cga() ? hw.cga()->view().colours : hw.ega()->view().cgaColours;
    auto colours = cgaGraphicsColours(cga.modeControl, cga.colourSelect);
    size_t count = info.layout == ModeLayout::Cga1Bit ? 2 : 4;
    palette.assign(colours.begin(), colours.begin() + long(count));
  }
  return palette;
}

// Through the BIOS write-pixel routine on the active page, as a program
// would draw it.
void VideoSystem::Impl::loadBiosImage(const DisplayImage& image) {
  const ModeInfo& info = *findMode(bios.currentMode());
  std::vector<uint8_t> numbers = colourNumbers(image, modePalette(info));
  uint8_t page = machine.read8(0x0462);
  for (int y = 0; y < image.height; ++y) {
    bios.writePixelRow(page, uint16_t(y), numbers.data() + size_t(y) * size_t(image.width), uint16_t(image.width));
  }
}

}  // namespace pc
