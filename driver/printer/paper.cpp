// Paper movement: feed, carriage return, line feed, form feed.
#include "driver/printer/channel.h"
#include "driver/printer/command_tables.h"
#include "driver/printer/commands.h"

namespace dumpo {

void feed(const DriverContext& ctx, uint8_t n) {
  sendString(ctx, commands::kFeedPrefix);
  sendByte(ctx, n);
}
void carriageReturn(const DriverContext& ctx) { sendByte(ctx, commands::kCarriageReturn); }
void lineFeed(const DriverContext& ctx) { sendByte(ctx, commands::kLineFeed); }
void formFeed(const DriverContext& ctx) { sendByte(ctx, commands::kFormFeed); }

}  // namespace dumpo
