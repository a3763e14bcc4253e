// Report commands: what the PC shows, printed, sounded or holds.
#include <algorithm>

#include "host/host_files.h"
#include "host/printout.h"
#include "host/printout_paper.h"
#include "host/session.h"
#include "host/session_args.h"
#include "host/wav_file.h"
#include "platform/bios/bios_data_area.h"
#include "platform/hex.h"

namespace host {

using pc::hex2;
using pc::hex4;

void Session::reportCommand(const Command& c) {
  pc::Machine& m = pc_->machine();
  const std::string& n = c.name;
  if (n == "tones") {
    requireArgs(c, 0, 0, "tones");
    for (const auto& t : pc_->speaker().takeTones()) {
      emit("tone " + std::to_string(t.frequencyHz) + " Hz " + std::to_string(t.ticks) + " ticks");
    }
  } else if (n == "printed") {
    requireArgs(c, 1, 1, "printed PORT");
    emit("printed " + c.args[0].text + ": " + std::to_string(pc_->printers().bytesAccepted(portArg(c, 0))) +
         " bytes");
  } else if (n == "screen") {
    requireArgs(c, 0, 0, "screen");
    for (const auto& line : pc_->video().screenLines()) emit(line.empty() ? "screen:" : "screen: " + line);
  } else if (n == "save-screen") {
    requireArgs(c, 1, 1, "save-screen FILE");
    pc_->video().savePng(outputFile(c.args[0].text));
  } else if (n == "save-printout") {
    const char* usage = "save-printout PORT FILE [24|9] [max-pages N]";
    requireArgs(c, 2, 5, usage);
    pc::PortName port = portArg(c, 0);
    PrintoutOptions options;
    for (size_t i = 2; i < c.args.size(); ++i) {
      if (c.args[i].text == "max-pages") {
        options.maxPages = int(numberArg(c, ++i, 100000));
        if (options.maxPages == 0) throw ScriptError("save-printout: max-pages is at least 1");
        continue;
      }
      uint64_t pins = numberArg(c, i, 24);
      if (pins != 9 && pins != 24) throw ScriptError("save-printout: the printer has 24 or 9 pins");
      options.pins = int(pins);
    }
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
  } else if (n == "save-tones") {
    requireArgs(c, 1, 1, "save-tones FILE.wav");
    writeHostFile(outputFile(c.args[0].text), wavOfSound(pc_->speaker().soundSoFar()));
  } else if (n == "status") {
    requireArgs(c, 0, 0, "status");
    emit("print-screen status: " + hex2(pc::bda::Area(m).byte(pc::bda::kPrintScreenStatus)));
  } else if (n == "memory") {
    requireArgs(c, 0, 0, "memory");
    for (const auto& b : pc_->dos().memoryChain()) {
      emit("memory: " + hex4(b.segment) + " " + hex4(b.paragraphs) + " " +
           (b.owner == 0 ? std::string("free") : b.ownerName.empty() ? hex4(b.owner) : b.ownerName));
    }
  } else if (n == "vectors") {
    if (c.args.empty()) throw ScriptError("usage: vectors N...");
    for (size_t i = 0; i < c.args.size(); ++i) {
      auto v = m.vector(uint8_t(numberArg(c, i, 255)));
      emit("vector " + c.args[i].text + ": " + hex4(v.segment) + ":" + hex4(v.offset));
    }
  } else if (n == "peek") {
    requireArgs(c, 2, 2, "peek SEG:OFF COUNT");
    auto at = parseSegOff(c.args[0].text);
    if (!at) throw ScriptError("bad address \"" + c.args[0].text + "\" (SEG:OFF in hexadecimal)");
    uint64_t count = numberArg(c, 1, 4096);
    std::string line = "peek " + c.args[0].text + ":";
    for (uint64_t i = 0; i < count; ++i) line += " " + hex2(m.read8(at->segment, uint16_t(at->offset + i)));
    emit(line);
  }
}

}  // namespace host
