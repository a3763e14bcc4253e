// CLS and MODE: the screen through the video BIOS (interrupt 10h).
#include <array>

#include "platform/dos/dos_names.h"
#include "platform/dos/shell_commands.h"
#include "platform/dos/shell_text.h"
#include "platform/guest/bios_calls.h"
#include "platform/guest/bios_data.h"

namespace pc::dos::shell {

namespace {

constexpr uint8_t kVideo = 0x10;
constexpr uint8_t kBlankAttribute = 0x07;
constexpr uint8_t kMonoMode = 7;
constexpr uint8_t kLastTextMode = 3;
constexpr uint8_t kStandardRows = 25;
constexpr uint16_t kDisplayBits = 0x30;

constexpr std::string_view kNotOnThisComputer = "Funktion auf diesem Computer nicht verf\x81gbar\r\n";

// A display mode MODE sets: the equipment word's display bits name the
// display (as DOS MODE writes them), then the BIOS sets the mode.
struct DisplayMode {
  std::string_view name;
  uint8_t mode;
  uint16_t equipmentBits;
};
constexpr std::array kDisplayModes = {
    DisplayMode{"BW40", 0, 0x10}, DisplayMode{"CO40", 1, 0x10}, DisplayMode{"BW80", 2, 0x20},
    DisplayMode{"CO80", 3, 0x20}, DisplayMode{"MONO", kMonoMode, 0x30},
};

guest::BiosCaller biosOf(const guest::DosClient& dos) {
  Regs carried;
  carried.ds = carried.es = dos.dataSegment();
  return guest::BiosCaller(dos.machine(), carried);
}

bool isTextMode(uint8_t mode) { return mode <= kLastTextMode || mode == kMonoMode; }

}  // namespace

// The whole page blanked (in a text mode with grey on black), the cursor
// to its top left corner.
void clsCommand(const guest::DosClient& dos) {
  guest::BiosCaller bios = biosOf(dos);
  guest::bios::VideoState state = guest::bios::videoState(bios);
  uint8_t mode = state.modeNumber();
  guest::SegmentView bda = bda::biosData(dos.machine());
  uint8_t rows = bda.get(bda::kRowsMinusOne) != 0 ? uint8_t(bda.get(bda::kRowsMinusOne) + 1) : kStandardRows;
  Regs r;
  r.ax = 0x0600;
  r.setBh(isTextMode(mode) ? kBlankAttribute : 0);
  r.cx = 0;
  r.setDh(uint8_t(rows - 1));
  r.setDl(uint8_t(state.columns - 1));
  bios.call(kVideo, r);
  guest::bios::setCursor(bios, state.page, {0, 0});
}

void modeCommand(const guest::DosClient& dos, std::string_view rest) {
  std::string word = upperAscii(trim(rest));
  for (const DisplayMode& wanted : kDisplayModes) {
    if (wanted.name != word) continue;
    guest::BiosCaller bios = biosOf(dos);
    guest::SegmentView bda = bda::biosData(dos.machine());
    uint16_t equipment = bda.get(bda::kEquipment);
    bda.set(bda::kEquipment, uint16_t((equipment & ~kDisplayBits) | wanted.equipmentBits));
    guest::bios::setMode(bios, wanted.mode);
    if (guest::bios::videoState(bios).modeNumber() != wanted.mode) {
      bda.set(bda::kEquipment, equipment);  // that display is not there
      dos.writeText(1, kNotOnThisComputer);
    }
    return;
  }
  dos.writeText(1, kBadParameter);
}

}  // namespace pc::dos::shell
