// Key commands: given to the keyboard now, or scheduled for a tick or a
// count of printer bytes.
#include "host/key_commands.h"
#include "host/output_lines.h"
#include "host/pc_runner.h"
#include "host/session.h"
#include "host/session_args.h"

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

void Session::keyCommand(const Command& c, bool scheduled) {
  pc::Keyboard& kb = pc_->keyboard();
  if (c.name == "key") {
    requireArgs(c, 1, 1, "key NAME[+NAME...]");
    KeyPress press = keyPressOf(c.args[0].text);
    kb.pressKey(press.key, press.modifiers);
  } else if (c.name == "type") {
    requireArgs(c, 1, 1, "type \"TEXT\"");
    for (unsigned char ch : toCp437(c.args[0])) {
      if (!kb.typeCharacter(ch)) throw ScriptError("no key types the character \"" + showByte(ch) + "\"");
    }
  } else if (c.name == "hold" || c.name == "release") {
    if (c.args.empty()) throw ScriptError("usage: " + c.name + " NAME...");
    for (const auto& w : c.args) {
      if (c.name == "hold") {
        kb.hold(modifierOf(w.text));
      } else {
        kb.release(modifierOf(w.text));
      }
    }
  } else if (c.name == "alt-keypad") {
    requireArgs(c, 1, 1, "alt-keypad N");
    kb.altKeypad(unsigned(numberArg(c, 0, 255)));
  }
  if (scheduled) {
    pc_->machine().wakeIrqSources();
  } else {
    deliverKeys(c);
  }
}

void Session::scheduleKeys(const Command& c) {
  if (c.args.size() < 3) throw ScriptError("usage: at printer-bytes N KEYCOMMAND | at tick N KEYCOMMAND");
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
  if (!isKeyCommandName(s.keyCommand.name)) throw ScriptError("at: a key command is expected, not \"" +
                                                              s.keyCommand.name + "\"");
  checkKeyCommand(s.keyCommand);
  scheduled_.push_back(std::move(s));
}

}  // namespace host
