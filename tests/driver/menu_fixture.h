// A bare simulated machine with a made-up resident copy of the driver and
// small fakes of the video BIOS (a cell store per page and a pixel store),
// the keyboard service (a list of keys with the shift state held at each)
// and the speaker ports, enough to run the menu on its own.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "driver/core/context.h"
#include "driver/core/layout.h"
#include "driver/core/profile.h"
#include "platform/machine.h"

namespace dumpo::menu_test {

// Thrown by the fake keyboard when the menu asks for more keys than the
// test gave: a loop that does not end is a failure, not a hang.
struct KeysExhausted {};

struct FakeCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  friend bool operator==(FakeCell, FakeCell) = default;
};

class FakeVideoBios {
 public:
  static constexpr int kColumns = 80, kRows = 25, kPages = 8;
  static constexpr int kWidth = 720, kHeight = 350;

  explicit FakeVideoBios(pc::Machine& m);

  FakeCell& cell(int page, int column, int row) { return cells_[size_t(page)][size_t(row * kColumns + column)]; }
  uint8_t& pixel(int x, int y) { return pixels_[size_t(y * kWidth + x)]; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  const std::array<std::vector<FakeCell>, kPages>& cells() const { return cells_; }
  // Characters written through function 09h paint their cell on a
  // graphics screen, like the BIOS would.
  void setGraphics(bool graphics, int cellHeight) {
    graphics_ = graphics;
    cellHeight_ = cellHeight;
  }
  // Fills cells and pixels with a pattern that differs from cell to cell.
  void fillPattern();

 private:
  void service(pc::Regs& r);

  std::array<std::vector<FakeCell>, kPages> cells_;
  std::vector<uint8_t> pixels_;
  std::array<std::pair<uint8_t, uint8_t>, kPages> cursor_{};  // column, row
  bool graphics_ = false;
  int cellHeight_ = 8;
};

struct FakeKey {
  uint8_t character;
  uint8_t scan;
  uint8_t shiftState = 0;  // BIOS shift-state byte while the key is down
};

class FakeKeyboard {
 public:
  explicit FakeKeyboard(pc::Machine& m);
  void press(std::vector<FakeKey> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  bool empty() const { return keys_.empty(); }
  // Called at every key read, before the key is taken: the screen then
  // shows what the user sees while the menu waits.
  std::function<void()> onRead;
  int reads() const { return reads_; }

 private:
  std::deque<FakeKey> keys_;
  uint8_t shift_ = 0;
  int reads_ = 0;
};

// Counts the tones sounded: every tone starts with the timer mode byte.
class FakeSpeaker : public pc::PortDevice {
 public:
  explicit FakeSpeaker(pc::Machine& m);
  uint8_t in(uint16_t port) override { return port == 0x61 ? gate_ : 0xFF; }
  void out(uint16_t port, uint8_t value) override;
  int tones() const { return tones_; }

 private:
  uint8_t gate_ = 0;
  int tones_ = 0;
};

// Keys as the keyboard service reports them.
namespace keys {
inline constexpr FakeKey kEsc{0x1B, 0x01};
inline constexpr FakeKey kEnter{0x0D, 0x1C};
inline constexpr FakeKey kUp{0x00, 0x48};
inline constexpr FakeKey kDown{0x00, 0x50};
inline constexpr FakeKey kLeft{0x00, 0x4B};
inline constexpr FakeKey kRight{0x00, 0x4D};
inline constexpr FakeKey kPlus{'+', 0x0D};       // digit row
inline constexpr FakeKey kKeypadPlus{'+', 0x4E};
inline constexpr FakeKey kMinus{'-', 0x0C};
inline constexpr FakeKey kKeypadMinus{'-', 0x4A};
inline constexpr FakeKey kKeypad2{'2', 0x50};
inline constexpr FakeKey kKeypad4{'4', 0x4B};
inline constexpr FakeKey kKeypad6{'6', 0x4D};
inline constexpr FakeKey kKeypad8{'8', 0x48};
inline constexpr FakeKey kDigit2{'2', 0x03};
inline constexpr FakeKey kDigit4{'4', 0x05};
inline constexpr FakeKey kDigit6{'6', 0x07};
inline constexpr FakeKey kDigit8{'8', 0x09};
inline FakeKey altKeypad(uint8_t number) { return FakeKey{number, 0x00, 0x08}; }
}  // namespace keys

// A resident copy loaded behind a prefix at 1000h, with its load-time
// defaults (text print at 12 CPI, colour, form feed after every print).
class MenuMachine {
 public:
  explicit MenuMachine(const BuildProfile& profile = kProfile24H);

  // Geometry of a screen as the per-mode set-up leaves it; `mode` picks
  // the cell size and the menu colours, and the screen access pairs are
  // chosen for it.
  void setScreen(uint8_t mode, uint8_t columns = 80, uint8_t rows = 25, bool directScreen = false);

  pc::Machine m;
  FakeVideoBios video{m};
  FakeKeyboard keyboard{m};
  FakeSpeaker speaker{m};
  DriverContext ctx;
};

}  // namespace dumpo::menu_test
