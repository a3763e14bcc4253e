// Set-up commands: what the PC is built of, given before it is switched on.
#include <map>

#include "host/session.h"
#include "host/session_args.h"
#include "host/session_command.h"

namespace host {

namespace {

const std::map<std::string, pc::AdapterKind>& adapterNames() {
  static const std::map<std::string, pc::AdapterKind> names{
      {"mda", pc::AdapterKind::Mda},           {"hgc", pc::AdapterKind::Hgc},
      {"hgc+", pc::AdapterKind::HgcPlus},      {"cga", pc::AdapterKind::Cga},
      {"ega-mono", pc::AdapterKind::EgaMono},  {"ega-color", pc::AdapterKind::EgaColour},
      {"ega-64", pc::AdapterKind::Ega64}};
  return names;
}

bool isEga(pc::AdapterKind k) {
  return k == pc::AdapterKind::EgaMono || k == pc::AdapterKind::EgaColour || k == pc::AdapterKind::Ega64;
}

// The words after PORT FILE: append, offline, timeout-after N.
// The printer's options; `pins` when the script says what printer it is.
void readPrinterOptions(const Command& c, pc::PrinterAttachment& a, std::optional<int>& pins) {
  for (size_t i = 2; i < c.args.size(); ++i) {
    if (c.args[i].text == "9-pin" || c.args[i].text == "24-pin") {
      pins = c.args[i].text == "9-pin" ? 9 : 24;
    } else if (c.args[i].text == "offline") {
      a.offline = true;
    } else if (c.args[i].text == "append") {
      a.append = true;
    } else if (c.args[i].text == "timeout-after") {
      a.timeoutAfter = numberArg(c, ++i, UINT32_MAX);
    } else {
      throw ScriptError("unknown printer option \"" + c.args[i].text + "\"");
    }
  }
}

}  // namespace

CommandTable Session::setUpCommands() {
  return {
      {"adapter", "adapter mda|hgc|hgc+|cga|ega-mono|ega-color|ega-64", CommandKind::SetUp, 1, 1, &Session::addAdapter},
      {"ega-memory", "ega-memory 64|128|256", CommandKind::SetUp, 1, 1, &Session::setEgaMemory},
      {"ega-save-area", "ega-save-area none|bios", CommandKind::SetUp, 1, 1, &Session::setEgaSaveArea},
      {"printer", "printer PORT FILE [9-pin|24-pin] [append] [timeout-after N] [offline]", CommandKind::SetUp, 2,
       kAnyWordCount,
       &Session::attachPrinter},
      {"clock", "clock TICKS", CommandKind::SetUp, 1, 1, &Session::setClock},
  };
}

void Session::addAdapter(const Command& c) {
  auto it = adapterNames().find(c.args[0].text);
  if (it == adapterNames().end()) throw ScriptError("unknown adapter \"" + c.args[0].text + "\"");
  for (auto have : config_.video.adapters) {
    if (pc::isMonochrome(have) == pc::isMonochrome(it->second)) {
      throw ScriptError(std::string("a ") + (pc::isMonochrome(have) ? "monochrome" : "colour") +
                        " display is already installed");
    }
    if (isEga(have) && isEga(it->second)) throw ScriptError("an EGA is already installed");
  }
  config_.video.adapters.push_back(it->second);
  adapterGiven_ = true;
}

void Session::setEgaMemory(const Command& c) {
  uint64_t kb = numberArg(c, 0, 256);
  if (kb != 64 && kb != 128 && kb != 256) throw ScriptError("EGA memory is 64, 128 or 256 KB");
  config_.video.egaMemoryKb = int(kb);
}

void Session::setEgaSaveArea(const Command& c) {
  if (c.args[0].text != "none" && c.args[0].text != "bios") throw usageError(c);
  config_.video.egaBiosSaveArea = c.args[0].text == "bios";
}

void Session::attachPrinter(const Command& c) {
  pc::PrinterAttachment a;
  a.port = portArg(c, 0);
  for (const auto& p : config_.printers) {
    if (p.port == a.port) throw ScriptError("port " + c.args[0].text + " has a device already");
  }
  a.file = outputFile(c.args[1].text, true);
  std::optional<int> pins;
  readPrinterOptions(c, a, pins);
  if (pins) printerPins_[a.port] = *pins;
  config_.printers.push_back(a);
}

void Session::setClock(const Command& c) { config_.startTicks = uint32_t(numberArg(c, 0, 0x1800AF)); }

}  // namespace host
