// Colour, bold, underline and double width; the driver records colour,
// bold and underline so that redundant commands can be spared.
#include "driver/printer/channel.h"
#include "driver/printer/command_tables.h"
#include "driver/printer/commands.h"

namespace dumpo {

void selectColour(const DriverContext& ctx, uint8_t colour) {
  ctx.set(dv::currentColour, colour);
  sendString(ctx, commands::kColourPrefix);
  sendByte(ctx, colour);
}

void resetColour(const DriverContext& ctx) { selectColour(ctx, 0); }

void selectPassColour(const DriverContext& ctx, int pass) {
  if (ctx.get(dv::colourPrint) != 1 || pass < 0 || pass > 3) return;
  uint8_t colour = commands::kPassColour[pass];
  if (colour != ctx.get(dv::currentColour)) selectColour(ctx, colour);
}

void setBold(const DriverContext& ctx) {
  sendString(ctx, commands::kBoldOn);
  ctx.set(dv::boldOn, 1);
}
void clearBold(const DriverContext& ctx) {
  sendString(ctx, commands::kBoldOff);
  ctx.set(dv::boldOn, 0);
}
void setUnderline(const DriverContext& ctx) {
  sendString(ctx, commands::kUnderlineOn);
  ctx.set(dv::underlineOn, 1);
}
void clearUnderline(const DriverContext& ctx) {
  sendString(ctx, commands::kUnderlineOff);
  ctx.set(dv::underlineOn, 0);
}

void ensureBold(const DriverContext& ctx, bool on) {
  if ((ctx.get(dv::boldOn) != 0) == on) return;
  on ? setBold(ctx) : clearBold(ctx);
}
void ensureUnderline(const DriverContext& ctx, bool on) {
  if ((ctx.get(dv::underlineOn) != 0) == on) return;
  on ? setUnderline(ctx) : clearUnderline(ctx);
}

void doubleWidthOn(const DriverContext& ctx) { sendString(ctx, commands::kDoubleWidthOn); }
void doubleWidthOff(const DriverContext& ctx) { sendString(ctx, commands::kDoubleWidthOff); }

}  // namespace dumpo
