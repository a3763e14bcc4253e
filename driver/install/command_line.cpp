#include "driver/install/command_line.h"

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

void setByte(InstallContext& ic, ByteField f, uint8_t v) { ic.ctx.set(f, v); }

void optionBios(InstallContext& ic) {
  setByte(ic, dv::useTimer, 0);
  setByte(ic, dv::directScreen, 0);
  setByte(ic, dv::savedKeyboard, 0);
}

[[noreturn]] void productionNote(InstallContext& ic) {
  writeLine(ic.dos, kStderr, kProductionNote);
  ic.dos.exit(0);
}

// The action of keyword i of kKeywords.
void act(InstallContext& ic, size_t keyword) {
  switch (keyword) {
    case 0: return optionMda(ic);
    case 1: return optionHgc(ic);
    case 2: return optionHgcPlus(ic);
    case 3: return optionCga(ic);
    case 4: return optionEga(ic);
    case 5: case 6: case 7: case 8: case 9: return setPort(ic, uint8_t(keyword - 4));
    case 10: return setByte(ic, dv::printMode, 1);
    case 11: return setByte(ic, dv::typeface, 0);
    case 12: return setByte(ic, dv::typeface, 2);
    case 13: return setByte(ic, dv::printMode, 0);
    case 14: return setByte(ic, dv::colorPrint, 0);
    case 15: return setByte(ic, dv::colorPrint, 1);
    case 16: return setByte(ic, dv::background, 1);
    case 17: case 18: case 19: case 20: return setByte(ic, dv::formFeed, uint8_t(keyword - 17));
    case 21: return optionBios(ic);
    case 22: return setByte(ic, dv::directScreen, 1);
    case 23: return setByte(ic, dv::savedKeyboard, 1);
    case 24: return setByte(ic, dv::useTimer, 1);
    case 25: ic.flags.graftabl = true; return;
    case 26: ic.flags.remove = true; return;
    case 27: ic.flags.overlay = true; return;
    case 28: ic.flags.ask = true; return;
    case 29: productionNote(ic);
  }
}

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
int matchKeyword(const std::string& text, size_t at) {
  for (size_t k = 0; k < std::size(kKeywords); ++k) {
    std::string_view word = kKeywords[k];
    if (text.compare(at, word.size(), word) == 0 && at + word.size() < text.size() &&
        text[at + word.size()] == ' ') {
      return int(k);
    }
  }
  return -1;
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
    int keyword = matchKeyword(text, at);
    if (keyword < 0) fail(ic.dos, Error::InvalidOption);
    act(ic, size_t(keyword));
    at += kKeywords[size_t(keyword)].size();
  }
}

}  // namespace dumpo
