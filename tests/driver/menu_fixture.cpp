#include "tests/driver/menu_fixture.h"

#include "driver/job/image.h"
#include "driver/screen/access.h"

namespace dumpo::menu_test {

FakeVideoBios::FakeVideoBios(pc::Machine& m) : pixels_(kWidth * kHeight, 0) {
  for (auto& page : cells_) page.assign(kColumns * kRows, FakeCell{});
  pc::FarPtr at = m.registerRomRoutine([this](pc::Regs& r) { service(r); });
  m.setVector(0x10, at);
}

void FakeVideoBios::fillPattern() {
  for (int p = 0; p < kPages; ++p) {
    for (int i = 0; i < kColumns * kRows; ++i) {
      cells_[size_t(p)][size_t(i)] = FakeCell{uint8_t('A' + (i + p) % 26), uint8_t(0x10 + (i * 7 + p) % 0xEF)};
    }
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixel(x, y) = uint8_t((x * 3 + y * 5 + x / 7) % 16);
  }
}

void FakeVideoBios::service(pc::Regs& r) {
  uint8_t page = r.bh() % kPages;
  auto& [column, row] = cursor_[page];
  switch (r.ah()) {
    case 0x02:
      column = r.dl();
      row = r.dh();
      break;
    case 0x03:
      r.setDl(column);
      r.setDh(row);
      break;
    case 0x08: {
      FakeCell c = cell(page, column % kColumns, row % kRows);
      r.ax = uint16_t(c.attribute << 8 | c.character);
      break;
    }
    case 0x09:
      for (int i = 0; i < r.cx; ++i) {
        int col = (column + i) % kColumns;
        cell(page, col, row % kRows) = FakeCell{r.al(), r.bl()};
        if (!graphics_) continue;
        // Any shape will do, as long as the character changes pixels.
        for (int y = 0; y < cellHeight_; ++y) {
          for (int x = 0; x < 8; ++x) {
            bool on = ((r.al() >> (x % 8)) ^ y) & 1;
            pixel(col * 8 + x, row * cellHeight_ + y) = on ? (r.bl() & 0x0F) : 0;
          }
        }
      }
      break;
    case 0x0C:
      if (r.cx < kWidth && r.dx < kHeight) pixel(r.cx, r.dx) = r.al();
      break;
    case 0x0D:
      r.setAl(r.cx < kWidth && r.dx < kHeight ? pixel(r.cx, r.dx) : 0);
      break;
    default:
      break;
  }
}

FakeKeyboard::FakeKeyboard(pc::Machine& m) {
  pc::FarPtr at = m.registerRomRoutine([this](pc::Regs& r) {
    switch (r.ah()) {
      case 0x00: {
        ++reads_;
        if (onRead) onRead();
        if (keys_.empty()) throw KeysExhausted{};
        FakeKey k = keys_.front();
        keys_.pop_front();
        shift_ = k.shiftState;
        r.ax = uint16_t(k.scan << 8 | k.character);
        break;
      }
      case 0x01:
        r.setZero(keys_.empty());
        if (!keys_.empty()) r.ax = uint16_t(keys_.front().scan << 8 | keys_.front().character);
        break;
      case 0x02:
        r.setAl(shift_);
        break;
      default:
        break;
    }
  });
  m.setVector(0x16, at);
}

FakeSpeaker::FakeSpeaker(pc::Machine& m) {
  m.mapPorts(0x42, 0x43, this);
  m.mapPorts(0x61, 0x61, this);
  // The timer interrupt keeps running while the tones wait.
  pc::FarPtr tick = m.registerRomRoutine([&m](pc::Regs&) { m.out(0x20, 0x20); });
  m.setVector(0x08, tick);
}

void FakeSpeaker::out(uint16_t port, uint8_t value) {
  if (port == 0x61) gate_ = value;
  if (port == 0x43 && value == 0xB6) ++tones_;
}

namespace {
constexpr uint16_t kPsp = 0x1000;
}

MenuMachine::MenuMachine(const BuildProfile& profile) : ctx{loadDriverImage(m, profile, kPsp)} {
  // Keys, tones and the screen through the services in force now.
  ctx.set(dv::useTimer, 0);
  ctx.set(dv::directScreen, 0);
  ctx.set(dv::savedKeyboard, 0);
}

void MenuMachine::setScreen(uint8_t mode, uint8_t columns, uint8_t rows, bool directScreen) {
  struct Cell {
    uint16_t width, height;
  };
  Cell size{8, 8};
  if (mode == 7 || mode >= 0x11) size = Cell{9, 14};
  if (mode == 0x0F || mode == 0x10) size = Cell{8, 14};
  ctx.set(dv::mode, mode);
  ctx.set(dv::biosMode, mode);
  ctx.set(dv::page, 0);
  ctx.set(dv::columns, columns);
  ctx.set(dv::rows, rows);
  ctx.set(dv::cellWidth, size.width);
  ctx.set(dv::cellHeight, size.height);
  ctx.set(dv::boxLeft, uint16_t((columns - 23) / 2));
  ctx.set(dv::boxTop, uint16_t((rows - 6) / 2));
  bool cga4 = mode == 4 || mode == 5;
  ctx.set(dv::menuAttribute, cga4 ? 1 : 15);
  ctx.set(dv::menuBackColour, cga4 ? 1 : 0);
  ctx.set(dv::menuForeColour, cga4 ? 2 : 15);
  ctx.set(dv::directScreen, directScreen ? 1 : 0);
  bool text = mode <= 3 || mode == 7;
  video.setGraphics(!text, size.height);
  selectScreenAccess(ctx);
}

}  // namespace dumpo::menu_test
