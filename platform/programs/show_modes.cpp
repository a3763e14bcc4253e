#include "platform/programs/show_modes.h"

#include <algorithm>
#include <iterator>

#include "platform/guest/bios_data.h"
#include "platform/video/display_image.h"

namespace pc::programs {

namespace {

using enum PictureLayout;
using enum ModeColours;

constexpr PictureMode kPictureModes[] = {
    {0x04, 320, 200, Cga2Bit, Cga},        {0x05, 320, 200, Cga2Bit, Cga},
    {0x06, 640, 200, Cga1Bit, Cga},        {0x0D, 320, 200, Planar, Sixteen},
    {0x0E, 640, 200, Planar, Sixteen},     {0x0F, 640, 350, Planar, Monochrome},
    {0x10, 640, 350, Planar, Sixteen},
};

constexpr uint8_t kVideoService = 0x10;
constexpr uint8_t kEgaInformation = 0x12;
constexpr uint8_t kReturnEgaInformation = 0x10;  // BL; a BIOS without the function leaves it
constexpr uint8_t kMonoTextMode = 0x07;
constexpr uint8_t kMonoGraphicsMode = 0x0F;
// EGA switch settings (CL) of an enhanced colour display run at 350 lines.
constexpr uint8_t kEnhancedSwitches[] = {0x03, 0x09};

}  // namespace

const PictureMode* pictureMode(uint8_t mode) {
  auto found = std::find_if(std::begin(kPictureModes), std::end(kPictureModes),
                            [mode](const PictureMode& m) { return m.mode == mode; });
  return found == std::end(kPictureModes) ? nullptr : found;
}

DisplayKind activeDisplay(const guest::BiosCaller& bios) {
  uint8_t current = guest::bios::videoState(bios).modeNumber();
  bool monoActive = current == kMonoTextMode || current == kMonoGraphicsMode;
  Regs r;
  r.setAh(kEgaInformation);
  r.setBl(kReturnEgaInformation);
  bios.call(kVideoService, r);
  bool ega = r.bl() != kReturnEgaInformation;
  bool egaOnMono = r.bh() != 0;
  if (ega && egaOnMono == monoActive) {
    if (monoActive) return DisplayKind::EgaMono;
    bool enhanced = std::find(std::begin(kEnhancedSwitches), std::end(kEnhancedSwitches), r.cl()) !=
                    std::end(kEnhancedSwitches);
    return enhanced ? DisplayKind::EgaEnhanced : DisplayKind::EgaColour;
  }
  return monoActive ? DisplayKind::None : DisplayKind::Cga;
}

std::optional<uint8_t> bestGraphicsMode(DisplayKind display) {
  switch (display) {
    case DisplayKind::None: return std::nullopt;
    case DisplayKind::Cga: return uint8_t(0x04);
    case DisplayKind::EgaColour: return uint8_t(0x0E);
    case DisplayKind::EgaEnhanced: return uint8_t(0x10);
    case DisplayKind::EgaMono: return kMonoGraphicsMode;
  }
  return std::nullopt;
}

std::vector<uint32_t> modeColours(Machine& m, const PictureMode& mode) {
  std::vector<uint32_t> colours;
  switch (mode.colours) {
    case Cga: {
      guest::SegmentView bda = bda::biosData(m);
      auto cga = cgaGraphicsColours(bda.get(bda::kModeSelect), bda.get(bda::kPaletteByte));
      size_t count = mode.layout == Cga1Bit ? 2 : 4;
      colours.assign(cga.begin(), cga.begin() + long(count));
      break;
    }
    case Sixteen:
      for (int c = 0; c < 16; ++c) colours.push_back(rgbOf16(c));
      break;
    case Monochrome: colours = {monoLevel(0), monoLevel(1), monoLevel(1), monoLevel(2)}; break;
  }
  return colours;
}

}  // namespace pc::programs
