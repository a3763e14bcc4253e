// The rest of the PC BIOS and its hardware: keyboard controller and
// interrupt 9 / 16h, timer interrupt 8 with the tick count and interrupt
// 1Ah, the speaker on timer channel 2, the printer and serial ports with
// interrupts 17h and 14h, the print-screen interrupt 5 of the BIOS, and
// the BIOS data area at power-on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bios/scan_codes.h"
#include "platform/machine.h"

namespace pc {

// ---- keyboard ---------------------------------------------------------
// Scan-code sequences for the key names of the session scripts.
struct KeyStroke {
  std::vector<uint8_t> scancodes;
};

class Keyboard {
 public:
  explicit Keyboard(Machine& machine);
  ~Keyboard();
  void powerOn();  // interrupt 9 and 16h handlers, keyboard buffer

  // Queues the key's make and break codes, the modifiers' (scan codes)
  // around them: pressed first, released last; one already held stays.
  void pressKey(const keys::KeyCodes& key, const std::vector<uint8_t>& modifiers = {});
  // Holds or lets go of a modifier key (a scan code: Shift, Ctrl, Alt).
  void hold(uint8_t modifier);
  void release(uint8_t modifier);
  // Types the keys of one CP437 character; false if no key gives it.
  bool typeCharacter(uint8_t cp437);
  void altKeypad(unsigned number);

  // True while scan codes wait in the keyboard controller.
  bool hasPending() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---- timer, time of day ----------------------------------------------
class TimerBios {
 public:
  explicit TimerBios(Machine& machine);
  void powerOn(std::optional<uint32_t> startTicks);  // interrupt 8, 1Ah, 1Ch
  uint32_t tickCount();

 private:
  Machine& m_;
};

// ---- speaker ------------------------------------------------------------
struct Tone {
  unsigned frequencyHz;  // 1193181 / divisor, rounded
  unsigned ticks;        // duration in timer ticks, rounded
  friend bool operator==(const Tone&, const Tone&) = default;
};

// One stretch of the speaker's square wave: from `start` to `end` in
// virtual time at 1193181 / divisor Hz (clicks shorter than a tone too).
struct SoundSpan {
  VirtualTime start;
  VirtualTime end;
  uint32_t divisor;
};

class Speaker {
 public:
  explicit Speaker(Machine& machine);
  ~Speaker();
  void powerOn();  // timer channel 2 ports 42h/43h, port 61h
  // The tones since the last call, in order.
  std::vector<Tone> takeTones();
  // Everything the speaker sounded since power-on, in order; a sound
  // still going on ends at the present time.
  std::vector<SoundSpan> soundSoFar() const;
  // The same from `from` on: the spans that end after it. A live player
  // asks every few milliseconds; the spans before are not walked.
  std::vector<SoundSpan> soundAfter(VirtualTime from) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---- printer and serial ports ---------------------------------------
enum class PortName { Lpt1, Lpt2, Lpt3, Com1, Com2 };

struct PrinterAttachment {
  PortName port;
  std::filesystem::path file;             // every accepted byte is appended
  std::optional<uint64_t> timeoutAfter;   // the N+1st byte and later time out
  bool offline = false;                   // every byte times out
  bool append = false;                    // keep what FILE held before the session
};

class PrinterPorts {
 public:
  explicit PrinterPorts(Machine& machine);
  ~PrinterPorts();
  void attach(const PrinterAttachment& attachment);
  void powerOn();  // interrupt 17h and 14h, port addresses in the BIOS data area
  uint64_t bytesAccepted(PortName port) const;
  uint64_t totalBytesAccepted() const;
  // Writes out what the devices still hold; throws std::runtime_error
  // naming the file when the host cannot take it.
  void flush();
  // Called after an accepted byte once the total over all ports reaches
  // the count the hook returned last (the first time at the next byte);
  // it returns the next total it wants to see, or UINT64_MAX for none.
  void setByteHook(std::function<uint64_t(uint64_t total)> hook);
  // Lets the hook be called when the total reaches `total` (an event
  // scheduled after it last answered).
  void callByteHookAt(uint64_t total);
  // Called when a port's device takes its first byte of the session.
  void setFirstByteHook(std::function<void(PortName port)> hook);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---- BIOS data area and remaining vectors -----------------------------
// Equipment word, memory size, print-screen status and the BIOS's own
// print-screen handler (interrupt 5).
void powerOnBiosData(Machine& machine, uint16_t equipmentDisplayBits, int parallelPorts, int serialPorts);

}  // namespace pc
