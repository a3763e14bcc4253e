// The simulated PC's processor-side core: the 1 MiB address space with its
// memory-mapped devices, the I/O port space, the interrupt vector table and
// the native routines that stand at addresses in memory, the interrupt
// flag, the interrupt controller and the virtual clock.
//
// Programs (BIOS, DOS, the driver, INSTALL) are native code. They reach
// each other only through what a real PC offers: memory, ports and
// interrupts. A routine is registered at a segment:offset address; calling
// an interrupt calls whatever routine stands where its vector points, so
// hooking and chaining work as on a PC because the vectors are really in
// memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/regs.h"
#include "platform/trace.h"

namespace pc {

// A fault of the simulated PC itself (a vector pointing where no routine
// stands, a stack of interrupts too deep). It ends the session with a
// clear message; it is never undefined behaviour.
class PcFatal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown out of a wait for input when the session has no more commands.
struct SessionEnded {};

// Thrown by the host's watchdog when the PC has run past the bound the
// host sets (it would never come back, as a real PC can hang). It ends
// the session; the PC is not used again.
class PcTimeLimit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Virtual time. One unit is 1/1000 of a cycle of the 1.193182 MHz timer
// input clock, so the timer interrupt period is exactly 65536000 units.
using VirtualTime = uint64_t;
constexpr VirtualTime kUnitsPerSecond = 1'193'182'000ULL;
constexpr VirtualTime kTimerPeriod = 65'536'000ULL;
constexpr VirtualTime kMicrosecond = 1'193ULL;  // 1.193182 ms per 1000
constexpr VirtualTime kPortAccessCost = kMicrosecond;
constexpr VirtualTime kInterruptCallCost = 2 * kMicrosecond;
// One iteration of an empty countdown loop: 1/200 ms.
constexpr VirtualTime kBusyLoopIterationCost = 5'966ULL;

class MemoryDevice {
 public:
  virtual ~MemoryDevice() = default;
  virtual uint8_t read(uint32_t address) = 0;
  virtual void write(uint32_t address, uint8_t value) = 0;
};

// One port's side of a device as the machine calls it: plain functions
// with the device as their context. An access costs one indirect call
// and no search for the register behind the port.
struct PortHandler {
  uint8_t (*in)(void* device, uint16_t port) = nullptr;
  void (*out)(void* device, uint16_t port, uint8_t value) = nullptr;
  void* device = nullptr;
};

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t in(uint16_t port) = 0;
  virtual void out(uint16_t port, uint8_t value) = 0;
  // A device may give handlers of its own, both of them, for a port it
  // is mapped at (a register a program reads or writes thousands of times
  // a second); an empty one means in() and out().
  virtual PortHandler handlerFor(uint16_t /*port*/) { return {}; }
};

using Routine = std::function<void(Regs&)>;
// A stretch of calls in which the machine vouches that nothing else
// happens: no interrupt request, no trace, no timer tick while the
// caller has interrupts enabled, no watchdog checkpoint. A routine's run
// may make calls while their time, each `callCost` (the INT) and its own
// added, stays within `room`; one that enables interrupts, as the BIOS
// does while it waits for a device, also within `tickRoom`, the time
// left before the next timer tick.
struct QuietRun {
  VirtualTime room;
  VirtualTime tickRoom;
  VirtualTime callCost;
};
// A routine's form for many calls in a row, each with AL taken from
// `bytes` and the other registers as in `regs`: it makes as many of the
// first calls as it can while every one of them would have had exactly
// the effect a call of its own has, burns their time, leaves in `regs`
// what the last of them returned and says how many it made (0: the
// next call must be made as a call of its own).
using RoutineRun = size_t (*)(void* context, Regs& regs, const uint8_t* bytes, size_t count, QuietRun quiet);
// A routine of the machine's own: a plain function and the object it
// works on. Calling it costs one indirect call, as a CALL through the
// vector does on a PC.
struct NativeRoutine {
  void (*call)(void* context, Regs& regs) = nullptr;
  void* context = nullptr;
  RoutineRun run = nullptr;  // optional
};
// The native routine that calls member function F of the object `owner`.
template <auto F, class Owner>
NativeRoutine nativeRoutine(Owner* owner) {
  return NativeRoutine{[](void* context, Regs& regs) { (static_cast<Owner*>(context)->*F)(regs); }, owner};
}
// The same with member function R as its form for a run of calls.
template <auto F, auto R, class Owner>
NativeRoutine nativeRoutine(Owner* owner) {
  NativeRoutine routine = nativeRoutine<F>(owner);
  routine.run = [](void* context, Regs& regs, const uint8_t* bytes, size_t count, QuietRun quiet) {
    return (static_cast<Owner*>(context)->*R)(regs, bytes, count, quiet);
  };
  return routine;
}

// What the host front end lets the PC do when it would otherwise wait.
struct HostHooks {
  // Called when a program waits for a key and nothing is pending: blocks
  // until keys were queued, or throws SessionEnded.
  std::function<void()> waitForInput;
  // Called after every timer interrupt (scheduled keys by tick count).
  std::function<void()> afterTimerTick;
  // True when a key is scheduled for a later tick, so a key wait should
  // let time run instead of asking the host.
  std::function<bool()> timedEventPending;
};

class Machine {
 public:
  static constexpr uint32_t kMemorySize = 0x100000;

  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- memory -----------------------------------------------------------
  uint8_t read8(uint32_t address) {
    address &= 0xFFFFF;
    MemoryDevice* device = memoryMap_[address >> kPageShift];
    return device ? device->read(address) : ram_[address];
  }
  void write8(uint32_t address, uint8_t value) {
    address &= 0xFFFFF;
    MemoryDevice* device = memoryMap_[address >> kPageShift];
    if (device) {
      device->write(address, value);
    } else {
      ram_[address] = value;
    }
  }
  uint16_t read16(uint32_t address) {
    return uint16_t(read8(address) | (read8(address + 1) << 8));
  }
  void write16(uint32_t address, uint16_t value) {
    write8(address, uint8_t(value));
    write8(address + 1, uint8_t(value >> 8));
  }
  uint8_t read8(uint16_t seg, uint16_t off) { return read8(linear(seg, off)); }
  void write8(uint16_t seg, uint16_t off, uint8_t v) { write8(linear(seg, off), v); }
  // A word wraps at the end of its segment, as on the 8086.
  uint16_t read16(uint16_t seg, uint16_t off) {
    uint32_t at = linear(seg, off);
    if (uint8_t* p = plainWord(at, off)) return uint16_t(p[0] | (p[1] << 8));
    return uint16_t(read8(at) | (read8(seg, uint16_t(off + 1)) << 8));
  }
  void write16(uint16_t seg, uint16_t off, uint16_t v) {
    uint32_t at = linear(seg, off);
    if (uint8_t* p = plainWord(at, off)) {
      p[0] = uint8_t(v);
      p[1] = uint8_t(v >> 8);
      return;
    }
    write8(at, uint8_t(v));
    write8(seg, uint16_t(off + 1), uint8_t(v >> 8));
  }
  FarPtr readFar(uint16_t seg, uint16_t off) {
    return FarPtr{read16(seg, off), read16(seg, uint16_t(off + 2))};
  }
  void writeFar(uint16_t seg, uint16_t off, FarPtr p) {
    write16(seg, off, p.offset);
    write16(seg, uint16_t(off + 2), p.segment);
  }

  // Routes [base, base + size) to a device; 4 KB granularity. A power-on
  // step: what plainRam() handed out stays plain RAM afterwards.
  void mapMemory(uint32_t base, uint32_t size, MemoryDevice* device);
  // The `size` bytes at seg:off as plain RAM that no device covers, to be
  // read and written in place; nullptr where they wrap their segment, lie
  // in the first page (which the trace's vector watch may cover) or meet a
  // device.
  uint8_t* plainRam(uint16_t seg, uint16_t off, uint16_t size);
  // Plain RAM behind the address space (what no device covers).
  uint8_t* ram() { return ram_.data(); }
  // The first page (vector table, BIOS data area) to read in place: no
  // device may cover it (see mapMemory) but the trace's vector watch,
  // which reads plain RAM and only looks at writes. Writes go through
  // write8() and write16(), where the watch sees them.
  const uint8_t* firstPage() const { return ram_.data(); }
  static constexpr uint32_t kFirstPageSize = 1u << 12;

  // ---- ports ------------------------------------------------------------
  // A port access costs time and is an interrupt window. While nothing
  // falls due with it (see windowDue_) it is the clock, one compare and
  // the port's handler.
  uint8_t in(uint16_t port) {
    if (now_ + kPortAccessCost >= windowDue_) [[unlikely]] return eventfulIn(port);
    now_ += kPortAccessCost;
    const PortHandler& h = portMap_[port];
    return h.in(h.device, port);
  }
  void out(uint16_t port, uint8_t value) {
    if (now_ + kPortAccessCost >= windowDue_) [[unlikely]] return eventfulOut(port, value);
    now_ += kPortAccessCost;
    const PortHandler& h = portMap_[port];
    h.out(h.device, port, value);
  }
  void out16(uint16_t port, uint16_t value) {
    out(port, uint8_t(value));
    out(uint16_t(port + 1), uint8_t(value >> 8));
  }
  // nullptr takes the ports off the bus: they read FFh.
  void mapPorts(uint16_t first, uint16_t last, PortDevice* device);

  // ---- interrupts and routines -----------------------------------------
  // The vector table is plain memory at 0000:0000 that no device covers.
  FarPtr vector(uint8_t n) const {
    const uint8_t* v = &ram_[size_t(n) * 4];
    return FarPtr{uint16_t(v[0] | (v[1] << 8)), uint16_t(v[2] | (v[3] << 8))};
  }
  void setVector(uint8_t n, FarPtr p) { writeFar(0, uint16_t(n * 4), p); }

  // Software interrupt n (INT n): a window first, then the routine at the
  // vector runs with interrupts disabled; the interrupt flag is restored
  // on return, as IRET restores the pushed flags.
  void intr(uint8_t n, Regs& regs) {
    now_ += kInterruptCallCost;
    if (now_ >= windowDue_) [[unlikely]] meetEvents();
    dispatch(vector(n), regs, CallKind::Software, n);
  }
  // INT n once for each of `count` bytes, AL the byte and the other
  // registers as `regs` holds them, as a loop of intr() would make them;
  // it stops after a call whose AH has one of `stopBits`. Returns the
  // calls made; `regs` holds what the last one returned. While the
  // vector leads to a routine of the machine's own that has a form for
  // runs and nothing else can happen, the calls are made as one run.
  size_t intrEach(uint8_t n, Regs& regs, const uint8_t* bytes, size_t count, uint8_t stopBits);
  // Calls the routine at `target` as an interrupt (PUSHF; CALL FAR), the
  // way a handler chains to the vector it saved.
  void callInterruptRoutine(FarPtr target, Regs& regs);

  void registerRoutine(FarPtr at, Routine routine);
  void registerRoutine(FarPtr at, NativeRoutine routine);
  // Allocates a fresh address in the BIOS ROM segment F000h for a routine.
  FarPtr registerRomRoutine(Routine routine);
  FarPtr registerRomRoutine(NativeRoutine routine);
  // Unregisters every routine whose address lies in [begin, end).
  void unregisterRoutinesIn(uint32_t begin, uint32_t end);
  bool hasRoutine(FarPtr at) const;

  // ---- processor interrupt flag ----------------------------------------
  void cli() { interruptsEnabled_ = false; }
  void sti() { interruptsEnabled_ = true; }
  bool interruptsEnabled() const { return interruptsEnabled_; }

  // ---- interrupt controller (8259, ports 20h/21h) ------------------------
  void raiseIrq(int line) {
    irqRequest_ |= uint8_t(1u << line);
    refreshWindowDue();
  }
  // Delivers pending hardware interrupts when interrupts are enabled.
  void interruptWindow() {
    if (interruptsEnabled_ && (now_ >= nextTimerTick_ || irqRequest_ || pollersWant_)) {
      serviceInterrupts();
    }
  }
  // Devices that can request an interrupt are asked at every window.
  void addIrqSource(std::function<void()> poll) { irqSources_.push_back(std::move(poll)); }
  // A device tells the machine that its poll may have something to do.
  void wakeIrqSources() {
    pollersWant_ = true;
    refreshWindowDue();
  }

  // ---- virtual time -----------------------------------------------------
  VirtualTime now() const { return now_; }
  // The CPU works for `units`; timer interrupts fall due on the way and
  // are delivered as soon as interrupts are enabled.
  // Time that reaches no timer tick and no checkpoint of the watchdog
  // only moves the clock.
  void burn(VirtualTime units) {
    VirtualTime target = now_ + units;
    if ((target < nextTimerTick_ || !interruptsEnabled_) && target < checkpoint_) {
      now_ = target;
      return;
    }
    burnThroughEvents(target);
  }
  void burnIterations(uint64_t iterations) { burn(iterations * kBusyLoopIterationCost); }
  VirtualTime nextTimerTick() const { return nextTimerTick_; }
  // The host's watchdog: called once virtual time reaches the checkpoint
  // it returned last (the first at `first`); it may throw PcTimeLimit to
  // stop a PC that does not come back. Time is checked wherever it passes,
  // so a program looping with interrupts off is stopped too.
  using Watchdog = std::function<VirtualTime(VirtualTime now)>;
  void setWatchdog(Watchdog watchdog, VirtualTime first) {
    watchdog_ = std::move(watchdog);
    checkpoint_ = watchdog_ ? first : kNever;
    refreshWindowDue();
  }

  // ---- waiting ----------------------------------------------------------
  void setHostHooks(HostHooks hooks) { hooks_ = std::move(hooks); }
  // Input a device still holds: when it falls due (a key is held down a
  // moment before its release) and how many codes it gave so far.
  struct PendingInput {
    VirtualTime due;
    uint64_t delivered;
  };
  void setPendingInputSource(std::function<std::optional<PendingInput>()> source) { inputDue_ = std::move(source); }
  // Lets held-back input arrive: time passes until it is due and a window
  // delivers it. False when there is none or it cannot get in.
  bool letPendingInputArrive();
  // A key wait found nothing: let scheduled time pass or ask the host.
  void waitForInput();
  void notifyTimerTick() {
    if (hooks_.afterTimerTick) hooks_.afterTimerTick();
  }

  // ---- trace ------------------------------------------------------------
  // Adds categories to the trace, writing to `sink`, which must outlive
  // the trace. Vector writes are watched only while `vector` is on: the
  // first page is then routed through a device that sees each write.
  void startTrace(TraceCategories categories, TraceSink& sink);
  void stopTrace(TraceCategories categories);
  bool tracing(TraceCategory c) const { return trace_.on(c); }
  // A line of `category` at the current time, when that category is on.
  void traceLine(TraceCategory category, std::string_view text);
  // Writes out what the trace holds back: a vector write still under way.
  void flushTrace();

  // Native code that runs without being called at an address (a program's
  // main, the host's work) names itself as the caller of the interrupts it
  // makes while the scope lasts.
  class RunningAs {
   public:
    explicit RunningAs(Machine& m) : RunningAs(m, Caller{{}, m.depth_, true}) {}  // the host
    RunningAs(Machine& m, FarPtr at) : RunningAs(m, Caller{at, m.depth_, false}) {}
    ~RunningAs() { m_.running_ = saved_; }
    RunningAs(const RunningAs&) = delete;
    RunningAs& operator=(const RunningAs&) = delete;

   private:
    friend class Machine;
    struct Caller {
      FarPtr at;
      int depth;  // the nesting it runs at: a deeper routine entered untraced is not it
      bool host;
    };
    RunningAs(Machine& m, Caller now) : m_(m), saved_(m.running_) { m.running_ = now; }
    Machine& m_;
    Caller saved_;
  };

 private:
  static constexpr int kPageShift = 12;
  static constexpr int kMaxNesting = 200;
  static constexpr VirtualTime kNever = ~VirtualTime(0);

  void advance(VirtualTime units) {
    now_ += units;
    if (now_ >= checkpoint_) passCheckpoint();
  }
  void passCheckpoint();
  void burnThroughEvents(VirtualTime target);
  // The earliest time at which an access or a call has more to do than
  // its own work: the next timer tick or watchdog checkpoint, or at once
  // while a request, a device's poll or the trace waits. Kept up to date
  // wherever one of them changes, so the hot paths compare once; whether
  // interrupts are enabled is asked only on the way out of line.
  void refreshWindowDue() {
    windowDue_ = trace_.any() || irqRequest_ || pollersWant_ ? 0 : std::min(checkpoint_, nextTimerTick_);
  }
  // A port access that meets something: the trace, a checkpoint, a window
  // with work; as the plain access would be with all of it tested.
  // What falls due with time just passed: a checkpoint, then the window.
  void meetEvents() {
    if (now_ >= checkpoint_) passCheckpoint();
    interruptWindow();
  }
  uint8_t eventfulIn(uint16_t port);
  void eventfulOut(uint16_t port, uint8_t value);

  class Pic;
  class VectorWatch;
  enum class CallKind : uint8_t { Software, Hardware, Chain };
  void serviceInterrupts();
  // The call itself, inline where an interrupt is made: the vector read
  // by the caller, one compare in the routine table, the nesting count
  // and interrupt flag, one indirect call.
  void dispatch(FarPtr target, Regs& regs, CallKind kind, int number) {
    if (trace_.any()) [[unlikely]] return tracedDispatch(target, regs, kind, number);
    runRoutine(target, regs, kind, number);
  }
  void runRoutine(FarPtr target, Regs& regs, CallKind kind, int number) {
    // A reference into the cache: the call and context are read before the
    // call, so a routine that unregisters itself leaves them valid.
    const NativeRoutine& routine = number >= 0 ? findVectorRoutine(uint8_t(number), target.linearAddress())
                                               : findRoutine(target.linearAddress());
    if (!routine.call) [[unlikely]] noRoutineAt(target, kind, number);
    if (++depth_ > kMaxNesting) [[unlikely]] nestedTooDeeply();
    bool wasEnabled = interruptsEnabled_;
    interruptsEnabled_ = false;
    // A routine that is unregistered while it runs is kept in retired_, so
    // its context stays valid until it returns.
    try {
      routine.call(routine.context, regs);
    } catch (...) {
      leaveRoutine(wasEnabled);
      throw;
    }
    leaveRoutine(wasEnabled);
  }
  // Calls of `n` made as one run of its routine, or 0 when the next one
  // must be made on its own.
  size_t runQuietly(uint8_t n, Regs& regs, const uint8_t* bytes, size_t count);
  [[noreturn]] static void noRoutineAt(FarPtr target, CallKind kind, int number);
  [[noreturn]] void nestedTooDeeply();
  // The trace's side of the hot paths, out of their way.
  void tracedDispatch(FarPtr target, Regs& regs, CallKind kind, int number);
  void traceCall(FarPtr target, const Regs& regs, CallKind kind, int number);
  uint8_t tracedIn(uint16_t port);
  void tracedOut(uint16_t port, uint8_t value);
  void tracePort(const char* direction, uint16_t port, uint8_t value);
  void emitTrace(TraceCategory category, std::string_view text);
  std::string callerText() const;
  // Both bytes of the word at `at` (offset `off`) in plain RAM of one
  // page: where they can be reached directly; else nullptr.
  uint8_t* plainWord(uint32_t at, uint16_t off) {
    bool onePage = off != 0xFFFF && ((at + 1) >> kPageShift) == (at >> kPageShift) && at + 1 < kMemorySize;
    return onePage && memoryMap_[at >> kPageShift] == nullptr ? &ram_[at] : nullptr;
  }
  static uint8_t noDeviceIn(void*, uint16_t) { return 0xFF; }
  static void noDeviceOut(void*, uint16_t, uint8_t) {}
  void leaveRoutine(bool wasEnabled) {
    if (--depth_ == 0 && !retired_.empty()) [[unlikely]] releaseRetired();
    interruptsEnabled_ = wasEnabled;
  }
  // Out of line: freeing routines is rare, and inline it would make every
  // call site keep more registers.
  [[gnu::noinline]] void releaseRetired() { retired_.clear(); }

  std::vector<uint8_t> ram_;
  std::array<MemoryDevice*, (kMemorySize >> kPageShift)> memoryMap_{};
  // Every port has handlers; one without a device reads FFh.
  std::vector<PortHandler> portMap_;
  // Every routine is called as a native one; a std::function routine is
  // the native call of its stored function. Routines live on the heap so
  // that one stays where it is while it runs, even when it unregisters
  // itself (a program freeing its own memory).
  struct StoredRoutine {
    NativeRoutine native;
    Routine function;
  };
  std::unordered_map<uint32_t, std::unique_ptr<StoredRoutine>> routines_;
  std::vector<std::unique_ptr<StoredRoutine>> retired_;
  void storeRoutine(FarPtr at, std::unique_ptr<StoredRoutine> stored);
  // A small table in front of the routines, by the address the vector
  // holds: a print calls the same few BIOS routines millions of times,
  // and a hit is a compare and the function and context to call.
  struct CachedRoutine {
    uint32_t address = 0xFFFFFFFF;
    NativeRoutine routine;
  };
  std::array<CachedRoutine, 64> routineCache_{};
  const NativeRoutine& findRoutine(uint32_t address) {
    const CachedRoutine& slot = routineCache_[cacheSlot(address)];
    return slot.address == address ? slot.routine : findRoutineSlow(address);
  }
  static size_t cacheSlot(uint32_t address) { return (address ^ (address >> 6) ^ (address >> 12)) & 63; }
  // Fills the cache slot and returns its routine (an empty one where none is).
  const NativeRoutine& findRoutineSlow(uint32_t address);
  // An interrupt's vector changes seldom: the routine it led to last, by
  // the interrupt's number, is found without a hash and its call can be
  // read while the vector is.
  std::array<CachedRoutine, 256> vectorCache_{};
  const NativeRoutine& findVectorRoutine(uint8_t n, uint32_t address) {
    const CachedRoutine& slot = vectorCache_[n];
    return slot.address == address ? slot.routine : findVectorRoutineSlow(n, address);
  }
  const NativeRoutine& findVectorRoutineSlow(uint8_t n, uint32_t address);
  void forgetCachedRoutines() {
    routineCache_.fill(CachedRoutine{});
    vectorCache_.fill(CachedRoutine{});
  }
  // A fresh address in F000h, 16 bytes after the last one handed out.
  FarPtr nextRomAddress();
  uint16_t nextRomOffset_ = 0x1000;

  bool interruptsEnabled_ = true;
  uint8_t irqRequest_ = 0;
  uint8_t irqInService_ = 0;
  bool pollersWant_ = false;
  std::vector<std::function<void()>> irqSources_;
  std::unique_ptr<Pic> pic_;

  VirtualTime now_ = 0;
  VirtualTime nextTimerTick_ = kTimerPeriod;
  int depth_ = 0;
  VirtualTime checkpoint_ = kNever;
  VirtualTime windowDue_ = kTimerPeriod;
  Watchdog watchdog_;
  HostHooks hooks_;
  std::function<std::optional<PendingInput>()> inputDue_;

  Trace trace_;
  std::unique_ptr<VectorWatch> vectorWatch_;
  // The routine that runs now, as far as the trace has seen it enter.
  RunningAs::Caller running_{{}, 0, true};
};

}  // namespace pc
