// Where the resident driver keeps its state in simulated memory.
//
// The program image behind the prefix: resident code segment (starting
// with ResidentVars and the byte senders, then the handler entries),
// resident data segment (calibration words, EGA save area, the resident
// variable block, tables, character sets, buffers), the 512-byte stack and
// the installation part. Every field has a fixed offset; code reaches it
// through SegmentView with the field descriptors below.
#pragma once

#include <cstdint>

#include "platform/guest/segment_view.h"

namespace dumpo {

// The field descriptors and the view are the PC's own (platform/guest):
// the BIOS data area is described with the same ones.
using pc::guest::Area;
using pc::guest::ByteField;
using pc::guest::FarField;
using pc::guest::SegmentView;
using pc::guest::WordField;

// ---- resident code segment: ResidentVars ---------------------------------
namespace rv {
inline constexpr ByteField busy{0x00};
inline constexpr WordField ownStackPointer{0x01};
inline constexpr WordField ownStackSegment{0x03};
inline constexpr WordField callerStackPointer{0x05};
inline constexpr WordField callerStackSegment{0x07};
inline constexpr FarField oldPrintScreenVector{0x09};
inline constexpr FarField oldKeyboardVector{0x0D};
inline constexpr FarField jobKeyboardVector{0x11};
inline constexpr FarField oldKeyboardServiceVector{0x15};
inline constexpr FarField oldFontVector{0x19};
inline constexpr FarField oldEgaSavePointer{0x1D};
inline constexpr WordField pspSegment{0x21};
inline constexpr WordField environmentSegment{0x23};
inline constexpr WordField dataSegment{0x25};
inline constexpr WordField codeSegment{0x27};
inline constexpr WordField stackSegment{0x29};
inline constexpr ByteField hotKeyMask{0x2B};
inline constexpr uint16_t kSize = 0x2C;
}  // namespace rv

// The byte senders stand behind ResidentVars; the current sender is kept
// as the code offset of one of them.
namespace sender {
inline constexpr uint16_t kNull = 0x0030;
inline constexpr uint16_t kParallel0 = 0x0038;
inline constexpr uint16_t kParallel1 = 0x0040;
inline constexpr uint16_t kParallel2 = 0x0048;
inline constexpr uint16_t kSerial0 = 0x0050;
inline constexpr uint16_t kSerial1 = 0x0058;
}  // namespace sender

// The residency signature stands two bytes behind the print-screen entry,
// behind a short jump (EB 1A) over it.
inline constexpr char kSignature[26] = "QUARN Dumpo, Version 1.10";

// ---- resident data segment ---------------------------------------------
namespace dv {
// Hercules calibration (Part of the screen subsystem).
inline constexpr WordField herculesTextTiming{0x0000};
inline constexpr WordField herculesGraphicsTiming{0x0002};
// EGA save area: the driver's copy of the seven-pointer table and its own
// 17-byte palette area.
inline constexpr Area egaSaveTable{0x0004, 28};
inline constexpr Area egaPaletteArea{0x0020, 17};

// The resident variable block, fields in order.
inline constexpr uint16_t kBlock = 0x0040;
inline constexpr ByteField jobStatus{kBlock + 0};
inline constexpr ByteField port{kBlock + 1};
inline constexpr ByteField herculesPlusPresent{kBlock + 2};
inline constexpr ByteField mdaPresent{kBlock + 3};
inline constexpr ByteField herculesPresent{kBlock + 4};
inline constexpr ByteField herculesGraphics{kBlock + 5};
inline constexpr ByteField cgaPresent{kBlock + 6};
inline constexpr ByteField egaPresent{kBlock + 7};
inline constexpr ByteField egaMono{kBlock + 8};
inline constexpr ByteField egaColour{kBlock + 9};
inline constexpr ByteField ega64Colours{kBlock + 10};
inline constexpr ByteField egaActive{kBlock + 11};
inline constexpr ByteField biosMode{kBlock + 12};
inline constexpr ByteField mode{kBlock + 13};
inline constexpr ByteField page{kBlock + 14};
inline constexpr ByteField herculesPage{kBlock + 15};
inline constexpr ByteField columns{kBlock + 16};
inline constexpr ByteField rows{kBlock + 17};
// The four geometry words.
inline constexpr WordField cellWidth{kBlock + 18};
inline constexpr WordField cellHeight{kBlock + 20};
inline constexpr WordField boxLeft{kBlock + 22};
inline constexpr WordField boxTop{kBlock + 24};
inline constexpr ByteField cursorColumn{kBlock + 26};
inline constexpr ByteField cursorRow{kBlock + 27};
// The five colour bytes.
inline constexpr ByteField colourSelect{kBlock + 28};
inline constexpr ByteField cgaPaletteIndex{kBlock + 29};
inline constexpr ByteField menuAttribute{kBlock + 30};
inline constexpr ByteField menuBackColour{kBlock + 31};
inline constexpr ByteField menuForeColour{kBlock + 32};
inline constexpr Area savedVideoArea{kBlock + 33, 30};
inline constexpr Area savedEgaArea{kBlock + 63, 5};
inline constexpr WordField savedEquipment{kBlock + 68};
inline constexpr ByteField savedKeyboardFlags{kBlock + 70};
inline constexpr ByteField background{kBlock + 71};
inline constexpr ByteField printMode{kBlock + 72};
inline constexpr ByteField sizeChoice{kBlock + 73};
inline constexpr ByteField typeface{kBlock + 74};
inline constexpr ByteField colourPrint{kBlock + 75};
inline constexpr ByteField flushBeforePrint{kBlock + 76};
inline constexpr ByteField formFeed{kBlock + 77};
inline constexpr ByteField jobFormFeed{kBlock + 78};
inline constexpr ByteField useTimer{kBlock + 79};
inline constexpr ByteField directScreen{kBlock + 80};
inline constexpr ByteField savedKeyboard{kBlock + 81};
inline constexpr uint16_t kBlockEnd = kBlock + 82;

// Job bookkeeping of the print job: whether the cursor was read (and so
// is put back at the end).
inline constexpr ByteField cursorWasRead{0x00A0};  // capture reached step 8

// Rendering: the text colour map of the current text print.
inline constexpr Area textColourMap{0x00E0, 16};

// ---- behind the block: tables and per-job state ------------------------
// CGA palette table, 8 rows x 4 bytes; column 0 rewritten every job.
inline constexpr Area cgaPaletteTable{0x0100, 32};
// Colour map of the current picture: one shade code per pixel value.
inline constexpr Area colourMap{0x0120, 16};
// Printer channel and printer state.
inline constexpr WordField currentSender{0x0130};
inline constexpr ByteField currentColour{0x0132};
inline constexpr ByteField boldOn{0x0133};
inline constexpr ByteField underlineOn{0x0134};
inline constexpr Area lastColumn{0x0135, 3};
// Menu state.
inline constexpr ByteField currentLine{0x0138};
inline constexpr ByteField lastSizeChoice{0x0139};
inline constexpr WordField sizeTexts{0x013A};  // which size list: the mode it belongs to
// Derived values of one graphic print.
inline constexpr WordField lineLength{0x013C};       // L
inline constexpr WordField lineCount{0x013E};        // R
inline constexpr WordField bytesPerColumn{0x0140};
inline constexpr WordField bandHeight{0x0142};
inline constexpr WordField bufferColumns{0x0144};    // K
inline constexpr WordField printedColumns{0x0146};
inline constexpr WordField bandCount{0x0148};
inline constexpr WordField leftMargin{0x014A};
inline constexpr WordField rowAdvance{0x014C};       // D
inline constexpr ByteField lastColourSent{0x014E};
// Screen access selection: which pixel and cell pairs are in force.
inline constexpr ByteField pixelPair{0x0150};
inline constexpr ByteField realPixelPair{0x0151};
inline constexpr ByteField cellPair{0x0152};
inline constexpr ByteField transposed{0x0153};
// Per-mode dispatch tables of the job (19 rows each).
inline constexpr Area textPrinterTable{0x0160, 19};
inline constexpr Area graphicParamTable{0x0180, 76 * 2};  // 24-pin: block offsets, 0 = empty
inline constexpr Area dispatchTable9{0x0180, 95};         // 9-pin: routine numbers
inline constexpr Area graphicParamBlocks{0x0220, 0x03E0};
// Character sets: 256 glyphs of 8 x 8 and of 8 x 14.
inline constexpr Area font8x8{0x0600, 2048};
inline constexpr Area font8x14{0x0E00, 3584};
// Text print buffers.
inline constexpr Area rowBuffer{0x1C00, 160};
inline constexpr Area foregroundBuffer{0x1CA0, 160};
inline constexpr Area backgroundBuffer{0x1D40, 160};
inline constexpr Area strikeLines{0x1DE0, 320};  // four lines of 80
// The shared work buffer: the band buffers while printing, the save area
// under the menu while the menu is open (at least 7728 bytes).
inline constexpr uint16_t kWorkBuffer = 0x1F20;
inline constexpr uint16_t kMenuSaveAreaSize = 7728;
// Band buffer i (0..7: yellow, magenta, cyan, black; first and second
// strike) of a build whose buffers hold `capacity` bytes.
constexpr uint16_t bandBuffer(int i, uint16_t capacity) { return uint16_t(kWorkBuffer + i * capacity); }
}  // namespace dv

}  // namespace dumpo
