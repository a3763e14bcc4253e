// What a live front end shows of the PC, read between hand-offs: the
// picture, the cursor and blink phase, the printers and the title.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/live/live_cursor.h"
#include "host/live/live_printers.h"
#include "platform/pc.h"
#include "platform/video/display_image.h"

namespace host::live {

// The picture the active display shows, in the blink phase asked for.
using ScreenSource = std::function<pc::DisplayImage(pc::DisplayPhase)>;
// A real PC's video system as the source.
ScreenSource screenOf(pc::VideoSystem& video);

struct LiveSnapshot {
  pc::VirtualTime at = 0;
  pc::DisplayImage picture;
  CursorView cursor;
  pc::DisplayPhase blink;
  std::vector<PrinterView> printers;  // every attached port, in set-up order
  std::string title;
};

class LiveView {
 public:
  // `config` is the set-up the PC was built from (adapters, printers).
  LiveView(pc::Pc& pc, const pc::PcConfig& config, ScreenSource screen);

  // Between hand-offs only: the PC thread must not be running.
  LiveSnapshot snapshot();
  // The bytes a printer's file holds so far.
  std::string printerBytes(pc::PortName port);

 private:
  std::string modeText();

  pc::Pc& pc_;
  pc::VideoConfig video_;
  std::vector<pc::PrinterAttachment> printers_;
  ScreenSource screen_;
  PrinterActivity activity_;
};

}  // namespace host::live
