// The timer interrupt (IRQ 0, 18.2 per second) counts the ticks of the day
// at 0040:006C, wraps at midnight with the flag at 0040:0070, calls the
// user timer interrupt 1Ch; interrupt 1Ah reads and sets the count.
#include <stdexcept>
#include <string>

#include "platform/bios/bios.h"
#include "platform/bios/bios_data_area.h"

namespace pc {

namespace {

void timerInterrupt(Machine& m) {
  bda::Area area(m);
  uint32_t ticks = area.dword(bda::kTickCount) + 1;
  if (ticks >= bda::kTicksPerDay) {
    ticks = 0;
    area.setByte(bda::kMidnightFlag, 1);
  }
  area.setDword(bda::kTickCount, ticks);
  Regs r;
  m.intr(0x1C, r);
  m.notifyTimerTick();
  m.out(0x20, 0x20);
}

void timeOfDayService(Machine& m, Regs& r) {
  bda::Area area(m);
  switch (r.ah()) {
    case 0x00: {
      uint32_t ticks = area.dword(bda::kTickCount);
      r.cx = uint16_t(ticks >> 16);
      r.dx = uint16_t(ticks);
      r.setAl(area.byte(bda::kMidnightFlag));
      area.setByte(bda::kMidnightFlag, 0);  // reading clears it
      break;
    }
    case 0x01:
      area.setDword(bda::kTickCount, uint32_t(r.cx) << 16 | r.dx);
      area.setByte(bda::kMidnightFlag, 0);
      break;
    default:
      r.setCarry(true);  // this PC has no real-time clock
      break;
  }
}

}  // namespace

TimerBios::TimerBios(Machine& machine) : m_(machine) {}

void TimerBios::powerOn(std::optional<uint32_t> startTicks) {
  if (startTicks && *startTicks >= bda::kTicksPerDay) {
    throw std::invalid_argument("a tick count of the day is below " + std::to_string(bda::kTicksPerDay));
  }
  bda::Area area(m_);
  area.setDword(bda::kTickCount, startTicks.value_or(0));
  area.setByte(bda::kMidnightFlag, 0);
  Machine& m = m_;
  m_.setVector(0x08, m_.registerRomRoutine([&m](Regs&) { timerInterrupt(m); }));
  m_.setVector(0x1A, m_.registerRomRoutine([&m](Regs& r) { timeOfDayService(m, r); }));
  m_.setVector(0x1C, m_.registerRomRoutine([](Regs&) {}));
}

uint32_t TimerBios::tickCount() { return bda::Area(m_).dword(bda::kTickCount); }

}  // namespace pc
