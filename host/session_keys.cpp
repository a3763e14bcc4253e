// Key commands: given to the keyboard now, or scheduled for a tick or a
// count of printer bytes.
#include <algorithm>
#include <cstdint>

#include "host/key_commands.h"
#include "host/output_lines.h"
#include "host/pc_runner.h"
#include "host/session.h"
#include "host/session_command.h"

namespace host {

void Session::deliverKeys(const Command& c) {
  if (runner_->state() == PcRunner::State::Waiting) {
    runner_->resume();
    return;
  }
  onPc(c, [this] {
    pc::Machine& m = pc_->machine();
    // Between commands a key goes straight through the keyboard interrupt.
    for (int guard = 0; guard < 100000 && pc_->keyboard().hasPending(); ++guard) {
      m.sti();
      m.wakeIrqSources();
      m.interruptWindow();
      m.letPendingInputArrive();
    }
  });
}

CommandTable Session::keyCommands() {
  constexpr CommandKind kKey = CommandKind::Key;
  return {
      {"key", "key NAME[+NAME...]", kKey, 1, 1, &Session::pressKey, &checkKeyWord},
      {"type", "type \"TEXT\"", kKey, 1, 1, &Session::typeText, &checkTypedText},
      {"hold", "hold NAME...", kKey, 1, kAnyWordCount, &Session::holdModifiers, &checkModifierWords},
      {"release", "release NAME...", kKey, 1, kAnyWordCount, &Session::releaseModifiers, &checkModifierWords},
      {"alt-keypad", "alt-keypad N", kKey, 1, 1, &Session::typeOnKeypad, &checkKeypadNumber},
      {"at", "at printer-bytes N KEYCOMMAND | at tick N KEYCOMMAND", CommandKind::PowersOn, 3, kAnyWordCount,
       &Session::scheduleKeys},
  };
}

// A key command given now: its words checked before the PC is needed.
void Session::giveKeys(const SessionCommand& row, const Command& c) {
  checkKeyWords(row, c);
  if (!pc_) powerOn();
  (this->*row.run)(c);
  deliverKeys(c);
}

// The scheduled key commands that fall due at this tick count or count of
// printer bytes: the PC takes their keys as it goes on.
void Session::deliverDue(bool byTick, uint64_t reached) {
  for (auto& s : scheduled_) {
    if (s.byTick == byTick && !s.done && reached >= s.threshold) {
      s.done = true;
      (this->*s.row->run)(s.keyCommand);
      pc_->machine().wakeIrqSources();
    }
  }
}

uint64_t Session::nextPrinterBytesDue() const {
  uint64_t next = UINT64_MAX;
  for (const auto& s : scheduled_) {
    if (!s.byTick && !s.done) next = std::min(next, s.threshold);
  }
  return next;
}

void Session::pressKey(const Command& c) {
  KeyPress press = keyPressOf(c.args[0].text);
  pc_->keyboard().pressKey(press.key, press.modifiers);
}

void Session::typeText(const Command& c) {
  for (char raw : toCp437(c.args[0])) {
    const auto ch = uint8_t(raw);
    if (!pc_->keyboard().typeCharacter(ch)) {
      throw ScriptError("no key types the character \"" + showByte(ch) + "\"");
    }
  }
}

void Session::holdModifiers(const Command& c) {
  for (const auto& w : c.args) pc_->keyboard().hold(modifierOf(w.text));
}

void Session::releaseModifiers(const Command& c) {
  for (const auto& w : c.args) pc_->keyboard().release(modifierOf(w.text));
}

void Session::typeOnKeypad(const Command& c) { pc_->keyboard().altKeypad(unsigned(numberArg(c, 0, 255))); }

void Session::scheduleKeys(const Command& c) {
  Scheduled s;
  if (c.args[0].text == "tick") {
    s.byTick = true;
  } else if (c.args[0].text == "printer-bytes") {
    s.byTick = false;
  } else {
    throw ScriptError("at: printer-bytes or tick expected");
  }
  s.threshold = numberArg(c, 1, UINT32_MAX);
  s.keyCommand.line = c.line;
  s.keyCommand.source = c.source;
  s.keyCommand.name = c.args[2].text;
  s.keyCommand.args.assign(c.args.begin() + 3, c.args.end());
  s.row = findCommand(s.keyCommand.name);
  if (!s.row || s.row->kind != CommandKind::Key) {
    throw ScriptError("at: a key command is expected, not \"" + s.keyCommand.name + "\"");
  }
  checkKeyWords(*s.row, s.keyCommand);
  if (!s.byTick) pc_->printers().callByteHookAt(s.threshold);
  scheduled_.push_back(std::move(s));
}

}  // namespace host
