// Keyboard access during a job. Every call goes through one entry: with
// `savedKeyboard` the keyboard service of installation time is called
// directly, else interrupt 16h reaches whatever chain is in force now.
#include "driver/core/keyboard.h"

#include "driver/core/job_status.h"
#include "driver/core/tones.h"

namespace dumpo {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kNoCharacterBit = 0x80;

pc::guest::BiosCaller keyboardService(const DriverContext& ctx) {
  // A copy that never went through installation has no saved vector;
  // it can only use the chain in force.
  pc::FarPtr saved = ctx.get(dv::savedKeyboard) == 1 ? ctx.code.get(rv::oldKeyboardServiceVector) : pc::FarPtr{};
  return pc::guest::BiosCaller(ctx.m, ctx.ownStack(), saved);
}

}  // namespace

bool keyAvailable(const DriverContext& ctx) {
  return pc::guest::bios::keyWaiting(keyboardService(ctx));
}

Key readKey(const DriverContext& ctx) {
  pc::guest::bios::Key key = pc::guest::bios::readKey(keyboardService(ctx));
  uint8_t code = key.character != 0 ? key.character : uint8_t(key.scanCode | kNoCharacterBit);
  return Key{code, key.scanCode};
}

uint8_t readShiftState(const DriverContext& ctx) {
  return pc::guest::bios::shiftState(keyboardService(ctx));
}

void pollKeyboard(const DriverContext& ctx) {
  if (!keyAvailable(ctx)) return;
  if (readKey(ctx).code != kEsc) return;
  setJobStatus(ctx, JobStatus::CancelledWhilePrinting);
  errorTone(ctx);
}

}  // namespace dumpo
