#include "platform/video/rom_fonts.h"

namespace pc {

const std::array<uint8_t, 256 * 8> kRomFont8x8 = {
#include "fonts/cp437_8x8.inc"
};

const std::array<uint8_t, 256 * 14> kRomFont8x14 = {
#include "fonts/cp437_8x14.inc"
};

}  // namespace pc
