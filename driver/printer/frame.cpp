// What frames every print: beginPrint and endPrint.
#include <iterator>

#include "driver/core/keyboard.h"
#include "driver/core/tones.h"
#include "driver/printer/channel.h"
#include "driver/printer/command_tables.h"
#include "driver/printer/commands.h"

namespace dumpo {

namespace {

void sendTextSetUp(const DriverContext& ctx) {
  uint8_t printMode = ctx.get(dv::printMode);
  uint8_t typeface = ctx.get(dv::typeface);
  bool nine = ctx.profile.isNinePin();
  size_t pitches = nine ? std::size(commands::kPitch9) : std::size(commands::kPitch24);
  if (printMode < pitches) sendString(ctx, nine ? commands::kPitch9[printMode] : commands::kPitch24[printMode]);
  if (typeface <= ctx.profile.lastTypeface) sendString(ctx, commands::kTypeface[typeface]);
  clearBold(ctx);
  clearUnderline(ctx);
  sendString(ctx, commands::kCharacterSet);
}

}  // namespace

void beginPrint(const DriverContext& ctx) {
  startTone(ctx);
  selectSender(ctx);
  if (ctx.get(dv::flushBeforePrint) == 1) {
    // Completes a bit image that an interrupted print left the printer
    // waiting for.
    for (uint16_t i = 0; i < ctx.profile.flushBytes; ++i) sendByte(ctx, 0);
  }
  sendString(ctx, commands::kPrinterReset);
  resetColour(ctx);
  if (ctx.get(dv::printMode) != 0) sendTextSetUp(ctx);
  pollKeyboard(ctx);
}

void endPrint(const DriverContext& ctx) {
  resetColour(ctx);
  uint8_t jobFormFeed = ctx.get(dv::jobFormFeed);
  if (ctx.get(dv::printMode) != 0) {
    if (jobFormFeed & 0x01) {
      formFeed(ctx);
      sendString(ctx, commands::kTextReset);
    }
  } else if (jobFormFeed & 0x02) {
    formFeed(ctx);
  }
}

}  // namespace dumpo
