#include "platform/machine.h"

#include <algorithm>

#include "platform/hex.h"
#include "platform/machine_trace.h"

namespace pc {

// The interrupt controller's ports: 20h takes the end-of-interrupt
// command, 21h holds the mask register.
class Machine::Pic : public PortDevice {
 public:
  explicit Pic(Machine& m) : m_(m) {}
  uint8_t in(uint16_t port) override {
    if (port == 0x21) return mask_;
    return m_.irqInService_;
  }
  void out(uint16_t port, uint8_t value) override {
    if (port == 0x21) {
      mask_ = value;
      return;
    }
    if (value == 0x20) {  // non-specific EOI: the highest priority in service
      for (int line = 0; line < 8; ++line) {
        if (m_.irqInService_ & (1u << line)) {
          m_.irqInService_ = uint8_t(m_.irqInService_ & ~(1u << line));
          break;
        }
      }
    }
  }
  uint8_t mask() const { return mask_; }

 private:
  Machine& m_;
  uint8_t mask_ = 0;
};

Machine::Machine() : ram_(kMemorySize, 0), portMap_(0x10000, PortHandler{&noDeviceIn, &noDeviceOut, nullptr}) {
  pic_ = std::make_unique<Pic>(*this);
  mapPorts(0x20, 0x21, pic_.get());
}

Machine::~Machine() = default;

void Machine::mapMemory(uint32_t base, uint32_t size, MemoryDevice* device) {
  // The vector table is read straight from RAM (see vector()).
  if (base < (1u << kPageShift)) throw PcFatal("no device may cover the interrupt vector table");
  for (uint32_t page = base >> kPageShift; page < ((base + size) >> kPageShift) && page < memoryMap_.size();
       ++page) {
    memoryMap_[page] = device;
  }
}

namespace {

uint8_t deviceIn(void* device, uint16_t port) { return static_cast<PortDevice*>(device)->in(port); }
void deviceOut(void* device, uint16_t port, uint8_t value) { static_cast<PortDevice*>(device)->out(port, value); }

void callFunction(void* function, Regs& regs) { (*static_cast<Routine*>(function))(regs); }

}  // namespace

uint8_t* Machine::plainRam(uint16_t seg, uint16_t off, uint16_t size) {
  uint32_t at = linear(seg, off);
  if (size == 0 || uint32_t(off) + size > 0x10000 || at + size > kMemorySize || (at >> kPageShift) == 0) return nullptr;
  for (uint32_t page = at >> kPageShift; page <= (at + size - 1) >> kPageShift; ++page) {
    if (memoryMap_[page]) return nullptr;
  }
  return &ram_[at];
}

void Machine::mapPorts(uint16_t first, uint16_t last, PortDevice* device) {
  for (uint32_t p = first; p <= last; ++p) {
    if (!device) {
      portMap_[p] = PortHandler{&noDeviceIn, &noDeviceOut, nullptr};
      continue;
    }
    PortHandler own = device->handlerFor(uint16_t(p));
    portMap_[p] = own.in && own.out ? own : PortHandler{&deviceIn, &deviceOut, device};
  }
}

const NativeRoutine& Machine::findRoutineSlow(uint32_t address) {
  static const NativeRoutine kNone{};
  auto it = routines_.find(address);
  if (it == routines_.end()) return kNone;
  CachedRoutine& slot = routineCache_[cacheSlot(address)];
  slot = CachedRoutine{address, it->second->native};
  return slot.routine;
}

const NativeRoutine& Machine::findVectorRoutineSlow(uint8_t n, uint32_t address) {
  const NativeRoutine& found = findRoutine(address);
  if (!found.call) return found;
  CachedRoutine& slot = vectorCache_[n];
  slot = CachedRoutine{address, found};
  return slot.routine;
}

void Machine::storeRoutine(FarPtr at, std::unique_ptr<StoredRoutine> stored) {
  forgetCachedRoutines();
  auto it = routines_.find(at.linearAddress());
  if (it == routines_.end()) {
    routines_.emplace(at.linearAddress(), std::move(stored));
    return;
  }
  if (depth_ > 0) retired_.push_back(std::move(it->second));
  it->second = std::move(stored);
}

void Machine::registerRoutine(FarPtr at, Routine routine) {
  auto stored = std::make_unique<StoredRoutine>();
  stored->function = std::move(routine);
  stored->native = NativeRoutine{&callFunction, &stored->function};
  storeRoutine(at, std::move(stored));
}

void Machine::registerRoutine(FarPtr at, NativeRoutine routine) {
  auto stored = std::make_unique<StoredRoutine>();
  stored->native = routine;
  storeRoutine(at, std::move(stored));
}

FarPtr Machine::nextRomAddress() {
  FarPtr at{nextRomOffset_, 0xF000};
  nextRomOffset_ = uint16_t(nextRomOffset_ + 0x10);
  return at;
}

FarPtr Machine::registerRomRoutine(Routine routine) {
  FarPtr at = nextRomAddress();
  registerRoutine(at, std::move(routine));
  return at;
}

FarPtr Machine::registerRomRoutine(NativeRoutine routine) {
  FarPtr at = nextRomAddress();
  registerRoutine(at, routine);
  return at;
}

void Machine::unregisterRoutinesIn(uint32_t begin, uint32_t end) {
  forgetCachedRoutines();
  for (auto it = routines_.begin(); it != routines_.end();) {
    if (it->first >= begin && it->first < end) {
      // A routine may free the memory it stands in while it runs: keep
      // its code alive until no routine runs any more.
      if (depth_ > 0) retired_.push_back(std::move(it->second));
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
}

bool Machine::hasRoutine(FarPtr at) const { return routines_.count(at.linearAddress()) != 0; }

// Kept out of dispatch: building the message needs a large stack frame
// that every interrupt would otherwise set up.
[[gnu::cold, gnu::noinline]] void Machine::noRoutineAt(FarPtr target, CallKind kind, int number) {
  std::string message = kind == CallKind::Software   ? "interrupt"
                        : kind == CallKind::Hardware ? "hardware interrupt"
                                                     : "a call";
  if (number >= 0) message += " " + hex2(unsigned(number)) + "h";
  throw PcFatal(message + " leads to " + hex4(target.segment) + ":" + hex4(target.offset) +
                ", where no routine stands");
}

[[gnu::cold, gnu::noinline]] void Machine::nestedTooDeeply() {
  --depth_;
  throw PcFatal("interrupts nested too deeply (a handler that calls itself?)");
}

// The trace notes the routine as the caller of what it calls, and the
// routine it interrupts or was called by again when it returns.
void Machine::tracedDispatch(FarPtr target, Regs& regs, CallKind kind, int number) {
  if (trace_.on(TraceCategory::Int)) traceCall(target, regs, kind, number);
  RunningAs running(*this, RunningAs::Caller{target, depth_ + 1, false});
  runRoutine(target, regs, kind, number);
}

void Machine::callInterruptRoutine(FarPtr target, Regs& regs) {
  advance(kInterruptCallCost);
  dispatch(target, regs, CallKind::Chain, -1);
}

size_t Machine::intrEach(uint8_t n, Regs& regs, const uint8_t* bytes, size_t count, uint8_t stopBits) {
  const Regs given = regs;
  size_t done = 0;
  while (done < count) {
    regs = given;
    if (size_t run = runQuietly(n, regs, bytes + done, count - done)) {
      done += run;
      continue;
    }
    regs.setAl(bytes[done++]);
    intr(n, regs);
    if (regs.ah() & stopBits) break;
  }
  return done;
}

// A run stands for calls of which none meets an event: each would find
// its window empty and its time short of the next tick and checkpoint,
// so the machine does in one go what the calls one by one would do. A
// trace sees every call, so none is run while it is on; a routine that a
// program put in front of the machine's own has no run and is called
// for every byte.
size_t Machine::runQuietly(uint8_t n, Regs& regs, const uint8_t* bytes, size_t count) {
  if (trace_.any() || irqRequest_ || pollersWant_ || depth_ >= kMaxNesting) return 0;
  const NativeRoutine routine = findVectorRoutine(n, vector(n).linearAddress());
  if (!routine.run) return 0;
  if (checkpoint_ <= now_ || (interruptsEnabled_ && nextTimerTick_ <= now_)) return 0;
  // Spans that keep the time short of the event: a tick overdue while
  // interrupts are off waits for the first routine that enables them.
  const VirtualTime toTick = nextTimerTick_ > now_ ? nextTimerTick_ - now_ - 1 : 0;
  const VirtualTime toCheckpoint = checkpoint_ - now_ - 1;
  const QuietRun quiet{interruptsEnabled_ ? std::min(toTick, toCheckpoint) : toCheckpoint, toTick, kInterruptCallCost};
  bool wasEnabled = interruptsEnabled_;
  ++depth_;
  interruptsEnabled_ = false;
  size_t made = 0;
  try {
    made = routine.run(routine.context, regs, bytes, count, quiet);
  } catch (...) {
    leaveRoutine(wasEnabled);
    throw;
  }
  leaveRoutine(wasEnabled);
  now_ += made * kInterruptCallCost;
  return made;
}

void Machine::serviceInterrupts() {
  pollersWant_ = false;
  for (auto& poll : irqSources_) poll();
  refreshWindowDue();
  while (interruptsEnabled_) {
    if (now_ >= nextTimerTick_) {
      irqRequest_ |= 1;
      // The controller latches one request; ticks missed while interrupts
      // were off are lost, as on a PC.
      nextTimerTick_ = (now_ / kTimerPeriod + 1) * kTimerPeriod;
    }
    uint8_t pending = uint8_t(irqRequest_ & ~pic_->mask());
    int line = -1;
    for (int l = 0; l < 8; ++l) {
      if (irqInService_ & (1u << l)) break;  // equal or higher priority busy
      if (pending & (1u << l)) {
        line = l;
        break;
      }
    }
    if (line < 0) break;
    irqRequest_ = uint8_t(irqRequest_ & ~(1u << line));
    irqInService_ = uint8_t(irqInService_ | (1u << line));
    refreshWindowDue();
    Regs regs;
    dispatch(vector(uint8_t(8 + line)), regs, CallKind::Hardware, 8 + line);
    for (auto& poll : irqSources_) poll();
  }
  refreshWindowDue();
}

void Machine::burnThroughEvents(VirtualTime target) {
  while (interruptsEnabled_ && nextTimerTick_ <= target) {
    now_ = std::max(now_, nextTimerTick_);
    if (now_ >= checkpoint_) passCheckpoint();
    serviceInterrupts();
  }
  now_ = std::max(now_, target);
  if (now_ >= checkpoint_) passCheckpoint();
}

void Machine::passCheckpoint() {
  // Off while the watchdog runs: it may look at the PC.
  checkpoint_ = kNever;
  refreshWindowDue();
  VirtualTime next = watchdog_ ? watchdog_(now_) : kNever;
  checkpoint_ = std::max(next, now_ + 1);
  refreshWindowDue();
}

uint8_t Machine::eventfulIn(uint16_t port) {
  if (trace_.any()) return tracedIn(port);
  advance(kPortAccessCost);
  interruptWindow();
  const PortHandler& h = portMap_[port];
  return h.in(h.device, port);
}

void Machine::eventfulOut(uint16_t port, uint8_t value) {
  if (trace_.any()) return tracedOut(port, value);
  advance(kPortAccessCost);
  interruptWindow();
  const PortHandler& h = portMap_[port];
  h.out(h.device, port, value);
}

bool Machine::letPendingInputArrive() {
  std::optional<PendingInput> pending = inputDue_ ? inputDue_() : std::nullopt;
  if (!pending) return false;
  bool wasEnabled = interruptsEnabled_;
  interruptsEnabled_ = true;
  if (pending->due > now_) burn(pending->due - now_);
  wakeIrqSources();
  interruptWindow();
  interruptsEnabled_ = wasEnabled;
  std::optional<PendingInput> after = inputDue_();
  return !after || after->delivered != pending->delivered;
}

void Machine::waitForInput() {
  if (letPendingInputArrive()) return;
  if (hooks_.timedEventPending && hooks_.timedEventPending()) {
    bool wasEnabled = interruptsEnabled_;
    interruptsEnabled_ = true;
    burn(nextTimerTick_ > now_ ? nextTimerTick_ - now_ : 1);
    interruptsEnabled_ = wasEnabled;
    return;
  }
  if (!hooks_.waitForInput) throw SessionEnded{};
  hooks_.waitForInput();
}

}  // namespace pc
