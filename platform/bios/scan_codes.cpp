#include "platform/bios/scan_codes.h"

#include <array>
#include <utility>

namespace pc::keys {

namespace {

constexpr uint16_t N = kNoKey;

// Scan codes 00h-53h of the US layout, as an IBM AT keyboard BIOS stores
// them for interrupt 16h function 00h. The keypad rows (47h-53h) give the
// cursor word in `normal` and the digit word in `shifted`.
constexpr std::array<KeyWords, 0x54> kTable = {{
    {N, N, N, N},                      // 00
    {0x011B, 0x011B, 0x011B, N},       // 01 Esc
    {0x0231, 0x0221, N, 0x7800},       // 02 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},  // 03 2 @
    {0x0433, 0x0423, N, 0x7A00},       // 04 3 #
    {0x0534, 0x0524, N, 0x7B00},       // 05 4 $
    {0x0635, 0x0625, N, 0x7C00},       // 06 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},  // 07 6 ^
    {0x0837, 0x0826, N, 0x7E00},       // 08 7 &
    {0x0938, 0x092A, N, 0x7F00},       // 09 8 *
    {0x0A39, 0x0A28, N, 0x8000},       // 0A 9 (
    {0x0B30, 0x0B29, N, 0x8100},       // 0B 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // 0C - _
    {0x0D3D, 0x0D2B, N, 0x8300},       // 0D = +
    {0x0E08, 0x0E08, 0x0E7F, N},       // 0E Backspace
    {0x0F09, 0x0F00, N, N},            // 0F Tab
    {0x1071, 0x1051, 0x1011, 0x1000},  // 10 q
    {0x1177, 0x1157, 0x1117, 0x1100},  // 11 w
    {0x1265, 0x1245, 0x1205, 0x1200},  // 12 e
    {0x1372, 0x1352, 0x1312, 0x1300},  // 13 r
    {0x1474, 0x1454, 0x1414, 0x1400},  // 14 t
    {0x1579, 0x1559, 0x1519, 0x1500},  // 15 y
    {0x1675, 0x1655, 0x1615, 0x1600},  // 16 u
    {0x1769, 0x1749, 0x1709, 0x1700},  // 17 i
    {0x186F, 0x184F, 0x180F, 0x1800},  // 18 o
    {0x1970, 0x1950, 0x1910, 0x1900},  // 19 p
    {0x1A5B, 0x1A7B, 0x1A1B, N},       // 1A [ {
    {0x1B5D, 0x1B7D, 0x1B1D, N},       // 1B ] }
    {0x1C0D, 0x1C0D, 0x1C0A, N},       // 1C Enter (Ctrl: line feed)
    {N, N, N, N},                      // 1D Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00},  // 1E a
    {0x1F73, 0x1F53, 0x1F13, 0x1F00},  // 1F s
    {0x2064, 0x2044, 0x2004, 0x2000},  // 20 d
    {0x2166, 0x2146, 0x2106, 0x2100},  // 21 f
    {0x2267, 0x2247, 0x2207, 0x2200},  // 22 g
    {0x2368, 0x2348, 0x2308, 0x2300},  // 23 h
    {0x246A, 0x244A, 0x240A, 0x2400},  // 24 j
    {0x256B, 0x254B, 0x250B, 0x2500},  // 25 k
    {0x266C, 0x264C, 0x260C, 0x2600},  // 26 l
    {0x273B, 0x273A, N, N},            // 27 ; :
    {0x2827, 0x2822, N, N},            // 28 ' "
    {0x2960, 0x297E, N, N},            // 29 ` ~
    {N, N, N, N},                      // 2A left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, N},       // 2B \ |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // 2C z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00},  // 2D x
    {0x2E63, 0x2E43, 0x2E03, 0x2E00},  // 2E c
    {0x2F76, 0x2F56, 0x2F16, 0x2F00},  // 2F v
    {0x3062, 0x3042, 0x3002, 0x3000},  // 30 b
    {0x316E, 0x314E, 0x310E, 0x3100},  // 31 n
    {0x326D, 0x324D, 0x320D, 0x3200},  // 32 m
    {0x332C, 0x333C, N, N},            // 33 , <
    {0x342E, 0x343E, N, N},            // 34 . >
    {0x352F, 0x353F, N, N},            // 35 / ?
    {N, N, N, N},                      // 36 right Shift
    {0x372A, 0x372A, 0x7200, N},       // 37 keypad *
    {N, N, N, N},                      // 38 Alt
    {0x3920, 0x3920, 0x3920, 0x3920},  // 39 space
    {N, N, N, N},                      // 3A CapsLock
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // 3B F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // 3C F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // 3D F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // 3E F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // 3F F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // 40 F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // 41 F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // 42 F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // 43 F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // 44 F10
    {N, N, N, N},                      // 45 NumLock
    {N, N, N, N},                      // 46 ScrollLock
    {0x4700, 0x4737, 0x7700, N},       // 47 keypad 7 Home
    {0x4800, 0x4838, N, N},            // 48 keypad 8 Up
    {0x4900, 0x4939, 0x8400, N},       // 49 keypad 9 PgUp
    {0x4A2D, 0x4A2D, N, N},            // 4A keypad -
    {0x4B00, 0x4B34, 0x7300, N},       // 4B keypad 4 Left
    {N, 0x4C35, N, N},                 // 4C keypad 5
    {0x4D00, 0x4D36, 0x7400, N},       // 4D keypad 6 Right
    {0x4E2B, 0x4E2B, N, N},            // 4E keypad +
    {0x4F00, 0x4F31, 0x7500, N},       // 4F keypad 1 End
    {0x5000, 0x5032, N, N},            // 50 keypad 2 Down
    {0x5100, 0x5133, 0x7600, N},       // 51 keypad 3 PgDn
    {0x5200, 0x5230, N, N},            // 52 keypad 0 Ins
    {0x5300, 0x532E, N, N},            // 53 keypad . Del
}};

constexpr std::array<uint8_t, 10> kKeypadDigitScan = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// The keys of the main keyboard that type characters.
bool isMainKey(uint8_t scan) {
  return (scan >= 0x01 && scan <= 0x1C && scan != 0x1D) || (scan >= 0x1E && scan <= 0x29) ||
         (scan >= 0x2B && scan <= 0x35) || scan == 0x39;
}

}  // namespace

const KeyWords* keyWords(uint8_t scan) {
  if (scan >= kTable.size()) return nullptr;
  const KeyWords& k = kTable[scan];
  if (k.normal == N && k.shifted == N && k.ctrl == N && k.alt == N) return nullptr;
  return &k;
}

bool isLetterKey(uint8_t scan) {
  return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) || (scan >= 0x2C && scan <= 0x32);
}

int keypadDigit(uint8_t scan) {
  for (int d = 0; d < 10; ++d) {
    if (kKeypadDigitScan[size_t(d)] == scan) return d;
  }
  return -1;
}

uint8_t keypadKeyForDigit(unsigned digit) { return kKeypadDigitScan[digit % 10]; }

KeyCodes plainKey(uint8_t scan) {
  KeyCodes k;
  k.press = {scan};
  k.release = {uint8_t(scan | kBreakBit)};
  return k;
}

std::optional<KeyCodes> keyForCharacter(uint8_t cp437) {
  // Plain keys first, then with Shift, then with Ctrl: backspace, tab,
  // Enter and Esc type their own codes before any Ctrl combination does.
  for (int column = 0; column < 3; ++column) {
    for (uint8_t scan = 1; scan < kTable.size(); ++scan) {
      if (!isMainKey(scan)) continue;
      const KeyWords& k = kTable[scan];
      uint16_t word = column == 0 ? k.normal : column == 1 ? k.shifted : k.ctrl;
      if (word == N || uint8_t(word) != cp437) continue;
      if (uint8_t(word) == 0 && column != 2) continue;  // a key without a character
      KeyCodes codes = plainKey(scan);
      codes.needsShift = column == 1;
      codes.needsCtrl = column == 2;
      return codes;
    }
  }
  return std::nullopt;
}

}  // namespace pc::keys
