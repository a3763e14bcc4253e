// Report commands: what the PC shows, printed, sounded or holds.
#include <algorithm>

#include "host/host_files.h"
#include "host/monitor_shape.h"
#include "host/printout.h"
#include "host/printout_paper.h"
#include "host/png_writer.h"
#include "host/session.h"
#include "host/session_args.h"
#include "host/session_command.h"
#include "host/wav_file.h"
#include "platform/bios/bios_data_area.h"
#include "platform/hex.h"

namespace host {

using pc::hex2;
using pc::hex4;

CommandTable Session::reportCommands() {
  constexpr CommandKind kOnPc = CommandKind::PowersOn;
  return {
      {"tones", "tones", kOnPc, 0, 0, &Session::reportTones},
      {"printed", "printed PORT", kOnPc, 1, 1, &Session::reportPrinted},
      {"screen", "screen", kOnPc, 0, 0, &Session::reportScreen},
      {"save-screen", "save-screen FILE [aspect]", kOnPc, 1, 2, &Session::saveScreen},
      {"save-printout", "save-printout PORT FILE.png|FILE.pdf [24|9] [max-pages N] [--paper P] [--dpi N]", kOnPc,
       2, 9, &Session::savePrintout},
      {"save-tones", "save-tones FILE.wav", kOnPc, 1, 1, &Session::saveTones},
      {"status", "status", kOnPc, 0, 0, &Session::reportStatus},
      {"memory", "memory", kOnPc, 0, 0, &Session::reportMemory},
      {"vectors", "vectors N...", kOnPc, 1, kAnyWordCount, &Session::reportVectors},
      {"peek", "peek SEG:OFF COUNT", kOnPc, 2, 2, &Session::reportPeek},
  };
}

void Session::reportTones(const Command&) {
  for (const auto& t : pc_->speaker().takeTones()) {
    emit("tone " + std::to_string(t.frequencyHz) + " Hz " + std::to_string(t.ticks) + " ticks");
  }
}

void Session::reportPrinted(const Command& c) {
  emit("printed " + c.args[0].text + ": " + std::to_string(pc_->printers().bytesAccepted(portArg(c, 0))) + " bytes");
}

void Session::reportScreen(const Command&) {
  for (const auto& line : pc_->video().screenLines()) emit(line.empty() ? "screen:" : "screen: " + line);
}

// One pixel per dot, or with `aspect` the 4:3 shape the monitor showed.
void Session::saveScreen(const Command& c) {
  if (c.args.size() == 2 && c.args[1].text != "aspect") throw usageError(c);
  pc::DisplayImage screen = pc_->video().displayImage();
  writePng(outputFile(c.args[0].text), c.args.size() == 2 ? toMonitorShape(screen) : screen);
}

namespace {

// The words after PORT FILE: the pins (24 or 9), max-pages N, --paper P
// and --dpi N. The options save-printout's words give; `pins` when they
// name the head.
PrintoutOptions printoutOptionsOf(const Command& c, std::optional<int>& pins) {
  PrintoutOptions options;
  for (size_t i = 2; i < c.args.size(); ++i) {
    const std::string& word = c.args[i].text;
    if (word == "max-pages") {
      options.maxPages = int(numberArg(c, ++i, 100000));
      if (options.maxPages == 0) throw ScriptError("save-printout: max-pages is at least 1");
      continue;
    }
    if (word == "--paper") {
      if (++i == c.args.size() || !paperFormat(c.args[i].text)) {
        throw ScriptError("save-printout: --paper is " + paperNames());
      }
      options.paper = c.args[i].text;
      continue;
    }
    if (word == "--dpi") {
      if (++i == c.args.size()) throw ScriptError("save-printout: --dpi is " + printoutResolutions());
      uint64_t dpi = numberArg(c, i, 720);
      if (!isPrintoutResolution(int(dpi))) throw ScriptError("save-printout: --dpi is " + printoutResolutions());
      options.dpi = int(dpi);
      continue;
    }
    uint64_t head = numberArg(c, i, 24);
    if (head != 9 && head != 24) throw ScriptError("save-printout: the printer has 24 or 9 pins");
    pins = int(head);
  }
  return options;
}

}  // namespace

void Session::savePrintout(const Command& c) {
  pc::PortName port = portArg(c, 0);
  std::optional<int> pins;
  PrintoutOptions options = printoutOptionsOf(c, pins);
  options.pins = pins ? *pins : printerPinsOf(port);
  auto device = std::find_if(config_.printers.begin(), config_.printers.end(),
                             [&](const pc::PrinterAttachment& a) { return a.port == port; });
  if (device == config_.printers.end()) throw ScriptError("no printer is attached to " + c.args[0].text);
  pc_->printers().bytesAccepted(port);  // writes out what the device still holds
  std::string bytes = std::filesystem::exists(device->file) ? readWholeFile(device->file) : std::string();
  try {
    renderPrintout(bytes, options, outputFile(c.args[1].text));
  } catch (const PageLimitReached& e) {
    throw ScriptError(PageLimitReached::message(e.limit(), "max-pages N after the file name"));
  }
}

// What printer the port has: as the set-up said, else a printer for the
// driver build that sent the port its first byte, else a 24-pin one.
int Session::printerPinsOf(pc::PortName port) const {
  for (const auto* known : {&printerPins_, &pinsAtFirstByte_}) {
    if (auto it = known->find(port); it != known->end()) return it->second;
  }
  return 24;
}

void Session::saveTones(const Command& c) {
  writeHostFile(outputFile(c.args[0].text), wavOfSound(pc_->speaker().soundSoFar()));
}

void Session::reportStatus(const Command&) {
  emit("print-screen status: " + hex2(pc::bda::Area(pc_->machine()).byte(pc::bda::kPrintScreenStatus)));
}

void Session::reportMemory(const Command&) {
  for (const auto& b : pc_->dos().memoryChain()) {
    emit("memory: " + hex4(b.segment) + " " + hex4(b.paragraphs) + " " +
         (b.owner == 0 ? std::string("free") : b.ownerName.empty() ? hex4(b.owner) : b.ownerName));
  }
}

void Session::reportVectors(const Command& c) {
  for (size_t i = 0; i < c.args.size(); ++i) {
    auto v = pc_->machine().vector(uint8_t(numberArg(c, i, 255)));
    emit("vector " + c.args[i].text + ": " + hex4(v.segment) + ":" + hex4(v.offset));
  }
}

void Session::reportPeek(const Command& c) {
  auto at = parseSegOff(c.args[0].text);
  if (!at) throw ScriptError("bad address \"" + c.args[0].text + "\" (SEG:OFF in hexadecimal)");
  uint64_t count = numberArg(c, 1, 4096);
  pc::Machine& m = pc_->machine();
  std::string line = "peek " + c.args[0].text + ":";
  for (uint64_t i = 0; i < count; ++i) line += " " + hex2(m.read8(at->segment, uint16_t(at->offset + i)));
  emit(line);
}

}  // namespace host
