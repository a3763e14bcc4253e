// The printer channel: the one path by which bytes reach the printer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/core/context.h"

namespace dumpo {

void selectSender(const DriverContext& ctx);  // sender of `port`
// One byte, one interrupt call; while a PrinterRun holds them it only
// joins the run (inline: a print sends millions).
void sendByteNow(const DriverContext& ctx, uint8_t b);
void sendEach(const DriverContext& ctx, const uint8_t* bytes, size_t count);  // sendByteNow for each
inline void sendByte(const DriverContext& ctx, uint8_t b) {
  if (ctx.heldBytes) [[likely]] {
    ctx.heldBytes->push(b);
    return;
  }
  sendByteNow(ctx, b);
}
// A bit-image column: one or three bytes.
inline void sendColumn(const DriverContext& ctx, const uint8_t* column, size_t count) {
  if (ctx.heldBytes) [[likely]] {
    ctx.heldBytes->appendColumn(column, count);
    return;
  }
  sendEach(ctx, column, count);
}
inline void sendBytes(const DriverContext& ctx, const uint8_t* bytes, size_t count) {
  if (ctx.heldBytes) [[likely]] {
    ctx.heldBytes->append(bytes, count);
    return;
  }
  sendEach(ctx, bytes, count);
}
// Zero-terminated; "\0".."\9" send the bytes 0..9, a backslash before
// any other byte sends that byte alone.
void sendString(const DriverContext& ctx, const char* s);

// While it lasts, the bytes the job sends are held back and go out in
// one go at send(): one interrupt call for each, in their order, as
// sendByte makes them, but made by the machine as one run where it can.
// Only for bytes that follow one another with no other call, port or
// wait between them (the lines of a pass).
class PrinterRun {
 public:
  // A pass line of the widest print: 3 bytes a column, 8 inches at 180 dpi.
  static constexpr size_t kWidestLine = 8192;
  // `expected`: the bytes a run is likely to hold (it grows past them);
  // a short one is held in the run itself.
  explicit PrinterRun(const DriverContext& ctx, size_t expected = kWidestLine);
  ~PrinterRun();  // what was not sent is dropped: only on the way out of an error
  PrinterRun(const PrinterRun&) = delete;
  PrinterRun& operator=(const PrinterRun&) = delete;
  void send();

 private:
  const DriverContext& ctx_;
  HeldBytes bytes_;
};

}  // namespace dumpo
