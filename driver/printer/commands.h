// The printer commands of each build and the operations that frame a print.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

void beginPrint(const DriverContext& ctx);
void endPrint(const DriverContext& ctx);

void resetColour(const DriverContext& ctx);
// Pass k = 0..3: yellow, magenta, cyan, black; only with colourPrint 1
// and only when the colour differs from the current one.
void selectPassColour(const DriverContext& ctx, int pass);
// Printer colour n (0 black, 1 magenta, 2 cyan, 4 yellow), sent and
// recorded unconditionally.
void selectColour(const DriverContext& ctx, uint8_t colour);

void setBold(const DriverContext& ctx);
void clearBold(const DriverContext& ctx);
void setUnderline(const DriverContext& ctx);
void clearUnderline(const DriverContext& ctx);
void ensureBold(const DriverContext& ctx, bool on);
void ensureUnderline(const DriverContext& ctx, bool on);
void doubleWidthOn(const DriverContext& ctx);
void doubleWidthOff(const DriverContext& ctx);

void feed(const DriverContext& ctx, uint8_t n);
void carriageReturn(const DriverContext& ctx);
void lineFeed(const DriverContext& ctx);
void formFeed(const DriverContext& ctx);

// 1B 2A m, margin + n (low, high), margin blank columns.
void sendBitImageHeader(const DriverContext& ctx, uint8_t m, uint16_t n, uint16_t margin);
// Column output of the 24-pin builds; a column is 1 or 3 bytes by density.
void emitColumn(const DriverContext& ctx, uint8_t density, const uint8_t* column);
void repeatColumn(const DriverContext& ctx, uint8_t density);
void emptyColumn(const DriverContext& ctx, uint8_t density);
inline int bytesPerColumn(uint8_t density) { return (density & 0x20) ? 3 : 1; }

}  // namespace dumpo
