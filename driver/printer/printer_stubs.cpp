// Placeholder bodies until the printer output lands; replaced by the real files.
#include "driver/printer/channel.h"
#include "driver/printer/commands.h"

namespace dumpo {
void selectSender(const DriverContext&) {}
void sendByte(const DriverContext&, uint8_t) {}
void sendString(const DriverContext&, const char*) {}
void beginPrint(const DriverContext&) {}
void endPrint(const DriverContext&) {}
void resetColour(const DriverContext&) {}
void selectPassColour(const DriverContext&, int) {}
void selectColour(const DriverContext&, uint8_t) {}
void setBold(const DriverContext&) {}
void clearBold(const DriverContext&) {}
void setUnderline(const DriverContext&) {}
void clearUnderline(const DriverContext&) {}
void ensureBold(const DriverContext&, bool) {}
void ensureUnderline(const DriverContext&, bool) {}
void doubleWidthOn(const DriverContext&) {}
void doubleWidthOff(const DriverContext&) {}
void feed(const DriverContext&, uint8_t) {}
void carriageReturn(const DriverContext&) {}
void lineFeed(const DriverContext&) {}
void formFeed(const DriverContext&) {}
void sendBitImageHeader(const DriverContext&, uint8_t, uint16_t, uint16_t) {}
void emitColumn(const DriverContext&, uint8_t, const uint8_t*) {}
void repeatColumn(const DriverContext&, uint8_t) {}
void emptyColumn(const DriverContext&, uint8_t) {}
}  // namespace dumpo
