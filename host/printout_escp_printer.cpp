// The decoded commands carried out on the print head. Commands that the
// decoder knows but that are missing here change nothing on paper.
#include <optional>

#include "host/printout_escp.h"
#include "host/printout_ribbon.h"

namespace host {

namespace {

bool on(uint8_t n) { return n & 1; }  // 0/1 and the digits "0"/"1"

uint8_t arg(std::string_view args, size_t i) { return uint8_t(args[i]); }

void masterSelect(PrintHead& h, uint8_t n) {
  h.setPitch(n & 0x01 ? 12 : 10);
  h.setProportional(n & 0x02);
  h.setCondensed(n & 0x04);
  h.setBold(n & 0x08);
  h.setDoubleStrike(n & 0x10);
  h.setDoubleWidth(n & 0x20);
  h.setItalic(n & 0x40);
  h.setUnderline(n & 0x80);
}

using Action = void (*)(PrintHead&, std::string_view args);
struct HeadAction {
  uint8_t code;
  Action run;
};

// By the letter after ESC; the decoder has checked the argument count.
constexpr HeadAction kHeadActions[] = {
    {'@', [](PrintHead& h, std::string_view) { h.reset(); }},
    {'P', [](PrintHead& h, std::string_view) { h.setPitch(10); }},
    {'M', [](PrintHead& h, std::string_view) { h.setPitch(12); }},
    {'g', [](PrintHead& h, std::string_view) { h.setPitch(15); }},
    {'E', [](PrintHead& h, std::string_view) { h.setBold(true); }},
    {'F', [](PrintHead& h, std::string_view) { h.setBold(false); }},
    {'4', [](PrintHead& h, std::string_view) { h.setItalic(true); }},
    {'5', [](PrintHead& h, std::string_view) { h.setItalic(false); }},
    {'0', [](PrintHead& h, std::string_view) { h.setLineSpacing(PrintHead::kRowsPerInch / 8); }},
    {'1', [](PrintHead& h, std::string_view) { h.setLineSpacing(7 * PrintHead::kRowsPerInch / 72); }},
    {'2', [](PrintHead& h, std::string_view) { h.setLineSpacing(PrintHead::kRowsPerInch / 6); }},
    {'3', [](PrintHead& h, std::string_view a) { h.setLineSpacing(arg(a, 0) * h.profile().feedUnit); }},
    {'A', [](PrintHead& h, std::string_view a) { h.setLineSpacing(arg(a, 0) * h.profile().eightDotPitch); }},
    {'J', [](PrintHead& h, std::string_view a) { h.feed(arg(a, 0)); }},
    {'-', [](PrintHead& h, std::string_view a) { h.setUnderline(on(arg(a, 0))); }},
    {'W', [](PrintHead& h, std::string_view a) { h.setDoubleWidth(on(arg(a, 0))); }},
    {'r',
     [](PrintHead& h, std::string_view a) {
       if (std::optional<Ink> ink = ribbon::colourOf(arg(a, 0))) h.setInk(*ink);
     }},
    {'!', [](PrintHead& h, std::string_view a) { masterSelect(h, arg(a, 0)); }},
    {'G', [](PrintHead& h, std::string_view) { h.setDoubleStrike(true); }},
    {'H', [](PrintHead& h, std::string_view) { h.setDoubleStrike(false); }},
    {'x', [](PrintHead& h, std::string_view a) { h.setLetterQuality(on(arg(a, 0))); }},
    {'k', [](PrintHead& h, std::string_view a) { h.setTypeface(arg(a, 0)); }},
    {'p', [](PrintHead& h, std::string_view a) { h.setProportional(on(arg(a, 0))); }},
    {' ', [](PrintHead& h, std::string_view a) { h.setCharacterSpace(arg(a, 0)); }},
    {'t', [](PrintHead& h, std::string_view a) { h.characterTable().select(arg(a, 0)); }},
    {'R', [](PrintHead& h, std::string_view a) { h.characterTable().selectCountry(arg(a, 0)); }},
    {'6', [](PrintHead& h, std::string_view) { h.characterTable().setUpperControlsPrintable(true); }},
    {'7', [](PrintHead& h, std::string_view) { h.characterTable().setUpperControlsPrintable(false); }},
    {0x0E, [](PrintHead& h, std::string_view) { h.setDoubleWidthForLine(true); }},
    {0x0F, [](PrintHead& h, std::string_view) { h.setCondensed(true); }},
};

void runCommand(const EscPCommand& command, PrintHead& head) {
  for (const HeadAction& action : kHeadActions) {
    if (action.code == command.code) return action.run(head, command.args);
  }
}

void runControl(uint8_t code, PrintHead& head) {
  switch (code) {
    case 0x0A:
      head.lineFeed();
      head.setDoubleWidthForLine(false);
      break;
    case 0x0C:
      head.formFeed();
      head.setDoubleWidthForLine(false);
      break;
    case 0x0D: head.carriageReturn(); break;
    case 0x0E: head.setDoubleWidthForLine(true); break;
    case 0x0F: head.setCondensed(true); break;
    case 0x12: head.setCondensed(false); break;
    case 0x14: head.setDoubleWidthForLine(false); break;
    default: break;  // other control codes change nothing here
  }
}

void carryOut(const EscPCommand& command, PrintHead& head) {
  switch (command.kind) {
    case EscPKind::kText:
      for (char c : command.args) head.printCharacter(uint8_t(c));
      return;
    case EscPKind::kControl: return runControl(command.code, head);
    case EscPKind::kCommand: return runCommand(command, head);
    case EscPKind::kBitImage:
      return head.printColumns(command.args, command.image.bytesPerColumn, command.image.columnWidth);
    case EscPKind::kSkipped:
      // The decoder reads ESC C's one or two bytes itself; the page length
      // is the only skipped command the paper sees.
      if (command.code == 'C') head.setPageLength(command.args);
      return;
    case EscPKind::kUnknown:
    case EscPKind::kCutOff: return;
  }
}

}  // namespace

void interpretEscP(std::string_view bytes, PrintHead& head) {
  decodeEscP(bytes, [&head](const EscPCommand& command) { carryOut(command, head); });
}

}  // namespace host
