// The BIOS's own print-screen routine, what interrupt 5 does when no
// driver is resident: every cell of the active page goes to printer 0 as a
// character, each row ended by CR LF. The status byte 0040:0100 is 1 while
// it prints, then 0, or FFh when the printer failed; a request while it is
// 1 is ignored.
#include "platform/bios/bios_data_area.h"
#include "platform/bios/bios_internal.h"

namespace pc {

namespace {

constexpr uint8_t kPrinting = 0x01;
constexpr uint8_t kFailed = 0xFF;
// Time-out, I/O error, out of paper.
constexpr uint8_t kPrinterFailure = 0x01 | 0x08 | 0x20;
constexpr uint8_t kDefaultRows = 25;

class ScreenPrinter {
 public:
  explicit ScreenPrinter(Machine& m) : m_(m) {}

  bool printScreen() {
    Regs r;
    r.setAh(0x0F);
    m_.intr(0x10, r);
    uint8_t columns = r.ah();
    page_ = r.bh();
    r = Regs{};
    r.setAh(0x03);
    r.setBh(page_);
    m_.intr(0x10, r);
    uint16_t savedCursor = r.dx;
    bool ok = printRows(columns);
    setCursor(savedCursor);
    return ok;
  }

 private:
  bool printRows(uint8_t columns) {
    // The EGA BIOS keeps rows - 1 at 0040:0084; other adapters leave it 0.
    uint8_t lastRow = bda::Area(m_).byte(bda::kRowsMinusOne);
    unsigned rows = lastRow != 0 ? lastRow + 1u : kDefaultRows;
    if (!newLine()) return false;
    for (unsigned row = 0; row < rows; ++row) {
      for (unsigned col = 0; col < columns; ++col) {
        setCursor(uint16_t(row << 8 | col));
        Regs r;
        r.setAh(0x08);
        r.setBh(page_);
        m_.intr(0x10, r);
        if (!print(r.al() == 0 ? ' ' : r.al())) return false;
      }
      if (!newLine()) return false;
    }
    return true;
  }

  void setCursor(uint16_t rowColumn) {
    Regs r;
    r.setAh(0x02);
    r.setBh(page_);
    r.dx = rowColumn;
    m_.intr(0x10, r);
  }

  bool newLine() { return print('\r') && print('\n'); }

  bool print(uint8_t c) {
    Regs r;
    r.setAh(0x00);
    r.setAl(c);
    r.dx = 0;
    m_.intr(0x17, r);
    return (r.ah() & kPrinterFailure) == 0;
  }

  Machine& m_;
  uint8_t page_ = 0;
};

}  // namespace

void biosPrintScreen(Machine& m) {
  bda::Area area(m);
  if (area.byte(bda::kPrintScreenStatus) == kPrinting) return;
  area.setByte(bda::kPrintScreenStatus, kPrinting);
  m.sti();
  bool ok = ScreenPrinter(m).printScreen();
  area.setByte(bda::kPrintScreenStatus, ok ? 0 : kFailed);
}

}  // namespace pc
