#include "setup/menu_box.h"

#include "setup/dum_const.h"

namespace setup {

namespace {

constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr uint8_t kHorizontal = 0xC4, kVertical = 0xB3;

uint8_t centreFor(std::size_t length) { return uint8_t((79 - int(length)) / 2); }

}  // namespace

uint8_t centreColumn(std::string_view text) { return centreFor(textLength(text)); }

uint8_t centreColumn(const MenuList& list) { return centreFor(list.width()); }

void drawBox(Textaus& screen, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute) {
  uint16_t inner = uint16_t(right - left - 1);
  screen.fillAt(kTopLeft, left, top, attribute, 1);
  screen.fillAt(kHorizontal, uint8_t(left + 1), top, attribute, inner);
  screen.fillAt(kTopRight, right, top, attribute, 1);
  screen.fillAt(kBottomLeft, left, bottom, attribute, 1);
  screen.fillAt(kHorizontal, uint8_t(left + 1), bottom, attribute, inner);
  screen.fillAt(kBottomRight, right, bottom, attribute, 1);
  for (int row = top + 1; row < bottom; ++row) {
    screen.fillAt(kVertical, left, uint8_t(row), attribute, 1);
    screen.fillAt(kVertical, right, uint8_t(row), attribute, 1);
  }
}

void drawMenu(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row) {
  const SetupScreen& s = screen.screen();
  drawBox(screen, uint8_t(column - 2), uint8_t(row - 1), uint8_t(column + list.width() + 1),
          uint8_t(row + list.count()), s.frameAttr);
  for (std::size_t i = 0; i < list.count(); ++i) {
    screen.writeAt(list.items[i], column, uint8_t(row + i), s.textAttr);
  }
}

void clearMenu(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row) {
  for (int r = row - 1; r <= int(row + list.count()); ++r) {
    screen.fillAt(' ', uint8_t(column - 2), uint8_t(r), screen.screen().textAttr, uint16_t(list.width() + 4));
  }
}

void writeItem(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row, int index, uint8_t attribute) {
  screen.writeAt(list.items[std::size_t(index)], column, uint8_t(row + index), attribute);
}

void moveHighlight(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row, int& current, int next) {
  const SetupScreen& s = screen.screen();
  writeItem(screen, list, column, row, current, s.textAttr);
  current = next;
  writeItem(screen, list, column, row, current, s.selectAttr);
}

MenuKey readMenuKey(ConsoleKeys& keys) {
  for (;;) {
    uint8_t c = keys.readKey();
    if (c == kKeyEnter) return MenuKey::Enter;
    if (c != kKeyExtended) continue;  // ordinary characters, Esc included, are ignored
    uint8_t scan = keys.readKey();
    if (scan == kScanUp) return MenuKey::Up;
    if (scan == kScanDown) return MenuKey::Down;
    return MenuKey::Other;
  }
}

int menuSelect(Textaus& screen, ConsoleKeys& keys, const MenuList& list, uint8_t column, uint8_t row, int first) {
  const SetupScreen& s = screen.screen();
  int last = int(list.count()) - 1;
  int current = first;
  writeItem(screen, list, column, row, current, s.selectAttr);
  for (;;) {
    switch (readMenuKey(keys)) {
      case MenuKey::Enter:
        clearMenu(screen, list, column, row);
        return current;
      case MenuKey::Up:
        if (current == 0) {
          clearMenu(screen, list, column, row);
          return kMenuLeft;
        }
        moveHighlight(screen, list, column, row, current, current - 1);
        break;
      case MenuKey::Down:
        if (current < last) moveHighlight(screen, list, column, row, current, current + 1);
        break;
      case MenuKey::Other:
        break;
    }
  }
}

}  // namespace setup
