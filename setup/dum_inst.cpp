#include "setup/dum_inst.h"

#include "setup/dum_const.h"
#include "setup/install_actions.h"
#include "setup/menu_box.h"

namespace setup {

namespace {

using ApplyChoice = void (*)(SetupState&, int);

void applyPrinterChoice(SetupState& s, int item) { applyPrinter(s.choices, item); }
void applyAdapterChoice(SetupState& s, int item) { applyAdapter(s.choices, item); }
void applyPortChoice(SetupState& s, int item) { applyPort(s.choices, item); }
void togglePresetChoice(SetupState& s, int item) { togglePreset(s.choices, s.menus.presets, item); }

// The box stays open after a choice, with the chosen item highlighted
// next; Up on the first item closes it.
void submenuLoop(SetupState& s, const MenuList& list, ApplyChoice apply) {
  uint8_t column = centreColumn(list);
  drawMenu(s.screen, list, column, kSubmenuRow);
  int choice = 0;
  for (;;) {
    choice = menuSelect(s.screen, s.keys, list, column, kSubmenuRow, choice);
    if (choice == kMenuLeft) return;
    apply(s, choice);
    buildCommandLine(s.choices);
    showCommandLine(s);
    drawMenu(s.screen, list, column, kSubmenuRow);
  }
}

int chooseFrom(SetupState& s, const MenuList& list) {
  uint8_t column = centreColumn(list);
  drawMenu(s.screen, list, column, kSubmenuRow);
  return menuSelect(s.screen, s.keys, list, column, kSubmenuRow, 0);
}

void actOn(SetupState& s, int item) {
  switch (item) {
    case kQuit:
      s.choices.exitRequested = true;
      break;
    case kPrinter:
      submenuLoop(s, s.menus.printer, applyPrinterChoice);
      break;
    case kScreenCard:
      submenuLoop(s, s.menus.screenCard, applyAdapterChoice);
      break;
    case kPort:
      submenuLoop(s, s.menus.port, applyPortChoice);
      break;
    case kPresets:
      submenuLoop(s, s.menus.presets, togglePresetChoice);
      break;
    case kInstallation:
      installationAction(s, chooseFrom(s, s.menus.installation));
      break;
    case kRemoval:
      removalAction(s, chooseFrom(s, s.menus.removal));
      break;
    default:
      break;
  }
}

void drawStartScreen(SetupState& s) {
  Textaus& screen = s.screen;
  screen.swapScreen(false);
  screen.clearScreen();
  screen.setCursorShape(kHiddenCursorStart, kHiddenCursorEnd);
  screen.writeAt(kTitle, centreColumn(kTitle), 0, screen.screen().textAttr);
  drawBox(screen, kFrameLeft, kFrameTop, kFrameRight, kFrameBottom, screen.screen().normalAttr);
}

}  // namespace

void showCommandLine(SetupState& s) {
  Textaus& screen = s.screen;
  screen.fillAt(' ', kCommandFillColumn, kCommandRow, kClearAttr, kCommandFillCount);
  screen.writeAt(kCommandPrompt, kCommandFillColumn, kCommandRow, screen.screen().normalAttr);
  screen.writeStr(s.choices.commandLine, screen.screen().textAttr);
}

void mainMenu(SetupState& s, const MenuList& list, uint8_t column, uint8_t row) {
  int last = int(list.count()) - 1;
  int current = 0;
  writeItem(s.screen, list, column, row, current, s.screen.screen().selectAttr);
  while (!s.choices.exitRequested) {
    switch (readMenuKey(s.keys)) {
      case MenuKey::Enter:
        actOn(s, current);
        break;
      case MenuKey::Up:
        if (current > 0) moveHighlight(s.screen, list, column, row, current, current - 1);
        break;
      case MenuKey::Down:
        if (current < last) moveHighlight(s.screen, list, column, row, current, current + 1);
        break;
      case MenuKey::Other:
        break;
    }
  }
}

void runSetup(SetupState& s) {
  s.screen.initScreen();
  drawStartScreen(s);
  s.menus = SetupMenus{};
  s.choices = defaultChoices(s.screen.screen().startMode);
  buildCommandLine(s.choices);
  showCommandLine(s);
  drawMenu(s.screen, s.menus.main, kMainMenuColumn, kMainMenuRow);
  mainMenu(s, s.menus.main, kMainMenuColumn, kMainMenuRow);
  if (!s.choices.batchPrepared) resetDuminsTail(s);
  s.screen.setVideoMode(s.screen.screen().startMode);
}

}  // namespace setup
