// The choices the user makes in INSTALL and the driver command line they
// give. Every run starts from the defaults; nothing is saved.
#pragma once

#include <cstdint>
#include <string>

#include "setup/menu_lists.h"

namespace setup {

struct SetupChoices {
  std::string driverFile;        // "DUMPO24H"
  std::string screenOption;      // " HGC" on a monochrome screen, else " CGA"
  std::string portOption;        // " LPT1"
  std::string modeOption;        // " GRAPHIC" or empty
  std::string fontOption;        // " LQ" or empty
  std::string colourOption;      // " BW" or empty
  std::string backgroundOption;  // " BG" or empty
  std::string formFeedOption;    // " GraphicFF", " TextFF", " NoFF" or empty
  std::string graftablOption;    // " GRAFTABL" or empty
  bool textMode = true;
  bool draftFont = true;
  bool colourOn = true;
  bool backgroundOn = false;
  bool textFormFeed = true;
  bool graphicFormFeed = true;
  bool graftablOn = false;
  std::string commandLine;
  bool exitRequested = false;
  bool batchPrepared = false;
};

inline constexpr std::size_t kCommandLineCapacity = 128;

SetupChoices defaultChoices(uint8_t startMode);

void applyPrinter(SetupChoices& choices, int item);
void applyAdapter(SetupChoices& choices, int item);
void applyPort(SetupChoices& choices, int item);
// Flips the flag of a preset line, rewrites the line's text in the preset
// menu and sets the option slot it governs.
void togglePreset(SetupChoices& choices, MenuList& presetMenu, int line);

void buildCommandLine(SetupChoices& choices);

}  // namespace setup
