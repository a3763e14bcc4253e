#include "driver/install/command_line.h"

#include <iterator>
#include <string>

#include "driver/install/adapters.h"
#include "driver/install/messages.h"

namespace dumpo {

namespace {

constexpr uint16_t kTailCount = 0x80;
constexpr uint16_t kTailText = 0x81;
// The prefix ends at 100h: the count byte, 126 characters and the
// carriage return that the blank replaces.
constexpr uint8_t kMaxTail = 126;

void setPort(InstallContext& ic, uint8_t port) {
  uint8_t before = ic.ctx.get(dv::port);
  ic.ctx.set(dv::port, port);
  if (before != 0) fail(ic.dos, Error::SecondPort);
}

void optionBios(InstallContext& ic) {
  ic.ctx.set(dv::useTimer, 0);
  ic.ctx.set(dv::directScreen, 0);
  ic.ctx.set(dv::savedKeyboard, 0);
}

[[noreturn]] void productionNote(InstallContext& ic) {
  writeLine(ic.dos, kStderr, kProductionNote);
  ic.dos.exit(0);
}

struct Keyword {
  std::string_view text;
  void (*action)(InstallContext&);
};

// The keywords in the order they are tried, each with its action.
constexpr Keyword kKeywords[] = {
    {"MDA", optionMda},
    {"HGC", optionHgc},
    {"HGC+", optionHgcPlus},
    {"CGA", optionCga},
    {"EGA", optionEga},
    {"LPT1", [](InstallContext& ic) { setPort(ic, 1); }},
    {"LPT2", [](InstallContext& ic) { setPort(ic, 2); }},
    {"LPT3", [](InstallContext& ic) { setPort(ic, 3); }},
    {"COM1", [](InstallContext& ic) { setPort(ic, 4); }},
    {"COM2", [](InstallContext& ic) { setPort(ic, 5); }},
    {"TEXT", [](InstallContext& ic) { ic.ctx.set(dv::printMode, 1); }},
    {"DRAFT", [](InstallContext& ic) { ic.ctx.set(dv::typeface, 0); }},
    {"LQ", [](InstallContext& ic) { ic.ctx.set(dv::typeface, 2); }},
    {"GRAPHIC", [](InstallContext& ic) { ic.ctx.set(dv::printMode, 0); }},
    {"BW", [](InstallContext& ic) { ic.ctx.set(dv::colourPrint, 0); }},
    {"COLOR", [](InstallContext& ic) { ic.ctx.set(dv::colourPrint, 1); }},
    {"BG", [](InstallContext& ic) { ic.ctx.set(dv::background, 1); }},
    {"NOFF", [](InstallContext& ic) { ic.ctx.set(dv::formFeed, 0); }},
    {"TEXTFF", [](InstallContext& ic) { ic.ctx.set(dv::formFeed, 1); }},
    {"GRAPHICFF", [](InstallContext& ic) { ic.ctx.set(dv::formFeed, 2); }},
    {"FF", [](InstallContext& ic) { ic.ctx.set(dv::formFeed, 3); }},
    {"BIOS", optionBios},
    {"SCREEN", [](InstallContext& ic) { ic.ctx.set(dv::directScreen, 1); }},
    {"KEYBOARD", [](InstallContext& ic) { ic.ctx.set(dv::savedKeyboard, 1); }},
    {"TIMER", [](InstallContext& ic) { ic.ctx.set(dv::useTimer, 1); }},
    {"GRAFTABL", [](InstallContext& ic) { ic.flags.graftabl = true; }},
    {"REMOVE", [](InstallContext& ic) { ic.flags.remove = true; }},
    {"OVERLAY", [](InstallContext& ic) { ic.flags.overlay = true; }},
    {"ASK", [](InstallContext& ic) { ic.flags.ask = true; }},
    {"(P)", productionNote},
};
static_assert(std::size(kKeywords) == 30);

// Upper-cases the command line in place and puts a blank behind its
// last character; returns the text with that blank.
std::string prepareCommandLine(pc::Machine& m, uint16_t psp) {
  uint8_t count = m.read8(psp, kTailCount);
  if (count > kMaxTail) count = kMaxTail;
  std::string text;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t c = m.read8(psp, uint16_t(kTailText + i));
    if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
    m.write8(psp, uint16_t(kTailText + i), c);
    text.push_back(char(c));
  }
  m.write8(psp, uint16_t(kTailText + count), ' ');
  text.push_back(' ');
  return text;
}

// The keyword standing at `at`, followed by a blank.
const Keyword* matchKeyword(const std::string& text, size_t at) {
  for (const Keyword& k : kKeywords) {
    size_t next = at + k.text.size();
    if (next < text.size() && text.compare(at, k.text.size(), k.text) == 0 && text[next] == ' ') return &k;
  }
  return nullptr;
}

}  // namespace

void parseCommandLine(InstallContext& ic) {
  std::string text = prepareCommandLine(ic.ctx.m, ic.psp);
  size_t at = 0;
  size_t end = text.size() - 1;  // the blank behind the last character
  while (at < end) {
    while (at < end && text[at] == ' ') ++at;
    if (at >= end) return;
    if (text[at] == '/' || text[at] == '-') {
      ++at;
      if (text[at] == ' ') fail(ic.dos, Error::EmptyOption);
    }
    const Keyword* keyword = matchKeyword(text, at);
    if (keyword == nullptr) fail(ic.dos, Error::InvalidOption);
    keyword->action(ic);
    at += keyword->text.size();
  }
}

}  // namespace dumpo
