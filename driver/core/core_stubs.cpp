// Placeholder bodies until the core lands; replaced by the real files.
#include "driver/core/image.h"
#include "driver/core/keyboard.h"
#include "driver/core/print_job.h"
#include "driver/core/tones.h"

namespace dumpo {
void delay(const DriverContext&, uint16_t) {}
void beep(const DriverContext&, uint16_t, uint16_t) {}
void startTone(const DriverContext&) {}
void twoTones(const DriverContext&) {}
void endTones(const DriverContext&) {}
void errorTone(const DriverContext&) {}
bool keyAvailable(const DriverContext&) { return false; }
Key readKey(const DriverContext&) { return Key{0x1B, 0x01}; }
uint8_t readShiftState(const DriverContext&) { return 0; }
void pollKeyboard(const DriverContext&) {}
uint8_t runPrintJob(const DriverContext&) { return 0; }
void captureVideoState(const DriverContext&) {}
void forceMode(const DriverContext&, uint8_t) {}
void restoreVideoState(const DriverContext&) {}
}  // namespace dumpo
