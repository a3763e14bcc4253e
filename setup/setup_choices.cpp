#include "setup/setup_choices.h"

#include "setup/dum_const.h"

namespace setup {

namespace {

// The form-feed lines share one slot, set from both of their flags.
constexpr OptionWord kSharedSlot = kOptionWordCount;

// How each preset line maps its flag to the value shown and the option
// slot: `secondWhenSet` tells which value text stands for a set flag.
struct PresetRule {
  bool SetupChoices::*flag;
  std::string SetupChoices::*option;  // null for the form-feed lines
  bool secondWhenSet;                 // flag TRUE shows the second value
  OptionWord wordWhenSecond;          // option slot while the second value shows
};

constexpr PresetRule kPresetRules[kPresetLines] = {
    {&SetupChoices::textMode, &SetupChoices::modeOption, false, kWordGraphic},
    {&SetupChoices::draftFont, &SetupChoices::fontOption, false, kWordLq},
    {&SetupChoices::colourOn, &SetupChoices::colourOption, false, kWordBw},
    {&SetupChoices::backgroundOn, &SetupChoices::backgroundOption, true, kWordBg},
    {&SetupChoices::textFormFeed, nullptr, false, kSharedSlot},
    {&SetupChoices::graphicFormFeed, nullptr, false, kSharedSlot},
    {&SetupChoices::graftablOn, &SetupChoices::graftablOption, true, kWordGraftabl},
};

OptionWord formFeedWord(bool textFormFeed, bool graphicFormFeed) {
  if (textFormFeed && graphicFormFeed) return kWordBothFormFeeds;
  if (graphicFormFeed) return kWordGraphicFf;
  if (textFormFeed) return kWordTextFf;
  return kWordNoFf;
}

OptionWord itemWord(OptionWord first, int item) { return OptionWord(int(first) + item); }

}  // namespace

SetupChoices defaultChoices(uint8_t startMode) {
  SetupChoices c;
  c.driverFile = slotText(kWordDumpo24H);
  c.screenOption = slotText(startMode == kMonochromeTextMode ? kWordHgc : kWordCga);
  c.portOption = slotText(kWordLpt1);
  return c;
}

void applyPrinter(SetupChoices& choices, int item) { choices.driverFile = slotText(itemWord(kFirstDriverWord, item)); }

void applyAdapter(SetupChoices& choices, int item) {
  choices.screenOption = slotText(itemWord(kFirstAdapterWord, item));
}

void applyPort(SetupChoices& choices, int item) { choices.portOption = slotText(itemWord(kFirstPortWord, item)); }

void togglePreset(SetupChoices& choices, MenuList& presetMenu, int line) {
  const PresetRule& rule = kPresetRules[line];
  const PresetLine& texts = kPresetLinesTable[std::size_t(line)];
  bool& flag = choices.*rule.flag;
  flag = !flag;
  bool second = flag == rule.secondWhenSet;
  std::string& item = presetMenu.items[std::size_t(line)];
  item = std::string(second ? texts.secondValue : texts.firstValue) + item.substr(texts.firstValue.size());
  if (rule.option) {
    choices.*rule.option = second ? slotText(rule.wordWhenSecond) : std::string();
  } else {
    choices.formFeedOption = slotText(formFeedWord(choices.textFormFeed, choices.graphicFormFeed));
  }
}

void buildCommandLine(SetupChoices& c) {
  c.commandLine = c.driverFile + c.screenOption + c.portOption + c.modeOption + c.fontOption + c.colourOption +
                  c.backgroundOption + c.formFeedOption + c.graftablOption;
  if (c.commandLine.size() > kCommandLineCapacity) c.commandLine.resize(kCommandLineCapacity);
}

}  // namespace setup
