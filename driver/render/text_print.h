// The text printers: a screen read cell by cell through the BIOS and
// printed with the printer's own characters, attributes turned into
// bold, underline, shading and overprinted ribbon colours.
#pragma once

#include <array>
#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

inline constexpr uint8_t kShadeCharacter = 0xB1;
inline constexpr uint8_t kRowLength80 = 80;
inline constexpr uint8_t kRowLength40 = 40;

// Strike bits per IRGB colour: pass k uses bit 7-2k (first strike) and
// bit 6-2k (second strike); passes yellow, magenta, cyan, black.
inline constexpr std::array<uint8_t, 16> kStrikeTable{0x01, 0x14, 0x44, 0x04, 0x50, 0x10, 0x40, 0x00,
                                                      0x03, 0x3C, 0xCC, 0x0C, 0xF0, 0x30, 0xC0, 0x00};

// The first n cells of a row of page `page` into the row buffer, then
// pollKeyboard.
void readTextRow(const DriverContext& ctx, uint8_t row, uint8_t n);
uint8_t rowCharacter(const DriverContext& ctx, uint8_t column);
uint8_t rowAttribute(const DriverContext& ctx, uint8_t column);

// Foreground and background entries of the row being printed.
enum class Layer { Foreground, Background };
void clearLayers(const DriverContext& ctx);
void setEntry(const DriverContext& ctx, Layer layer, uint8_t column, uint8_t character, uint8_t colour);
// The row's entries in the four colour passes, then one line feed.
void printRowInPasses(const DriverContext& ctx, uint8_t n);

// Attribute colour -> displayed IRGB colour, from the EGA palette when
// the BIOS kept one.
void buildTextColourMap(const DriverContext& ctx);

void printMonoText(const DriverContext& ctx);
void printColourText(const DriverContext& ctx, uint8_t rowLength);
void printGraphicScreenText(const DriverContext& ctx, uint8_t rowLength);

}  // namespace dumpo
