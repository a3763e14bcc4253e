// Keyboard access during a job. Every call goes through one entry: with
// `savedKeyboard` the keyboard service of installation time is called
// directly, else interrupt 16h reaches whatever chain is in force now.
#include "driver/core/keyboard.h"

#include "driver/core/tones.h"

namespace dumpo {

namespace {

constexpr uint8_t kKeyboardService = 0x16;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kNoCharacterBit = 0x80;

void keyboardService(const DriverContext& ctx, pc::Regs& r) {
  pc::FarPtr saved = ctx.code.get(rv::oldKeyboardServiceVector);
  // A copy that never went through installation has no saved vector;
  // it can only use the chain in force.
  if (ctx.get(dv::savedKeyboard) == 1 && !saved.isNull()) {
    r.ss = ctx.code.get(rv::stackSegment);
    r.sp = 0x01F0;
    ctx.m.callInterruptRoutine(saved, r);
  } else {
    ctx.bios(kKeyboardService, r);
  }
}

}  // namespace

bool keyAvailable(const DriverContext& ctx) {
  pc::Regs r;
  r.setAh(0x01);
  keyboardService(ctx, r);
  return !r.zero();
}

Key readKey(const DriverContext& ctx) {
  pc::Regs r;
  r.setAh(0x00);
  keyboardService(ctx, r);
  uint8_t code = r.al() != 0 ? r.al() : uint8_t(r.ah() | kNoCharacterBit);
  return Key{code, r.ah()};
}

uint8_t readShiftState(const DriverContext& ctx) {
  pc::Regs r;
  r.setAh(0x02);
  keyboardService(ctx, r);
  return r.al();
}

void pollKeyboard(const DriverContext& ctx) {
  if (!keyAvailable(ctx)) return;
  if (readKey(ctx).code != kEsc) return;
  ctx.set(dv::jobStatus, 1);
  errorTone(ctx);
}

}  // namespace dumpo
