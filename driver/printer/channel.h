// The printer channel: the one path by which bytes reach the printer.
#pragma once

#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

void selectSender(const DriverContext& ctx);  // sender of `port`
void sendByte(const DriverContext& ctx, uint8_t b);
// Zero-terminated; "\0".."\9" send the bytes 0..9, a backslash before
// any other byte sends that byte alone.
void sendString(const DriverContext& ctx, const char* s);

}  // namespace dumpo
