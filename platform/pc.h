// One whole simulated PC: the machine core, adapters and video BIOS, the
// rest of the BIOS and its devices, and DOS on drive C:.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "platform/video/video_system.h"

namespace pc {

struct PcConfig {
  VideoConfig video;
  std::vector<PrinterAttachment> printers;  // files relative to the output folder already resolved
  std::optional<uint32_t> startTicks;
  std::filesystem::path driveRoot;
};

class Pc {
 public:
  explicit Pc(PcConfig config);
  ~Pc();

  // Everything a PC does between switch-on and the DOS prompt.
  void powerOn();

  Machine& machine() { return machine_; }
  VideoSystem& video() { return *video_; }
  Keyboard& keyboard() { return *keyboard_; }
  TimerBios& timer() { return *timer_; }
  Speaker& speaker() { return *speaker_; }
  PrinterPorts& printers() { return *printers_; }
  Dos& dos() { return *dos_; }

 private:
  PcConfig config_;
  Machine machine_;
  std::unique_ptr<VideoSystem> video_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<TimerBios> timer_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<PrinterPorts> printers_;
  std::unique_ptr<Dos> dos_;
};

}  // namespace pc
