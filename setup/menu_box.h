// Menu boxes of INSTALL: the single-line frame, drawing and clearing a
// menu, and choosing an item with the arrow keys and Enter.
#pragma once

#include <cstdint>
#include <string_view>

#include "setup/console_keys.h"
#include "setup/menu_lists.h"
#include "setup/textaus.h"

namespace setup {

// (79 - length) div 2: the column that centres a text of that length.
uint8_t centreColumn(std::string_view text);
uint8_t centreColumn(const MenuList& list);

void drawBox(Textaus& screen, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t attribute);
// Items at (column, row + i) inside a frame one cell around them and one
// blank column on each side.
void drawMenu(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row);
void clearMenu(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row);

// The chosen index, or kMenuLeft when Up is pressed on the first item; the
// box is cleared either way.
int menuSelect(Textaus& screen, ConsoleKeys& keys, const MenuList& list, uint8_t column, uint8_t row, int first);

// One key as the menus see it.
enum class MenuKey { Enter, Up, Down, Other };
MenuKey readMenuKey(ConsoleKeys& keys);

// Writes item `index` of the list at its row with the attribute.
void writeItem(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row, int index, uint8_t attribute);

// Moves the highlight from item `current` to item `next`.
void moveHighlight(Textaus& screen, const MenuList& list, uint8_t column, uint8_t row, int& current, int next);

}  // namespace setup
