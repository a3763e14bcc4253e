// Host key events to the scan codes the PC keyboard sends.
//
// Every key goes through as the PC keyboard sends it (set 1, E0-prefixed
// where the enhanced keyboard does), so the PC's BIOS does the rest: Shift,
// Ctrl and Alt on either side, NumLock and the keypad, Alt held while
// keypad digits are typed (one character when Alt is let go), Ctrl+Pause
// as Ctrl+Break (E0 46 E0 C6), Alt+PrtSc as System Request (54h).
//
// PrtSc: desktops often keep the host's PrtSc key for themselves, so
// Ctrl+Alt+P (either Ctrl, either Alt) sends PrtSc too. The PC sees Ctrl
// and Alt let go first, then PrtSc pressed; when P is let go, PrtSc is
// released and the Ctrl and Alt keys still held are pressed again.
//
// Typematic: the host's own repeat events are ignored. The last key
// pressed repeats while it is held, as the PC keyboard repeats it: its
// make codes again after `delayMs`, then every `periodMs`.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/live/host_keys.h"

namespace host::live {

// The AT keyboard's power-on typematic setting: 500 ms, 10.9 a second.
struct TypematicTiming {
  uint64_t delayMs = 500;
  uint64_t periodMs = 92;
};

class KeyTranslator {
 public:
  explicit KeyTranslator(TypematicTiming timing = {}) : timing_(timing) {}

  // The scan codes for one event at host time `nowMs` (for the typematic
  // delay); nothing for a key the PC keyboard lacks or a host repeat.
  std::vector<uint8_t> translate(const KeyEvent& event, uint64_t nowMs);
  // The repeat that has fallen due by `nowMs`, at most one a call (repeats
  // the front end was too late for are dropped). While the PC has not
  // taken the codes sent before (`pcTakesMore` false) the repeat is
  // dropped too, so a busy PC does not find a pile of them.
  std::vector<uint8_t> repeatDue(uint64_t nowMs, bool pcTakesMore = true);
  // When the next repeat falls due; nothing when no key repeats.
  std::optional<uint64_t> nextRepeatMs() const;
  // The break codes of every key still held, last pressed first (the
  // window lost the focus and will not see their release).
  std::vector<uint8_t> releaseAll();
  // Ctrl and Alt are held (either of each), as the window's own keys need.
  bool ctrlAndAltDown() const { return ctrlDown() && altDown(); }

 private:
  struct Held {
    HostKey key;
    Set1Codes codes;
    bool liftsModifiers = false;  // the Ctrl+Alt+P PrtSc
  };
  std::vector<uint8_t> press(HostKey key, uint64_t nowMs);
  std::vector<uint8_t> release(HostKey key);
  std::optional<Set1Codes> codesFor(HostKey key) const;
  std::vector<uint8_t> liftModifiers();
  bool down(HostKey key) const;
  bool ctrlDown() const;
  bool altDown() const;
  bool lifted(HostKey key) const;
  const Held* find(HostKey key) const;

  TypematicTiming timing_;
  std::vector<Held> held_;        // in the order pressed
  std::vector<HostKey> lifted_;   // held, but let go for the PC by Ctrl+Alt+P
  std::optional<HostKey> repeating_;
  uint64_t nextRepeat_ = 0;
};

}  // namespace host::live
