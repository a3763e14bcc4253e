#include "platform/pc.h"

namespace pc {

Pc::Pc(PcConfig config) : config_(std::move(config)) {
  video_ = std::make_unique<VideoSystem>(machine_, config_.video);
  keyboard_ = std::make_unique<Keyboard>(machine_);
  timer_ = std::make_unique<TimerBios>(machine_);
  speaker_ = std::make_unique<Speaker>(machine_);
  printers_ = std::make_unique<PrinterPorts>(machine_);
  for (const auto& p : config_.printers) printers_->attach(p);
  dos_ = std::make_unique<Dos>(machine_, config_.driveRoot);
}

Pc::~Pc() = default;

void Pc::powerOn() {
  int parallel = 3;
  int serial = 2;
  powerOnBiosData(machine_, video_->equipmentDisplayBits(), parallel, serial);
  timer_->powerOn(config_.startTicks);
  keyboard_->powerOn();
  speaker_->powerOn();
  printers_->powerOn();
  video_->powerOn();
  dos_->installProgramFiles();
  dos_->boot();
}

}  // namespace pc
