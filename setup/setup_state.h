// Everything one run of INSTALL works with: its modules over DOS and the
// BIOS, its menus and the user's choices.
#pragma once

#include <cstdint>

#include "platform/guest/dos_client.h"
#include "platform/machine.h"
#include "setup/console_keys.h"
#include "setup/file_io.h"
#include "setup/inst_mem.h"
#include "setup/menu_lists.h"
#include "setup/setup_choices.h"
#include "setup/textaus.h"

namespace setup {

struct SetupMenus {
  MenuList main = mainMenuList();
  MenuList printer = printerMenuList();
  MenuList screenCard = screenCardMenuList();
  MenuList port = portMenuList();
  MenuList presets = presetMenuList();
  MenuList installation = installationMenuList();
  MenuList removal = removalMenuList();
  MenuList printerClass = printerClassMenuList();
};

struct SetupState {
  SetupState(pc::Machine& machine, uint16_t prefixSegment)
      : dos(machine, prefixSegment), screen(machine, prefixSegment), keys(dos), files(dos), instMem(dos) {}
  SetupState(const SetupState&) = delete;
  SetupState& operator=(const SetupState&) = delete;

  pc::guest::DosClient dos;
  Textaus screen;
  ConsoleKeys keys;
  FileIO files;
  InstMem instMem;
  SetupMenus menus;
  SetupChoices choices;
};

}  // namespace setup
