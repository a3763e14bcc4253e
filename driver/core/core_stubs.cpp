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
ImageSegments imageSegments(const BuildProfile& p, uint16_t psp) {
  uint16_t code = uint16_t(psp + kPrefixParagraphs);
  uint16_t data = uint16_t(code + p.codeParagraphs);
  uint16_t stack = uint16_t(data + p.dataParagraphs);
  return ImageSegments{code, data, stack, uint16_t(stack + p.stackParagraphs)};
}
DriverContext loadDriverImage(pc::Machine& m, const BuildProfile& p, uint16_t psp) {
  ImageSegments s = imageSegments(p, psp);
  return DriverContext{m, p, SegmentView(m, s.code), SegmentView(m, s.data)};
}
void loadImageCore(const DriverContext&) {}
}  // namespace dumpo
