// The BIOS data area and the interrupt vector table at power-on.
#include <algorithm>
#include <array>

#include "platform/bios/bios.h"
#include "platform/bios/bios_data_area.h"
#include "platform/bios/bios_internal.h"

namespace pc {

namespace {

constexpr std::array<uint16_t, 2> kSerialBases = {0x3F8, 0x2F8};
constexpr std::array<uint16_t, 3> kParallelBases = {0x378, 0x278, 0x3BC};
constexpr uint16_t kMemoryKb = 640;
constexpr uint8_t kPrinterTimeoutSeconds = 20;
constexpr uint8_t kSerialTimeoutSeconds = 1;

// Vectors that point at tables, not code; left 0000:0000 here (the video
// BIOS sets 1Dh and 43h).
constexpr std::array<uint8_t, 6> kDataVectors = {0x1D, 0x1E, 0x1F, 0x41, 0x43, 0x46};

bool isDataVector(unsigned n) {
  for (uint8_t v : kDataVectors) {
    if (v == n) return true;
  }
  return false;
}

void powerOnVectors(Machine& m) {
  FarPtr iret = m.registerRomRoutine([](Regs&) {});
  // A hardware interrupt nobody claims still gets its end of interrupt,
  // or it would block every lower line for good.
  FarPtr unclaimedIrq = m.registerRomRoutine([&m](Regs&) { m.out(0x20, 0x20); });
  for (unsigned n = 0; n < 256; ++n) {
    FarPtr target = isDataVector(n) ? FarPtr{} : (n >= 0x08 && n <= 0x0F) ? unclaimedIrq : iret;
    m.setVector(uint8_t(n), target);
  }
  m.setVector(0x05, m.registerRomRoutine([&m](Regs&) { biosPrintScreen(m); }));
}

uint16_t equipmentWord(uint16_t displayBits, int parallelPorts, int serialPorts) {
  return uint16_t(displayBits | (unsigned(parallelPorts) & 3) << 14 | (unsigned(serialPorts) & 7) << 9);
}

}  // namespace

void powerOnBiosData(Machine& machine, uint16_t equipmentDisplayBits, int parallelPorts, int serialPorts) {
  parallelPorts = std::clamp(parallelPorts, 0, int(kParallelBases.size()));
  serialPorts = std::clamp(serialPorts, 0, int(kSerialBases.size()));
  bda::Area area(machine);
  for (uint16_t i = 0; i < 4; ++i) {
    area.setWord(uint16_t(bda::kSerialPortTable.offset + 2 * i), i < serialPorts ? kSerialBases[i] : 0);
  }
  for (uint16_t i = 0; i < 3; ++i) {
    area.setWord(uint16_t(bda::kParallelPortTable.offset + 2 * i), i < parallelPorts ? kParallelBases[i] : 0);
    area.setByte(uint16_t(bda::kPrinterTimeouts.offset + i), kPrinterTimeoutSeconds);
  }
  for (uint16_t i = 0; i < 2; ++i) area.setByte(uint16_t(bda::kSerialTimeouts.offset + i), kSerialTimeoutSeconds);
  area.setWord(bda::kEquipment, equipmentWord(equipmentDisplayBits, parallelPorts, serialPorts));
  area.setWord(bda::kMemorySizeKb, kMemoryKb);
  area.setByte(bda::kPrintScreenStatus, 0);
  area.setByte(bda::kKeyboardFlags3, bda::kEnhancedKeyboard);
  powerOnVectors(machine);
}

}  // namespace pc
