// Placeholder bodies until the BIOS devices land; replaced by the real files.
#include "platform/bios/bios.h"

namespace pc {
struct Keyboard::Impl {};
Keyboard::Keyboard(Machine&) : impl_(std::make_unique<Impl>()) {}
Keyboard::~Keyboard() = default;
void Keyboard::powerOn() {}
bool Keyboard::isKeyName(const std::string&) { return true; }
bool Keyboard::isModifierName(const std::string&) { return true; }
void Keyboard::pressKey(const std::vector<std::string>&) {}
void Keyboard::hold(const std::string&) {}
void Keyboard::release(const std::string&) {}
bool Keyboard::typeCharacter(uint8_t) { return true; }
void Keyboard::altKeypad(unsigned) {}
bool Keyboard::hasPending() const { return false; }

TimerBios::TimerBios(Machine& m) : m_(m) {}
void TimerBios::powerOn(std::optional<uint32_t>) {}
uint32_t TimerBios::tickCount() { return 0; }

struct Speaker::Impl {};
Speaker::Speaker(Machine&) : impl_(std::make_unique<Impl>()) {}
Speaker::~Speaker() = default;
void Speaker::powerOn() {}
std::vector<Tone> Speaker::takeTones() { return {}; }

struct PrinterPorts::Impl {};
PrinterPorts::PrinterPorts(Machine&) : impl_(std::make_unique<Impl>()) {}
PrinterPorts::~PrinterPorts() = default;
void PrinterPorts::attach(const PrinterAttachment&) {}
void PrinterPorts::powerOn() {}
uint64_t PrinterPorts::bytesAccepted(PortName) const { return 0; }
uint64_t PrinterPorts::totalBytesAccepted() const { return 0; }
void PrinterPorts::setByteHook(std::function<void(uint64_t)>) {}

void powerOnBiosData(Machine&, uint16_t, int, int) {}
}  // namespace pc
